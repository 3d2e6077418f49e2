// The three default palettes. Their fixed entries come from short tables; the ramps and hue
// groups are computed, at compile time, so the tables stay readable and exact.

#include "fwkc/sdk/IPaletteMgr.h"

#include <cstddef>

namespace {

struct PalTable {
    uint32_t entry[256];
};

constexpr uint32_t Opaque(unsigned r, unsigned g, unsigned b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

constexpr unsigned ChannelByte(double v)
{
    return static_cast<unsigned>(v * 255.0 + 0.5);
}

// Hue in degrees (0 to 360), saturation and value 0 to 1.
constexpr uint32_t Hsv(double h, double s, double v)
{
    double sector = h / 60.0;
    int i = static_cast<int>(sector) % 6;
    double f = sector - static_cast<int>(sector);
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
    case 1:
        r = q;
        g = v;
        b = p;
        break;
    case 2:
        r = p;
        g = v;
        b = t;
        break;
    case 3:
        r = p;
        g = q;
        b = v;
        break;
    case 4:
        r = t;
        g = p;
        b = v;
        break;
    case 5:
        r = v;
        g = p;
        b = q;
        break;
    default:
        break;
    }
    return Opaque(ChannelByte(r), ChannelByte(g), ChannelByte(b));
}

constexpr unsigned Channel(uint32_t c, int shift)
{
    return (c >> shift) & 0xFF;
}

// Step k of n + 1 on a straight line from a to b in each channel, rounded.
constexpr uint32_t Blend(uint32_t a, uint32_t b, int k, int n)
{
    unsigned ch[3] {};
    for (int i = 0; i < 3; ++i) {
        double from = Channel(a, 16 - 8 * i), to = Channel(b, 16 - 8 * i);
        ch[i] = static_cast<unsigned>(from + (to - from) * k / n + 0.5);
    }
    return Opaque(ch[0], ch[1], ch[2]);
}

// Sixteen shades of one hue: from dark up to the full colour at shade 8, then up to light.
constexpr void Ramp(uint32_t* out, uint32_t dark, uint32_t full, uint32_t light)
{
    for (int k = 0; k < 16; ++k)
        out[k] = k <= 8 ? Blend(dark, full, k, 8) : Blend(full, light, k - 8, 7);
}

constexpr uint32_t UNUSED_ENTRY = 0x81FFFEFD; // marks an interface index with no colour

// Palette 0: the interface colours. Entries 1 to 12 are the base colours; the others refer to
// them (palette 0) or to the drawing palette (palette 1), so changing a base colour recolours
// every use of it.
constexpr PalTable BuildTableS()
{
    PalTable t {};
    for (uint32_t& e : t.entry)
        e = UNUSED_ENTRY;
    constexpr uint32_t base[12] = {
        0xFFC0C0C0, // 1 control face
        0xFFFFFFFF, // 2 highlight
        0xFF808080, // 3 shadow
        0xFF404040, // 4 dark shadow
        0xFF000000, // 5 text
        0xFFFFFFFF, // 6 window background
        0xFF3163C5, // 7 selection background
        0xFFFFFFFF, // 8 selection text
        0xFF808080, // 9 disabled text
        0xFFFFFFE1, // 10 tooltip background
        0xFF000000, // 11 tooltip text
        0xFF0A246A, // 12 active title
    };
    for (int i = 0; i < 12; ++i)
        t.entry[1 + i] = base[i];
    // 28 to 38: window parts, each the reference to a base colour. 28 to 31 are the 3-D frame's
    // colours: white, light grey, grey and black.
    constexpr uint8_t parts[11] = { 2, 1, 3, 5, 12, 8, 7, 9, 6, 0, 4 };
    for (int i = 0; i < 11; ++i)
        t.entry[28 + i] = parts[i];
    t.entry[37] = 0; // transparent
    t.entry[39] = 0;
    // 48 to 63: the controls' colours; 48 is every control's default.
    for (int i = 48; i < 64; ++i)
        t.entry[i] = 1 + (i - 48) % 12;
    t.entry[49] = 0x30;
    t.entry[57] = 0x31;
    // 64 to 124: accents taken from the drawing palette's ramps.
    for (int i = 64; i < 125; ++i)
        t.entry[i] = 0x100 + 32 + (i - 64);
    // 114 to 121: text fields and lists (background, text, selection fill, selected text),
    // the base colours that make them readable.
    constexpr uint8_t fields[8] = { 6, 5, 7, 8, 6, 5, 7, 8 };
    for (int i = 0; i < 8; ++i)
        t.entry[114 + i] = fields[i];
    // 70 and 71: a progress bar's remaining and done parts, the first blue ramp's light and
    // full shades, so that the done part stands out from the rest.
    t.entry[70] = 0x100 + 32 + 13;
    t.entry[71] = 0x100 + 32 + 8;
    t.entry[128] = 0xFF808080; // every unresolved reference
    for (int i = 192; i < 200; ++i)
        t.entry[i] = 0x14D + (i - 192);
    t.entry[208] = 0xFF000000;
    t.entry[209] = 0;
    t.entry[210] = 0xFFFFFFFF;
    return t;
}

// Palette 1: basic colours, assorted hues, thirteen ramps of 16 shades and 16 greys.
constexpr PalTable BuildTable7()
{
    PalTable t {};
    constexpr uint32_t basic[16] = { 0xFF000000, 0xFF00FF00, 0xFF0000E0, 0xFFFF0000, 0xFF00FFFF,
        0xFFFFFF00, 0xFFFF00FF, 0xFF808080, 0xFFC0C0C0, 0xFF800000, 0xFF008000, 0xFF000080,
        0xFF808000, 0xFF008080, 0xFF800080, 0xFFFFFFFF };
    for (int i = 0; i < 16; ++i)
        t.entry[i] = basic[i];
    for (int i = 0; i < 16; ++i)
        t.entry[16 + i] = Hsv(i * 22.5, 0.6, 0.85);
    for (int r = 0; r < 13; ++r) {
        double hue = 214.0 + r * (360.0 / 13);
        hue -= hue >= 360 ? 360 : 0;
        uint32_t dark = r == 0 ? 0xFF0B1625 : Hsv(hue, 0.7, 0.15);
        uint32_t light = r == 0 ? 0xFFE6EBF3 : Hsv(hue, 0.06, 0.95);
        Ramp(&t.entry[32 + 16 * r], dark, Hsv(hue, 0.75, 0.75), light);
    }
    for (int k = 0; k < 16; ++k)
        t.entry[240 + k] = Blend(0xFF1C1C1C, 0xFFE8E8E8, k, 15);
    return t;
}

// Palette 2: the CAD colour index: nine named colours, 24 hues of ten shades (five values,
// each full and half saturated), six greys.
constexpr PalTable BuildACADPal()
{
    PalTable t {};
    constexpr uint32_t named[10] = { 0xFF000000, 0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF,
        0xFF0000FF, 0xFFFF00FF, 0xFFFFFFFF, 0xFF868686, 0xFFBBBBBB };
    for (int i = 0; i < 10; ++i)
        t.entry[i] = named[i];
    constexpr double value[5] = { 1.0, 0.8, 0.6, 0.5, 0.3 };
    for (int i = 10; i < 250; ++i) {
        int group = (i - 10) / 10, shade = (i - 10) % 10;
        t.entry[i] = Hsv(group * 15.0, shade % 2 ? 0.5 : 1.0, value[shade / 2]);
    }
    constexpr uint32_t greys[6]
        = { 0xFF333333, 0xFF353535, 0xFF5D5D5D, 0xFF868686, 0xFFAEAEAE, 0xFFFFFFFF };
    for (int i = 0; i < 6; ++i)
        t.entry[250 + i] = greys[i];
    return t;
}

constinit PalTable tableS = BuildTableS();
constinit PalTable table7 = BuildTable7();
constinit PalTable tableACAD = BuildACADPal();

} // namespace

uint32_t (&ColorTableS)[256] = tableS.entry;
uint32_t (&ColorTable7)[256] = table7.entry;
uint32_t (&ACADPal)[256] = tableACAD.entry;
