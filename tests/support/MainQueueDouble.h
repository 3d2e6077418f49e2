#pragma once
// Stands in for the main message queue in gp slot 11: keeps every post (with its payload
// copied, as the real queue does) until the test delivers them.

#include "tests/support/RecordingObject.h"

#include <string>
#include <vector>

class MainQueueDouble : public RecordingObject {
public:
    struct Post {
        IMObject* target;
        unsigned int msg;
        void* param;          // as posted; for a payload, the address of the copy below
        std::string payload;  // the copied payload bytes, empty when none
    };

    MRESULT Msg(unsigned int msg, void* param) override;
    // Delivers every post in order, as a dispatch on the main thread would; returns how many.
    size_t DeliverAll();

    std::vector<Post> posts;
};
