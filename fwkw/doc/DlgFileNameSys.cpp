// The desktop's own file chooser in place of the framework's file-name dialog. The answer is
// posted to the owner through the main message queue, as the framework's dialog posts it:
// DLG_FILE_NAME {kind, result buffer, current document} or DLG_FILE_CANCEL with the kind.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "fwkw/doc/SysFileChooser.h"
#include "platform/FileChooser.h"

#include <cwchar>

namespace {

constexpr const char* CHOOSER_TITLES[] = { "Open", "New", "Save As", "Rename", "Switch To" };

void PostAnswer(IMObject* owner, FDLGTYPE kind, wchar_t* result, bool chosen)
{
    if (chosen) {
        MSGS_DlgFileName answer { kind, result, GPObj(GP_CUR_DOC) };
        MSGS_MsgQueuePost post { owner, DLG_FILE_NAME, sizeof answer, &answer };
        GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
    } else {
        MSGS_MsgQueuePost post { owner, DLG_FILE_CANCEL, 0, MsgParam(kind) };
        GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
    }
}

// The expanded initial path: the folder (with its "/") for an open chooser, the whole proposed
// path for a save chooser.
std::string StartOf(const wchar_t* initial, bool save)
{
    if (!initial || !*initial)
        return {};
    wchar_t full[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName rec { full, initial };
    if (!GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec) || !full[0])
        return {};
    std::string path = SysText::ToOs(full);
    if (save)
        return path;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

MRESULT MakeDlgFileNameSys(IMObject* owner, wchar_t*, wchar_t* result, const wchar_t* initial, FDLGTYPE type, int32_t*,
    IMObject*)
{
    if (type > FDLG_SWITCH || !result)
        return 0;
    RunSysFileChooser(owner, result, initial, type, CHOOSER_TITLES[type]);
    return 1;
}

void RunSysFileChooser(IMObject* owner, wchar_t* result, const wchar_t* initial, FDLGTYPE type, const char* title)
{
    platform::ChooserRequest request;
    request.save = type == FDLG_SAVE_AS || type == FDLG_RENAME;
    request.confirmOverwrite = request.save;
    request.title = title;
    request.start = StartOf(initial, request.save);
    Ref<IMObject> keep = Ref<IMObject>::Retain(owner);
    auto done = [keep, result, type](std::optional<std::string> path) {
        bool chosen = false;
        if (path && path->find_first_of("\r\n") != std::string::npos) {
            // Cut at the line end it would answer another file; whole it names no file the
            // framework can keep in its lists.
            SysLogName(L"File dialog: a name with a line end is refused: ", SysText::FromOs(*path).c_str());
        } else if (path) {
            // The result buffer holds FWK_MAX_PATH characters; a longer path is refused, never cut.
            chosen = SysText::CopyPath(result, SysText::FromOs(*path));
            if (!chosen)
                SysLogW(L"File dialog: the chosen path is too long: ", SysText::FromOs(*path).c_str());
        }
        PostAnswer(keep.get(), type, result, chosen);
    };
    switch (platform::RunFileChooser(request, done)) {
    case platform::ChooserStart::Started:
        break;
    case platform::ChooserStart::Busy:
        SysLogW(L"File dialog: another file dialog is open", L"");
        PostAnswer(owner, type, result, false);
        break;
    case platform::ChooserStart::Unavailable:
        SysLogW(L"File dialog: no desktop file chooser (zenity and a display are needed)", L"");
        PostAnswer(owner, type, result, false);
        break;
    }
}

MRESULT MakeDlgFolderPathSys(wchar_t*, wchar_t*)
{
    return 0;
}
