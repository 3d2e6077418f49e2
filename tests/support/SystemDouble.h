#pragma once
// Stands in for the system object in gp slot 1: the memory messages (with a count of live
// blocks, to find leaks, and a switch that makes allocation fail, to test growth failure),
// the framework error code and the file size; once a test fills them, the named paths and the
// current folder. Every other message is recorded and answers 0.

#include "tests/support/RecordingObject.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>

struct MSGS_SysNamedPath;

class SystemDouble : public RecordingObject {
public:
    ~SystemDouble() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    // Blocks handed out and not yet freed.
    size_t LiveBlocks() const { return m_live.size(); }
    // After this many more successful allocations or resizes, every further one fails.
    // A negative value never fails.
    long failAfter = -1;
    unsigned int errorCode = 0;
    // SYSTEM_GET_NAMED_PATH answers from here once it holds a name (an unknown name answers
    // itself, as the real system object does); SYSTEM_CUR_DIR answers curDir unless it is empty.
    std::map<std::wstring, std::wstring> namedPaths;
    std::wstring curDir;

private:
    bool MayAllocate();
    MRESULT NamedPath(MSGS_SysNamedPath* rec);
    std::set<void*> m_live;
};
