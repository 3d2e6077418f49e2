// The general clipboard and the desktop's: every change is put on the desktop whole, and what
// another program put there replaces this process's items when the mirror says so.

#include "platform/Clipboard.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace platform;

class RecordingMirror : public ClipboardMirror {
public:
    void Put(const std::vector<PasteItem>& items) override { put.push_back(items.size()); }
    bool Take(std::vector<PasteItem>& items) override
    {
        if (!foreign)
            return false;
        items = *foreign;
        foreign.reset();
        return true;
    }
    std::vector<size_t> put; // the item count of each Put
    std::optional<std::vector<PasteItem>> foreign;
};

TEST(ClipboardMirror, ChangesGoToTheDesktopAndOtherProgramsItemsComeBack)
{
    RecordingMirror mirror;
    SetClipboardMirror(&mirror);
    Pasteboard& clip = GeneralClipboard();
    clip.Clear();
    clip.AddItem({ { FLAVOUR_PNG, { 1 } } });
    clip.AddItem({ { FLAVOUR_URL, { 2 } } });
    EXPECT_EQ(mirror.put, (std::vector<size_t> { 0, 1, 2 }));
    EXPECT_EQ(clip.Items().size(), 2u); // still this process's
    mirror.foreign = std::vector<PasteItem> { { { FLAVOUR_UTF8_TEXT, { 'x' } } } };
    std::vector<PasteItem> items = clip.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0][0].type, FLAVOUR_UTF8_TEXT);
    EXPECT_EQ(clip.Items().size(), 1u); // kept once taken
    // A drop's pasteboard is no clipboard: nothing reaches the desktop.
    Pasteboard drop;
    drop.AddItem({ { FLAVOUR_URL, { 3 } } });
    EXPECT_EQ(mirror.put.size(), 3u);
    SetClipboardMirror(nullptr);
    clip.Clear();
}

} // namespace
