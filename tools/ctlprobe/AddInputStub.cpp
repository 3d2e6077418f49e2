// STUB (probes branch), to be deleted at the merge with the writers branch, which defines
// EventScript::AddInput for real: here it records nothing, so a snap line onto an input is not
// refused yet.

#include "fwkw/win/EventScript.h"

void EventScript::AddInput(const std::string&)
{
}
