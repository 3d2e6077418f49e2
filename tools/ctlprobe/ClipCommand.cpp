/*
 * Runs a clipboard session line by line: RunClip moves the answers to a stream of their own,
 * starts the window layer, then splits each input line into a command and an operand for Answer.
 * Answer sends the matching message to the window manager and returns one line, where an empty
 * string means the line was not understood. Text, URL and file name commands share a table, while
 * the other commands have their own branches.
 */
#include "tools/ctlprobe/ClipCommand.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/Window.h"
#include "tools/ctlprobe/ProbeOutput.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

struct TextCommand {
    const char* put;
    const char* get;
    const char* answer;
    unsigned int setMsg;
    unsigned int getMsg;
};

const TextCommand TEXT_COMMANDS[] = {
    { "put-text", "get-text", "text", WINMGR_CLIP_SET_TEXT, WINMGR_CLIP_GET_TEXT },
    { "put-url", "get-url", "url", WINMGR_CLIP_SET_URL, WINMGR_CLIP_GET_URL },
    { "put-file-name", "get-file-name", "file-name", WINMGR_CLIP_SET_FILE_NAME, WINMGR_CLIP_GET_FILE_NAME },
};

std::wstring Wide(const std::string& utf8)
{
    // The returned wstring copies the text while s still holds the string the pointer came from.
    Ref<IStr> s(MakeStr(utf8.c_str()));
    return reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
}

// str must be nonzero; Answer turns zero into "none" before it calls this.
std::string TextOf(MRESULT str)
{
    Ref<IStr> s(reinterpret_cast<IStr*>(str));
    return NarrowText(reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)));
}

// The answer to one line; empty for a line that is not understood.
std::string Answer(const std::string& command, const std::string& operand)
{
    for (const TextCommand& c : TEXT_COMMANDS) {
        if (command == c.put) {
            Ref<IStr> s(MakeStr(operand.c_str()));
            GPSend(GP_WINMGR, c.setMsg, s.get());
            return "ok";
        }
        // A get with an operand matches no branch, so "get-text x" ends as not understood, whereas
        // a put accepts an empty operand.
        if (command == c.get && operand.empty()) {
            MRESULT str = GPSend(GP_WINMGR, c.getMsg);
            return str ? std::string(c.answer) + " " + TextOf(str) : "none";
        }
    }
    if (command == "put-image" && !operand.empty()) {
        Ref<IImage> image(MakeImage(Wide(operand).c_str()));
        if (!image)
            return "error cannot read " + operand;
        GPSend(GP_WINMGR, WINMGR_CLIP_SET_IMAGE, image.get());
        return "ok";
    }
    if (command == "get-image" && !operand.empty()) {
        Ref<IImage> image(reinterpret_cast<IImage*>(GPSend(GP_WINMGR, WINMGR_CLIP_GET_IMAGE)));
        if (!image)
            return "none";
        // The file is written first, so a size is reported only for an image that was saved.
        if (!SaveImgFile(Wide(operand).c_str(), image.get()))
            return "error cannot write " + operand;
        auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        return "image " + std::to_string(info->width) + " " + std::to_string(info->height);
    }
    if (command == "window" && !operand.empty() && platform::Windows()) {
        // A window for other programs to send to (drags), titled as the operand. Each drop on
        // it is said on standard error, with the number of its items.
        platform::WindowDesc desc;
        desc.title = operand;
        desc.bounds = { 50, 50, 200, 150 };
        platform::WindowId id = platform::Windows()->CreateWindow(desc);
        platform::Windows()->SetHandler(id, [](const platform::Event& e) {
            if (e.kind == platform::EventKind::Drop)
                std::fprintf(stderr, "ctlprobe: clip: drop of %zu items\n", e.drops.size());
            return false;
        });
        platform::Windows()->Show(id, true);
        return "ok";
    }
    if (command == "pump" && !operand.empty() && platform::Windows()) {
        // Events from the desktop are read only while the loop runs.
        platform::Windows()->Loop().RunFor(std::chrono::milliseconds(std::stoi(operand)));
        return "ok";
    }
    if (command == "formats" && operand.empty()) {
        // The leading word keeps the answer nonempty even when no format from 1 to 10 is
        // available.
        std::string line = "formats";
        for (unsigned int format = 1; format <= 10; ++format) {
            if (GPSend(GP_WINMGR, WINMGR_CLIP_I_STR_FMT_AVAIL, MsgParam(format)))
                line += " " + std::to_string(format);
        }
        return line;
    }
    return {};
}

} // namespace

int RunClip(int argc, char** argv)
{
    // Answers go to standard output as it was; the framework's log lines go to standard error.
    std::fflush(stdout);
    FILE* answers = fdopen(dup(STDOUT_FILENO), "w");
    // The duplicate has to exist before this call: afterwards descriptor 1 leads to standard
    // error, and only answers still reaches the original output.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    GetGPAdr();
    InitGPPtrs();
    if (unsigned int error = InitWinApp(argc, argv, nullptr)) {
        std::fprintf(stderr, "ctlprobe: the window layer did not start (%u)\n", error);
        return 1;
    }
    // The desktop's clipboard comes with the display, which no window has opened here.
    if (platform::Windows())
        platform::Windows()->DisplayOpen();
    int status = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        size_t space = line.find(' ');
        // Without a space, npos makes substr take the whole line; "put-text a b" splits into
        // "put-text" and "a b".
        std::string command = line.substr(0, space);
        std::string operand = space == std::string::npos ? "" : line.substr(space + 1);
        if (command == "quit")
            break;
        if (command.empty())
            continue;
        std::string answer = Answer(command, operand);
        if (answer.empty()) {
            std::fprintf(stderr, "ctlprobe: clip: not understood: %s\n", line.c_str());
            answer = "error not understood";
            // The loop goes on, but the exit status stays 1; an answer such as "error cannot read"
            // leaves it unchanged.
            status = 1;
        }
        std::fprintf(answers, "%s\n", answer.c_str());
        // A program that waits for each answer before sending its next line would stall on a
        // buffered one.
        std::fflush(answers);
    }
    std::fclose(answers);
    // Quit is sent before the loop runs, so that RunWinApp shuts down instead of waiting for
    // events.
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    RunWinApp();
    return status;
}
