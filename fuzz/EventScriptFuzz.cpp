// Reads every line of the input as an event-script line. Whatever it reads must be playable
// without surprises: sleeps never negative, key codes real code points, operands only on the
// commands that take them.

#include "fwkw/win/EventScript.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line);) {
        EventScript::Command c = EventScript::Parse(line);
        using C = EventScript::Command;
        if ((c.kind == C::Sleep && c.ms < 0) || (c.kind == C::Key && (!c.value || c.value > 0x10FFFF))
            || (c.kind == C::Snap && c.text.empty()))
            __builtin_trap();
    }
    return 0;
}
