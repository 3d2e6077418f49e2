#pragma once
// CStr: the wide string. A reference-counted, growable buffer of 32-bit characters ended by a 0,
// used for every name, path and message text. The buffer comes from the system object and grows
// by whole granules. Msg dispatches each id to one handler; the handlers live in files by
// concern: CStr.cpp (storage, growth, dispatch, serial form), CStrText.cpp (setting, reading,
// comparing, conversions), CStrEdit.cpp (inserting, deleting, searching, lines, trimming),
// CStrPath.cpp (paths and file names), CStrWeb.cpp (entities and web names). Appending formatted
// values and scanning at the scan position are answered by MsgFormat (CStrFormat.cpp) and MsgScan
// (CStrScan.cpp).

#include "fwkc/sdk/IStr.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Ids handed to CStr::MsgFormat: appending formatted values.
constexpr bool IsStrFormatMsg(unsigned int msg)
{
    return (msg >= 0x2131 && msg <= 0x2145) || msg == 0x2155 || (msg >= 0x21a0 && msg <= 0x21a5);
}

// Ids handed to CStr::MsgScan: reading text at the scan position.
constexpr bool IsStrScanMsg(unsigned int msg)
{
    return (msg >= 0x2146 && msg <= 0x2154) || (msg >= 0x215a && msg <= 0x2164)
        || (msg >= 0x216e && msg <= 0x2177) || msg == 0x217a
        || (msg >= 0x217f && msg <= 0x2185 && msg != 0x2183) || msg == 0x219a;
}

namespace FormatText {
class TextPiece;
}

class CStr : public IStr {
public:
    CStr();
    ~CStr() override;

    MRESULT Msg(unsigned int msg, void* param) override;

    // Granularity of a new string: its first buffer holds this many characters.
    static constexpr uint32_t kGranule = 260;

private:
    // Text that a change of this string must not disturb: a copy when it lies in this string's
    // own buffer (or always, when asked), otherwise the caller's pointer itself. Growth may move
    // the buffer and editing shifts it, so aliased text is set aside before either happens.
    class StableText {
    public:
        StableText(const CStr& owner, const wchar_t* text, size_t n, bool alwaysCopy = false);
        ~StableText();
        StableText(const StableText&) = delete;
        StableText& operator=(const StableText&) = delete;
        // Null when the text was null or a needed copy could not be made.
        const wchar_t* get() const { return m_text; }

    private:
        const wchar_t* m_text = nullptr;
        wchar_t* m_copy = nullptr;
    };

    // Storage (CStr.cpp).
    bool EnsureRoom(uint64_t n); // capacity for n characters and the terminator
    bool ResizeTo(uint32_t capacity);
    void Empty();
    bool Overlaps(const void* p, size_t bytes) const;
    void SetLength(uint32_t n); // length := n and the terminator after it
    MRESULT TextResult() const { return reinterpret_cast<MRESULT>(m_text); }

    // Editing primitives (CStrEdit.cpp). Sources may lie inside this string's own buffer.
    bool InsertChars(uint32_t position, const wchar_t* text, size_t n);
    bool AppendChars(const wchar_t* text, size_t n) { return InsertChars(m_length, text, n); }
    void SetChars(const wchar_t* text, size_t n);
    void DeleteChars(uint32_t start, uint32_t count);
    bool AppendUtf8(const char* bytes, size_t n);
    void SetUtf8(const char* bytes, size_t n); // null empties
    // The bytes, or a copy in aside when they lie in this string's buffer; null when that copy
    // can't be made.
    const char* BytesAside(const char* bytes, size_t n, std::unique_ptr<char[]>& aside) const;
    MRESULT Find(const wchar_t* pattern, size_t patternLength, uint32_t start) const;
    // Replaces the text with n characters written by fill into a buffer of that size, reading
    // from a copy of the old text (for transformations that may grow it anywhere).
    template <class Fill> bool Rebuild(size_t n, Fill fill);

    // Generic ids and storage (CStr.cpp).
    MRESULT OnObjCopy();
    MRESULT OnObjSerialize(void* param);
    MRESULT OnObjDeserialize(void* param);
    MRESULT OnStrEmpty();
    MRESULT OnStrCheckSize(void* param);
    MRESULT OnStrAddCount(void* param);
    MRESULT OnStrSetCount(void* param);
    MRESULT OnStrSetGranularity(void* param);
    MRESULT OnStrExactSize();

    // Setting, reading, comparing and converting (CStrText.cpp).
    MRESULT OnStrLoadText(void* param);
    MRESULT OnStrSaveText(void* param);
    MRESULT OnStrGetTextA(void* param);
    MRESULT OnStrGetTextWCopy(void* param);
    MRESULT OnStrSetText(void* param);
    MRESULT OnStrSetTextA(void* param);
    MRESULT OnStrSetTextW(void* param);
    MRESULT OnStrSetTextWD(void* param);
    MRESULT OnStrSetTextAN(void* param);
    MRESULT OnStrSetTextWN(void* param);
    MRESULT OnStrCompare(void* param);
    MRESULT OnStrCompareW(void* param);
    MRESULT OnStrCompareCS(void* param);
    MRESULT OnStrCompareN(void* param);
    MRESULT OnStrAppend(void* param);
    MRESULT OnStrAppendA(void* param);
    MRESULT OnStrAppendW(void* param);
    MRESULT OnStrAppendWN(void* param);
    MRESULT OnStrAppendAN(void* param);
    MRESULT OnStrNeedUnicode();
    MRESULT OnStrGetC(void* param);
    MRESULT OnStrCvtBase64();

    // Editing, searching and lines (CStrEdit.cpp).
    MRESULT OnStrInsert(void* param);
    MRESULT OnStrInsertW(void* param);
    MRESULT OnStrInsertC(void* param);
    MRESULT OnStrDelete(void* param);
    MRESULT OnStrAppendC(void* param);
    MRESULT OnStrAppendEol();
    MRESULT OnStrFindW(void* param);
    MRESULT OnStrReplaceW(void* param);
    MRESULT OnStrKey(void* param);
    MRESULT OnStrRmvLastChr(void* param);
    MRESULT OnStrRemoveAllC(void* param);
    MRESULT OnStrTruncateAtChr(void* param);
    MRESULT OnStrTrimLeft();
    MRESULT OnStrTrimRight();
    MRESULT OnStrTrim();
    MRESULT OnStrCvtLowerCase();
    MRESULT OnStrCvtUpperCase();
    MRESULT OnStrShrinkWhiteSpace();
    MRESULT OnStrLineCount();
    MRESULT OnStrCvtEolType(void* param);
    MRESULT OnStrLineToIndex(void* param);
    MRESULT OnStrIndexToLine(void* param);

    // Paths and file names (CStrPath.cpp).
    MRESULT OnStrSaveFile(void* param);
    MRESULT OnStrChgFileType(void* param);
    MRESULT OnStrTruncatePath();
    MRESULT OnStrFullFileName();
    MRESULT OnStrNameInPath();
    MRESULT OnStrTypeInPath();
    MRESULT OnStrTruncateFileType();
    MRESULT OnStrCleanFileName();

    // Character entities and web names (CStrWeb.cpp).
    MRESULT OnStrHtmlDecode();
    MRESULT OnStrUrlEncode();
    MRESULT OnStrCvtWebToFileName();
    MRESULT OnStrCvtFileToWebName();

    // Formatting (CStrFormat.cpp) and scanning (CStrScan.cpp) ids.
    MRESULT MsgFormat(unsigned int msg, void* param);
    MRESULT MsgScan(unsigned int msg, void* param);

    // Appending formatted values (CStrFormat.cpp) and typed data as text (CStrFormatData.cpp).
    void AppendPiece(const FormatText::TextPiece& piece);
    MRESULT SendTimeText(unsigned int svcMsg, void* param); // replaces the text
    bool AppendQuoted(const wchar_t* text);
    MRESULT OnStrFmtInt32(void* param);
    MRESULT OnStrFmtInt64(void* param);
    MRESULT OnStrFmtUInt32(void* param);
    MRESULT OnStrFmtUInt64(void* param);
    MRESULT OnStrFmtHex8(void* param);
    MRESULT OnStrFmtHex32(void* param);
    MRESULT OnStrFmtHex64(void* param);
    MRESULT OnStrFmtDbl(void* param);
    MRESULT OnStrFmtDblEx(void* param);
    MRESULT OnStrFmtP2(void* param);
    MRESULT OnStrFmtP3(void* param);
    MRESULT OnStrFmtIpAdr(void* param);
    MRESULT OnStrFmtBrng(void* param);
    MRESULT OnStrFmtTime(void* param);
    MRESULT OnStrFmtDate(void* param);
    MRESULT OnStrFmtDateTime(void* param);
    MRESULT OnStrFmtQText(void* param);
    MRESULT OnStrFmtInt2(void* param);
    MRESULT OnStrFmtFloat(void* param);
    MRESULT OnStrFmtFP2(void* param);
    MRESULT OnStrFmtFP3(void* param);
    MRESULT OnStrFmtFBrng(void* param);
    MRESULT OnStrData2Text(void* param);
    MRESULT AppendDatumEnum(const MSGS_StrDatum& datum);
    MRESULT AppendDatumPoints(const MSGS_StrDatum& datum, int dims);

    // Scanning primitives (CStrScan.cpp).
    bool IsScanWhite(wchar_t c) const;
    void SkipScanWhite();
    int64_t FindCS(const wchar_t* pattern, size_t n, uint32_t start) const; // -1: none
    uint32_t LineEndLength(uint32_t i) const; // 0, or 1 or 2 (CR LF) characters at i
    bool SkipUntil(const wchar_t* text);
    bool ScanSigned(int64_t& value);
    bool ScanUnsigned(uint64_t& value);
    bool ScanDouble(double& value);
    uint32_t ScanKeyword(const wchar_t* list);
    MRESULT ScanLineInto(IStr* out);
    void SetOutput(IStr* out, uint32_t start, uint32_t n);

    // Position, characters and numbers (CStrScan.cpp, CStrScanNumbers.cpp).
    MRESULT OnStrScanMatchChr(void* param);
    MRESULT OnStrScanMatch(void* param);
    MRESULT OnStrSkipToSol();
    MRESULT OnStrSkipUntil(void* param);
    MRESULT OnStrScanUntil(void* param);
    MRESULT OnStrScanChr();
    MRESULT OnStrScanAtEos(void* param);
    MRESULT OnStrScanInt(void* param);
    MRESULT OnStrScanInt64(void* param);
    MRESULT OnStrScanUInt(void* param);
    MRESULT OnStrScanUInt64(void* param);
    MRESULT OnStrScanIpAdr(void* param);
    MRESULT OnStrScanDbl(void* param);
    MRESULT OnStrScanBrng(void* param);
    MRESULT OnStrScanPoint(void* param, int n);
    MRESULT OnStrScanBool(void* param);
    MRESULT OnStrScanTime(void* param);

    // Names, quoted text, file names, fields, lines and tokens (CStrScanText.cpp).
    MRESULT OnStrScanName(void* param);
    MRESULT OnStrScanFileName(void* param);
    MRESULT OnStrScanQText(void* param);
    MRESULT OnStrScanKeyword(void* param);
    MRESULT OnStrScanCsv(void* param);
    MRESULT OnStrScanLine(void* param);
    MRESULT OnStrScanToken(void* param);
    MRESULT OnStrScanNamedItem(void* param);
    MRESULT OnStrAppendNamedItem(void* param);

    // Sections, name-value lines, data lines, macros and splitting (CStrScanIni.cpp).
    MRESULT OnStrSplit(void* param);
    MRESULT OnStrScanSection(void* param);
    MRESULT OnStrScanNameValue(void* param);
    MRESULT OnStrScanDataLine(void* param);
    MRESULT OnStrExpandMacros(void* param);
    MRESULT OnStrExplicitEolOnly();
    MRESULT OnStrUpdNameValue(void* param);

    // Typed data from text (CStrScanData.cpp).
    MRESULT OnStrText2Data(void* param);

    wchar_t* m_text; // never null; length characters and a 0
    uint32_t m_capacity = 0; // characters the buffer is counted to hold, terminator included
    uint32_t m_allocated = 0; // characters the block really holds (emptying may count fewer)
    uint32_t m_length = 0; // characters before the terminator
    uint32_t m_granularity = kGranule;
    uint32_t m_scanPos = 0; // next character to scan; 0 after emptying
    uint32_t m_dataLineStart = 0; // where the last data line began (scanning)
    bool m_skipLineEnds = false; // white-space skipping in scanning also passes CR and LF
};

template <class Fill> bool CStr::Rebuild(size_t n, Fill fill)
{
    StableText old(*this, m_text, m_length, true);
    if (!old.get() || !EnsureRoom(n))
        return false;
    fill(old.get(), m_text);
    SetLength(static_cast<uint32_t>(n));
    return true;
}
