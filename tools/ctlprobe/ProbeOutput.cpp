/*
 * Prints a control tree, converts text between wide characters and UTF-8, and saves the front
 * window as a picture. The tree walk asks the controls everything by message and casts the answers
 * back to pointers. Pictures come from the headless backend, so without one SavePicture takes its
 * error path.
 */
#include "tools/ctlprobe/ProbeOutput.h"

#include "fwkw/sdk/IControl.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/common/Printable.h"

#include <cstdio>
#include <cstring>
#include <vector>

void PrintTree(IMObject* parent, int depth)
{
    if (!parent)
        return;
    // The walk over the children stops at this object or at null, whichever comes first.
    auto* end = reinterpret_cast<IMObject*>(parent->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(parent->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        auto* r = reinterpret_cast<const RECT*>(c->Msg(CTL_GET_RECT, nullptr));
        RECT rect = r ? *r : RECT {};
        // The empty string padded to depth * 2 makes the indent: depth 2 gives four blanks.
        std::printf("%*s%u 0x%x %d,%d,%d,%d\n", depth * 2, "", unsigned(c->Msg(DBOBJECT_GET_ID, nullptr)),
            unsigned(c->Msg(OBJ_TYPE_CODE, nullptr)), rect.left, rect.top, rect.right, rect.bottom);
        PrintTree(c, depth + 1);
    }
}

// Takes each wchar_t as a whole code point and does not join surrogate pairs. Null gives an empty
// string.
std::string NarrowText(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text) {
        auto c = static_cast<uint32_t>(*text);
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::wstring WidenText(const std::string& utf8)
{
    std::wstring out;
    for (size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i++]);
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes. E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        wchar_t c = extra ? b & (0x3F >> extra) : b;
        for (int k = 0; k < extra && i < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
        out.push_back(c);
    }
    return out;
}

int SavePicture(const std::string& path)
{
    platform::HeadlessBackend* backend = platform::Headless();
    // Pending work runs before the front window is looked up, since it may still change what is
    // shown.
    if (backend)
        backend->PumpUntilIdle();
    const platform::WindowId front = backend ? backend->FrontWindow() : 0;
    const std::string shown = toolio::Printable(path);
    if (!front) {
        std::fprintf(stderr, "ctlprobe: cannot write %s: no window is shown\n", shown.c_str());
        return 1;
    }
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    std::string why;
    // When Surface fails, WritePngFile is not called and why stays empty, hence the fallback text
    // below.
    if (backend->Surface(front, pixels, width, height) && platform::WritePngFile(path, pixels.data(), width, height, &why))
        return 0;
    std::fprintf(stderr, "ctlprobe: cannot write %s: %s\n", shown.c_str(),
        why.empty() ? "the picture could not be encoded" : why.c_str());
    return 1;
}
