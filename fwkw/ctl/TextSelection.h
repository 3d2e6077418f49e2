#pragma once
// TextSelection: the caret and selection steps the text edits share (CEditCtl, CTextEditTool,
// CMLText), over the three indices the edit keeps. The selection runs from start to end, and
// anchor is where it began, so the end away from the anchor is the one that moves; a collapsed
// selection has all three at the caret.

#include "fwkc/sdk/IStr.h"

#include <cstdint>

class TextSelection {
public:
    TextSelection(int32_t& start, int32_t& end, int32_t& anchor)
        : m_start(start)
        , m_end(end)
        , m_anchor(anchor)
    {
    }

    void CollapseAt(int32_t at) { m_start = m_end = m_anchor = at; }
    // Shift+Left: the moving end goes one character left, never before the text's start.
    void ExtendLeft();
    // Shift+Right: the moving end goes one character right, never past count.
    void ExtendRight(int32_t count);
    // Left or Right on a single line: with Shift the selection grows or shrinks by one; without
    // it the caret lands one character before the selection's start or after its end, within
    // 0..count.
    void MoveLeft(bool shift);
    void MoveRight(bool shift, int32_t count);
    // Left, Right (with Shift as held now), Home and End on a single line of count characters.
    void LineKey(uint32_t key, int32_t count);
    // A drag to character i selects from the anchor to i; back on the anchor it collapses there.
    void DragTo(int32_t i);

    // Deletes the selected characters of text, the indices limited to it first, and leaves the
    // caret where they began.
    void DeleteFrom(IStr* text);
    // Backspace: the selection goes, or else the character before caret, the caret taking its
    // place (nothing at the text's start).
    void Backspace(IStr* text, int32_t caret);
    // Delete: the selection goes, or else the character after the caret (nothing at the end).
    void Delete(IStr* text);

private:
    int32_t& m_start;
    int32_t& m_end;
    int32_t& m_anchor;
};
