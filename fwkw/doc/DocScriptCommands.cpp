/*
 * Carries out two script commands, one opening a document and one answering a file chooser, and
 * reports a failure as text for the script.
 */
#include "fwkw/doc/DocScriptCommands.h"

#include "fwkw/doc/OpenDocuments.h"
#include "platform/FileChooser.h"
#include "platform/RunLoop.h"

#include <chrono>

namespace DocScriptCommands {

namespace {

constexpr auto CHOOSER_WAIT = std::chrono::milliseconds(5000);

} // namespace

bool OpenDoc(const std::string& path, std::string& failure)
{
    if (OpenDocuments::Open(path))
        return true;
    failure = "event script: opendoc: no such file: " + path;
    return false;
}

bool Answer(const std::string& answer, std::string& failure)
{
    // A steady clock keeps the wait at its length even if the system time is changed.
    auto deadline = std::chrono::steady_clock::now() + CHOOSER_WAIT;
    while (!platform::FileChooserOpen()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            failure = "event script: answer: no file dialog is open";
            return false;
        }
        // The main loop has to run during the wait, in slices of 10 ms, or events that lead to the
        // chooser would not be handled.
        platform::MainRunLoop().RunFor(std::chrono::milliseconds(10));
    }
    std::optional<std::string> path;
    // An empty optional means cancel.
    if (answer != "cancel")
        path = answer;
    if (!platform::AnswerFileChooser(path)) {
        failure = "event script: answer: the file dialog is the desktop's own";
        return false;
    }
    return true;
}

} // namespace DocScriptCommands
