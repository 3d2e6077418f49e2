#pragma once
// The install package's texts and banner as the wizard reads them: its resource scripts (every
// data item "*.RSC"), which must define each package string that the wizard can show with this
// package, its banner (the data item "setup.png"), which must decode, and its agreement (the
// data item "EULA.TXT"). The installer reads its package through these functions, and mkpack
// runs the same ones on what it packs, so a package that mkpack writes opens, and one that the
// installer would refuse is refused when it is packed.
//
// Only data items (command letter 0) are read so: an item that the script installs (F, G) is the
// package's payload, whatever its name. Names compare as the pack manager compares them.
//
// They need the services toolbox (gp slot 2) and the resource manager (slot 5), into which the
// scripts are read; nothing else of the framework.

#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IRscMgr.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace PackageTexts {

// The package strings: items 300 to 387 of block 0, defined by the package's scripts.
constexpr uint32_t kFirstString = 300;
constexpr uint32_t kLastString = 387;
// The caption of the option check box of digit d is string kOptionCaption + (d & 15).
constexpr uint32_t kOptionCaption = 310;
// The strings that every wizard with an install command can show: the banner text, captions,
// page texts, the failure page's messages for Cancel and a failed run, the data folder.
inline constexpr uint32_t kWizardStrings[] = { 301, 302, 304, 305, 306, 307, 331, 332, 333, 350,
    360, 369, 370, 373, 387 };
// The password page's texts, shown only with an A item that holds a password.
inline constexpr uint32_t kPasswordStrings[] = { 320, 321, 366 };
// A script without a command opens on the failure page: the banner text, Close and 363.
inline constexpr uint32_t kNoCommandStrings[] = { 301, 307, 363 };
// The run's failures of the script itself: no E after the commands, an unknown letter.
constexpr uint32_t kNoEndString = 380;
constexpr uint32_t kBadCommandString = 381;

// The banner is shown 250 pixels wide: anything far beyond that is refused before it is decoded,
// by its file size and by the pixels its header names (a long thin banner is fine).
constexpr uint32_t kMaxBannerBytes = 16u << 20;
constexpr uint64_t kMaxBannerPixels = 4096u * 4096u;
// A script is refused unread over the resource manager's own limit.
constexpr uint32_t kMaxScriptBytes = RSC_MAX_SCRIPT_BYTES;

// What the wizard reads an item as.
enum class Role {
    None,       // payload, or data that no one reads
    Banner,     // "setup.png"
    Agreement,  // "EULA.TXT"
    Script,     // "*.RSC"
};

// What keeps the installer from using a package's texts or banner.
enum class Fault {
    None,
    NoScript,   // no "*.RSC" data item
    BadScript,  // too large, or a package string is not defined after the scripts were read
    BadBanner,  // "setup.png" is missing, too large or not a picture
};

struct Report {
    Fault fault = Fault::None;
    std::string item;    // UTF-8 name of the item at fault; empty when it is missing
    size_t ordinal = 0;  // that item's place in the pack, 0 for the first
    std::string why;     // English, one line, without the item's name
};

// The role of an item of this command letter and UTF-8 name.
Role RoleOf(unsigned int command, const std::string& utf8Name);

// The length of a UTF-8 byte-order mark at the start of text: 3, or 0 when there is none. The
// package's texts and mkpack's item list read such a mark as nothing.
size_t ByteOrderMarkLength(const void* text, size_t size);

// Why an item of this role and this many bytes is refused before it is read; empty when it is not.
std::string SizeFault(Role role, uint64_t bytes);

// The first data item of the role, as the pack manager finds an item of that name: true with a
// copy of its stored bytes; false when there is none or its bytes cannot be read (the pack's
// file was cut or changed meanwhile). entries: the pack's first entry; packSize: the pack's
// size with its magic.
bool FindItem(const unsigned char* entries, uint32_t packSize, Role role, std::string& bytes);

// True when a script defined the string (block 0).
bool Defined(uint32_t id);

// The package strings that the wizard can show with this package: those that every wizard
// shows, the captions of the option boxes that the leading X and Y items make, the password
// page's with an A item, 380 and 381 when the commands reach the end without E or meet an
// unknown letter first; with no command at all, only the failure page's.
std::set<uint32_t> StringsShown(const unsigned char* entries, uint32_t packSize);

// Reads every "*.RSC" data item of the pack into the resource manager, as the installer reads its
// package's scripts (a leading UTF-8 byte-order mark is no part of the text), then checks that
// each string of StringsShown is defined. A script over kMaxScriptBytes is refused unread. On
// BadScript, why names where the parse of the item stopped (the line that does not parse, the
// NUL byte that ends its text, or its end without END) and the first string not defined.
Report LoadScripts(const unsigned char* entries, uint32_t packSize);

// The banner decoded (the caller owns it), or null with BadBanner in report.
IImage* LoadBanner(const unsigned char* entries, uint32_t packSize, Report& report);

// LoadScripts, then LoadBanner: the first fault, for a packer.
Report Check(const unsigned char* entries, uint32_t packSize);

} // namespace PackageTexts
