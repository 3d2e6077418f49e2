// The editors' rows kept up by each edit agree with the rows of the edited text laid out anew,
// through a run of inserts and deletes (line feeds among them) with a font that breaks rows.

#include "fwkw/ctl/EditRows.h"

#include "fwkw/sdk/IIntFontMgr.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Every character is 10 pixels wide, as the font's exact measure and its whole-pixel advance.
class FixedFont : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == FTFONT_GET_PEN_X)
            return 10;
        if (msg != FTFONT_LIMITED_SPAN_WIDTH)
            return 0;
        auto* rec = static_cast<MSGS_FtLimitedSpan*>(param);
        uint32_t taken = 0;
        int32_t width = 0;
        // Takes characters while they fit: with a limit of 60 that is six, as a seventh would make
        // 70. A null inside the count ends the span too.
        for (; taken < rec->count && rec->text[taken]; ++taken) {
            // A line feed counts among the characters taken but adds no width, so the next row can
            // start right after it.
            if (rec->text[taken] == L'\n') {
                ++taken;
                break;
            }
            if (width + 10 > rec->limit)
                break;
            width += 10;
        }
        *rec->taken = taken;
        return width;
    }
};

std::vector<int32_t> AllRowStarts(EditRows& rows)
{
    std::vector<int32_t> starts;
    for (int32_t r = 0; r < rows.RowCount(); ++r)
        starts.push_back(rows.RowStart(r));
    return starts;
}

TEST(EditRows, EditsAgreeWithALayoutFromScratch)
{
    FixedFont font;
    std::wstring text = L"one two three four five six\nseven\n\neight nine ten eleven twelve";
    EditRows kept;
    kept.Reset(text.c_str(), int32_t(text.size()));
    kept.SetWidth(&font, 60);
    // The fixed seed plays the same edits in each run, so a failing step can be reached again.
    std::mt19937 rng(7);
    const std::wstring alphabet = L"ab \n";
    for (int step = 0; step < 400; ++step) {
        // The index may equal the length, which appends. Nothing can be deleted there, so an empty
        // text always gets an insert.
        const int32_t at = int32_t(rng() % (text.size() + 1));
        if (rng() % 3 == 0 && at < int32_t(text.size())) {
            const int32_t n = std::min<int32_t>(int32_t(rng() % 5) + 1, int32_t(text.size()) - at);
            text.erase(size_t(at), size_t(n));
            // The rows hear of an edit after the string has changed: they get the new text and
            // length, with the place and size of the edit.
            kept.Deleted(text.c_str(), int32_t(text.size()), at, n);
        } else {
            std::wstring piece;
            for (uint32_t k = rng() % 4 + 1; k > 0; --k)
                piece += alphabet[rng() % alphabet.size()];
            text.insert(size_t(at), piece);
            kept.Inserted(text.c_str(), int32_t(text.size()), at, int32_t(piece.size()));
        }
        EditRows fresh;
        fresh.Reset(text.c_str(), int32_t(text.size()));
        fresh.SetWidth(&font, 60);
        // Comparing the whole lists also compares the row counts. A mismatch ends the test, since
        // later edits would build on wrong rows.
        ASSERT_EQ(AllRowStarts(kept), AllRowStarts(fresh)) << "step " << step;
        const int32_t probe = int32_t(rng() % (text.size() + 1));
        ASSERT_EQ(kept.RowOf(probe), fresh.RowOf(probe)) << "step " << step;
    }
}

TEST(EditRows, ALongWordBreaksInsideAndASpaceEndsItsRow)
{
    FixedFont font;
    const std::wstring text = L"abcdefghij abc";
    EditRows rows;
    rows.Reset(text.c_str(), int32_t(text.size()));
    rows.SetWidth(&font, 60);
    // Six letters fill the first row. The next six characters, "ghij a", hold a space at 10, so
    // the row ends after it and "abc" starts at 11.
    EXPECT_EQ(AllRowStarts(rows), (std::vector<int32_t> { 0, 6, 11 }));
}

} // namespace
