// The desktop's file chooser with the headless backend: it waits for an answer from the
// driver, answers once through its callback, and meanwhile our windows draw but take no input.

#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace platform;

class FileChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = MakeHeadlessBackend(clock);
        // The plain pointer is taken before the move empties owned; the tests drive the backend
        // through it until TearDown uninstalls the windows.
        backend = static_cast<HeadlessBackend*>(owned.get());
        InstallWindows(std::move(owned));
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave the chooser open, so it is closed here
        // while the backend is still installed.
        CloseFileChooser();
        InstallWindows(nullptr);
    }
    FakeClock clock;
    HeadlessBackend* backend = nullptr;
};

TEST_F(FileChooser, WaitsForTheDriversAnswerAndAnswersOnce)
{
    std::vector<std::optional<std::string>> answers;
    ChooserRequest request;
    request.save = true;
    request.title = "Save As";
    ASSERT_EQ(RunFileChooser(request, [&](std::optional<std::string> a) { answers.push_back(a); }), ChooserStart::Started);
    EXPECT_TRUE(FileChooserOpen());
    // A second request while one is open is turned away with Busy, and its callback must not run:
    // FAIL() would report it if it did.
    EXPECT_EQ(RunFileChooser(request, [&](std::optional<std::string>) { FAIL(); }), ChooserStart::Busy);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(AnswerFileChooser(std::string("/tmp/Grüße.txt")));
    EXPECT_FALSE(FileChooserOpen());
    EXPECT_FALSE(AnswerFileChooser(std::nullopt));
    ASSERT_TRUE(RunFileChooser(request, [&](std::optional<std::string> a) { answers.push_back(a); }) == ChooserStart::Started);
    EXPECT_TRUE(AnswerFileChooser(std::nullopt));
    // Exactly two entries, one per started chooser; had the answer given while none was open
    // reached the old callback, there would be three.
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>> { "/tmp/Grüße.txt", std::nullopt }));
}

TEST_F(FileChooser, OurWindowsTakeNoInputWhileItIsOpen)
{
    WindowDesc desc;
    desc.bounds = { 10, 10, 20, 20 };
    WindowId id = backend->CreateWindow(desc);
    std::vector<EventKind> got;
    backend->SetHandler(id, [&](const Event& e) {
        got.push_back(e.kind);
        return true;
    });
    ASSERT_EQ(RunFileChooser({}, [](std::optional<std::string>) {}), ChooserStart::Started);
    // Draw goes in last, so its arrival shows that the three before it were passed over, not
    // merely still queued.
    for (EventKind k : { EventKind::Key, EventKind::MouseDown, EventKind::Close, EventKind::Draw })
        backend->Inject(MakeEvent(k, id));
    backend->PumpUntilIdle();
    EXPECT_EQ(got, std::vector<EventKind> { EventKind::Draw });
    AnswerFileChooser(std::nullopt);
    // Only the new Key may arrive now: input refused while the chooser was open is dropped, not
    // held back for later.
    got.clear();
    backend->Inject(MakeEvent(EventKind::Key, id));
    backend->PumpUntilIdle();
    EXPECT_EQ(got, std::vector<EventKind> { EventKind::Key });
}

TEST(ZenityAnswer, IsTheWholeOutputUpToItsFinalLineEnd)
{
    // A file name may itself contain line ends, so just one is taken off: "/tmp/notes\n\n" gives
    // "/tmp/notes\n". If nothing remains, there is no answer.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        { "/tmp/a.txt\n", "/tmp/a.txt" },
        { "/tmp/notes\n.txt\n", "/tmp/notes\n.txt" },
        { "/tmp/notes\n\n", "/tmp/notes\n" },
        { "/tmp/b", "/tmp/b" },
        { "\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [out, path] : cases)
        EXPECT_EQ(ZenityAnswer(out, 0), path) << out;
    // A second argument of 1 instead of 0 means no answer, even though the output holds a path.
    EXPECT_EQ(ZenityAnswer("/tmp/a.txt\n", 1), std::nullopt);
}

} // namespace
