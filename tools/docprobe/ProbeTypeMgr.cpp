/*
 * Turns the manager's requests to open or create a file into ProbeDoc documents. Opening reads the
 * file's bytes first and makes no document if that fails; the two "new" requests start with empty
 * text. They meet in Made, which logs the document's number, gives it a window and returns it as
 * the answer.
 */
#include "tools/docprobe/ProbeTypeMgr.h"

#include "fwkc/system/CSystemMac.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IDocMgr.h"
#include "tools/common/InputFile.h"
#include "tools/docprobe/ProbeDoc.h"

#include <cstdio>

namespace {

MRESULT Made(const char* how, const wchar_t* path, std::wstring text)
{
    // Not released here: the "Documents" list holds the document's one reference.
    auto* doc = new ProbeDoc(path, std::move(text));
    std::printf("type: %s %s -> doc %d\n", how, SysText::ToOs(path).c_str(), doc->Number());
    std::fflush(stdout);
    doc->MakeWindow();
    // Converted to IMObject first, so that the integer carries the address of that base.
    return reinterpret_cast<MRESULT>(static_cast<IMObject*>(doc));
}

} // namespace

bool ReadDocument(const std::string& path, std::string& bytes, std::string& error)
{
    return toolio::ReadInputFile(path, bytes, error, kMaxDocumentBytes);
}

MRESULT ProbeTypeMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case DOCMGR_FTM_OPEN_FILE: {
        auto* rec = static_cast<const MSGS_FtmOpenFile*>(param);
        std::string bytes, error;
        if (!ReadDocument(SysText::ToOs(rec->path), bytes, error)) {
            std::fprintf(stderr, "docprobe: cannot read %s\n", error.c_str());
            std::fflush(stderr);
            // Never reset, so one unreadable file still counts after later ones open.
            m_readFailed = true;
            return 0;
        }
        char how[32];
        std::snprintf(how, sizeof how, "open (mode %u)", rec->newDocMode);
        return Made(how, rec->path, SysText::FromOs(bytes));
    }
    case DOCMGR_FTM_NEW_FROM_FILE: {
        auto* rec = static_cast<const MSGS_FtmNewFromFile*>(param);
        return Made("new", rec->path, L"");
    }
    case DOC_FTM_NEW_NAMED: {
        auto* rec = static_cast<const MSGS_FtmNewNamed*>(param);
        return Made("new named", rec->name, L"");
    }
    default:
        return 0;
    }
}
