// The slots that name the current canvas and the drag document: each names its object only as
// long as that object is there (a canvas of any class, gone with its window or released) and,
// for the drag document, only while a drag is over its window.

#include "fwkc/object/CDbObject.h"
#include "fwkc/object/Ref.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IDocMgr.h"
#include "tests/fwkw/win/WinAppFixture.h"
#include "tests/support/DocPathLog.h"
#include "tests/support/RecordingObject.h"

namespace {

constexpr MRESULT CANVAS = 0x3001a;

// A canvas that is no control: the type code alone makes it one.
template <class Base>
class BareCanvas : public Base {
public:
    template <class... Args>
    explicit BareCanvas(IMObject* doc, Args... args)
        : Base(args...)
        , m_doc(doc)
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == OBJ_TYPE_CODE)
            return CANVAS;
        if (msg == CTL_GET_DOC_CONTEXT)
            return reinterpret_cast<MRESULT>(m_doc);
        return Base::Msg(msg, param);
    }

private:
    IMObject* m_doc;
};

using DbCanvas = BareCanvas<CDbObject>;     // a child of its window in the object database
using PlainCanvas = BareCanvas<IMObject>;   // made current by the application itself

class DocSlotsTest : public WinAppTest {
protected:
    IMObject* Mgr() { return GPObj(GP_DOC_MGR); }
    static RecordingObject& Doc(RecordingObject& doc, const wchar_t* path)
    {
        doc.answers[DOC_GET_PATH] = reinterpret_cast<MRESULT>(path);
        return doc;
    }
};

TEST_F(DocSlotsTest, ACanvasOfAnyClassLeavesTheCurrentCanvasSlotAsItGoes)
{
    RecordingObject doc;
    // A canvas of the object database closes with its window.
    CWindowMac* w = Open(200, 100, WINTYPE_TOOL);
    Mgr()->Msg(DOCMGR_LOCATE_CANVAS, new DbCanvas(&doc, w, 9u));
    ASSERT_NE(GPObj(GP_CUR_CANVAS), nullptr);
    w->Msg(WIN_CLOSE, nullptr);
    backend->PumpUntilIdle();
    EXPECT_EQ(GPObj(GP_CUR_CANVAS), nullptr);
    // No canvas now: the current document is the first eligible one (none), not one asked of
    // freed memory.
    Mgr()->Msg(DOCMGR_SET_CUR_DOC, nullptr);
    EXPECT_EQ(GPObj(GP_CUR_DOC), nullptr);

    // Still held by someone when its window closes: the slot is cleared all the same.
    w = Open(200, 100, WINTYPE_TOOL);
    // One reference is the window's, the other the test's.
    Ref<IMObject> held = Ref<IMObject>::Retain(new DbCanvas(&doc, w, 9u));
    Mgr()->Msg(DOCMGR_LOCATE_CANVAS, held.get());
    ASSERT_EQ(GPObj(GP_CUR_CANVAS), held.get());
    w->Msg(WIN_CLOSE, nullptr);
    backend->PumpUntilIdle();
    EXPECT_EQ(GPObj(GP_CUR_CANVAS), nullptr);

    // Made current by hand and released.
    auto* plain = new PlainCanvas(&doc);
    Mgr()->Msg(DOCMGR_SET_CUR_CANVAS, plain);
    Mgr()->Msg(DOCMGR_SET_CUR_DOC, nullptr);
    EXPECT_EQ(GPObj(GP_CUR_DOC), &doc);
    plain->Release();
    EXPECT_EQ(GPObj(GP_CUR_CANVAS), nullptr);
    Mgr()->Msg(DOCMGR_SET_CUR_DOC, nullptr);
    EXPECT_EQ(GPObj(GP_CUR_DOC), nullptr);
}

TEST_F(DocSlotsTest, ADocumentReleasedWhileItIsCurrentOrDraggedLeavesItsSlots)
{
    auto* doc = new RecordingObject;
    Mgr()->Msg(DOCMGR_SET_CUR_DOC, doc);
    CWindowMac* w = Open();
    w->Msg(CTL_SET_DOC_CONTEXT, doc);
    Inject(w, platform::MakeEvent(platform::EventKind::DragEnter, 0));
    ASSERT_EQ(GPObj(GP_DRAG_DOC), doc);
    w->Msg(CTL_SET_DOC_CONTEXT, nullptr);
    doc->Release();
    EXPECT_EQ(GPObj(GP_CUR_DOC), nullptr);
    EXPECT_EQ(GPObj(GP_DRAG_DOC), nullptr);
    w->Msg(WIN_CLOSE, nullptr);
}

// A drag crosses document A's window (and leaves it, or is dropped there); then Revert is
// chosen in document B's window, whose canvas makes B current: B is reverted, not A.
TEST_F(DocSlotsTest, RevertAfterADragActsOnTheDocumentOfTheWindowItIsGivenIn)
{
    DocPathLog types;
    FTMREGDATA type { &types, L".kd", nullptr, nullptr, L"Kd", 0, 0 };
    Mgr()->Msg(DOCMGR_REG_DOC_TYPE_MGR, &type);
    RecordingObject a, b;
    Doc(a, L"/tmp/slots-a.kd");
    Doc(b, L"/tmp/slots-b.kd");
    CWindowMac* wa = Open();
    wa->Msg(CTL_SET_DOC_CONTEXT, &a);
    CWindowMac* wb = Open(200, 100, WINTYPE_TOOL);
    wb->Msg(CTL_SET_DOC_CONTEXT, &b);
    auto* canvasB = new DbCanvas(&b, wb, 9u);
    using K = platform::EventKind;
    for (K end : { K::DragLeave, K::Drop }) {
        types.paths.clear();
        Inject(wa, platform::MakeEvent(K::DragEnter, 0));
        ASSERT_EQ(GPObj(GP_DRAG_DOC), &a);
        Inject(wa, platform::MakeEvent(end, 0));
        EXPECT_EQ(GPObj(GP_DRAG_DOC), nullptr) << int(end);
        Mgr()->Msg(DOCMGR_LOCATE_CANVAS, canvasB);
        Mgr()->Msg(DOCMGR_SET_CUR_DOC, nullptr);
        ASSERT_EQ(GPObj(GP_CUR_DOC), &b);
        Mgr()->Msg(DOCMGR_RESTORE_DOC, nullptr);
        EXPECT_EQ(types.paths, std::vector<std::wstring> { L"/tmp/slots-b.kd" }) << int(end);
    }
    // The documents go before the windows close.
    wa->Msg(CTL_SET_DOC_CONTEXT, nullptr);
    wb->Msg(CTL_SET_DOC_CONTEXT, nullptr);
    wa->Msg(WIN_CLOSE, nullptr);
    wb->Msg(WIN_CLOSE, nullptr);
}

} // namespace
