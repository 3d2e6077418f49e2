// The right-button pop-ups the window manager makes: a menu set or menu the caller leaves at 0
// is asked of the control's document context, and the answer picks the menu shown.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "tests/support/RecordingObject.h"

#include <gtest/gtest.h>

namespace {

struct AskCase {
    const char* name;
    uint32_t rbType; // 1 circle, 2 list
    bool object; // WINMGR_MAKE_OBJ_POPUP
    uintptr_t set, menu; // in the request
    bool context; // the window has a document context
    MRESULT docSet, docMenu; // its answers
    bool shown; // a pop-up opened
    size_t asks; // questions the context got
};

class RightButtonPopup : public WinAppTest, public ::testing::WithParamInterface<AskCase> { };

TEST_P(RightButtonPopup, AMissingSetOrMenuIsTheDocumentsAndPicksTheMenuShown)
{
    const AskCase& c = GetParam();
    // Set 14: menu 2 has items, menu 3 has none.
    ASSERT_EQ(GPSend(GP_MENU_MGR, MENU_LOAD_TEXT,
                  const_cast<wchar_t*>(L"14 Doc\n2,0,0,Cut,,X;\n2,0,0,Copy,,C;\n")),
        1);
    reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA))->rbType = c.rbType;
    RecordingObject doc;
    doc.answers[DOC_GET_POPUP_SET] = c.docSet;
    doc.answers[c.object ? DOC_GET_OBJ_POPUP : DOC_GET_POPUP] = c.docMenu;
    CWindowMac* w = Open(300, 200);
    if (c.context)
        w->Msg(CTL_SET_DOC_CONTEXT, &doc);
    auto* set = reinterpret_cast<IMObject*>(c.set);
    auto* menu = reinterpret_cast<IMObject*>(c.menu);
    if (c.object) {
        MSGS_WinMgrObjPopup rec { w, 7, 150, 100, set, menu };
        EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_MAKE_OBJ_POPUP, &rec) != 0, c.shown);
    } else {
        MSGS_WinMgrPopup rec { w, 150, 100, set, menu };
        GPSend(GP_WINMGR, WINMGR_MAKE_POPUP, &rec);
    }
    backend->PumpUntilIdle();
    IMObject* popup = GPObj(GP_OPEN_COMBO);
    EXPECT_EQ(popup != nullptr, c.shown);
    EXPECT_EQ(doc.calls.size(), c.asks);
    if (c.asks == 2) {
        EXPECT_EQ(doc.CountOf(DOC_GET_POPUP_SET), 1u);
        EXPECT_EQ(doc.CountOf(c.object ? DOC_GET_OBJ_POPUP : DOC_GET_POPUP), 1u);
    }
    if (popup) {
        // Escape ends the pop-up through the window manager's Escape stack.
        platform::Event escape = platform::MakeEvent(platform::EventKind::Key, 0);
        escape.key = platform::KEY_ESCAPE;
        Inject(w, escape);
        clock.Advance(std::chrono::seconds(2)); // the list's close animation
        backend->PumpUntilIdle();
    }
    EXPECT_EQ(GPObj(GP_OPEN_COMBO), nullptr);
    w->Msg(CTL_SET_DOC_CONTEXT, nullptr);
    w->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, RightButtonPopup,
    ::testing::Values(AskCase { "CircleAsksBoth", 1, false, 0, 0, true, 14, 2, true, 2 },
        AskCase { "ListAsksBoth", 2, false, 0, 0, true, 14, 2, true, 2 },
        AskCase { "ListAsksOnlyTheMenu", 2, false, 14, 0, true, 99, 2, true, 1 },
        AskCase { "GivenAsksNothing", 1, false, 14, 2, true, 99, 3, true, 0 },
        AskCase { "DocumentsEmptyMenuShowsNothing", 1, false, 0, 0, true, 14, 3, false, 2 },
        AskCase { "NoContextShowsNothing", 1, false, 0, 0, false, 14, 2, false, 0 },
        AskCase { "ObjectMenuAsksItsOwnMenu", 0, true, 0, 0, true, 14, 2, true, 2 }),
    [](const ::testing::TestParamInfo<AskCase>& info) { return std::string(info.param.name); });

} // namespace
