#pragma once
// DStreamStage: a pipe stage's message switch. It answers the link and error messages through
// its DStreamLink and hands the reset, flush, send and size messages to the stage's own
// handlers, so a stage class writes only what it does with the bytes. A stage that does not
// take sends (a source) or has no size (a transform) leaves those handlers as they are: the
// message then gets IMObject's answer, as one it does not know.

#include "fwkc/data/DStreamLink.h"

class DStreamStage : public IDStream {
public:
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    virtual MRESULT OnReset() = 0;
    virtual MRESULT OnFlush() = 0;
    virtual MRESULT OnSend(void* param);
    virtual MRESULT OnSize();

    DStreamLink m_link;
};
