/*
 * Remembers each thread's last save failure, so that asking for the same error number gives the
 * noted reason and other numbers give the system's text.
 */
#include "fwkc/system/SaveFailure.h"

#include <cstring>

namespace {

struct Noted {
    int error = 0;
    std::string reason;
};

thread_local Noted t_last;

} // namespace

void NoteSaveFailure(int error, const std::string& reason)
{
    t_last.error = error;
    t_last.reason = error ? reason : std::string();
}

std::string SaveFailureReason(int error)
{
    if (!error)
        return {};
    if (error == t_last.error && !t_last.reason.empty())
        return t_last.reason;
    return std::strerror(error);
}
