/*
 * Sets the canned answer that RecordingObject::Msg returns for the Escape question.
 */
#include "tests/support/WinMgrDouble.h"

#include "fwkc/sdk/IAppNotice.h"

void WinMgrDouble::SetEscapePending(bool pending)
{
    answers[APP_ASK_ESCAPE_KEY_PRESSED] = pending ? 1 : 0;
}
