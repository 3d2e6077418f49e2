#pragma once
// The framework's own file-name dialog (its part of interface 0x43): a handler that builds the
// built-in dialog text 103, lets the user walk folders, pick a file type and type or click a
// name, and posts the chosen full path to its owner through the main message queue.

#include "fwkc/sdk/IMObject.h"
#include "fwkw/sdk/IDialog.h"

#include <cstdint>

// types: packed list of label and pattern pairs ("0-All Files\0*.*\0\0"), or null; path: the
// caller's buffer of at least FWK_MAX_PATH characters, the start path in, the chosen one out;
// name: a start name used when path is empty; typeIndex: the type selected first and last, or
// null; fileTypeObject: answers DOC_6703 with a file type to add, or null. The handler, which
// releases itself when the dialog ends, or null when the dialog could not be built (the owner
// then hears DLG_FILE_CANCEL).
IMObject* MakeDlgFileName(IMObject* owner, wchar_t* types, wchar_t* path, wchar_t* name, FDLGTYPE type,
    int* typeIndex, IMObject* fileTypeObject);
