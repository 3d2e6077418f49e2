#pragma once
// The menu text of one set, from its second line on, parsed into menu item records. The text is
// cut in place (every field delimiter becomes a NUL), so the records' text fields point into it
// and it must live as long as they do.

#include "fwkw/sdk/IMenuMgr.h"

#include <vector>

class MenuFileParser {
public:
    // Images the parser made (pack images and files): the set releases them; resource images
    // are the resource manager's and are left alone, whatever the item's flags say.
    using OwnedImages = std::vector<IImage*>;

    // Appends one record per item and separator, then the terminator. True when every item line
    // reached its command field and every line began with a number and had no link below
    // MENU_LOWEST_LINK; a line that does not is kept (short line) or skipped (no number, a link
    // too low), and the rest of the text still loads.
    static bool Parse(wchar_t* text, std::vector<MENUITEM>& items, OwnedImages& owned);

    // The accelerator text's key code and modifier flags ("CTRL+SHIFT+C": 0x43, 6).
    static void Accelerator(const wchar_t* accel, uint32_t& key, uint16_t& flags);

private:
    static void Icon(wchar_t* icon, MENUITEM& item, OwnedImages& owned);
};
