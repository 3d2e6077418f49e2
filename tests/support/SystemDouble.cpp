/*
 * Serves memory requests from the C heap while m_live holds the blocks still out, so a test can
 * notice leaks and foreign pointers. Allocation and resizing draw on one failure countdown in
 * MayAllocate. Named paths and the current folder fall through to RecordingObject until a test
 * fills them in.
 */
#include "tests/support/SystemDouble.h"

#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <cwchar>
#include <gtest/gtest.h>
#include <sys/stat.h>

SystemDouble::~SystemDouble()
{
    for (void* p : m_live)
        std::free(p);
}

// With failAfter 2, two requests pass while it counts down to 0; the third fails, and so do later
// ones, since 0 stays put.
bool SystemDouble::MayAllocate()
{
    if (failAfter < 0)
        return true;
    if (failAfter == 0)
        return false;
    --failAfter;
    return true;
}

// With a dest, the result points at the terminating zero, so a caller can append there; a value of
// FWK_MAX_PATH characters or more becomes an empty string. Without one, it points into namedPaths
// or at the caller's own name.
MRESULT SystemDouble::NamedPath(MSGS_SysNamedPath* rec)
{
    auto it = namedPaths.find(rec->name);
    const wchar_t* value = it == namedPaths.end() ? rec->name : it->second.c_str();
    if (!rec->dest)
        return reinterpret_cast<MRESULT>(value);
    size_t n = std::wcslen(value) < FWK_MAX_PATH ? std::wcslen(value) : 0;
    std::wmemcpy(rec->dest, value, n);
    rec->dest[n] = 0;
    return reinterpret_cast<MRESULT>(rec->dest + n);
}

MRESULT SystemDouble::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SYSTEM_MEM_ALLOC: {
        if (!MayAllocate())
            return 0;
        size_t bytes = ParamValue(param);
        void* p = std::malloc(bytes ? bytes : 1);
        m_live.insert(p);
        return reinterpret_cast<MRESULT>(p);
    }
    case SYSTEM_MEM_RESIZE: {
        auto* rec = static_cast<MSGS_SysMemResize*>(param);
        if (!MayAllocate())
            return 0;
        if (rec->block && !m_live.count(rec->block))
            ADD_FAILURE() << "resize of a block the system object did not hand out";
        void* p = std::realloc(rec->block, rec->byteCount ? rec->byteCount : 1);
        // A failed realloc leaves the old block valid, so it stays in m_live.
        if (!p)
            return 0;
        // Erase comes first: realloc may return the same address, and the reverse order would then
        // drop the live block.
        m_live.erase(rec->block);
        m_live.insert(p);
        return reinterpret_cast<MRESULT>(p);
    }
    case SYSTEM_MEM_FREE:
        if (param && !m_live.erase(param))
            ADD_FAILURE() << "free of a block the system object did not hand out";
        std::free(param);
        return 0;
    case SYSTEM_SET_ERROR:
        errorCode = static_cast<unsigned int>(ParamValue(param));
        return 0;
    case SYSTEM_GET_ERROR:
        return errorCode;
    case SYSTEM_F_SIZE: {
        struct stat st;
        if (stat(NarrowName(static_cast<const wchar_t*>(param)).c_str(), &st) != 0)
            return 0;  // a missing file has size 0, as for the real system object
        return static_cast<MRESULT>(st.st_size & 0xffffffffu);
    }
    case SYSTEM_GET_NAMED_PATH:
        if (!namedPaths.empty())
            return NamedPath(static_cast<MSGS_SysNamedPath*>(param));
        return RecordingObject::Msg(msg, param);
    case SYSTEM_CUR_DIR:
        if (!curDir.empty())
            return reinterpret_cast<MRESULT>(curDir.c_str());
        return RecordingObject::Msg(msg, param);
    default:
        return RecordingObject::Msg(msg, param);
    }
}
