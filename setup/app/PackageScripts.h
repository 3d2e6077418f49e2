#pragma once
// The install package's resource scripts (its "*.RSC" items): the wizard's every text and button
// caption. They are read into the resource manager here, and a package whose script cannot be
// read whole is damaged: without it each text would show the resource manager's "*bad rsc*".

#include <cstdint>
#include <string>

// entries: the package's pack handle (its first entry); packSize: the pack's size, magic
// included. Empty when every script was read to its END, else the failure page's message, which
// names the item and, when it cannot be read, the offset or the line at fault.
std::wstring LoadPackageScripts(const unsigned char* entries, uint32_t packSize);
