#pragma once
// Interface 0x04: database enumerators. An enumerator keeps its position as a scan marker in
// the chain itself, so objects may be added or removed while it walks.

#include "fwkc/sdk/IMObject.h"

constexpr unsigned int DBENUMOBJ_NEXT = 0x0401;
constexpr unsigned int DBENUMOBJ_ALL_LEVELS = 0x0402;
constexpr unsigned int DBENUMOBJ_INCL_ERASED = 0x0403;
constexpr unsigned int DBENUMOBJ_SELECTED_ONLY = 0x0404;
constexpr unsigned int DBENUMOBJ_RESTART = 0x0405;
constexpr unsigned int DBENUMOBJ_OPT_4 = 0x0406;
constexpr unsigned int DBENUMOBJ_OPT_5 = 0x0407;

// An enumerator over first..end in chain order; a null first means the range starts at end.
IMObject* DbMakeEnumObj(IMObject* first, IMObject* end);
// An enumerator over the whole sub-list of the root in gp slot 70 (empty without a root).
IMObject* DbMakeEnumObjAll();
