#pragma once
// Why the last whole-file save on this thread failed, in the writer's words (AtomicFileWriter's
// Reason): what stands at the name ("is a FIFO, not a regular file") or the system's reason.
// errno carries only a number, and the one for a name that is no regular file reads "Operation
// not supported"; the lines that name a file that was not saved take these words instead.

#include <string>

// Notes the outcome of a save on this thread: 0 and nothing when it succeeded, else its errno
// and the writer's words.
void NoteSaveFailure(int error, const std::string& reason);

// The words for a save on this thread that failed with error: the writer's, when the last save
// noted failed with that errno, else the system's reason for error; empty for 0.
std::string SaveFailureReason(int error);
