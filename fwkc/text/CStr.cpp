// CStr storage, growth, the message dispatch and the serial form.

#include "fwkc/text/CStr.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/IArray.h"

#include <algorithm>
#include <cstring>

namespace {

// Stands in for the buffer while the system object refuses the first one, so that the text
// pointer is never null; every write first grows into a real block.
wchar_t s_noText[1] = { 0 };

// Largest capacity whose byte size the system object can be asked for.
constexpr uint64_t kMaxCapacity = UINT32_MAX / sizeof(wchar_t);

} // namespace

CStr::CStr()
    : m_text(s_noText)
{
    // Capacity is still 0 here, so this asks for the first buffer: room for 259 characters and the
    // terminator, 260 in all. If that fails, the string stays usable as an empty one on s_noText.
    Empty();
}

CStr::~CStr()
{
    // s_noText is shared by all strings without a buffer and didn't come from the system object,
    // so it must not be freed.
    if (m_text != s_noText)
        SysMemFree(m_text);
}

// ---- storage ----

bool CStr::EnsureRoom(uint64_t n)
{
    if (n + 1 <= m_capacity)
        return true;
    uint64_t g = m_granularity;
    // Rounds up to the next multiple of g above n, which leaves room for the terminator: with g =
    // 260, n = 259 gives 260 and n = 260 gives 520. With g = 0, n = 10 gives 11.
    uint64_t capacity = g ? (n + g) - ((n + g) % g) : n + 1;
    // Checked in 64 bits before the casts below, so an oversized request fails instead of
    // narrowing to a small buffer.
    if (capacity > kMaxCapacity)
        return false;
    if (m_text == s_noText) {
        auto* block = static_cast<wchar_t*>(SysMemAlloc(capacity * sizeof(wchar_t)));
        if (!block)
            return false;
        block[0] = 0;
        m_text = block;
        m_allocated = static_cast<uint32_t>(capacity);
        m_capacity = m_allocated;
        return true;
    }
    return ResizeTo(static_cast<uint32_t>(capacity));
}

// Changes the members only after the resize succeeded. It doesn't look at m_length: a caller that
// cuts below the text must reset the length too, as Empty does.
bool CStr::ResizeTo(uint32_t capacity)
{
    if (m_text == s_noText || capacity == 0)
        return false;
    auto* block = static_cast<wchar_t*>(SysMemResize(m_text, size_t(capacity) * sizeof(wchar_t)));
    if (!block)
        return false;
    m_text = block;
    m_allocated = capacity;
    m_capacity = capacity;
    return true;
}

void CStr::Empty()
{
    // A granularity of 0 makes growth exact, but emptying still keeps room for the terminator.
    uint32_t g = std::max(m_granularity, 1u);
    if (EnsureRoom(g - 1)) {
        // A buffer of more than four granules goes back to one; a smaller one stays as it is and
        // is counted as one granule.
        if (m_capacity > 4ull * g)
            ResizeTo(g);
        // Lowers only the count; m_allocated keeps the real size. With g = 260, a buffer of 1040
        // isn't above four granules and stays, counted as 260, while one of 1300 is cut to 260.
        m_capacity = g;
    }
    m_length = 0;
    m_scanPos = 0;
    if (m_text != s_noText)
        m_text[0] = 0;
}

bool CStr::Overlaps(const void* p, size_t bytes) const
{
    if (!p || bytes == 0 || m_text == s_noText)
        return false;
    auto begin = reinterpret_cast<uintptr_t>(m_text);
    // Measured by m_allocated, because after emptying m_capacity may cover only the front of the
    // block. The end is exclusive: for 260 characters at address 1000 it is 2040, so text starting
    // there doesn't overlap.
    auto end = begin + size_t(m_allocated) * sizeof(wchar_t);
    auto from = reinterpret_cast<uintptr_t>(p);
    return from < end && from + bytes > begin;
}

void CStr::SetLength(uint32_t n)
{
    // Does not grow the buffer: the caller must have made room for n characters and the
    // terminator, or be shortening the text.
    m_length = n;
    m_text[n] = 0;
}

CStr::StableText::StableText(const CStr& owner, const wchar_t* text, size_t n, bool alwaysCopy)
    : m_text(text)
{
    // Text outside the buffer is used in place, without a copy, so it must outlive this object.
    if (!text || !(alwaysCopy || owner.Overlaps(text, n * sizeof(wchar_t))))
        return;
    m_copy = static_cast<wchar_t*>(SysMemAlloc((n + 1) * sizeof(wchar_t)));
    if (m_copy) {
        std::memcpy(m_copy, text, n * sizeof(wchar_t));
        m_copy[n] = 0;
    }
    // If the copy failed this makes get() null, so that the caller gives up rather than read text
    // that is about to move.
    m_text = m_copy;
}

CStr::StableText::~StableText()
{
    // m_copy is set only for a private copy, so the caller's own text is never freed here.
    SysMemFree(m_copy);
}

// ---- dispatch ----

MRESULT CStr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_COPY:
        return OnObjCopy();
    case OBJ_GET_KIND:
        return OBJKIND_STRING;
    case OBJ_SERIALIZE:
        return OnObjSerialize(param);
    case OBJ_DESERIALIZE:
        return OnObjDeserialize(param);
    case STR_IS_STR:
        return 1;
    case STR_DUPLICATE:
        return OnObjCopy();
    case STR_EMPTY:
        return OnStrEmpty();
    case STR_GET_COUNT:
        return m_length;
    case STR_GET_TEXT_W:
        return TextResult();
    case STR_LOAD_TEXT:
        return OnStrLoadText(param);
    case STR_SAVE_TEXT:
        return OnStrSaveText(param);
    case STR_GET_TEXT_A:
        return OnStrGetTextA(param);
    case STR_GET_TEXT_W_COPY:
        return OnStrGetTextWCopy(param);
    case STR_SET_TEXT:
        return OnStrSetText(param);
    case STR_SET_TEXT_A:
        return OnStrSetTextA(param);
    case STR_SET_TEXT_W:
        return OnStrSetTextW(param);
    case STR_SET_TEXT_WD:
        return OnStrSetTextWD(param);
    case STR_SET_TEXT_AN:
        return OnStrSetTextAN(param);
    case STR_SET_TEXT_WN:
        return OnStrSetTextWN(param);
    case STR_COMPARE:
        return OnStrCompare(param);
    case STR_COMPARE_W:
        return OnStrCompareW(param);
    case STR_COMPARE_CS:
        return OnStrCompareCS(param);
    case STR_COMPARE_N:
        return OnStrCompareN(param);
    case STR_APPEND:
        return OnStrAppend(param);
    case STR_APPEND_A:
        return OnStrAppendA(param);
    case STR_APPEND_W:
        return OnStrAppendW(param);
    case STR_INSERT:
        return OnStrInsert(param);
    case STR_INSERT_W:
        return OnStrInsertW(param);
    case STR_INSERT_C:
        return OnStrInsertC(param);
    case STR_DELETE:
        return OnStrDelete(param);
    case STR_CHECK_SIZE:
        return OnStrCheckSize(param);
    case STR_LINE_COUNT:
        return OnStrLineCount();
    case STR_NEED_UNICODE:
        return OnStrNeedUnicode();
    case STR_CVT_EOL_TYPE:
        return OnStrCvtEolType(param);
    case STR_KEY:
        return OnStrKey(param);
    case STR_ADD_COUNT:
        return OnStrAddCount(param);
    case STR_SET_COUNT:
        return OnStrSetCount(param);
    case STR_APPEND_C:
        return OnStrAppendC(param);
    case STR_FIND_W:
        return OnStrFindW(param);
    case STR_SIZE16:
    case STR_SIZE16B:
        // Bytes of the text as 16-bit units with a terminator: 3 characters give 8. The length is
        // widened before doubling so that it can't wrap at 32 bits.
        return 2 * MRESULT(m_length) + 2;
    case STR_SET_GRANULARITY:
        return OnStrSetGranularity(param);
    case STR_APPEND_EOL:
    case STR_APPEND_LF:
        return OnStrAppendEol();
    case STR_APPEND_WN:
        return OnStrAppendWN(param);
    case STR_APPEND_AN:
        return OnStrAppendAN(param);
    case STR_EXACT_SIZE:
        return OnStrExactSize();
    case STR_REPLACE_W:
        return OnStrReplaceW(param);
    case STR_GET_C:
        return OnStrGetC(param);
    case STR_SAVE_FILE:
        return OnStrSaveFile(param);
    case STR_RMV_LAST_CHR:
        return OnStrRmvLastChr(param);
    case STR_CHG_FILE_TYPE:
        return OnStrChgFileType(param);
    case STR_HTML_DECODE:
        return OnStrHtmlDecode();
    case STR_URL_ENCODE:
        return OnStrUrlEncode();
    case STR_TRUNCATE_PATH:
        return OnStrTruncatePath();
    case STR_REMOVE_ALL_C:
        return OnStrRemoveAllC(param);
    case STR_CVT_BASE64:
        return OnStrCvtBase64();
    case STR_CVT_WEB_TO_FILE_NAME:
        return OnStrCvtWebToFileName();
    case STR_CVT_FILE_TO_WEB_NAME:
        return OnStrCvtFileToWebName();
    case STR_FULL_FILE_NAME:
        return OnStrFullFileName();
    case STR_NAME_IN_PATH:
        return OnStrNameInPath();
    case STR_TYPE_IN_PATH:
        return OnStrTypeInPath();
    case STR_CVT_LOWER_CASE:
        return OnStrCvtLowerCase();
    case STR_TRUNCATE_FILE_TYPE:
        return OnStrTruncateFileType();
    case STR_SHRINK_WHITE_SPACE:
        return OnStrShrinkWhiteSpace();
    case STR_TRUNCATE_AT_CHR:
        return OnStrTruncateAtChr(param);
    case STR_CVT_UPPER_CASE:
        return OnStrCvtUpperCase();
    case STR_CLEAN_FILE_NAME:
        return OnStrCleanFileName();
    case STR_LINE_TO_INDEX:
        return OnStrLineToIndex(param);
    case STR_INDEX_TO_LINE:
        return OnStrIndexToLine(param);
    case STR_TRIM_LEFT:
        return OnStrTrimLeft();
    case STR_TRIM_RIGHT:
        return OnStrTrimRight();
    case STR_TRIM:
        return OnStrTrim();
    default:
        // The id ranges are tried only after the cases, so an id with its own case never reaches
        // them. For example, 0x2140 goes to MsgFormat and 0x2146 to MsgScan.
        if (IsStrFormatMsg(msg))
            return MsgFormat(msg, param);
        if (IsStrScanMsg(msg))
            return MsgScan(msg, param);
        // STR_FLIP_BYTE_ORDER, STR_CUR_DOC_PATH, STR_MACRO_VALUE and the unused ids answer 0.
        return IStr::Msg(msg, param);
    }
}

// ---- generic ids and storage messages ----

MRESULT CStr::OnObjCopy()
{
    return reinterpret_cast<MRESULT>(MakeStr(static_cast<IStr*>(this)));
}

MRESULT CStr::OnObjSerialize(void* param)
{
    auto* stream = static_cast<IArray*>(param);
    if (!stream)
        return 0;
    // The serial form keeps 16 bits per character: characters above U+FFFF lose their high bits.
    stream->Msg(ARY_IX_ADD_UINT, MsgParam(m_length));
    // The count goes first because OnObjDeserialize needs it to know how many units follow. The
    // mask turns U+1F600 into 0xF600.
    for (uint32_t i = 0; i < m_length; ++i)
        stream->Msg(ARY_IX_ADD_USHORT, MsgParam(static_cast<uint32_t>(m_text[i]) & 0xFFFF));
    return 1;
}

MRESULT CStr::OnObjDeserialize(void* param)
{
    // Emptied before any check, so each early return leaves an empty string and not the old text.
    Empty();
    auto* stream = static_cast<IArray*>(param);
    if (!stream)
        return 0;
    // The stream may come from a file: a length that the remaining bytes can't hold leaves the
    // string empty instead of growing it to whatever the length claims.
    MRESULT size = stream->Msg(ARY_BYTE_SIZE, nullptr);
    MRESULT cursor = stream->Msg(ARY_GET_IX, nullptr);
    uint64_t remaining = size > cursor ? uint64_t(size - cursor) : 0;
    if (remaining < 4)
        return 0;
    uint32_t n = 0;
    stream->Msg(ARY_IX_GET_UINT, &n);
    // Dividing the remaining bytes avoids doubling n, which could wrap in 32 bits. With 10 bytes
    // left, 4 hold the count and the other 6 allow at most 3 characters.
    if (n > (remaining - 4) / 2 || !EnsureRoom(n))
        return 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t unit = 0;
        stream->Msg(ARY_IX_GET_USHORT, &unit);
        m_text[i] = unit;
    }
    SetLength(n);
    // Success answers 0 as well, so the outcome shows only in the text and its length.
    return 0;
}

MRESULT CStr::OnStrEmpty()
{
    Empty();
    return 0;
}

MRESULT CStr::OnStrCheckSize(void* param)
{
    // Reserves room and leaves text and length alone. A failed growth isn't reported: the answer
    // is 0 either way.
    EnsureRoom(ParamValue(param) & 0xFFFFFFFFu);
    return 0;
}

MRESULT CStr::OnStrAddCount(void* param)
{
    // The caller has written (or is about to write) the characters; no terminator is written.
    uint64_t n = uint64_t(m_length) + (ParamValue(param) & 0xFFFFFFFFu);
    // The sum is kept in 64 bits: 10 plus 0xFFFFFFFF stays above the largest capacity and is
    // refused, where 32 bits would wrap to 9. On refusal the length is unchanged.
    if (EnsureRoom(n))
        m_length = static_cast<uint32_t>(n);
    return 0;
}

MRESULT CStr::OnStrSetCount(void* param)
{
    uint32_t n = ParamValue(param) & 0xFFFFFFFFu;
    // Unlike STR_ADD_COUNT this writes the terminator. Raising the count from 5 to 8 clears
    // nothing: characters 5 to 7 are whatever the buffer held, so the caller has to fill them.
    if (EnsureRoom(n))
        SetLength(n);
    return 0;
}

MRESULT CStr::OnStrSetGranularity(void* param)
{
    // Takes effect at the next growth or emptying; the present buffer keeps its size. 0 makes each
    // growth exact.
    m_granularity = ParamValue(param) & 0xFFFFFFFFu;
    return 0;
}

MRESULT CStr::OnStrExactSize()
{
    ResizeTo(m_length + 1);
    return 0;
}
