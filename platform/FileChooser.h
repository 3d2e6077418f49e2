#pragma once
// The desktop's file chooser: zenity, run as a child process while the main loop goes on. Under
// the SDL2 backend the chooser is a window of its own; our windows keep drawing but take no
// mouse or key input until it is answered. With any other backend (headless) nothing is shown:
// the chooser waits for an answer given through AnswerFileChooser (the event-script driver's
// "answer PATH" and "answer cancel").
//
// Only one chooser runs at a time. The answer reaches the callback on the main loop's thread.

#include <functional>
#include <optional>
#include <string>

namespace platform {

struct ChooserRequest {
    bool save = false;           // a save chooser (asks for a new name), else an open one
    bool confirmOverwrite = false;
    std::string title;           // UTF-8
    std::string start;           // UTF-8: a folder ending in "/", or a proposed path
};

// The chosen path (UTF-8), or none when the chooser was cancelled or could not run.
using ChooserDone = std::function<void(std::optional<std::string>)>;

enum class ChooserStart {
    Started,      // done will be called once, later
    Busy,         // another chooser is open; done is not called
    Unavailable,  // no display or no zenity; done is not called
};

ChooserStart RunFileChooser(const ChooserRequest& request, ChooserDone done);
// True while a chooser waits for its answer.
bool FileChooserOpen();
// The request of the open chooser (for the headless driver and tests).
std::optional<ChooserRequest> OpenChooserRequest();
// Headless: answers the waiting chooser (none: cancel) now, on the calling (loop) thread.
// False when no chooser waits or the chooser is the desktop's own.
bool AnswerFileChooser(std::optional<std::string> path);
// Closes an open chooser without an answer: its callback is dropped uncalled (the program is
// ending). Call while the callback's captures are still alive.
void CloseFileChooser();
// The chosen path in zenity's output: everything up to its final line end, when zenity exited
// with status 0 and chose something. The path may itself hold line ends.
std::optional<std::string> ZenityAnswer(const std::string& output, int exitStatus);
// The program that runs the desktop's chooser ("zenity", or FWK_ZENITY for tests).
std::string ZenityProgram();

} // namespace platform
