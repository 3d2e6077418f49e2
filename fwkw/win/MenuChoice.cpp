#include "fwkw/win/MenuChoice.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IScriptMgr.h"

namespace {

// Document manager (interface 0x65) and document (0x67) notices of a menu choice.
constexpr unsigned int LOCATE_CANVAS = 0x6540;  // the pop-up -> 0
constexpr unsigned int POPUP_ITEM = 0x675e;     // link or sub-menu number -> 0

} // namespace

namespace MenuChoice {

void LocateCanvas(IMObject* popup)
{
    GPSend(GP_DOC_MGR, LOCATE_CANVAS, popup);
}

void PopupItem(IMObject* owner, int32_t link)
{
    SendMsg(owner, POPUP_ITEM, MsgParam(uintptr_t(intptr_t(link))));
}

void PlayCommand(IMObject* target, const wchar_t* command)
{
    if (!command)
        return;
    if (target && target->Msg(SCRIPT_TEXT, const_cast<wchar_t*>(command)))
        return;
    GPSend(GP_SCRIPT_PLAYER, SCRIPT_TEXT, const_cast<wchar_t*>(command));
}

void PlayEnter(IMObject* target)
{
    SendMsg(target, SCRIPT_ENTER);
    GPSend(GP_SCRIPT_PLAYER, SCRIPT_ENTER);
}

} // namespace MenuChoice
