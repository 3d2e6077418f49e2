#pragma once
// The install package's resource scripts (its "*.RSC" data items): the wizard's every text and
// button caption. They are read into the resource manager here (setup/app/PackageTexts.h), and a
// package whose scripts leave undefined a string that the wizard can show is damaged: that text
// would show another.

#include <cstdint>
#include <string>

// entries: the package's pack handle (its first entry); packSize: the pack's size, magic
// included. Empty when the scripts define every string the wizard can show with this package,
// else the failure page's message, which names the script and where its parse stopped (or that
// it is too large to read), and the first string missing.
std::wstring LoadPackageScripts(const unsigned char* entries, uint32_t packSize);
