#pragma once
// The desktop's "open these documents" request: at the start of the event loop every
// command-line argument that names an existing file is handed to the document manager (slot 8)
// as DOCMGR_OPEN_FROM_EVENT {absolute UTF-8 path made wide, 0, 1}, one at a time in order. The
// event-script driver's "opendoc PATH" sends the same event.

#include <string>

namespace OpenDocuments {

// Queues the arguments' documents to open once the main loop runs.
void StartFromArguments();
// Opens one document now, as the desktop's event does; false when path names no file.
bool Open(const std::string& utf8Path);
// The absolute form of a path (relative to the current folder), "." and ".." resolved by name;
// links are kept, and letters keep their case.
std::string Absolute(const std::string& utf8Path);

} // namespace OpenDocuments
