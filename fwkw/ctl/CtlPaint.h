#pragma once
// Small painting helpers that the controls share: the prompt-text font, the image lock around a
// paint, fills, frames and text through a drawing context, and the style manager (gp slot 49).

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"

#include <cstdint>

namespace CtlPaint {

// Pixel height of the prompt text when the window manager leaves the context without a font.
constexpr int32_t PROMPT_TEXT_HEIGHT = 13;
constexpr const wchar_t* PROMPT_TEXT_FACE = L"DejaVuSans.ttf";
// Background of containers and labels whose colour is 0 (the style's colour) when no style
// manager names one.
constexpr uint32_t PLAIN_BACKGROUND = 0xFFE8E8E8;

// Locks the window image behind a drawing context for the length of a paint.
class ImageLock {
public:
    explicit ImageLock(IMObject* draw);
    ~ImageLock();
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;

private:
    IMObject* m_image = nullptr;
};

// Asks the window manager to put the prompt-text font into the control's drawing context; a
// context left without any font (no session) gets PROMPT_TEXT_FACE at PROMPT_TEXT_HEIGHT.
void UsePromptText(IMObject* control);
// The style manager, or null.
IMObject* Style();
// A background colour: 0 names the style's label background.
uint32_t Background(uint32_t colour);
void Fill(IMObject* draw, uint32_t colour, const RECT& r);
void Frame(IMObject* draw, uint32_t style, const RECT& r);
void Outline(IMObject* draw, uint32_t colour, const RECT& r);
// The look of the keyboard focus, shared by every control that shows it: a ring two pixels wide
// in FOCUS_RING_COLOUR, from the rectangle given inwards (the caller insets it into its own face).
constexpr uint32_t FOCUS_RING_COLOUR = 0xFF1F5FBF;
void FocusRing(IMObject* draw, const RECT& r);
// Width and height of a text in the current font.
void TextSize(IMObject* draw, const wchar_t* text, int32_t& w, int32_t& h);
void Text(IMObject* draw, uint32_t colour, int32_t x, int32_t baseline, const wchar_t* text);

} // namespace CtlPaint
