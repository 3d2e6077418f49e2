// The sliders through the headless driver: the slot and thumb of a vertical and a horizontal
// slider, a drag of the thumb to both ends with its notifications, a click on the thumb that
// keeps the position, presses beside the thumb, saturating reads, and paints that stay inside
// the control for a position past the range and for a control too small for its slot.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/ctl/CSlider.h"
#include "fwkw/sdk/ISlider.h"

#include <string>

namespace {

// Records each notification with the position the slider reports at that moment.
class SliderLog : public IMObject {
public:
    // One notification as heard. The defaulted equality lets a test compare the whole log with an
    // expected list, so order and count are checked along with the values.
    struct Entry {
        uint32_t id;
        unsigned int msg;
        MRESULT position;
        bool operator==(const Entry&) const = default;
    };
    // Asks the slider for its position while the notification is still being delivered, so the log
    // shows that the new position is stored before the owner is told. A null parameter carries no
    // packet and is dropped before the cast.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (!param)
            return 0;
        auto* n = static_cast<const MSGS_CtlNotify*>(param);
        entries.push_back({ n->id, msg, reinterpret_cast<IMObject*>(n->control)->Msg(SL_GET_POS, nullptr) });
        return 0;
    }
    std::vector<Entry> entries;
};

// Lets GoogleTest print entries readably when a comparison fails; the stream is put back to
// decimal after the message number.
std::ostream& operator<<(std::ostream& o, const SliderLog::Entry& e)
{
    return o << "(" << e.id << ", 0x" << std::hex << e.msg << std::dec << ", " << e.position << ")";
}

using SliderEntries = std::vector<SliderLog::Entry>;

class CSliderTest : public CtlTest {
protected:
    // The last two numbers of each line are the range and the position: 709 starts at 128 of 255,
    // 710 at 0 of 100. 711 is only 3 by 3 pixels.
    void SetUp() override
    {
        CtlTest::SetUp();
        window = Build(L"WINDOW,7,100,100,420,320,0\n{\nCONTAINER,1\n{\n"
                       L"SLIDER2,709,PARENT,359,115,26,174,0,255,128\n"
                       L"SLIDER,710,PARENT,10,10,200,26,0,100,0\n"
                       L"SLIDER,711,PARENT,10,100,3,3,0,100,50\n}\n}\nEND\n");
        ASSERT_NE(window, nullptr);
        // Replaces the fixture's log, which Build set as the target, so the slider notifications
        // arrive in the log that also reads the position.
        for (unsigned id : { 709u, 710u, 711u })
            Find(window, id)->Msg(CTL_SET_NOTIFY, &sliders);
    }
    CSlider* Slider(unsigned id) { return dynamic_cast<CSlider*>(Find(window, id)); }
    static MRESULT Pos(IMObject* s) { return s->Msg(SL_GET_POS, nullptr); }
    void At(const char* what, int x, int y) { Play(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + "\n"); }
    // Reads the window's surface and keeps its width, which ExpectSameOutside needs to turn an
    // index into x and y. Call it before that comparison.
    std::vector<uint32_t> Pixels()
    {
        std::vector<uint32_t> px;
        int32_t w = 0, h = 0;
        backend->Surface(window->PlatformId(), px, w, h);
        width = w;
        return px;
    }
    // The pixels outside r are the same in both images.
    void ExpectSameOutside(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const RECT& r)
    {
        ASSERT_EQ(a.size(), b.size());
        size_t differ = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const int32_t x = int32_t(i % width), y = int32_t(i / width);
            // The right and bottom edges count as inside, so a pixel exactly on them is not
            // reported as a stray.
            const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
            differ += !inside && a[i] != b[i];
        }
        EXPECT_EQ(differ, 0u);
    }

    CWindowMac* window = nullptr;
    SliderLog sliders;
    int32_t width = 0;
};

TEST_F(CSliderTest, SlotAndThumbFollowTheRectangle)
{
    CSlider* v = Slider(709);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Msg(OBJ_TYPE_CODE, nullptr), CTLTYPE_SLIDER);
    const RECT r = Rect(v);
    const int32_t l = r.left, t = r.top;
    // The slot runs 156 pixels from t + 9 to t + 165, with the range's end at the top. Position
    // 128 of 255 is 78 pixels up from the bottom, so the thumb's centre is t + 87 and it reaches 7
    // pixels to either side: t + 80 to t + 94.
    EXPECT_EQ(v->SlotRect(), (RECT { l + 11, t + 9, l + 15, t + 165 }));
    EXPECT_EQ(v->ThumbRect(), (RECT { l + 2, t + 80, l + 23, t + 94 }));
    CSlider* h = Slider(710);
    const RECT hr = Rect(h);
    EXPECT_EQ(h->SlotRect(), (RECT { hr.left + 9, hr.top + 11, hr.left + 191, hr.top + 15 }));
    // Position 0 puts the thumb's centre on the slot's right end, l + 191.
    EXPECT_EQ(h->ThumbRect(), (RECT { hr.left + 184, hr.top + 2, hr.left + 198, hr.top + 23 }));
}

TEST_F(CSliderTest, DraggingAVerticalThumbToBothEndsNotifiesEachStep)
{
    CSlider* v = Slider(709);
    const int32_t l = Rect(v).left, t = Rect(v).top;
    At("down", l + 13, t + 87);
    EXPECT_EQ(Pos(v), 128);
    At("move", l + 13, t + 9);
    EXPECT_EQ(Pos(v), 255);
    At("move", l + 13, t + 165);
    EXPECT_EQ(Pos(v), 0);
    At("up", l + 13, t + 165);
    // The press itself sends a track notification with the unchanged position, each move sends one
    // more, and the release comes last with the final position.
    EXPECT_EQ(sliders.entries, (SliderEntries { { 709, SL_TRACK, 128 }, { 709, SL_TRACK, 255 }, { 709, SL_TRACK, 0 },
                                   { 709, SL_RELEASE, 0 } }));
    sliders.entries.clear();
    // The thumb now rests at the bottom, so this right press is beside it. It is reported as a
    // release and leaves the position at 0 instead of jumping to the pointer.
    MOUSEPKT right { MOUSE_RIGHT_DOWN, l + 13, t + 87, 0, nullptr, window, 0, 0, 0 };
    v->Msg(CTL_MOUSE_EVENT, &right);
    EXPECT_EQ(sliders.entries, (SliderEntries { { 709, SL_RELEASE, 0 } }));
}

TEST_F(CSliderTest, AHorizontalSliderGrowsLeftward)
{
    CSlider* h = Slider(710);
    const int32_t l = Rect(h).left, t = Rect(h).top;
    At("down", l + 191, t + 13);
    At("move", l + 100, t + 13);
    // The pointer has moved 91 of the slot's 182 pixels, and the expected position is 51, one
    // above the plain proportion.
    EXPECT_EQ(Pos(h), 51);
    At("move", l + 9, t + 13);
    EXPECT_EQ(Pos(h), 100);
    At("up", l + 9, t + 13);
    EXPECT_EQ(Pos(h), 100);
}

TEST_F(CSliderTest, AClickOnTheThumbKeepsThePosition)
{
    CSlider* v = Slider(709);
    // The slot has 156 pixels for 256 positions, so neighbours such as 128 and 129 can share a
    // pixel. A position worked out again from the pointer could differ from 129; a press on the
    // thumb has to keep the stored one.
    v->Msg(SL_SET_POS, MsgParam(129));
    backend->PumpUntilIdle();
    const RECT thumb = v->ThumbRect();
    At("click", (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    EXPECT_EQ(Pos(v), 129);
    EXPECT_EQ(sliders.entries, (SliderEntries { { 709, SL_TRACK, 129 }, { 709, SL_RELEASE, 129 } }));
}

TEST_F(CSliderTest, APressBesideTheThumbAndItsReleaseChangeNothing)
{
    CSlider* v = Slider(709);
    const int32_t l = Rect(v).left, t = Rect(v).top;
    // At 128 the thumb covers t + 80 to t + 94, so t + 20 misses it. No drag begins, and the move
    // and release that follow are ignored too.
    At("down", l + 13, t + 20);
    At("move", l + 13, t + 30);
    At("up", l + 13, t + 40);
    EXPECT_EQ(Pos(v), 128);
    EXPECT_TRUE(sliders.entries.empty());
}

TEST_F(CSliderTest, ReadsSaturateAndARangeOfZeroGivesZero)
{
    CSlider* v = Slider(709);
    // Far above the range of 255, yet it reads back whole: setting a position does not limit it to
    // the range.
    v->Msg(SL_SET_POS, MsgParam(0xFFFFFFFFu));
    EXPECT_EQ(Pos(v), MRESULT(0xFFFFFFFFu));
    v->Msg(SL_SET_RANGE, MsgParam(0xFFFFFFFFu));
    EXPECT_EQ(v->Msg(SL_GET_RANGE, nullptr), MRESULT(0xFFFFFFFFu));
    v->Msg(SL_SET_POS, MsgParam(5));
    // With a range of 0 there is nothing to divide by. The thumb must rest at the bottom end
    // although 5 was set, and a drag to the top must still give 0.
    v->Msg(SL_SET_RANGE, MsgParam(0));
    backend->PumpUntilIdle();
    const RECT slot = v->SlotRect(), thumb = v->ThumbRect();
    EXPECT_EQ(thumb.bottom, slot.bottom + 7);  // at position 0
    At("down", (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    At("move", (thumb.left + thumb.right) / 2, slot.top);
    At("up", (thumb.left + thumb.right) / 2, slot.top);
    EXPECT_EQ(Pos(v), 0);
}

TEST_F(CSliderTest, APositionPastTheRangeIsKeptAndPaintsInsideTheControl)
{
    CSlider* v = Slider(709);
    const std::vector<uint32_t> before = Pixels();
    // In proportion, 300 of 255 is 183 pixels up a slot of 156, which puts the thumb's centre at
    // about t - 18, above the control. Painting therefore has to be clipped to the control's
    // rectangle.
    v->Msg(SL_SET_POS, MsgParam(300));
    backend->PumpUntilIdle();
    EXPECT_EQ(Pos(v), 300);
    EXPECT_LT(v->ThumbRect().top, v->SlotRect().top);
    ExpectSameOutside(before, Pixels(), Rect(v));
    // The largest position, multiplied by the slot's length, no longer fits in 32 bits; the paint
    // must still stay inside.
    v->Msg(SL_SET_POS, MsgParam(0xFFFFFFFFu));
    backend->PumpUntilIdle();
    ExpectSameOutside(before, Pixels(), Rect(v));
}

TEST_F(CSliderTest, AControlTooSmallForASlotPaintsOnlyItself)
{
    CSlider* tiny = Slider(711);
    // Taken before the colours change, so paint in the new red and green that lands outside the 3
    // by 3 control shows up as a difference. Insets of 9 pixels at each end, as on the larger
    // sliders, would leave no slot here.
    const std::vector<uint32_t> before = Pixels();
    tiny->Msg(SL_SLOT_COLOR, MsgParam(0xFFFF0000u));
    tiny->Msg(SL_THUMB_COLOR, MsgParam(0xFF00FF00u));
    tiny->Msg(CTL_CHANGED, MsgParam(1));
    backend->PumpUntilIdle();
    ExpectSameOutside(before, Pixels(), Rect(tiny));
}

TEST_F(CSliderTest, ALineWithoutItsPositionMakesNothing)
{
    // The line ends after the range, 255. The maker must return null and leave the cursor where it
    // was, so nothing of the line counts as read.
    std::wstring text = L"712,PARENT,0,0,20,100,0,255";
    wchar_t* cursor = text.data();
    IControl* parent = nullptr;
    EXPECT_EQ(MakeSlider(&cursor, &parent), nullptr);
    EXPECT_EQ(cursor, text.data());
}

} // namespace
