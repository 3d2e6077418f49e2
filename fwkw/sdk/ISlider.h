#pragma once
// Interface 0x4b: the linear sliders (CSlider, CSlider2). Positions and ranges are passed and
// answered as unsigned integers; the slider keeps them in single precision, and an answer is
// the value truncated and held to 0 .. 0xFFFFFFFF.

#include "fwkw/sdk/IControl.h"

constexpr unsigned int SL_SET_RANGE = 0x4b01;    // unsigned; repaints
constexpr unsigned int SL_SET_POS = 0x4b02;      // unsigned; repaints; not clamped to the range
constexpr unsigned int SL_GET_RANGE = 0x4b03;    // -> the range
constexpr unsigned int SL_GET_POS = 0x4b04;      // -> the position
// Notifications, with MSGS_CtlNotify* (value 0): the thumb pressed or dragged; the left button
// released after a press on the thumb, or the right button pressed.
constexpr unsigned int SL_TRACK = 0x4b05;
constexpr unsigned int SL_RELEASE = 0x4b06;
constexpr unsigned int SL_THUMB_COLOR = 0x4b07;  // colour; no repaint
constexpr unsigned int SL_SLOT_COLOR = 0x4b08;   // colour; no repaint

constexpr MRESULT CTLTYPE_SLIDER = 0x30010;

// Position 128 of 255.
IControl* MakeSlider(IControl* parent, unsigned int id, CTRLLOC* loc);
IControl* MakeSlider2(IControl* parent, unsigned int id, CTRLLOC* loc);
// SLIDER,id,location,range,position and SLIDER2 the same.
IControl* MakeSlider(wchar_t** cursor, IControl** parent);
IControl* MakeSlider2(wchar_t** cursor, IControl** parent);
