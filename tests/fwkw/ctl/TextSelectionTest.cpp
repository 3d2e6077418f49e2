// The selection steps the edits share, on a five-character text: each row starts from a
// selection (start, end, anchor), takes one step and checks the indices and the text after it.

#include "fwkw/ctl/TextSelection.h"

#include "fwkc/object/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Step {
    const char* what;
    int32_t start, end, anchor;
    // Steps that only move the selection ignore the string; MoveRight is given the length 5 as its
    // bound instead, while MoveLeft needs none because it stops at 0.
    std::function<void(TextSelection&, IStr*)> step;
    int32_t wantStart, wantEnd, wantAnchor;
    const wchar_t* wantText;
};

TEST(TextSelectionTest, StepsMoveTheEndAwayFromTheAnchorAndDeleteWithinTheText)
{
    // With shift or a drag, the anchor stays and the other end moves: from 1 to 3, shift+left
    // gives 1 to 2 with the anchor at 1, but 0 to 3 with the anchor at 3. Without shift all three
    // indices meet, one before the start or one after the end, kept within the text. Indices past
    // the text are cut to it: a backspace from 7 in five characters counts as one from 5, removes
    // the "e" and leaves the caret at 4.
    const Step steps[] = {
        { "shift+left shrinks a selection right of the anchor", 1, 3, 1,
            [](TextSelection& s, IStr*) { s.MoveLeft(true); }, 1, 2, 1, L"abcde" },
        { "shift+left grows one left of the anchor", 1, 3, 3,
            [](TextSelection& s, IStr*) { s.MoveLeft(true); }, 0, 3, 3, L"abcde" },
        { "shift+left stops at the start", 0, 3, 3,
            [](TextSelection& s, IStr*) { s.MoveLeft(true); }, 0, 3, 3, L"abcde" },
        { "shift+right shrinks a selection left of the anchor", 1, 3, 3,
            [](TextSelection& s, IStr*) { s.MoveRight(true, 5); }, 2, 3, 3, L"abcde" },
        { "shift+right stops at the end", 2, 5, 2,
            [](TextSelection& s, IStr*) { s.MoveRight(true, 5); }, 2, 5, 2, L"abcde" },
        { "left collapses before the start", 2, 4, 2,
            [](TextSelection& s, IStr*) { s.MoveLeft(false); }, 1, 1, 1, L"abcde" },
        { "right collapses after the end, within the text", 2, 5, 2,
            [](TextSelection& s, IStr*) { s.MoveRight(false, 5); }, 5, 5, 5, L"abcde" },
        { "a drag left of the anchor selects back to it", 3, 3, 3,
            [](TextSelection& s, IStr*) { s.DragTo(1); }, 1, 3, 3, L"abcde" },
        { "a drag across the anchor turns the selection round", 1, 3, 3,
            [](TextSelection& s, IStr*) { s.DragTo(4); }, 3, 4, 3, L"abcde" },
        { "a drag back on the anchor collapses there", 1, 3, 3,
            [](TextSelection& s, IStr*) { s.DragTo(3); }, 3, 3, 3, L"abcde" },
        { "deleting a selection past the text keeps to the text", 3, 9, 3,
            [](TextSelection& s, IStr* t) { s.DeleteFrom(t); }, 3, 3, 3, L"abc" },
        { "backspace takes the selection", 1, 3, 1,
            [](TextSelection& s, IStr* t) { s.Backspace(t, 1); }, 1, 1, 1, L"ade" },
        { "backspace takes the character before the caret", 2, 2, 2,
            [](TextSelection& s, IStr* t) { s.Backspace(t, 2); }, 1, 1, 1, L"acde" },
        { "backspace at the start does nothing", 0, 0, 0,
            [](TextSelection& s, IStr* t) { s.Backspace(t, 0); }, 0, 0, 0, L"abcde" },
        { "backspace from past the end takes the last character", 7, 7, 7,
            [](TextSelection& s, IStr* t) { s.Backspace(t, 7); }, 4, 4, 4, L"abcd" },
        { "delete takes the character after the caret", 2, 2, 2,
            [](TextSelection& s, IStr* t) { s.Delete(t); }, 2, 2, 2, L"abde" },
        { "delete at the end does nothing", 5, 5, 5,
            [](TextSelection& s, IStr* t) { s.Delete(t); }, 5, 5, 5, L"abcde" },
    };
    for (const Step& row : steps) {
        SCOPED_TRACE(row.what);
        // Each row gets its own string, because the deleting steps change it and the next row must
        // start from five characters again.
        Ref<IStr> text(MakeStr(L"abcde"));
        // The selection works on the caller's three variables, not on copies of its own, so the
        // checks below read the result straight from these locals. They also keep the constant
        // table row unchanged.
        int32_t start = row.start, end = row.end, anchor = row.anchor;
        TextSelection sel(start, end, anchor);
        row.step(sel, text.get());
        // These checks don't stop the test, so one run reports each index that is off, under the
        // row's description, and still goes on to the remaining rows.
        EXPECT_EQ(start, row.wantStart);
        EXPECT_EQ(end, row.wantEnd);
        EXPECT_EQ(anchor, row.wantAnchor);
        // Wrapping the text in a string compares the characters up to the null, not the two
        // pointers.
        EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr))),
            row.wantText);
    }
}

} // namespace
