#include "tools/ctlprobe/AlertCommand.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkw/sdk/IAlertTag.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/win/EventScript.h"
#include "tools/common/InputFile.h"
#include "tools/ctlprobe/ProbeOutput.h"
#include "tools/gfxprobe/ImageFiles.h"
#include "fwkc/sdk/ISystem.h"
#include "platform/RunLoop.h"

#include <chrono>

namespace {

// On a desktop the user (or xdotool) ends the alert: the loop runs, the alert's position is
// printed whenever it changes ("alert at x,y"), and the program quits once slot 92 is empty.
int WaitForUser()
{
    POINT last { -1, -1 };
    auto poll = [&last] {
        IMObject* alert = GPObj(GP_ALERT_SHOWN);
        if (!alert) {
            std::printf("alert closed\n");
            std::fflush(stdout);
            GPSend(GP_SYSTEM, SYSTEM_QUIT);
            return;
        }
        POINT at {};
        SendMsg(reinterpret_cast<IMObject*>(alert->Msg(DLG_GET_CTL, nullptr)), DLG_GET_POSN, &at);
        if (at.x != last.x || at.y != last.y) {
            last = at;
            std::printf("alert at %d,%d\n", at.x, at.y);
            std::fflush(stdout);
        }
    };
    platform::RunLoop& loop = platform::MainRunLoop();
    platform::TimerId timer = loop.AddTimer(std::chrono::milliseconds(50), poll);
    RunWinApp();
    loop.RemoveTimer(timer);
    return GPObj(GP_ALERT_SHOWN) ? 1 : 0;
}

// The alert's picture; null, with one line on standard error, when it does not load. Only a
// regular file is read (a FIFO or a folder is refused at once), none larger than an image file
// can be (it is refused unread), and its name is decoded as the system's names are.
Ref<IImage> LoadPicture(const std::string& path)
{
    std::string error;
    toolio::InputFile file;
    if (file.Open(path, error) && file.Size() > kMaxImageFileBytes)
        error = file.Shown() + ": too large (" + std::to_string(file.Size()) + " bytes; an image file of at most "
            + std::to_string(kMaxImageFileBytes) + " is read)";
    Ref<IImage> picture;
    if (error.empty()) {
        picture = Ref<IImage>(MakeImage(SysText::FromOs(path).c_str()));
        if (!picture)
            error = file.Shown() + ": not an image the framework reads";
    }
    if (!picture)
        std::fprintf(stderr, "ctlprobe: cannot read the picture %s\n", error.c_str());
    return picture;
}

} // namespace

int RunAlert(const AlertArgs& args, const std::string& script, const std::string& png, bool live)
{
    // The resource variables that keep the last alert's texts, made as the installer makes them.
    GPSend(GP_RSC_MGR, RSCMGR_MAKE_STD_RSC_VARS);
    Ref<IImage> picture;
    if (!args.picture.empty() && !(picture = LoadPicture(args.picture)))
        return 1;
    std::wstring title = args.title, text = args.text;
    IMObject* alert = MakeDlgAlert(title == L"-" ? nullptr : title.data(), text.data(), picture.get());
    if (!alert) {
        std::printf("build failed\n");
        return 1;
    }
    for (const wchar_t* tag : { L"ui_alert_title", L"ui_alert_text" }) {
        auto* value = reinterpret_cast<const wchar_t*>(GPSend(GP_WINMGR, TAG_GET_VALUE, const_cast<wchar_t*>(tag)));
        std::printf("%s=%s\n", NarrowText(tag).c_str(), NarrowText(value).c_str());
    }
    if (auto* dialog = reinterpret_cast<IMObject*>(alert->Msg(DLG_GET_CTL, nullptr)))
        PrintTree(reinterpret_cast<IMObject*>(dialog->Msg(CTL_WINDOW, nullptr)), 0);
    std::fflush(stdout);
    if (live)
        return WaitForUser();
    int status = EventScript::Play(script, stdout);
    if (status == 0 && !png.empty())
        status = SavePicture(png);
    if (GPObj(GP_ALERT_SHOWN))
        status |= EventScript::Play("key 27\n", stdout);
    if (GPObj(GP_ALERT_SHOWN)) {
        std::printf("alert still open\n");
        return 1;
    }
    std::printf("alert closed\n");
    std::fflush(stdout);
    return status;
}
