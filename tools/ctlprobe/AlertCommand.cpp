#include "tools/ctlprobe/AlertCommand.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IAlertTag.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/win/EventScript.h"
#include "tools/ctlprobe/ProbeOutput.h"

int RunAlert(const AlertArgs& args, const std::string& script, const std::string& png)
{
    // The resource variables that keep the last alert's texts, made as the installer makes them.
    GPSend(GP_RSC_MGR, RSCMGR_MAKE_STD_RSC_VARS);
    Ref<IImage> picture;
    if (!args.picture.empty()) {
        std::wstring name(args.picture.begin(), args.picture.end());
        picture = Ref<IImage>(MakeImage(name.c_str()));
        if (!picture) {
            std::fprintf(stderr, "ctlprobe: cannot read the picture %s\n", args.picture.c_str());
            return 1;
        }
    }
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
    int status = EventScript::Play(script + (png.empty() ? "" : "snap " + png + "\n"), stdout);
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
