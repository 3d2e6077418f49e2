#pragma once
// The event-script driver's document commands (fwkw/win/EventScript.h):
//
//   opendoc PATH         the desktop's "open document" event for PATH (the rest of the line)
//   answer PATH          answers the waiting file chooser with PATH (the rest of the line)
//   answer cancel        cancels it
//
// answer waits up to 5 s for a chooser to open.

#include <string>

namespace DocScriptCommands {

// False with the failure's text in failure.
bool OpenDoc(const std::string& path, std::string& failure);
bool Answer(const std::string& answer, std::string& failure);

} // namespace DocScriptCommands
