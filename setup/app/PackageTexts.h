#pragma once
// The install package's texts and banner as the wizard reads them: its resource scripts (every
// "*.RSC" item), which must define each package string that the wizard shows, and its banner
// "setup.png", which must decode. The installer reads its package through these functions, and
// mkpack runs the same ones on what it packs, so a package that mkpack writes opens, and one that
// the installer would refuse is refused when it is packed.
//
// They need the services toolbox (gp slot 2) and the resource manager (slot 5), into which the
// scripts are read; nothing else of the framework.

#include "fwkc/sdk/IImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace PackageTexts {

// The package strings: items 300 to 387 of block 0, defined by the package's scripts.
constexpr uint32_t kFirstString = 300;
constexpr uint32_t kLastString = 387;
// The caption of the option check box of digit d is string kOptionCaption + (d & 15).
constexpr uint32_t kOptionCaption = 310;
// The strings that every wizard shows: captions, page texts, failure messages, the data folder.
inline constexpr uint32_t kWizardStrings[] = { 301, 302, 304, 305, 306, 307, 320, 321, 331, 332,
    333, 350, 360, 363, 366, 369, 370, 373, 380, 381, 387 };

// The banner is shown 250 pixels wide: anything far beyond that is refused before it is decoded.
constexpr uint32_t kMaxBannerBytes = 16u << 20;
constexpr uint32_t kMaxBannerSide = 4096;

// What keeps the installer from using a package's texts or banner.
enum class Fault {
    None,
    NoScript,   // no "*.RSC" item
    BadScript,  // a package string is not defined after the scripts were read
    BadBanner,  // "setup.png" is missing, too large or not a picture
};

struct Report {
    Fault fault = Fault::None;
    std::string item;    // UTF-8 name of the item at fault; empty when it is missing
    size_t ordinal = 0;  // that item's place in the pack, 0 for the first
    std::string why;     // English, one line, without the item's name
};

// True for an item name that these functions read: a resource script or the banner.
bool ReadsItem(const std::string& utf8Name);

// Why a banner of this many bytes is refused before it is read; empty when it is not.
std::string BannerSizeFault(uint64_t bytes);

// Reads every "*.RSC" item of the pack into the resource manager, as the installer reads its
// package's scripts (a leading UTF-8 byte-order mark is no part of the text), then checks that
// each string the wizard reads is defined: kWizardStrings and the captions of the option boxes
// that the script's leading X and Y items make. On BadScript, why names where the parse of the
// item stopped (the line that does not parse, the NUL byte that ends its text, or its end
// without END) and the first string not defined. entries: the pack's first entry; packSize:
// the pack's size with its magic.
Report LoadScripts(const unsigned char* entries, uint32_t packSize);

// The banner decoded (the caller owns it), or null with BadBanner in report.
IImage* LoadBanner(const unsigned char* entries, uint32_t packSize, Report& report);

// LoadScripts, then LoadBanner: the first fault, for a packer.
Report Check(const unsigned char* entries, uint32_t packSize);

} // namespace PackageTexts
