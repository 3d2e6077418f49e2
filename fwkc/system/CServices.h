#pragma once
// CServices: the services toolbox in gp slot 2. Stateless tools for every subsystem: file names
// with named paths and prefixes, wide-string tools, comparisons and wildcards, Unicode
// conversions, whole files and text files, packed string lists. Msg dispatches each id to one
// handler; the handlers live in files by concern: CServices.cpp (dispatch, factory),
// CServicesFileNames.cpp, CServicesTextTools.cpp, CServicesUnicode.cpp, CServicesFiles.cpp,
// CServicesLists.cpp and CServicesZLib.cpp (the one-call zlib functions), CServicesValueScan.cpp
// and CServicesValueFormat.cpp (values read from and written into raw wide text). The only state
// is the base folder that a leading '@' stands for, and the value scanners' position and token.

#include "fwkc/sdk/IServices.h"

#include <string>

class CServices : public IServices {
public:
    CServices();
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // The dispatch switch; Msg wraps it so that no exception leaves the object.
    MRESULT Dispatch(unsigned int msg, void* param);

    // File names (CServicesFileNames.cpp).
    // The full path of a name, or false when a folder it needs is unknown or the result does
    // not fit a path buffer.
    bool ExpandName(const wchar_t* name, std::wstring& out) const;
    MRESULT OnFullFileName(void* param);
    MRESULT OnFileType(void* param);
    MRESULT OnNameInPath(void* param);
    MRESULT OnTruncatePath(void* param);
    MRESULT OnFileInPgmPath(void* param);
    MRESULT OnSimplifyPath(void* param);
    MRESULT OnPgmNameNewType(void* param);
    MRESULT OnChgFileType(void* param);
    MRESULT OnMatchFile(void* param);
    MRESULT OnSameFile(void* param);
    MRESULT OnMakeRelativeFileName(void* param);
    MRESULT OnSetBaseFolderA(void* param);
    MRESULT OnSetBaseFolderW(void* param);

    // Wide-string tools, comparisons and wildcards (CServicesTextTools.cpp).
    MRESULT OnLengthW(void* param);
    MRESULT OnLengthA(void* param);
    MRESULT OnCopyW(void* param);
    MRESULT OnCopyA(void* param);
    MRESULT OnCopyNW(void* param);
    MRESULT OnCopyWD(void* param);
    MRESULT OnAppendW(void* param);
    MRESULT OnMatchW(void* param);
    MRESULT OnFindSubStrW(void* param);
    MRESULT OnIsPattern(void* param);
    MRESULT OnContainsW(void* param);
    MRESULT OnGetSubStrW(void* param);
    MRESULT OnNextLineW(void* param);
    MRESULT OnGetLineW(void* param);
    MRESULT OnCmpUnicode(void* param);
    MRESULT OnCmpUnicodeCS(void* param);
    MRESULT OnCmpUnicodeN(void* param);
    MRESULT OnStCmp(void* param);
    MRESULT OnStCmpCS(void* param);
    MRESULT OnStCmpN(void* param);
    MRESULT OnBinaryMatch(void* param);
    MRESULT OnReplaceW(void* param);
    MRESULT OnInsideRect(void* param);
    MRESULT OnCoverRect(void* param);
    MRESULT OnOverlapRect(void* param);
    MRESULT OnStrHexDump(void* param);
    MRESULT OnGenId(void* param);
    MRESULT OnGenIdW(void* param);

    // Unicode conversions (CServicesUnicode.cpp).
    MRESULT OnToUnicode(void* param);
    MRESULT OnFromUnicode(void* param);
    MRESULT OnCmpUtf8(void* param);
    MRESULT OnCmpUtf8CS(void* param);
    MRESULT OnMatchUtf8(void* param);
    MRESULT OnStrToUtf8(void* param);
    MRESULT OnUtf8ToStr(void* param);
    MRESULT OnUtf8ToStrN(void* param);
    MRESULT OnWToUtf8(void* param);
    MRESULT OnUtf8ToW(void* param);

    // Whole files and text files (CServicesFiles.cpp).
    MRESULT OnLoadFile(void* param);
    MRESULT OnSaveFile(void* param);
    MRESULT OnCopyFile(void* param);
    MRESULT OnLoadTextMem(void* param);
    MRESULT OnLoadTextFile(void* param);
    MRESULT OnSaveTextFile(void* param);
    MRESULT OnFileDataType(void* param);
    MRESULT OnNestedDelDir(void* param);
    MRESULT OnNestedDelDirCB(void* param);

    // Packed string lists (CServicesLists.cpp).
    MRESULT OnListCopy(void* param);
    MRESULT OnListGetStr(void* param);
    MRESULT OnListFindStrNr(void* param);
    MRESULT OnListAppendStr(void* param);
    MRESULT OnListConcatStr(void* param);
    MRESULT OnListNextStr(void* param);
    MRESULT OnListCount(void* param);
    MRESULT OnListContains(void* param);
    MRESULT OnListLength(void* param);
    MRESULT OnListFindIndexedStg(void* param);

    // Dates and times (CServicesDates.cpp).
    MRESULT OnStrDate(void* param);
    MRESULT OnStrTime(void* param);
    MRESULT OnStrDateTime(void* param);
    MRESULT OnTime2Data(void* param);
    MRESULT OnData2Time(void* param);
    MRESULT OnTimeConst(void* param);
    MRESULT OnStrDayName(void* param);
    MRESULT OnStrMonthName(void* param);
    MRESULT OnStrYear(void* param);
    MRESULT OnAddYears(void* param);
    MRESULT OnAddMonths(void* param);
    MRESULT OnAddDays(void* param);
    MRESULT OnAddHours(void* param);
    MRESULT OnAddMinutes(void* param);
    MRESULT OnAddSeconds(void* param);
    MRESULT OnStartOfDay(void* param);
    MRESULT OnLocalTimeToUtc(void* param);
    MRESULT OnUtcToLocalTime(void* param);

    // Value scanners and control locations (CServicesValueScan.cpp).
    // Reads a token at *cursor into out (capacity characters) as SVC_SCAN_TOKEN does; false when
    // it is empty or does not fit (out is then empty). *cursor always moves past the delimiter.
    bool ReadToken(const wchar_t** cursor, wchar_t* out, uint32_t capacity, uint32_t* delimiter);
    // A token at *cursor looked up in a packed list (a to z folded): its 1-based position, or 0.
    // *cursor moves only when it is found.
    uint32_t ReadKeyword(const wchar_t** cursor, const wchar_t* list, uint32_t* delimiter);
    MRESULT OnScanInt(void* param);
    MRESULT OnScanInt64(void* param);
    MRESULT OnScanDbl(void* param);
    MRESULT OnScanToken(void* param);
    MRESULT OnScanQText(void* param);
    MRESULT OnScanKeyword(void* param);
    MRESULT OnScanBool(void* param);
    MRESULT OnScanFlags(void* param);
    MRESULT OnTestFlag(void* param);
    MRESULT OnScanCtlLoc(void* param);
    MRESULT OnScanTBarLoc(void* param);
    MRESULT OnScanFileName(void* param);
    MRESULT OnScanPoint(void* param, int n);
    MRESULT OnSkipWhiteSpace(void* param);
    MRESULT OnScanAtSol(void* param);
    MRESULT OnScanIpAdr(void* param);
    MRESULT OnScanBrng(void* param);

    // Value formatting into wide buffers (CServicesValueFormat.cpp).
    MRESULT OnFmtInt(void* param);
    MRESULT OnFmtInt64(void* param);
    MRESULT OnFmtUInt(void* param);
    MRESULT OnFmtUInt64(void* param);
    MRESULT OnFmtInt2(void* param);
    MRESULT OnFmtHex8(void* param);
    MRESULT OnFmtHex(void* param);
    MRESULT OnFmtHex64(void* param);
    MRESULT OnFmtDbl(void* param);
    MRESULT OnFmtDblEx(void* param);
    MRESULT OnFmtPoint(void* param, int n);
    MRESULT OnFmtIpAdr(void* param);
    MRESULT OnFmtBrng(void* param);
    MRESULT OnFmtDate(void* param);
    MRESULT OnFmtTime(void* param);
    MRESULT OnFmtDateTime(void* param);

    // The folder that a leading '@' stands for; empty: not set.
    wchar_t m_baseFolder[FWK_MAX_PATH] = {};
    // Where the last value scanner stopped, and the last token that the keyword, flag and
    // location scanners read (SVC_TEST_FLAG tests it). Shared by all callers: one thread scans.
    const wchar_t* m_scanPos = nullptr;
    wchar_t m_token[SVC_TOKEN_SIZE] = {};
};
