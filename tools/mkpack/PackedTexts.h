#pragma once
// The installer's own check of a package's texts and banner (setup/app/PackageTexts.h), run by
// mkpack on the items it packed, in a framework of its own: the services toolbox, the extension
// manager and the resource manager, with the installer's built-in strings read first as the
// installer reads them.

#include "setup/app/PackageTexts.h"
#include "tools/common/InputFile.h"
#include "tools/packwriter/PackWriter.h"

#include <string>

namespace mkpack {

// pack: a whole pack in memory (magic first) that holds the items the check reads, in the order
// the package holds them. The check's report; report.ordinal counts the items of this pack.
PackageTexts::Report CheckPackedTexts(const std::string& pack);

// Reads the whole of an opened file into item.data, with the file's modification time, for an
// item the check reads as its role (the banner or a script), so that the bytes checked are the
// bytes packed. One too large for the installer is refused before it is read. False with a
// reason in error.
bool ReadTextItem(toolio::InputFile& file, PackageTexts::Role role, packw::Item& item, std::string& error);

} // namespace mkpack
