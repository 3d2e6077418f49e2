#pragma once
// docprobe's type manager: makes and opens ProbeDoc documents for every type of the type list
// text, logging each request.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>
#include <string>

// The largest document of the test type that is read, and the largest text a command reads to
// print or to load from: a document is a text the probe holds whole (its bytes, then four bytes
// a character, and once more as the string it prints), and no test needs more than a few KiB.
// A larger file is refused before it is read.
constexpr uint64_t kMaxDocumentBytes = 16u << 20;

// A document's bytes: only a regular file is read (a folder, a device or a FIFO is refused at
// once), of at most kMaxDocumentBytes. False with "PATH: reason" in error.
bool ReadDocument(const std::string& path, std::string& bytes, std::string& error);

class ProbeTypeMgr : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override;
    // Whether a document to open could not be read: the probe then ends with status 1, the
    // reason said in one line on standard error.
    bool ReadFailed() const { return m_readFailed; }

private:
    bool m_readFailed = false;
};
