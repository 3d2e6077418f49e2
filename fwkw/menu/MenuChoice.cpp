/*
 * Sends the closing steps of a menu choice as messages to the document manager, the pop-up's
 * owner, the target and the script player.
 */
#include "fwkw/menu/MenuChoice.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IDocMgr.h"

namespace MenuChoice {

void LocateCanvas(IMObject* popup)
{
    GPSend(GP_DOC_MGR, DOCMGR_LOCATE_CANVAS, popup);
}

void PopupItem(IMObject* owner, int32_t link)
{
    // Widening through intptr_t keeps the sign of a negative link.
    SendMsg(owner, DOC_POPUP_ITEM, MsgParam(uintptr_t(intptr_t(link))));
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
    // Unlike PlayCommand, the target's answer is not consulted.
    SendMsg(target, SCRIPT_ENTER);
    GPSend(GP_SCRIPT_PLAYER, SCRIPT_ENTER);
}

} // namespace MenuChoice
