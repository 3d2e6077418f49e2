#pragma once
// No exception crosses Msg. A handler that grows standard containers (which throw when memory
// runs out) runs through AnswerWithoutThrowing, which turns std::bad_alloc into the operation's
// failure value for the caller.

#include "fwkc/sdk/IMObject.h"

#include <new>

template <class Handler>
MRESULT AnswerWithoutThrowing(Handler&& handler, MRESULT failure = 0) noexcept
{
    try {
        return handler();
    } catch (const std::bad_alloc&) {
        return failure;
    }
}

// The same for work that answers nothing (a load, a save); false when memory ran out.
template <class Work>
bool RunWithoutThrowing(Work&& work) noexcept
{
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
