// The resource script: its lines and the forms END, XPID, *, VAR, SVAR, MLTEXT, IMAGE and DATA.
// A line that does not parse ends the parse with 0; what earlier lines stored stays. Each line is
// copied and ended by a 0 of its own, so the toolbox's scanners stop at the line's end.

#include "fwkc/data/CRscMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IXPMgr.h"
#include "fwkc/sdk/SysLog.h"

#include <cwchar>
#include <string>

using namespace rscscript;

namespace {

constexpr uint32_t kMaxItem = 0xFFFF;
constexpr int32_t kOwnSlots = 16; // extension ids below 16 are their own block

// An integer: blanks, a sign, digits (an x switches to hexadecimal); the one character after it
// is passed over. False, cursor unmoved, when no digit stands there.
bool ScanInt(const wchar_t*& cursor, int32_t& value)
{
    MSGS_SvcScanInt rec { &cursor, &value, nullptr };
    return GPSend(GP_SERVICES, SVC_SCAN_INT, &rec) != 0;
}

// The keyword that leads a line, with a to z folded; KW_NONE for an empty or unknown token.
Keyword ScanKeyword(const wchar_t*& cursor)
{
    uint32_t code = KW_NONE;
    MSGS_SvcScanKeyword rec { &cursor, &code, nullptr, kKeywords };
    if (!GPSend(GP_SERVICES, SVC_SCAN_KEYWORD, &rec))
        return KW_NONE;
    return static_cast<Keyword>(code);
}

} // namespace

void CRscMgr::Refuse(const wchar_t* why) const
{
    std::wstring where = L"line " + std::to_wstring(m_curLine) + L": " + why;
    SysLogW(L"Resource script refused: ", where.c_str());
}

MRESULT CRscMgr::Parse(const wchar_t* text)
{
    m_stopLine = ParseLines(text);
    return m_stopLine == 0 ? 1 : 0;
}

uint32_t CRscMgr::ParseLines(const wchar_t* text)
{
    m_curBlock = -1;
    if (!text)
        return RSC_PARSE_NO_END;
    LineReader lines(text);
    std::wstring_view line;
    std::wstring_view end;
    std::wstring buffer;
    // The line at which the parse stops when it fails.
    auto stop = [this] { return static_cast<uint32_t>(m_curLine); };
    while (lines.Next(line, end)) {
        m_curLine = lines.Number();
        if (line.empty())
            continue;
        if (line.size() > kMaxLine) {
            Refuse(L"longer than 4095 characters");
            return stop();
        }
        if (line.size() >= 2 && line[0] == L'/' && line[1] == L'/')
            continue;
        // The field readers stop at the end of the line: it is ended by a 0 of its own.
        buffer.assign(line);
        const wchar_t* cursor = buffer.c_str();
        Keyword kw;
        if (*cursor == L'*') {
            kw = KW_STRING;
            ++cursor;
        } else {
            kw = ScanKeyword(cursor);
        }
        if (kw == KW_NONE)
            return stop();
        if (kw == KW_END)
            return 0;
        if (m_curBlock < 0 && kw != KW_XPID)
            return stop();
        if (!ParseForm(kw, cursor, lines))
            return stop();
    }
    return RSC_PARSE_NO_END;
}

bool CRscMgr::Stored(bool stored) const
{
    if (!stored)
        Refuse(L"the resources are full");
    return stored;
}

bool CRscMgr::ParseForm(Keyword kw, const wchar_t* cursor, LineReader& lines)
{
    if (kw == KW_XPID)
        return ParseXpid(cursor);
    uint32_t id = 0;
    if (!ScanItem(cursor, id))
        return false;
    int32_t size = 0;
    wchar_t name[FWK_MAX_PATH];
    switch (kw) {
    case KW_STRING:
        // The rest of the line, trailing blanks included.
        return Stored(AddString(id, cursor));
    case KW_VAR:
        if (!ScanInt(cursor, size) || size < 0)
            return false;
        return Stored(AddResource(id, 8, static_cast<uint32_t>(size)) != nullptr);
    case KW_SVAR: {
        if (!ScanInt(cursor, size) || size < 0)
            return false;
        // A text longer than its size keeps its first size characters.
        std::wstring_view text(cursor);
        if (text.size() > static_cast<uint32_t>(size))
            text = text.substr(0, static_cast<uint32_t>(size));
        return Stored(AddString(id, text));
    }
    case KW_MLTEXT:
        return ParseMlText(id, lines);
    case KW_IMAGE:
        return ScanFileName(cursor, name)
            && Stored(AddKeptObject(id, MakeLineImage(name), m_objects.get()));
    case KW_DATA:
        return ScanFileName(cursor, name)
            && Stored(AddKeptObject(id, MakeLineData(name), m_data.get()));
    default:
        return false;
    }
}

bool CRscMgr::AddKeptObject(uint32_t id, IMObject* obj, IArray* owner)
{
    // The owning list takes the object's reference; an object it cannot take is dropped and
    // the resource holds 0, as for an object that could not be made.
    if (obj) {
        MSGS_AryAppend keep { &obj, 1 };
        if (!owner || !owner->Msg(ARY_APPEND, &keep)) {
            obj->Release();
            obj = nullptr;
        }
    }
    return AddObjectWord(id, obj);
}

bool CRscMgr::ParseXpid(const wchar_t* cursor)
{
    int32_t xpid = 0;
    if (!ScanInt(cursor, xpid))
        return false;
    // Without an extension manager only the ids that are their own slot can be placed.
    MRESULT slot;
    if (GPObj(GP_XP_MGR)) {
        auto asked = GPSend(GP_XP_MGR, XP_GET_SLOT_NR, MsgParam(static_cast<uint32_t>(xpid)));
        slot = static_cast<int32_t>(asked);
    } else {
        slot = xpid >= 0 && xpid < kOwnSlots ? xpid : -1;
    }
    if (slot < 0 || slot >= static_cast<MRESULT>(kBlocks)) {
        Refuse(L"no block for the extension id");
        return false;
    }
    if (!SelectBlock(static_cast<uint32_t>(slot)))
        return false;
    m_curBlock = static_cast<int32_t>(slot);
    return true;
}

bool CRscMgr::ParseMlText(uint32_t id, LineReader& lines)
{
    // The lines that follow, each with its line end as written, up to a line that begins
    // with '*'; that line is passed over.
    std::wstring text;
    std::wstring_view line;
    std::wstring_view end;
    while (lines.Next(line, end)) {
        m_curLine = lines.Number();
        if (!line.empty() && line[0] == L'*')
            return Stored(AddString(id, text));
        if (line.size() > kMaxLine) {
            Refuse(L"longer than 4095 characters");
            return false;
        }
        if (text.size() + line.size() + end.size() > kMaxBytes / sizeof(wchar_t)) {
            Refuse(L"MLTEXT too long");
            return false;
        }
        text.append(line);
        text.append(end);
    }
    // The text ended inside the MLTEXT: what was gathered is kept, and the parse ends.
    AddString(id, text);
    Refuse(L"MLTEXT not closed by a line beginning with '*'");
    return false;
}

bool CRscMgr::ScanItem(const wchar_t*& cursor, uint32_t& id)
{
    int32_t item = 0;
    if (!ScanInt(cursor, item))
        return false;
    // A larger number would carry into the block bits of the id.
    if (item < 0 || static_cast<uint32_t>(item) > kMaxItem) {
        Refuse(L"item number outside 0 to 65535");
        return false;
    }
    m_curItem = static_cast<uint32_t>(item);
    id = (static_cast<uint32_t>(m_curBlock) << 16) | m_curItem;
    return true;
}

bool CRscMgr::ScanFileName(const wchar_t*& cursor, wchar_t (&name)[FWK_MAX_PATH])
{
    // Read into room for the whole line, so that a name too long is told from a bad one.
    wchar_t text[kMaxLine + 1];
    MSGS_SvcScanText rec { &cursor, text, nullptr, kMaxLine + 1 };
    if (!GPSend(GP_SERVICES, SVC_SCAN_Q_TEXT, &rec))
        return false;
    size_t n = std::wcslen(text);
    if (n > kMaxFileName) {
        Refuse(L"file name longer than 259 characters");
        return false;
    }
    std::wmemcpy(name, text, n + 1);
    return true;
}
