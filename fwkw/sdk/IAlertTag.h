#pragma once
// Interface 0x0b: alert tag values, the texts that alert boxes ask for by tag name.

constexpr unsigned int TAG_POPUP_QUERY = 0x0b10; // const MENUITEM* -> non-zero when the item shows checked
constexpr unsigned int TAG_GET_VALUE = 0x0b1c;  // wide tag name -> wide text or 0
