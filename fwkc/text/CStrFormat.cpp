// CStr: appending formatted values (the ids IsStrFormatMsg names).

#include "fwkc/text/CStr.h"

MRESULT CStr::MsgFormat(unsigned int, void*)
{
    // No formatting id is answered yet.
    return 0;
}
