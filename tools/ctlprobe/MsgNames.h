#pragma once
// The names of the framework's message ids (the constants of fwkc/sdk and fwkw/sdk), for probe
// lines that take a message by name: "send 5 LI_GET_SEL_ITEM" as well as "send 5 0x4c02".

#include <string>

namespace MsgNames {

// The value of a message-id name, or false when no interface header defines it.
bool Find(const std::string& name, unsigned int& value);

} // namespace MsgNames
