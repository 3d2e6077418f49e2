#include "tools/ctlprobe/MsgNames.h"

#include <cstring>
#include <iterator>

namespace {

struct MsgName {
    const char* name;
    unsigned int value;
};

// Generated from the interface headers at build time (tools/ctlprobe/MsgNames.cmake).
const MsgName kNames[] = {
#include "MsgNames.inc"
};

} // namespace

bool MsgNames::Find(const std::string& name, unsigned int& value)
{
    for (const MsgName& n : kNames) {
        if (name == n.name) {
            value = n.value;
            return true;
        }
    }
    return false;
}
