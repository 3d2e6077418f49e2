// The keystroke script player: construction, the message switch, the script stack, variables
// and the player's own key handler. Playing, live pauses and labels are in CScriptMgrPlay.cpp.

#include "fwkc/system/CScriptMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IAppNotice.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/text/WideText.h"

namespace {

constexpr uint32_t kEnter = 13;

const wchar_t* TextOf(IMObject* str)
{
    return reinterpret_cast<const wchar_t*>(SendMsg(str, STR_GET_TEXT_W));
}

} // namespace

IMObject* MakeScriptMgr()
{
    CScriptMgr* player = CScriptMgr::Create();
    if (player)
        pgp[GP_SCRIPT_PLAYER] = player;
    pgp[GP_SCRIPT_PROMPT] = nullptr;
    return player;
}

CScriptMgr* CScriptMgr::Create()
{
    auto* player = new CScriptMgr;
    if (!player->m_vars || !player->m_prompt) {
        delete player;
        return nullptr;
    }
    return player;
}

CScriptMgr::CScriptMgr()
    // The tree owns the variable strings, so clearing the variables or releasing the player
    // gives them back.
    : m_vars(MakeObjNameTree())
    , m_prompt(MakeStr())
    , m_relay(QueueRelay::Make(this))
{
    pgp[GP_SCRIPT_PLAYER] = this;
}

CScriptMgr::~CScriptMgr()
{
    // Runs still queued for this player must not reach it once it is gone.
    if (m_relay)
        m_relay->Detach();
    while (m_cur)
        PopScript();
    if (m_prompt && pgp[GP_SCRIPT_PROMPT] == TextOf(m_prompt.get()))
        pgp[GP_SCRIPT_PROMPT] = nullptr;
    if (GPObj(GP_SCRIPT_PLAYER) == this)
        pgp[GP_SCRIPT_PLAYER] = nullptr;
}

MRESULT CScriptMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SCRIPT_TEXT:
        return OnText(param);
    case SCRIPT_FILE:
        return OnFile(param);
    case SCRIPT_ENTER:
        return OnEnter(param);
    case SCRIPT_RUN:
        return OnRun(param);
    case SCRIPT_IS_RUNNING:
        return OnIsRunning(param);
    case SCRIPT_KEY:
        return OnKey(param);
    case SCRIPT_SET_TARGET:
        return OnSetTarget(param);
    case SCRIPT_END_LIVE:
        return OnEndLive(param);
    case SCRIPT_HOLD_LIVE:
        return OnHoldLive(param);
    case SCRIPT_POP:
        return OnPop(param);
    case SCRIPT_POP_ALL:
        return OnPopAll(param);
    case SCRIPT_SET_VAR:
        return OnSetVar(param);
    case SCRIPT_GET_VAR:
        return OnGetVar(param);
    case SCRIPT_CLEAR_VARS:
        return OnClearVars(param);
    case SCRIPT_PARSE_VAR:
        return OnParseVar(param);
    case SCRIPT_GET_VAR_TREE:
        return OnGetVarTree(param);
    case SCRIPT_GOTO_LABEL:
        return OnGotoLabel(param);
    case SCRIPT_SET_RAW:
        return OnSetRaw(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

// ---- the script stack ----

bool CScriptMgr::PushScript(IStr* script)
{
    if (m_depth > SCRIPT_MAX_STACK) {
        script->Release();
        SysLogW(L"Keystroke script refused: ", L"more than 63 scripts are waiting.");
        return false;
    }
    GPSend(GP_KEY_TARGET, SCRIPT_STARTED);
    if (m_cur)
        m_stack[m_depth - 1] = m_cur;
    m_cur = script;
    m_cur->Msg(STR_SCAN_RESET, nullptr);
    ++m_depth;
    PostRun();
    m_lineLen = 0;
    m_line[0] = 0;
    return true;
}

void CScriptMgr::PopScript(bool keepLine)
{
    if (!m_cur)
        return;
    m_cur->Release();
    --m_depth;
    m_cur = nullptr;
    if (m_depth > 0) {
        m_cur = m_stack[m_depth - 1];
        m_stack[m_depth - 1] = nullptr;
    }
    if (!keepLine) {
        m_lineLen = 0;
        m_line[0] = 0;
    }
    // A pause and a comment belong to the scripts: with none left, nothing could go on after
    // them, and a pause left standing would hold back every later script, a comment left open
    // would swallow the first line of the next one (scripts dropped by Escape or SCRIPT_POP_ALL
    // inside a comment).
    if (!m_cur) {
        m_inComment = 0;
        if (m_paused)
            ClearLive();
    }
}

void CScriptMgr::PopAll()
{
    while (m_cur)
        PopScript();
}

void CScriptMgr::PostRun()
{
    // Through the relay: a queued run must not keep a released player alive.
    if (m_relay)
        m_relay->PostToOwner(SCRIPT_RUN);
}

IMObject* CScriptMgr::ChooseReceiver()
{
    if (m_target)
        return m_target;
    if (IMObject* frame = GPObj(GP_KEY_TARGET))
        return frame;
    return this;
}

bool CScriptMgr::CheckEscapeKey()
{
    return GPSend(GP_WINMGR, APP_ASK_ESCAPE_KEY_PRESSED) != 0;
}

// ---- scripts ----

MRESULT CScriptMgr::OnText(void* param)
{
    auto* text = static_cast<const wchar_t*>(param);
    if (!text || !text[0])
        return 0;
    if (IStr* script = MakeStr(text))
        PushScript(script);
    return 0;
}

MRESULT CScriptMgr::OnFile(void* param)
{
    if (!param)
        return 0;
    auto* script = reinterpret_cast<IStr*>(GPSend(GP_SERVICES, SVC_LOAD_TEXT_FILE, param));
    if (!script)
        return 0;
    return PushScript(script) ? 1 : 0;
}

MRESULT CScriptMgr::OnEnter(void*)
{
    if (m_paused) {
        SendMsg(m_receiver ? m_receiver : ChooseReceiver(), SCRIPT_KEY, MsgParam(kEnter));
        return 0;
    }
    return OnText(const_cast<wchar_t*>(L";"));
}

MRESULT CScriptMgr::OnIsRunning(void*)
{
    return m_cur ? 1 : 0;
}

MRESULT CScriptMgr::OnKey(void* param)
{
    auto key = static_cast<uint32_t>(ParamValue(param));
    if (key == kEnter) {
        GPSend(GP_APP, SCRIPT_LINE, m_line);
        m_lineLen = 0;
        m_line[0] = 0;
        return 0;
    }
    // The line keeps room for its terminator; characters of a longer line are dropped.
    if (m_lineLen + 1 < SCRIPT_LINE_CHARS) {
        m_line[m_lineLen++] = static_cast<wchar_t>(key);
        m_line[m_lineLen] = 0;
    }
    return 0;
}

MRESULT CScriptMgr::OnSetTarget(void* param)
{
    m_target = static_cast<IMObject*>(param);
    return 0;
}

MRESULT CScriptMgr::OnEndLive(void*)
{
    if (m_holdLive)
        return 0;
    ClearLive();
    PostRun();
    return 0;
}

MRESULT CScriptMgr::OnHoldLive(void* param)
{
    m_holdLive = ParamValue(param) != 0;
    return 0;
}

MRESULT CScriptMgr::OnPop(void*)
{
    PopScript();
    return 0;
}

MRESULT CScriptMgr::OnPopAll(void*)
{
    PopAll();
    return 0;
}

MRESULT CScriptMgr::OnSetRaw(void* param)
{
    m_raw = ParamValue(param) != 0;
    return 0;
}

// ---- variables ----

MRESULT CScriptMgr::OnSetVar(void* param)
{
    auto* rec = static_cast<MSGS_ScriptSetVar*>(param);
    if (!rec || !rec->name)
        return 0;
    const wchar_t* value = rec->value ? rec->value : L"";
    if (IMObject* var = reinterpret_cast<IMObject*>(m_vars->Msg(NL_OBJECT, const_cast<wchar_t*>(rec->name)))) {
        var->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(value));
        return 1;
    }
    IStr* var = MakeStr(value);
    if (!var)
        return 0;
    MSGS_NlDefine define { rec->name, var };
    // A tree that could not take the entry leaves the string with the caller.
    if (m_vars->Msg(NL_DEFINE, &define) != 0)
        var->Release();
    return 0;
}

MRESULT CScriptMgr::OnGetVar(void* param)
{
    if (!param)
        return 0;
    return m_vars->Msg(NL_OBJECT, param);
}

MRESULT CScriptMgr::OnClearVars(void*)
{
    m_vars->Msg(NL_EMPTY, nullptr);
    return 0;
}

MRESULT CScriptMgr::OnParseVar(void* param)
{
    auto* text = static_cast<const wchar_t*>(param);
    if (!text)
        return 0;
    size_t n = WideText::Length(text);
    // "$(LIVE..." is a pause marker, never a variable.
    if (n >= 6 && WideText::CompareN(text, L"$(LIVE", 6) == 0)
        return 0;
    if (n < 3 || text[0] != L'$' || text[1] != L'(')
        return 0;
    // The name lies between "$(" and the last character, the ")".
    Ref<IStr> name(MakeStr(text + 2, static_cast<unsigned int>(n - 3)));
    if (!name)
        return 0;
    IMObject* var = reinterpret_cast<IMObject*>(m_vars->Msg(NL_OBJECT, const_cast<wchar_t*>(TextOf(name.get()))));
    return reinterpret_cast<MRESULT>(TextOf(var));
}

MRESULT CScriptMgr::OnGetVarTree(void*)
{
    return reinterpret_cast<MRESULT>(m_vars.get());
}
