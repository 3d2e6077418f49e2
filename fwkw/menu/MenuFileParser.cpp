#include "fwkw/menu/MenuFileParser.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"

#include <cwctype>
#include <string>

namespace {

constexpr wchar_t LEFT_ARROW = 0x2190;
constexpr wchar_t RIGHT_ARROW = 0x2192;

bool IsLineEnd(wchar_t c)
{
    return c == L'\r' || c == L'\n' || c == 0;
}

wchar_t* SkipLine(wchar_t* p)
{
    while (!IsLineEnd(*p))
        ++p;
    return p;
}

// A decimal integer and the one character after it, which is consumed (a NUL is not).
bool ScanInt(wchar_t*& p, int32_t& value, uint32_t& delimiter)
{
    const wchar_t* cursor = p;
    int32_t v = 0;
    uint32_t d = 0;
    MSGS_SvcScanInt scan { &cursor, &v, &d };
    if (!GPSend(GP_SERVICES, SVC_SCAN_INT, &scan))
        return false;
    p = const_cast<wchar_t*>(cursor);
    value = v;
    delimiter = d;
    return true;
}

bool ContainsNoCase(const wchar_t* text, const wchar_t* word)
{
    for (; *text; ++text) {
        size_t i = 0;
        while (word[i] && text[i] && std::towupper(wint_t(text[i])) == wint_t(word[i]))
            ++i;
        if (!word[i])
            return true;
    }
    return false;
}

bool IsMenuDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The decimal number the whole text reads as, or -1.
int64_t WholeNumber(const wchar_t* text)
{
    if (!*text)
        return -1;
    int64_t n = 0;
    for (; *text; ++text) {
        if (!IsMenuDigit(*text) || n > 0x7FFFFFFF)
            return -1;
        n = n * 10 + (*text - L'0');
    }
    return n;
}

} // namespace

void MenuFileParser::Accelerator(const wchar_t* accel, uint32_t& key, uint16_t& flags)
{
    if (ContainsNoCase(accel, L"CTRL+"))
        flags |= MENU_F_CONTROL;
    if (ContainsNoCase(accel, L"SHIFT+"))
        flags |= MENU_F_SHIFT;
    if (ContainsNoCase(accel, L"ALT+"))
        flags |= MENU_F_OPTION;
    const wchar_t* k = accel;
    for (const wchar_t* p = accel; *p; ++p) {
        if (*p == L'+')
            k = p + 1;
    }
    if (k[0] == L'F' || k[0] == L'f') {
        if (k[1] == L'1')
            key = IsMenuDigit(k[2]) ? MENU_KEY_F0 + 10 + uint32_t(k[2] - L'0') : MENU_KEY_F0 + 1;
        else if (IsMenuDigit(k[1]))
            key = MENU_KEY_F0 + uint32_t(k[1] - L'0');
        else
            key = L'F';
    } else if (k[0] == L'^' && k[1]) {
        key = uint32_t(k[1]) & 31;
        flags |= MENU_F_CONTROL;
    } else {
        key = uint32_t(k[0]);
    }
}

void MenuFileParser::Icon(wchar_t* icon, MENUITEM& item, OwnedImages& owned)
{
    MSGS_PbFindBlockImage find { nullptr, icon };
    if (auto* image = reinterpret_cast<IImage*>(GPSend(GP_PACK_MGR, PB_FIND_BLOCK_IMAGE, &find))) {
        item.image = image;
        owned.push_back(image);
        return;
    }
    // A file beside the resource script last loaded from disk.
    auto* folder = reinterpret_cast<const wchar_t*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(RSC_ID_SCRIPT_FOLDER)));
    std::wstring path = std::wstring(folder ? folder : L"") + icon;
    if (GPSend(GP_SYSTEM, SYSTEM_F_EXIST, path.data())) {
        if (IImage* image = MakeImage(path.c_str())) {
            item.image = image;
            owned.push_back(image);
            return;
        }
    }
    // A name alone: its type is cut off for good; a number names a resource image, which stays
    // the resource manager's. Ownership is kept in the owned list, not in the checked flag, so
    // such an item does not show as checked and a flag change never frees a resource.
    item.imageName = icon;
    auto* dot = reinterpret_cast<wchar_t*>(GPSend(GP_SERVICES, SVC_FILE_TYPE, icon));
    if (dot && dot >= icon && *dot == L'.')
        *dot = 0;
    const int64_t n = WholeNumber(icon);
    if (n >= 0) {
        item.image = reinterpret_cast<IImage*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(uintptr_t(n))));
    }
}

bool MenuFileParser::Parse(wchar_t* text, std::vector<MENUITEM>& items, OwnedImages& owned)
{
    bool complete = true;
    wchar_t* p = text;
    while (*p) {
        if (*p == L'\r' || *p == L'\n') {
            ++p;
            continue;
        }
        if (*p == L'/') {
            p = SkipLine(p);
            continue;
        }
        MENUITEM item {};
        uint32_t delimiter = 0;
        // A line that does not begin with a number is no record: kept as one, its menu 0 would
        // end the set for every reader.
        if (!ScanInt(p, item.menu, delimiter) || item.menu == 0) {
            complete = false;
            p = SkipLine(p);
            continue;
        }
        if (IsLineEnd(wchar_t(delimiter))) {
            items.push_back(item);  // a separator
            continue;
        }
        bool reachedCommand = false;
        // A number ended by the line end has already moved past it.
        bool scanned = ScanInt(p, item.link, delimiter);
        if (scanned && item.link < MENU_LOWEST_LINK) {
            // No menu has the number -link: the line is no record.
            complete = false;
            if (!IsLineEnd(wchar_t(delimiter)))
                p = SkipLine(p);
            continue;
        }
        if (scanned && !IsLineEnd(wchar_t(delimiter)))
            scanned = ScanInt(p, item.itemId, delimiter);
        if (scanned && !IsLineEnd(wchar_t(delimiter))) {
            // Label, then the accelerator after a TAB, up to the comma.
            item.label = p;
            while (!IsLineEnd(*p) && *p != L',') {
                if (*p == L'\t' && !item.accel) {
                    *p = 0;
                    item.accel = p + 1;
                }
                ++p;
            }
            wchar_t* icon = nullptr;
            if (*p == L',') {
                *p++ = 0;
                icon = p;
                while (!IsLineEnd(*p) && *p != L',')
                    ++p;
                if (*p == L',') {
                    *p++ = 0;
                    item.command = p;
                    reachedCommand = true;
                    p = SkipLine(p);
                }
            }
            // The line end ends the last field.
            if (*p)
                *p++ = 0;
            if (!item.label[0])
                item.label = nullptr;
            else if (item.label[0] == L'<')
                item.label[0] = LEFT_ARROW;
            else if (item.label[0] == L'>')
                item.label[0] = RIGHT_ARROW;
            if (item.accel && !item.accel[0])
                item.accel = nullptr;
            if (item.accel)
                Accelerator(item.accel, item.key, item.flags);
            if (icon && icon[0])
                Icon(icon, item, owned);
        } else if (!scanned) {
            p = SkipLine(p);
        }
        if (!reachedCommand)
            complete = false;
        items.push_back(item);
    }
    items.push_back(MENUITEM {});
    return complete;
}
