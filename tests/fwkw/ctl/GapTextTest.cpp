// GapText against a plain string: edits at scattered places, each followed by reads of ranges
// that lie before, across and after the gap, give the same characters, and the places Address
// gives keep the order of the indices; a run that ends the text is followed by a null, as the
// font expects of the text it draws.

#include "fwkw/ctl/GapText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::wstring Whole(const GapText& text)
{
    std::wstring out(size_t(text.Length()), L'?');
    text.CopyTo(out.data());
    return out;
}

TEST(GapText, EditsAndReadsAnywhereAgreeWithAPlainString)
{
    std::mt19937 random(7);
    std::wstring model = L"first line\nsecond\n\nfourth line is longer\n";
    GapText text;
    text.Assign(model.c_str(), int32_t(model.size()));
    for (int step = 0; step < 3000; ++step) {
        const auto length = int32_t(model.size());
        const int32_t at = int32_t(random() % uint32_t(length + 1));
        switch (random() % 4) {
        case 0: {  // a piece, sometimes longer than the gap holds
            std::wstring piece(size_t(random() % 8 == 0 ? 1 + random() % 1500 : 1 + random() % 3), L'a');
            for (auto& ch : piece)
                ch = L"xy \n"[random() % 4];
            text.Insert(at, piece.c_str(), int32_t(piece.size()));
            model.insert(size_t(at), piece);
            break;
        }
        case 1: {
            const int32_t n = int32_t(random() % 4);
            text.Erase(at, n);
            model.erase(size_t(at), size_t(n));
            break;
        }
        default: {  // a read moves the gap out of its range
            const int32_t to = at + int32_t(random() % uint32_t(length - at + 1));
            const wchar_t* run = text.Chars(at, to);
            ASSERT_EQ(std::wstring(run, size_t(to - at)), model.substr(size_t(at), size_t(to - at)))
                << "step " << step;
            if (to > at) {
                ASSERT_EQ(text.Address(at), run);
                ASSERT_EQ(text.Address(to - 1), run + (to - at - 1));
            }
            if (to == length) {  // the text's end: a null, and the place of the length
                ASSERT_EQ(run[to - at], L'\0');
                ASSERT_EQ(text.Address(to), run + (to - at));
            }
            if (at > 0) {
                ASSERT_LT(text.Address(at - 1), text.Address(at));
            }
            break;
        }
        }
        ASSERT_EQ(text.Length(), int32_t(model.size()));
    }
    EXPECT_EQ(Whole(text), model);
    const wchar_t* all = text.Chars(0, text.Length());
    EXPECT_EQ(std::wstring(all, model.size()), model);
}

} // namespace
