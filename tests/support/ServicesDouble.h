#pragma once
// Stands in for the services toolbox in gp slot 2 until the real one is built: whole-file load
// and save (bytes and UTF-8 text) and a full-file-name expansion that copies the name as it
// is. Every other message is recorded and answers 0.

#include "tests/support/RecordingObject.h"

class ServicesDouble : public RecordingObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override;
};
