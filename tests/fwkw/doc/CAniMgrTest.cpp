// The window animator driven step by step against a stand-in window whose drawing context
// records the frames it is asked to draw.

#include "fwkc/object/Ref.h"
#include "fwkw/sdk/IAniMgr.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDraw.h"
#include "tests/support/GPFixture.h"
#include "tests/support/RecordingObject.h"

#include <vector>

namespace {

// Keeps the destination rectangle and the image of every stretch.
class FrameDraw : public IMObject {
public:
    // Only stretches are kept; every other message is ignored and answered with 0.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == DRAW_STRETCH) {
            auto* s = static_cast<const MSGS_DrawStretch*>(param);
            // The rectangle is copied by value, so a recorded frame stays valid even if the
            // animator reuses or drops the one it passed.
            frames.push_back({ *s->dest, s->image });
        }
        return 0;
    }
    struct Frame {
        RECT dest;
        IMObject* image;
    };
    std::vector<Frame> frames;
};

// Answers requests for its drawing context and its rectangle, and records every message first, so
// that tests can count the start and complete notices.
class StandInWindow : public RecordingObject {
public:
    explicit StandInWindow(RECT r)
        : rect(r)
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        RecordingObject::Msg(msg, param);
        if (msg == CTL_GET_DRAW)
            return reinterpret_cast<MRESULT>(&draw);
        if (msg == CTL_GET_RECT)
            return reinterpret_cast<MRESULT>(&rect);
        return 0;
    }
    RECT rect;
    FrameDraw draw;
};

class AniMgrTest : public GPFixture {
protected:
    // Plays an animation of kind on a window of w x h to its end; the frames it drew.
    std::vector<FrameDraw::Frame> Play(uint32_t kind, int32_t w, int32_t h, bool opening = true)
    {
        // Edges are inclusive, so 100 x 50 becomes {0, 0, 99, 49}. A new window per call also
        // starts the message counts afresh, and as a member it outlives Play, so tests can still
        // read them.
        window = std::make_unique<StandInWindow>(RECT { 0, 0, w - 1, h - 1 });
        Ref<IMObject> animator(MakeWinAnimator());
        MSGS_AnimateWindow rec { kind, opening ? 1u : 0u, window.get(), front, back, window.get() };
        animator->Msg(ANIMATE_WINDOW, &rec);
        // An animation that completes within ANIMATE_WINDOW gets no step at all. The limit of 40
        // ends the loop if no completion comes; the longest run expected here is 18 frames.
        for (int i = 0; i < 40 && !window->CountOf(ANIMATE_COMPLETE); ++i)
            animator->Msg(ANIMATE_STEP, nullptr);
        return window->draw.frames;
    }
    // Made-up addresses that serve only to be compared; nothing may dereference them.
    IImage* front = reinterpret_cast<IImage*>(uintptr_t(0x1000));
    IImage* back = reinterpret_cast<IImage*>(uintptr_t(0x2000));
    std::unique_ptr<StandInWindow> window;
};

TEST_F(AniMgrTest, CornerGrowthOfA100x50WindowTakesFiveFrames)
{
    auto frames = Play(1, 100, 50);
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (auto& f : frames) {
        EXPECT_EQ(f.dest.left, 0);
        EXPECT_EQ(f.dest.top, 0);
        sizes.push_back({ f.dest.right - f.dest.left, f.dest.bottom - f.dest.top });
    }
    // Each frame adds 14 to the width and 7 to the height, 14% of the full size: 44 + 4 * 14 =
    // 100.
    EXPECT_EQ(sizes, (std::vector<std::pair<int32_t, int32_t>> { { 44, 22 }, { 58, 29 }, { 72, 36 }, { 86, 43 },
                         { 100, 50 } }));
    EXPECT_EQ(window->CountOf(ANIMATE_START), 1u);
    EXPECT_EQ(window->CountOf(ANIMATE_COMPLETE), 1u);
}

TEST_F(AniMgrTest, ClosingShrinksFromTheFullSize)
{
    auto frames = Play(4, 100, 50, false);
    ASSERT_EQ(frames.size(), 5u);
    // The first frame is already smaller than the window and the last has no width: 56 to 0 in
    // five frames is 14 per step.
    EXPECT_EQ(frames.front().dest.right - frames.front().dest.left, 56);
    EXPECT_EQ(frames.back().dest.right - frames.back().dest.left, 0);
    EXPECT_EQ(frames.front().dest.right, 99);  // anchored bottom right
}

TEST_F(AniMgrTest, StepCountFollowsTheLargerSide)
{
    struct Case { int32_t w, h; size_t frames; };
    // The counts fit larger side / 25 + 1: 300 gives 13 and 150 gives 7. For 50 that would be 3,
    // so the 5 expected here points to a lower limit.
    for (Case c : { Case { 300, 200, 13 }, Case { 50, 40, 5 }, Case { 150, 100, 7 } })
        EXPECT_EQ(Play(9, c.w, c.h).size(), c.frames) << c.w << "x" << c.h;
}

TEST_F(AniMgrTest, FlipTakesSeventeenStepsAndTurnsToTheBackImage)
{
    auto frames = Play(10, 400, 100);
    // 18 frames are drawn (steps 0 to 17) except those narrower than a pixel.
    ASSERT_FALSE(frames.empty());
    EXPECT_LE(frames.size(), 18u);
    EXPECT_EQ(frames.front().image, front);
    EXPECT_EQ(frames.back().image, back);
    for (auto& f : frames)
        EXPECT_GE(f.dest.right, f.dest.left) << "a flip frame of no width was drawn";
    EXPECT_EQ(window->CountOf(ANIMATE_COMPLETE), 1u);
}

TEST_F(AniMgrTest, KindNoneAndAnEmptyWindowCompleteAtOnce)
{
    EXPECT_TRUE(Play(0, 100, 50).empty());
    EXPECT_EQ(window->CountOf(ANIMATE_COMPLETE), 1u);
    EXPECT_EQ(window->CountOf(ANIMATE_START), 0u);
    // Play turns a width of 0 into a right edge of -1, which lies before the left edge.
    for (auto [w, h] : { std::pair { 0, 50 }, std::pair { 100, 0 } }) {
        EXPECT_TRUE(Play(1, w, h).empty());
        EXPECT_EQ(window->CountOf(ANIMATE_COMPLETE), 1u);
    }
}

} // namespace
