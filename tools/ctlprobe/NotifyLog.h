#pragma once
// The control probe's notification target: every notification a control sends is printed as
// "id notification value": a button's state, a scroll bar's position, the length of an edit's
// text, other controls' value word. DialogLog is the owner of a dialog opened by the probe: it
// prints "DLG_MODAL", "DLG_INIT <id>" and "DLG_END <result>" as well as the notifications the
// dialog passes on.

#include "fwkc/sdk/IMObject.h"

class NotifyLog : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override;
};

class DialogLog : public NotifyLog {
public:
    MRESULT Msg(unsigned int msg, void* param) override;
};
