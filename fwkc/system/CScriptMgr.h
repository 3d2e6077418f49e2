#pragma once
// CScriptMgr: the keystroke script player in gp slot 6. It keeps a stack of scripts (wide
// strings read at their scan positions), plays the current one key by key to a receiver, and
// keeps the script variables, the live pause with its prompt (slot 89) and the line it gathers
// when it is its own receiver. Main thread only: every run is posted through the main queue.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/INameTree.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/system/QueueRelay.h"

#include <cstddef>
#include <cstdint>

class CScriptMgr : public IMObject {
public:
    // Null when the variable tree or the prompt cannot be had.
    static CScriptMgr* Create();

    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // What the next character of the current script gives.
    enum class Step { Key, Skip, End };

    CScriptMgr();
    ~CScriptMgr() override;

    MRESULT OnText(void* param);
    MRESULT OnFile(void* param);
    MRESULT OnEnter(void* param);
    MRESULT OnRun(void* param);
    MRESULT OnIsRunning(void* param);
    MRESULT OnKey(void* param);
    MRESULT OnSetTarget(void* param);
    MRESULT OnEndLive(void* param);
    MRESULT OnHoldLive(void* param);
    MRESULT OnPop(void* param);
    MRESULT OnPopAll(void* param);
    MRESULT OnSetVar(void* param);
    MRESULT OnGetVar(void* param);
    MRESULT OnClearVars(void* param);
    MRESULT OnParseVar(void* param);
    MRESULT OnGetVarTree(void* param);
    MRESULT OnGotoLabel(void* param);
    MRESULT OnSetRaw(void* param);

    // Makes script the current one (taking its reference) and posts a run; false, with the
    // script released and one log line, when the stack is full.
    bool PushScript(IStr* script);
    // Drops the current script; the one below it goes on where it stopped.
    // keepLine: the key about to be played still belongs to the gathered line (the last
    // key of a script is sent after its script was dropped).
    void PopScript(bool keepLine = false);
    void PopAll();
    // Posts SCRIPT_RUN for this player to the main queue.
    void PostRun();
    // The key target, else the object in slot 24, else the player itself.
    IMObject* ChooseReceiver();
    bool CheckEscapeKey();

    // Playing (CScriptMgrPlay.cpp).
    // The loop of one run: plays until the scripts end, a pause starts or Escape is pending.
    void Play();
    // Reads the next character of the current script and turns it into a key.
    Step NextKey(uint32_t& key);
    Step NextKeyRaw(uint32_t& key);
    // Starts a live pause when its marker stands at the read position.
    bool AskStartLiveOnly();
    // A live pause whose prompt is n characters at prompt; the read position moves by skip.
    void StartLive(const wchar_t* prompt, size_t n, size_t skip);
    // Ends the pause state: no prompt, slot 89 cleared.
    void ClearLive();
    // Stops every script: a loop that goes on jumping, or Escape.
    void StopScripts();

    IMObject* m_target = nullptr;    // SCRIPT_SET_TARGET; not referenced
    IMObject* m_receiver = nullptr;  // the receiver of the current run
    Ref<INameTree> m_vars;           // name -> IStr*, owned by the tree
    IStr* m_cur = nullptr;           // the current script, owned
    IStr* m_stack[SCRIPT_MAX_STACK] = {};  // the scripts under it, oldest first, owned
    uint32_t m_depth = 0;            // scripts pushed and not finished: current + stacked
    uint8_t m_inQuotes = 0;
    uint8_t m_paused = 0;
    uint8_t m_inComment = 0;
    uint8_t m_holdLive = 0;
    uint8_t m_raw = 0;
    wchar_t m_line[SCRIPT_LINE_CHARS] = {};
    uint32_t m_lineLen = 0;
    Ref<IStr> m_prompt;
    // Runs started from inside a key of a run in progress, at most this many deep.
    static constexpr uint32_t kMaxRunNesting = 32;

    uint32_t m_runNesting = 0;       // runs in progress on the call stack
    bool m_nestingLogged = false;    // the outermost run in progress has logged its nesting stop
    uint32_t m_jumps = 0;            // label jumps of the outermost run in progress
    QueueRelay* m_relay;             // the target of the runs this player queues for itself
};
