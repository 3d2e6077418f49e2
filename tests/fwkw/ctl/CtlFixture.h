#pragma once
// Controls in a real headless window: the window layer of WinAppTest with the built-in
// resources, a description builder, and a notification log that every control made reports to.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IPackMgr.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/ITreeCtl.h"
#include "fwkw/win/EventScript.h"
#include "tools/ctlprobe/CtlDescription.h"

#include <string>
#include <utility>
#include <vector>

// Records the notifications it is sent as (id, notification, value) triples: a button's state,
// a scroll bar's position (truncated), other controls' value word.
class NotifyLog : public IMObject {
public:
    struct Entry {
        uint32_t id;
        unsigned int msg;
        int64_t value;
        bool operator==(const Entry&) const = default;
    };
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (!param || msg == BTN_DRAW_NOTIFY)
            return 0;
        if (msg == TREE_DROP_CLOSED) { // a tree's last word: its id, not a packet
            entries.push_back({ static_cast<uint32_t>(ParamValue(param)), msg, 0 });
            return 0;
        }
        if (msg == TREE_460C) { // a combo box's list, before it opens or closes
            entries.push_back({ uint32_t(static_cast<IMObject*>(param)->Msg(DBOBJECT_GET_ID, nullptr)), msg, 0 });
            return 0;
        }
        if (msg == BTN_SELECT_CHANGE) {
            auto* n = static_cast<const MSGS_BtnNotify*>(param);
            entries.push_back({ n->id, msg, n->state });
        } else {
            auto* n = static_cast<const MSGS_CtlNotify*>(param);
            double pos = 0;
            if (msg == SB_CHANGE)
                reinterpret_cast<IMObject*>(n->control)->Msg(SB_GET_POS, &pos);
            entries.push_back({ n->id, msg, msg == SB_CHANGE ? int64_t(pos * 10) : int64_t(n->value) });
        }
        return 0;
    }
    std::vector<Entry> entries;
};

class CtlTest : public WinAppTest {
protected:
    void SetUp() override
    {
        WinAppTest::SetUp();
        LoadDefaultResources();
    }

    // Builds the description; every control made reports to log. The window, or null.
    CWindowMac* Build(const std::wstring& text)
    {
        CtlDescription desc;
        CWindowMac* window = nullptr;
        desc.made = [&](IMObject* obj) {
            if (!window)
                window = dynamic_cast<CWindowMac*>(obj);
            else
                obj->Msg(CTL_SET_NOTIFY, &log);
        };
        desc.Build(text);
        EXPECT_EQ(desc.error, "");
        if (window) {
            window->Msg(WIN_CTRLS_CHANGED, nullptr);
            backend->PumpUntilIdle();
        }
        return window;
    }

    // The control with that id anywhere under the window (the chain is in pre-order).
    static IMObject* Find(IMObject* window, unsigned int id)
    {
        auto* end = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_GET_SL, nullptr));
        for (auto* c = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
             c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr))) {
            if (c->Msg(OBJ_TYPE_CODE, nullptr) >= DBTYPE_ENUMERABLE && c->Msg(DBOBJECT_GET_ID, nullptr) == MRESULT(id))
                return c;
        }
        return nullptr;
    }

    static RECT Rect(IMObject* control)
    {
        return *reinterpret_cast<const RECT*>(control->Msg(CTL_GET_RECT, nullptr));
    }

    // Plays event-script lines at the front window; fails the test when a line fails.
    void Play(const std::string& script)
    {
        EXPECT_EQ(EventScript::Play(script, stdout), 0) << script;
    }

    NotifyLog log;
};

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& o, const RECT& r)
{
    return o << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

inline std::ostream& operator<<(std::ostream& o, const NotifyLog::Entry& e)
{
    return o << "(" << e.id << ", 0x" << std::hex << e.msg << std::dec << ", " << e.value << ")";
}
