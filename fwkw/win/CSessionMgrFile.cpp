// The session file "%UserAppData/session.ini": one "KEY=value" line per preference, numbers in
// decimal (hexadecimal after 0x is read too), the autosave period in "%g" form, texts quoted,
// the last line "END". Reading skips what it does not know; writing happens only when the
// session was marked dirty.

#include "fwkw/win/CSessionMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWinMgr.h"

#include <cwchar>

namespace {

// Selects how a value is scanned and formatted. Double has no field pointer, as Load and Save use
// autoSaveMin for it directly; End carries no value.
enum class Kind { Number, Double, Text, End };

// One preference, described once for both directions. Number entries set only the number member,
// Text entries only the text member, and the other kinds neither. A new key must go into KEYS and
// also into READ_KEYWORDS, or it would be written but never recognized on reading.
struct Key {
    // The "=" lets Save append the name as it stands and lets KeyAt compare it directly with the
    // reader's list.
    const wchar_t* name;  // with its "="
    Kind kind;
    uint32_t SESSIONDATA::*number;
    IStr* SESSIONDATA::*text;
};

constexpr Key N(const wchar_t* name, uint32_t SESSIONDATA::*field) { return { name, Kind::Number, field, nullptr }; }
constexpr Key T(const wchar_t* name, IStr* SESSIONDATA::*field) { return { name, Kind::Text, nullptr, field }; }

// In the order the file is written. DFLTFONT is written only when there is a font name.
constexpr Key KEYS[] = {
    N(L"RBTYPE=", &SESSIONDATA::rbType),
    N(L"MBTYPE=", &SESSIONDATA::mbType),
    N(L"MAINMENU=", &SESSIONDATA::mainMenu),
    N(L"SAVECOMPRESSED=", &SESSIONDATA::saveCompressed),
    N(L"EDITREDRAW=", &SESSIONDATA::editRedraw),
    N(L"OBJACTIONS=", &SESSIONDATA::objActions),
    N(L"CVTMERGELAYER=", &SESSIONDATA::cvtMergeLayer),
    N(L"ROLLOVERALWAYS=", &SESSIONDATA::rolloverAlways),
    N(L"ROLLOVERDRAG=", &SESSIONDATA::rolloverDrag),
    N(L"ROLLOVERDELAY=", &SESSIONDATA::rolloverDelay),
    N(L"UNTITLEDDOCWINS=", &SESSIONDATA::untitledDocWins),
    N(L"TTWAITMS=", &SESSIONDATA::ttWaitMs),
    N(L"TTSHOWMS=", &SESSIONDATA::ttShowMs),
    { L"ASAVEMIN=", Kind::Double, nullptr, nullptr },
    T(L"DFLTFONT=", &SESSIONDATA::defaultFont),
    N(L"CANANIMATE=", &SESSIONDATA::canAnimate),
    N(L"CVTOLDENTS=", &SESSIONDATA::cvtOldEnts),
    N(L"ANTIALIASING=", &SESSIONDATA::antialiasing),
    N(L"PSMENUWIDTH=", &SESSIONDATA::psMenuWidth),
    T(L"UIDOC=", &SESSIONDATA::uiDocument),
    N(L"INSIDETOOLBARS=", &SESSIONDATA::insideToolbars),
    N(L"CLIPBDWIDTH=", &SESSIONDATA::clipbdWidth),
    N(L"CLIPBDHEIGHT=", &SESSIONDATA::clipbdHeight),
    T(L"NEWSDATE=", &SESSIONDATA::newsDate),
    T(L"UISTYLENAME=", &SESSIONDATA::uiStyleName),
    N(L"TEXTHEIGHT=", &SESSIONDATA::textHeight),
    N(L"WEEKSTARTS=", &SESSIONDATA::weekStarts),
    N(L"SYSFILEDLGS=", &SESSIONDATA::sysFileDlgs),
    { L"END", Kind::End, nullptr, nullptr },
};

// The reader's keyword list, in its own order (packed: each ended by 0, then one more 0).
constexpr wchar_t READ_KEYWORDS[] = L"RBTYPE=\0MBTYPE=\0MAINMENU=\0SAVECOMPRESSED=\0EDITREDRAW=\0"
                                    L"OBJACTIONS=\0CVTMERGELAYER=\0UNTITLEDDOCWINS=\0END\0TTWAITMS=\0"
                                    L"TTSHOWMS=\0ASAVEMIN=\0DFLTFONT=\0ROLLOVERDELAY=\0CANANIMATE=\0"
                                    L"CVTOLDENTS=\0PSMENUWIDTH=\0ANTIALIASING=\0UIDOC=\0INSIDETOOLBARS=\0"
                                    L"CLIPBDWIDTH=\0CLIPBDHEIGHT=\0NEWSDATE=\0UISTYLENAME=\0TEXTHEIGHT=\0"
                                    L"WEEKSTARTS=\0SYSFILEDLGS=\0ROLLOVERALWAYS=\0ROLLOVERDRAG=\0";

// The keyword at a 1-based position of the reader's list.
const Key* KeyAt(MRESULT index)
{
    // Walks the packed list until its empty string. Position 8 is UNTITLEDDOCWINS, though that key
    // stands eleventh in KEYS, so the entry is found by name and not by index. Position 0 or one
    // past the end gives null, which Load treats as an unknown line.
    const wchar_t* k = READ_KEYWORDS;
    for (MRESULT i = 1; *k; k += std::wcslen(k) + 1, ++i) {
        if (i != index)
            continue;
        for (const Key& key : KEYS)
            if (std::wcscmp(key.name, k) == 0)
                return &key;
    }
    return nullptr;
}

bool ControlHeld()
{
    // The window manager can answer even during start-up, because CWinMgr fills its slot before it
    // makes the services.
    return GPSend(GP_WINMGR, WINMGR_IS_CONTROL) != 0;
}

} // namespace

// Overlays the record with the file's values, one line at a time. The Control test applies to
// SESSION_LOAD too, so a reload with the key held changes nothing.
void CSessionMgr::Load()
{
    // Holding Control or Command while the program starts begins with the defaults.
    if (ControlHeld())
        return;
    // The expanded path is only for the log line; the file is loaded by its unexpanded name.
    wchar_t full[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName expand { full, m_file };
    GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &expand);
    MSGS_LogW line { L"Loading session.ini file: ", full };
    GPSend(GP_SYSTEM, LOG_W, &line);
    Ref<IStr> text(reinterpret_cast<IStr*>(GPSend(GP_SERVICES, SVC_LOAD_TEXT_FILE, const_cast<wchar_t*>(m_file))));
    // With no text to read, the record stays as it was, which on the first run means the defaults.
    if (!text)
        return;
    text->Msg(STR_SCAN_RESET, nullptr);
    while (!text->Msg(STR_SCAN_AT_EOS, nullptr)) {
        const Key* key = KeyAt(text->Msg(STR_SCAN_KEYWORD, const_cast<wchar_t*>(READ_KEYWORDS)));
        // Ends the reading even if more text follows.
        if (key && key->kind == Kind::End)
            break;
        if (key && key->kind == Kind::Number) {
            // Starts at 0, so a scan that sets nothing stores 0 and not an indeterminate value.
            uint32_t value = 0;
            text->Msg(STR_SCAN_U_INT, &value);
            // 1 stood for "on" in old files: it means the usual short delay.
            if (key->number == &SESSIONDATA::rolloverDelay && value == 1)
                value = 400;
            m_data.*key->number = value;
        } else if (key && key->kind == Kind::Double) {
            text->Msg(STR_SCAN_DBL, &m_data.autoSaveMin);
        } else if (key && key->kind == Kind::Text) {
            // Scans into the string object that the record already holds, so the pointer in the
            // record stays the same.
            MSGS_StrScanOut out { m_data.*key->text };
            text->Msg(STR_SCAN_Q_TEXT, &out);
            // The style is the one preference that is put to use at once; the others are just
            // stored.
            if (key->text == &SESSIONDATA::uiStyleName)
                GPSend(GP_UISTYLE_MGR, UI_SELECT, const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(
                                                      m_data.uiStyleName->Msg(STR_GET_TEXT_W, nullptr))));
        }
        // Runs for unknown keys as well: it drops the rest of the line, so that the next keyword
        // scan begins at a line start.
        text->Msg(STR_SKIP_TO_SOL, nullptr);
    }
}

// Builds the whole text in memory and hands it over in one piece. The destructor calls it while
// the string objects still exist.
void CSessionMgr::Save()
{
    Ref<IStr> text(MakeStr());
    bool first = true;
    for (const Key& key : KEYS) {
        const wchar_t* fontName = nullptr;
        if (key.text == &SESSIONDATA::defaultFont) {
            // Asked by message rather than read from the record, so that a font picked by index is
            // first copied into the name.
            fontName = reinterpret_cast<const wchar_t*>(Msg(SESSION_GET_DFLT_FONT_NAME, nullptr));
            // Leaves before the line break is added, so a skipped font leaves no blank line.
            if (!fontName)
                continue;
        }
        // The break goes before each line but the first; the one that closes END is added after
        // the loop. A tooltip wait of 200 comes out as "TTWAITMS=200".
        if (!first)
            text->Msg(STR_APPEND_W, const_cast<wchar_t*>(L"\n"));
        first = false;
        text->Msg(STR_APPEND_W, const_cast<wchar_t*>(key.name));
        switch (key.kind) {
        case Kind::Number:
            text->Msg(STR_FMT_U_INT32, MsgParam(m_data.*key.number));
            break;
        case Kind::Double:
            text->Msg(STR_FMT_DBL, &m_data.autoSaveMin);
            break;
        case Kind::Text:
            // Only the font entry has fontName set; the other texts come from their string
            // objects, which must not be null here.
            text->Msg(STR_FMT_Q_TEXT, const_cast<void*>(static_cast<const void*>(fontName ? fontName
                : reinterpret_cast<const wchar_t*>((m_data.*key.text)->Msg(STR_GET_TEXT_W, nullptr)))));
            break;
        case Kind::End:
            break;
        }
    }
    text->Msg(STR_APPEND_W, const_cast<wchar_t*>(L"\n"));
    // text still owns the string while the message runs; the record only borrows it.
    MSGS_SvcSaveTextFile save { m_file, text.get() };
    GPSend(GP_SERVICES, SVC_SAVE_TEXT_FILE, &save);
}
