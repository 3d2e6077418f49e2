#pragma once
// Painting shared by the styled buttons (CCheckBox, CPushButton, CRadioBtn), all through the
// style manager.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"

#include <cstdint>

namespace StyledButtonPaint {

// Built-in images of the styled indicators: (state | 1502) check box, (state | 1504) radio.
constexpr uint32_t RSC_CHECK = 1502;
constexpr uint32_t RSC_RADIO = 1504;

// A check box or radio button: label background, the indicator image, the caption beside it.
void Indicator(IMObject* control, IMObject* draw, const RECT& r, uint32_t rsc, uint8_t state, const wchar_t* caption);
// A push button in drawing state 0 normal, 1 hover, 2 pressed.
void Push(IMObject* control, uint32_t state, const wchar_t* caption);

} // namespace StyledButtonPaint
