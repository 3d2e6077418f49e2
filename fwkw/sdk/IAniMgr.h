#pragma once
// Interface 0x3f: the window animator. It plays one opening or closing animation of a window on
// a 16 ms step timer: the window's snapshot is drawn into a rectangle that grows from a corner
// or the centre, slides in from an edge, or flips, and the notify object hears ANIMATE_START
// and ANIMATE_COMPLETE.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IImage;

constexpr unsigned int ANIMATE_START = 0x3f0a;
constexpr unsigned int ANIMATE_STEP = 0x3f0b;
constexpr unsigned int ANIMATE_COMPLETE = 0x3f0c;
constexpr unsigned int ANIMATE_DELAY = 0x3f0d;    // MSGS_AnimateDelay*: completes later, then releases itself
constexpr unsigned int ANIMATE_WINDOW = 0x3f0e;   // MSGS_AnimateWindow* -> 0

// Kinds: 0 none; 1-4 grow from a corner (top left, top right, bottom left, bottom right);
// 5-8 slide in (from the bottom, top, right, left); 9 grow from the centre; 10 flip.
enum : uint32_t { ANIM_NONE = 0, ANIM_CENTRE = 9, ANIM_FLIP = 10 };

// The animation's step timer and its completion delay timer.
constexpr uint32_t ANIMATE_STEP_MS = 16;
constexpr uint32_t ANIMATE_DELAY_TIMER_ID = 7;

struct MSGS_AnimateWindow {
    uint32_t kind;
    uint32_t opening;  // 1 opening, 0 closing
    IMObject* window;
    IImage* front;
    IImage* back;      // or null
    IMObject* notify;
};

struct MSGS_AnimateDelay {
    IMObject* target;
    uint32_t delayMs;
};

IMObject* MakeWinAnimator();
