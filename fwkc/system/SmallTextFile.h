#pragma once
// Short control and settings files read whole at start-up, with a cap on their size: the bytes
// come from the one descriptor that was checked, so no file that grows, no FIFO and no device
// is ever read past the cap or waited on, and a file over the cap is told apart from a missing
// one so that its reader can say so.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IStr.h"

#include <cstdint>
#include <string>

enum class SmallFileLoad {
    Loaded,   // the bytes are there
    Absent,   // missing, unreadable, empty, or not a regular file
    TooLarge, // a regular file over the cap; nothing of it was read
};

// Reads the file fullName (a full wide name, as SVC_FULL_FILE_NAME gives) into bytes when it is
// a regular file of 1 to maxBytes bytes.
SmallFileLoad LoadSmallFile(const wchar_t* fullName, uint32_t maxBytes, std::string& bytes);

// The same file read as text (8-bit, or 32-bit after its mark) into text.
SmallFileLoad LoadSmallTextFile(const wchar_t* fullName, uint32_t maxBytes, Ref<IStr>& text);
