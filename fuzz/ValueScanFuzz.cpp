// Walks the input (as wide text, see WideInput.h) with one value scanner, from its start to its
// end, stepping one character on where a scan reads nothing: one of the toolbox's cursor scanners
// into small caller buffers, of the string's scanners at its scan position (with or without line
// ends taken as blanks), or STR_TEXT2DATA with one of several type codes. Every cursor must stay
// inside the text; the buffers are just as large as the scanners are told, so a write past them
// is caught.
//
// The first byte of the input chooses the scanner, the rest is the text. Walking every scanner
// over every input cost a hundred calls per character (a 60-character input took two
// milliseconds); one walk per input costs one, and a new path found is told to the fuzzer with
// the scanner that found it. The text is cut at kMaxText characters: a value, a quoted text or a
// file name is far shorter, and a scanner that fails after reading to the end of its line is
// walked over each position of that line.

#include "fuzz/FuzzSupport.h"
#include "fuzz/WideInput.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/CtrlLoc.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

const wchar_t kList[] = L"no\0yes\0red\0green\0";
const int32_t kTable[] = { 0, 1, 7, 9, -1 };

constexpr size_t kMaxText = 1024;
constexpr size_t kCursorScans = 16;
constexpr size_t kStringWalks = 2 * 44; // each string scan with and without line ends as blanks

// The toolbox's scanners over a cursor: the one of that number (modulo their count).
void ScanCursor(IMObject* svc, const std::wstring& text, size_t which)
{
    std::vector<wchar_t> small(8), path(FWK_MAX_PATH);
    int32_t i32;
    int64_t i64;
    uint32_t u32, delim;
    double d[3];
    CTRLLOC loc;
    const wchar_t* cur;
    MSGS_SvcScanInt si { &cur, &i32, &delim };
    MSGS_SvcScanInt64 si64 { &cur, &i64, &delim };
    MSGS_SvcScanDbl sd { &cur, d, &delim };
    MSGS_SvcScanText st { &cur, small.data(), &delim, static_cast<uint32_t>(small.size()) };
    MSGS_SvcScanKeyword sk { &cur, &u32, &delim, kList };
    MSGS_SvcScanUInt su { &cur, &u32, nullptr };
    MSGS_SvcScanFlags sf { &cur, &delim };
    MSGS_SvcScanCtlLoc sl { &cur, &loc, &delim };
    MSGS_SvcScanFileName sn { &cur, path.data(), &delim };
    MSGS_SvcScanPoint sp { &cur, d, &delim };
    const std::pair<unsigned int, void*> scans[] = { { SVC_SCAN_INT, &si },
        { SVC_SCAN_INT64, &si64 }, { SVC_SCAN_DBL, &sd }, { SVC_SCAN_BRNG, &sd },
        { SVC_SCAN_TOKEN, &st }, { SVC_SCAN_Q_TEXT, &st }, { SVC_SCAN_KEYWORD, &sk },
        { SVC_SCAN_BOOL, &su }, { SVC_SCAN_FLAGS, &sf }, { SVC_SCAN_CTL_LOC, &sl },
        { SVC_SCAN_T_BAR_LOC, &su }, { SVC_SCAN_IP_ADR, &su }, { SVC_SCAN_FILE_NAME, &sn },
        { SVC_SCAN_POINT2, &sp }, { SVC_SCAN_POINT3, &sp }, { SVC_SKIP_WHITE_SPACE, &cur } };
    const wchar_t* end = text.c_str() + text.size();
    static_assert(std::size(scans) == kCursorScans);
    auto [msg, param] = scans[which % std::size(scans)];
    cur = text.c_str();
    for (size_t i = 0; i <= text.size() && *cur; ++i) {
        const wchar_t* before = cur;
        svc->Msg(msg, param);
        if (cur < before || cur > end)
            __builtin_trap();
        if (cur == before)
            ++cur;
    }
    MSGS_SvcScanAtSol sol { text.c_str(), end };
    svc->Msg(SVC_SCAN_AT_SOL, &sol);
}


// The string's scanners at its scan position, and STR_TEXT2DATA: the one of that number (modulo
// their count, each with and without line ends taken as blanks).
void ScanString(IStr* s, size_t which)
{
    std::vector<wchar_t> small(8);
    Ref<IStr> out(MakeStr()), part(MakeStr());
    IStr* got = part.get();
    double d[48] = {};
    int64_t i64;
    uint8_t flag;
    Ref<IArray> points(MakeArray(24, 4, 8));
    points->Msg(ARY_SET_COUNT, MsgParam(3u));
    MSGS_StrScanOut so { out.get() };
    MSGS_StrScanUntil until { L";", &got };
    MSGS_StrCopyOut csv { small.data(), static_cast<uint32_t>(small.size()) };
    MSGS_StrNamedItem item { L"name=", &got, 0 };
    MSGS_StrNameValue nv { out.get(), out.get() };
    std::vector<std::pair<unsigned int, void*>> scans
        = { { STR_SCAN_INT, d }, { STR_SCAN_INT64, d }, { STR_SCAN_U_INT, d },
              { STR_SCAN_U_INT64, d }, { STR_SCAN_IP_ADR, d }, { STR_SCAN_DBL, d },
              { STR_SCAN_BRNG, d }, { STR_SCAN_POINT2, d }, { STR_SCAN_POINT3, d },
              { STR_SCAN_NAME, &so }, { STR_SCAN_FILE_NAME, &so }, { STR_SCAN_Q_TEXT, &so },
              { STR_SCAN_TOKEN, &so }, { STR_SCAN_KEYWORD, const_cast<wchar_t*>(kList) },
              { STR_SCAN_BOOL, &flag }, { STR_SCAN_TIME, &i64 }, { STR_SCAN_CSV, &csv },
              { STR_SCAN_LINE, out.get() }, { STR_SCAN_DATA_LINE, out.get() },
              { STR_SCAN_UNTIL, &until }, { STR_SCAN_NAMED_ITEM, &item },
              { STR_SCAN_NAME_VALUE, &nv }, { STR_SKIP_UNTIL, const_cast<wchar_t*>(L"\n[") } };
    // STR_TEXT2DATA: numbers of every size, names, a bit, a date, points, a matrix, quoted text
    // into another string and into a small buffer, and an array of points.
    std::vector<MSGS_StrDatum> data;
    for (int32_t type : { 2, 10, 11, 12, 13, 17, 18, 20, 22, 30, 31, 32, 41, 52 })
        data.push_back({ type, d, nullptr, 0 });
    data.push_back({ 19, d, kList, reinterpret_cast<uintptr_t>(kTable) });
    data.push_back({ 19, d, kList, 0 });
    data.push_back({ 23, d, kList, 0x10 });
    data.push_back({ 50, out.get(), nullptr, 0 });
    data.push_back({ 51, out.get(), nullptr, 0 });
    data.push_back({ 55, small.data(), nullptr, small.size() });
    data.push_back({ 206, points.get(), nullptr, 0 });
    for (MSGS_StrDatum& datum : data)
        scans.push_back({ STR_TEXT2DATA, &datum });
    auto length = static_cast<uint32_t>(s->Msg(STR_GET_COUNT, nullptr));
    if (2 * scans.size() != kStringWalks)
        __builtin_trap(); // the count the first byte is taken modulo
    which %= kStringWalks;
    auto [msg, param] = scans[which / 2];
    s->Msg(STR_SET_SKIP_EOL, MsgParam(uint32_t(which % 2)));
    s->Msg(STR_SCAN_RESET, nullptr);
    for (uint32_t i = 0; i <= length && !s->Msg(STR_SCAN_AT_EOS, nullptr); ++i) {
        auto before = s->Msg(STR_GET_SCAN_POS, nullptr);
        s->Msg(msg, param);
        auto after = s->Msg(STR_GET_SCAN_POS, nullptr);
        if (after < before || after > static_cast<MRESULT>(length))
            __builtin_trap();
        if (after == before)
            s->Msg(STR_SCAN_CHR, nullptr);
    }
    // A section is looked for from the start of the text, wherever the position stands.
    for (const wchar_t* name : { L"sec", L"" }) {
        MSGS_StrSection section { name, out.get() };
        s->Msg(STR_SCAN_SECTION, &section);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGlobals globals;
    {
        Ref<IServices> services(MakeServices());
        if (size == 0)
            return 0;
        size_t which = data[0] % (kCursorScans + kStringWalks);
        std::wstring text = WideInput(data + 1, size - 1);
        text.resize(std::min(text.size(), kMaxText));
        if (which < kCursorScans) {
            ScanCursor(services.get(), text, which);
        } else {
            Ref<IStr> s(MakeStr(text.c_str()));
            ScanString(s.get(), which - kCursorScans);
        }
    }
    return 0;
}
