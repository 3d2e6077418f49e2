/*
 * Passes every request to the recording base and drops its result, then answers the three text
 * queries with pointers into its own strings, valid until those change.
 */
#include "tests/support/AppDouble.h"

#include "fwkc/sdk/ISystem.h"

MRESULT AppDouble::Msg(unsigned int msg, void* param)
{
    RecordingObject::Msg(msg, param);
    switch (msg) {
    case SYSTEM_GET_APP_NAME:
        return name.empty() ? 0 : reinterpret_cast<MRESULT>(name.c_str());
    case SYSTEM_GET_APP_VERSION:
        return version.empty() ? 0 : reinterpret_cast<MRESULT>(version.c_str());
    case SYSTEM_GET_APP_DATE:
        return date.empty() ? 0 : reinterpret_cast<MRESULT>(date.c_str());
    default:
        return 0;
    }
}
