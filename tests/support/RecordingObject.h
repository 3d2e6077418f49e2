#pragma once
// A test object that records every message it receives and answers from a table of canned
// results. The doubles of services that later layers build derive from it.

#include "fwkc/sdk/IMObject.h"

#include <cstddef>
#include <map>
#include <vector>

class RecordingObject : public IMObject {
public:
    struct Call {
        unsigned int msg;
        void* param;
    };

    MRESULT Msg(unsigned int msg, void* param) override
    {
        calls.push_back({msg, param});
        auto it = answers.find(msg);
        return it == answers.end() ? 0 : it->second;
    }

    // How many times msg arrived.
    size_t CountOf(unsigned int msg) const
    {
        size_t n = 0;
        for (const Call& c : calls)
            n += c.msg == msg;
        return n;
    }

    std::vector<Call> calls;
    std::map<unsigned int, MRESULT> answers;
};
