// The keystroke script player: playing a run key by key, live pauses and label jumps.

#include "fwkc/system/CScriptMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IAppNotice.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/text/WideText.h"

namespace {

constexpr uint32_t kKeyLF = 10;
constexpr uint32_t kKeyCR = 13;
constexpr uint32_t kKeyEnter = 13;
constexpr uint32_t kEscape = 27;

uint32_t ScanChr(IStr* script)
{
    return static_cast<uint32_t>(script->Msg(STR_SCAN_CHR, nullptr));
}

// The text of the script from its read position on, and the characters left there.
const wchar_t* TextAtReadPos(IStr* script, size_t& left)
{
    auto* text = reinterpret_cast<const wchar_t*>(script->Msg(STR_GET_TEXT_W, nullptr));
    auto count = static_cast<size_t>(script->Msg(STR_GET_COUNT, nullptr));
    auto pos = static_cast<size_t>(script->Msg(STR_GET_SCAN_POS, nullptr));
    left = pos < count ? count - pos : 0;
    return text + (pos < count ? pos : count);
}

// The characters before the first stop character (or 0) among the n at text.
size_t SpanUntil(const wchar_t* text, size_t n, wchar_t stop)
{
    size_t i = 0;
    while (i < n && text[i] && text[i] != stop)
        ++i;
    return i;
}

bool IsLineEnd(wchar_t c)
{
    return c == static_cast<wchar_t>(kKeyLF) || c == static_cast<wchar_t>(kKeyCR);
}

// The index of the first LF, CR or 0 at or after from, or count.
size_t LineEnd(const wchar_t* text, size_t count, size_t from)
{
    while (from < count && text[from] && !IsLineEnd(text[from]))
        ++from;
    return from;
}

} // namespace

MRESULT CScriptMgr::OnRun(void*)
{
    m_inQuotes = 0;
    if (!m_cur)
        return 0;
    // A receiver may release the player while it handles a key; the run finishes first.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    if (m_runNesting == 0) {
        m_jumps = 0;
        m_nestingLogged = false;
    } else if (m_runNesting >= kMaxRunNesting) {
        // A receiver that starts a run from inside a key, again and again, would nest runs until
        // the stack overflows: this inner run stops here and the outer ones go on playing.
        if (!m_nestingLogged)
            SysLogW(L"Keystroke script run stopped: ", L"more than 32 runs inside one another.");
        m_nestingLogged = true;
        return 0;
    }
    ++m_runNesting;
    Play();
    --m_runNesting;
    return 0;
}

void CScriptMgr::Play()
{
    m_receiver = ChooseReceiver();
    for (;;) {
        if (m_paused || AskStartLiveOnly())
            return;
        if (CheckEscapeKey()) {
            StopScripts();
            return;
        }
        uint32_t key = 0;
        Step step = m_raw ? NextKeyRaw(key) : NextKey(key);
        if (step == Step::Skip)
            continue;
        if (step == Step::End) {
            PopScript();
            m_inQuotes = 0;
            if (!m_cur)
                return;
            m_receiver = ChooseReceiver();
            continue;
        }
        if (m_cur->Msg(STR_PEEK_CHR, nullptr) == 0)
            PopScript(true);
        SendMsg(m_receiver, SCRIPT_KEY, MsgParam(key));
        if (!m_cur) {
            m_inQuotes = 0;
            return;
        }
    }
}

CScriptMgr::Step CScriptMgr::NextKey(uint32_t& key)
{
    if (m_inComment) {
        // The comment's text plays no key: it is passed over in one step up to its line end, or
        // to a '^' or '$', which may begin a pause marker (that pauses even in a comment) and is
        // read on its own. A script that loops through long comments no longer takes a turn of
        // the playing loop for every character.
        size_t left = 0;
        const wchar_t* at = TextAtReadPos(m_cur, left);
        size_t n = 0;
        while (n < left && at[n] && at[n] != static_cast<wchar_t>(kKeyLF) && at[n] != L'^' && at[n] != L'$')
            ++n;
        if (n > 0) {
            auto pos = static_cast<uintptr_t>(m_cur->Msg(STR_GET_SCAN_POS, nullptr));
            m_cur->Msg(STR_SET_SCAN_POS, MsgParam(pos + n));
            return Step::Skip;
        }
    }
    key = ScanChr(m_cur);
    if (m_inComment) {
        if (key != 0 && key != kKeyLF)
            return Step::Skip;
        m_inComment = 0;
    }
    if (key == 0)
        return Step::End;
    if (key == kKeyLF || key == kKeyCR)
        return Step::Skip;
    if (key == L'"' || key == L'\'') {
        m_inQuotes = !m_inQuotes;
        return Step::Key;
    }
    if (key == L'\\') {
        // The next character is played as it is; a '\' at the very end has none to keep.
        key = ScanChr(m_cur);
        return key == 0 ? Step::End : Step::Key;
    }
    if (m_inQuotes)
        return Step::Key;
    switch (key) {
    case L'|':
        key = kEscape;
        return Step::Key;
    case L';':
        key = kKeyEnter;
        return Step::Key;
    case L':':
    case L'/':
        m_inComment = 1;
        return Step::Skip;
    default:
        return Step::Key;
    }
}

CScriptMgr::Step CScriptMgr::NextKeyRaw(uint32_t& key)
{
    key = ScanChr(m_cur);
    if (key == L'\\')
        key = ScanChr(m_cur);
    else if (key == kKeyLF || key == kKeyCR)
        return Step::Skip;
    else if (key == L'"' || key == L'\'')
        m_inQuotes = !m_inQuotes;
    else if (key == L';' && !m_inQuotes)
        key = kKeyEnter;
    // Raw scripts play even the 0 at their end; the script is dropped before that key goes out.
    return Step::Key;
}

// ---- live pauses ----

bool CScriptMgr::AskStartLiveOnly()
{
    // Every marker begins with '^' or '$': one look at the next character settles most keys.
    auto next = static_cast<wchar_t>(m_cur->Msg(STR_PEEK_CHR, nullptr));
    if (next != L'^' && next != L'$')
        return false;
    size_t left = 0;
    const wchar_t* at = TextAtReadPos(m_cur, left);
    // A marker without its closing character is no pause: its text plays as keys.
    if (left >= 2 && at[0] == L'^' && at[1] == L'D') {
        size_t n = SpanUntil(at + 2, left - 2, L';');
        if (2 + n < left && at[2 + n] == L';') {
            StartLive(at + 2, n, 2 + n + 1);
            return true;
        }
    }
    if (left >= 7 && WideText::CompareN(at, L"$(LIVE)", 7) == 0) {
        StartLive(at, 0, 7);
        return true;
    }
    if (left >= 7 && WideText::CompareN(at, L"$(LIVE=", 7) == 0) {
        size_t n = SpanUntil(at + 7, left - 7, L')');
        if (7 + n < left && at[7 + n] == L')') {
            StartLive(at + 7, n, 7 + n + 1);
            return true;
        }
    }
    return false;
}

void CScriptMgr::StartLive(const wchar_t* prompt, size_t n, size_t skip)
{
    m_paused = 1;
    auto pos = static_cast<uintptr_t>(m_cur->Msg(STR_GET_SCAN_POS, nullptr));
    // The prompt is copied before the position moves: the marker text stays where it is.
    MSGS_StrTextWN text { prompt, static_cast<uint32_t>(n) };
    m_prompt->Msg(STR_SET_TEXT_WN, &text);
    pgp[GP_SCRIPT_PROMPT] = n ? reinterpret_cast<void*>(m_prompt->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    m_cur->Msg(STR_SET_SCAN_POS, MsgParam(pos + skip));
    GPSend(GP_KEY_TARGET, APP_START_LIVE_ONLY);
}

void CScriptMgr::ClearLive()
{
    pgp[GP_SCRIPT_PROMPT] = nullptr;
    // Only a pause sets the prompt: without one it is empty already.
    if (m_paused)
        m_prompt->Msg(STR_EMPTY, nullptr);
    m_paused = 0;
}

void CScriptMgr::StopScripts()
{
    PopAll();
    m_inQuotes = 0;
    GPSend(GP_KEY_TARGET, APP_SCRIPT_STOPPED);
}

// ---- labels ----

MRESULT CScriptMgr::OnGotoLabel(void* param)
{
    auto* label = static_cast<const wchar_t*>(param);
    if (!m_cur || !label || !label[0])
        return 0;
    auto* text = reinterpret_cast<const wchar_t*>(m_cur->Msg(STR_GET_TEXT_W, nullptr));
    auto count = static_cast<size_t>(m_cur->Msg(STR_GET_COUNT, nullptr));
    size_t n = WideText::Length(label);
    size_t lineStart = 0;
    while (lineStart < count) {
        size_t end = lineStart + 1 + n;
        if (text[lineStart] == L':' && end <= count && WideText::CompareN(text + lineStart + 1, label, n) == 0
            && (end == count || !text[end] || IsLineEnd(text[end]))) {
            if (m_runNesting && ++m_jumps > SCRIPT_MAX_JUMPS_PER_RUN) {
                SysLogW(L"Keystroke script stopped: ", L"more than 10000 label jumps without a pause.");
                StopScripts();
                return 0;
            }
            // Playing goes on at the label line's end: its line end ends the comment that the
            // ':' would start, and the next line plays.
            m_cur->Msg(STR_SET_SCAN_POS, MsgParam(end));
            return 1;
        }
        // LF, CR and CR LF end a line; one pass over the text, however long it is.
        size_t next = LineEnd(text, count, lineStart);
        if (next >= count || !text[next])
            break;
        lineStart = next + 1;
        if (text[next] == L'\r' && lineStart < count && text[lineStart] == L'\n')
            ++lineStart;
    }
    return 0;
}
