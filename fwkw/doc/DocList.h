#pragma once
// The documents of the global "Documents" list (slot 74), read into a list that holds a
// reference to each: whoever walks it may close or release documents on the way.

#include "fwkc/object/Ref.h"

#include <vector>

std::vector<Ref<IMObject>> DocumentsSnapshot();
