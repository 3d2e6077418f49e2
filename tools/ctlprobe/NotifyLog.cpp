#include "tools/ctlprobe/NotifyLog.h"

#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IScrollBar.h"

#include <cstdio>
#include <cwchar>

namespace {

unsigned IdOf(IControl* control)
{
    return control ? unsigned(control->Msg(DBOBJECT_GET_ID, nullptr)) : 0;
}

} // namespace

MRESULT NotifyLog::Msg(unsigned int msg, void* param)
{
    if (!param)
        return 0;
    switch (msg) {
    case BTN_SELECT_CHANGE: {
        auto* n = static_cast<const MSGS_BtnNotify*>(param);
        std::printf("%u 0x%x %u\n", n->id, msg, unsigned(n->state));
        break;
    }
    case SB_CHANGE: {
        auto* n = static_cast<const MSGS_CtlNotify*>(param);
        double pos = 0;
        reinterpret_cast<IMObject*>(n->control)->Msg(SB_GET_POS, &pos);
        std::printf("%u 0x%x %g\n", n->id, msg, pos);
        break;
    }
    case BTN_DRAW_NOTIFY: return 0;  // every paint: not a change
    case ED_DELIM:
    case ED_TAB: {
        // An edit's record carries the control and its text, not an id: the text's length
        // stands in the value column.
        auto* n = static_cast<const MSGS_EdNotify*>(param);
        std::printf("%u 0x%x %zu\n", IdOf(n->edit), msg, n->text ? std::wcslen(n->text) : 0);
        break;
    }
    case ED_LOST_FOCUS: {
        auto* n = static_cast<const MSGS_EdLostFocus*>(param);
        std::printf("%u 0x%x 0\n", n->id, msg);
        break;
    }
    case CTL_TEXT_EDITED:  // the record is the editor itself
        std::printf("%u 0x%x 0\n", IdOf(static_cast<IControl*>(param)), msg);
        break;
    default: {
        auto* n = static_cast<const MSGS_CtlNotify*>(param);
        std::printf("%u 0x%x %u\n", n->id, msg, n->value);
        break;
    }
    }
    std::fflush(stdout);
    return 0;
}

MRESULT DialogLog::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case DLG_MODAL: std::printf("DLG_MODAL\n"); break;
    case DLG_INIT: {
        auto* dialog = static_cast<IMObject*>(param);
        std::printf("DLG_INIT %u\n", dialog ? unsigned(dialog->Msg(DBOBJECT_GET_ID, nullptr)) : 0);
        break;
    }
    case DLG_END: std::printf("DLG_END %u\n", unsigned(ParamValue(param))); break;
    default: {
        // The dialog passes on every id it does not handle; only the controls' notifications
        // (interfaces 0x41 to 0x52) carry a record that can be printed.
        const unsigned int face = MsgInterface(msg);
        if (face < 0x41 || face > 0x52)
            return 0;
        return NotifyLog::Msg(msg, param);
    }
    }
    std::fflush(stdout);
    return 0;
}
