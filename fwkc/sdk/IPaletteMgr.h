#pragma once
// Interface 0x60: the palette manager (gp slot 4) owns the palettes and turns colour values into
// direct colours. A colour value is a direct colour 0xAARRGGBB (0, and everything from 0x1000000
// up; 0 is transparent black) or a palette reference 1 to 0xFFFFFF: palette id in bits 8-15,
// entry in bits 0-7. Ids below 16 are the manager's own; others go to the outside provider
// (IPalProv.h). Anything unresolved ends as palette 0 entry 128.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IPalProv.h"
#include <cstdint>

constexpr unsigned int PALETTEMGR_QUERY = 0x6000; // none -> 1
constexpr unsigned int PALETTEMGR_LOOKUP_COLOR = 0x6001; // colour value -> direct colour
constexpr unsigned int PALETTEMGR_SET_COLOR = 0x6002; // MSGS_PalSetColor* -> see below
constexpr unsigned int PALETTEMGR_MATCH_COLOR = 0x6003; // MSGS_PalSetColor* -> the colour
constexpr unsigned int PALETTEMGR_LOAD_PAL = 0x6004; // MSGS_PalCopy* -> 1, 0 no palette
constexpr unsigned int PALETTEMGR_SAVE_PAL = 0x6005; // MSGS_PalCopy* -> 1, 0 no palette
constexpr unsigned int PALETTEMGR_ASSIGN_PAL = 0x6006; // none -> 0 (one more palette)
constexpr unsigned int PALETTEMGR_GET_PAL = 0x6007; // reference -> uint32_t[256]
constexpr unsigned int PALETTEMGR_IS_PAL = 0x6008; // colour value -> 1 for a reference
constexpr unsigned int PALETTEMGR_SET_CUR_PAL_ID = 0x6009; // reference -> 0
constexpr unsigned int PALETTEMGR_GET_CUR_PAL_ID = 0x600a; // none -> current palette id
constexpr unsigned int PALETTEMGR_GET_CUR_PAL_PTR = 0x600b; // none -> uint32_t[256]
constexpr unsigned int PALETTEMGR_ALL_BLACK = 0x600c; // flag -> old bit 0 of the options
constexpr unsigned int PALETTEMGR_WHITE_AS_BLACK = 0x600d; // flag -> old bit 1 of the options
constexpr unsigned int PALETTEMGR_REL_COLOR = 0x600e; // direct colour -> contrasting one
constexpr unsigned int PALETTEMGR_DIM_ON = 0x600f; // none -> 0
constexpr unsigned int PALETTEMGR_DIM_OFF = 0x6010; // none -> 0
constexpr unsigned int PALETTEMGR_GET_DIM = 0x6011; // none -> dim flag
constexpr unsigned int PALETTEMGR_SCALE_COLOR = 0x6012; // MSGS_PalScaleColor* -> colour
constexpr unsigned int PALETTEMGR_SET_PROVIDER = 0x6013; // IMObject* (not owned) -> 0

// PALETTEMGR_SET_COLOR: references are resolved, then the colour is stored in an own palette's
// entry (result 0), or handed to the provider (result 1 when it took it); a reference above
// 0xFFFFFF stores nothing (0). Also the record of PALPROV_SET_COLOR and PALETTEMGR_MATCH_COLOR.
struct MSGS_PalSetColor {
    uint32_t reference;
    uint32_t color;
};

// PALETTEMGR_LOAD_PAL copies the 256 entries of the palette in bits 8-15 of reference out to
// entries; PALETTEMGR_SAVE_PAL copies them in.
struct MSGS_PalCopy {
    uint32_t reference;
    uint32_t* entries;
};

// Per-channel scaling of a direct colour by the matching byte of factors.
struct MSGS_PalScaleColor {
    uint32_t color;
    uint32_t factors;
    int32_t mode;
};

constexpr int32_t PAL_SCALE_V80 = 1; // factor 128 keeps, above lightens, below darkens
constexpr int32_t PAL_SCALE_V255 = 2; // toward 255
constexpr int32_t PAL_SCALE_V0 = 3; // toward 0

// Display options in OptionFlags, shared by the whole process.
constexpr uint32_t PAL_OPT_ALL_BLACK = 1;
constexpr uint32_t PAL_OPT_WHITE_AS_BLACK = 2;
extern uint32_t OptionFlags;

// The default palettes; the application may change their entries.
extern uint32_t (&ColorTableS)[256]; // palette 0: interface colours by fixed index
extern uint32_t (&ColorTable7)[256]; // palette 1: 256-colour drawing palette
extern uint32_t (&ACADPal)[256]; // palette 2: CAD colour index palette

// The colour of every unresolved reference with the default palettes (palette 0 entry 128).
constexpr uint32_t PAL_UNRESOLVED = 0x00000080;

// Makes the palette manager and stores it in gp slot 4 (one already there is released).
IMObject* MakePaletteMgr();
