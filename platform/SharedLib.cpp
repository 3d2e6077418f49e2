/*
 * Loads a library on the first Open and looks up its functions by name through the handle kept
 * from then on. Open comes before any lookup, and both leave the reason for a failure in one
 * shared string.
 */
#include "platform/SharedLib.h"

#include <dlfcn.h>
#include <utility>

namespace platform {

SharedLib::SharedLib(std::string soname)
    : m_soname(std::move(soname))
{
}

SharedLib::~SharedLib() = default;

bool SharedLib::Open()
{
    if (m_handle)
        return true;
    // An earlier failure is final: the stored reason stops a second dlopen.
    if (!m_error.empty())
        return false;
    // RTLD_LOCAL: the library's names serve only the pointers bound here.
    m_handle = dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = why ? why : "cannot load " + m_soname;
    }
    return m_handle != nullptr;
}

void* SharedLib::Symbol(const char* name)
{
    if (!m_handle) {
        if (m_error.empty())
            m_error = m_soname + " is not loaded";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address)
        m_error = m_soname + ": no function " + name;
    return address;
}

} // namespace platform
