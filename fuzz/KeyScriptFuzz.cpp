// Plays the input (after its first byte, as wide text, see WideInput.h) as a keystroke script, raw
// or not as its first byte says, to a receiver that records the keys and acts on the lines they
// form: "goto x" jumps to label x, "push x" plays x first, "var x" sets and parses a variable,
// "run", "pop", "hold" and "end" run, drop, hold a pause and end it from inside a key. Every
// live pause is ended (or answered with Enter) until the scripts end. Then the player plays the
// text to itself.

#include "fuzz/FuzzSupport.h"
#include "fuzz/WideInput.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkc/sdk/IServices.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The main queue: keeps the posts, holding their targets as the real queue does, until Deliver
// hands them out in order.
class Queue : public IMObject {
public:
    ~Queue() override
    {
        for (auto& [target, msg] : posts)
            target->Release();
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == MSGQUEUE_POST) {
            auto* post = static_cast<MSGS_MsgQueuePost*>(param);
            if (post->target)
                posts.push_back({ post->target->AddRef(), post->msg });
        }
        return msg == MSGQUEUE_POST;
    }
    bool Deliver()
    {
        // The posts made while these are delivered wait for the next call. Both lists keep
        // their room from one call to the next.
        now.swap(posts);
        for (auto& [target, msg] : now) {
            target->Msg(msg, nullptr);
            target->Release();
        }
        bool delivered = !now.empty();
        now.clear();
        return delivered;
    }
    std::vector<std::pair<IMObject*, uint32_t>> posts, now;
};

class Receiver : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != SCRIPT_KEY)
            return 0;
        auto key = static_cast<wchar_t>(reinterpret_cast<uintptr_t>(param));
        // Only the number of keys counts (a copy of them all grew to 400 KB in a looping
        // script), and only the start of a line: no command or label is longer than the input.
        // After 20000 keys the lines are no longer acted on, which ends a script that loops
        // through its own "goto" lines (at 100000 such an input took a sixth of a second; the
        // player's own bound on label jumps is reached in its unit tests).
        ++keys;
        if (key != 13 || keys > 20000) {
            if (line.size() < 4096)
                line += key;
            return 0;
        }
        std::wstring arg = line.size() > 5 ? line.substr(5) : L"";
        IMObject* player = GPObj(GP_SCRIPT_PLAYER);
        if (line.rfind(L"goto ", 0) == 0)
            player->Msg(SCRIPT_GOTO_LABEL, arg.data());
        else if (line.rfind(L"push ", 0) == 0)
            player->Msg(SCRIPT_TEXT, arg.data());
        else if (line.rfind(L"var ", 0) == 0) {
            MSGS_ScriptSetVar set { arg.c_str(), line.c_str() };
            player->Msg(SCRIPT_SET_VAR, &set);
            player->Msg(SCRIPT_PARSE_VAR, line.data() + 4);
        } else if (line == L"run")
            player->Msg(SCRIPT_RUN, nullptr); // a run inside a run
        else if (line == L"pop")
            player->Msg(SCRIPT_POP, nullptr);
        else if (line == L"hold")
            player->Msg(SCRIPT_HOLD_LIVE, MsgParam(uintptr_t(hold = !hold)));
        else if (line == L"end")
            player->Msg(SCRIPT_END_LIVE, nullptr);
        line.clear();
        return 0;
    }
    size_t keys = 0;
    std::wstring line;
    bool hold = false;
};

void Play(IMObject* player, Queue& queue, const std::wstring& text)
{
    player->Msg(SCRIPT_TEXT, const_cast<wchar_t*>(text.c_str()));
    // Until the scripts end: each of these messages posts a run of its own, so a loop that went
    // on while the queue held anything never ended before its last turn.
    for (int turn = 0; turn < 200; ++turn) {
        queue.Deliver();
        if (!player->Msg(SCRIPT_IS_RUNNING, nullptr))
            break;
        player->Msg(turn % 3 ? SCRIPT_END_LIVE : SCRIPT_ENTER, nullptr);
    }
    // An Enter with no script running plays one of its own, which ends the line the receiver
    // was gathering.
    player->Msg(SCRIPT_ENTER, nullptr);
    queue.Deliver();
    player->Msg(SCRIPT_POP_ALL, nullptr);
    queue.Deliver();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzGlobals globals;
    {
        Queue queue;
        pgp[GP_MAIN_QUEUE] = &queue;
        Ref<IServices> services(MakeServices());
        Ref<IMObject> player(MakeScriptMgr());
        std::wstring text = WideInput(data + 1, size - 1);
        Receiver receiver;
        player->Msg(SCRIPT_SET_RAW, MsgParam(uintptr_t(data[0] & 1)));
        player->Msg(SCRIPT_SET_TARGET, &receiver);
        Play(player.get(), queue, text);
        player->Msg(SCRIPT_SET_TARGET, nullptr);
        Play(player.get(), queue, text);
        player->Msg(SCRIPT_PARSE_VAR, text.data());
        player->Msg(SCRIPT_GOTO_LABEL, text.data());
        pgp[GP_MAIN_QUEUE] = nullptr;
    }
    return 0;
}
