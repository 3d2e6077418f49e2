/*
 * Turns the program's arguments into document-open events. StartFromArguments narrows the
 * arguments to regular files, then leaves the opening to a source on the main run loop. When that
 * fires, Open checks each path again and sends it to the document manager.
 */
#include "fwkw/doc/OpenDocuments.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkw/sdk/IDocMgr.h"
#include "platform/RunLoop.h"

#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace OpenDocuments {

namespace {

bool IsFile(const std::string& path)
{
    struct stat st;
    // S_ISREG rejects folders; stat follows links, so a link to a regular file passes.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string Absolute(const std::string& utf8Path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(utf8Path), ec);
    if (ec)
        return utf8Path;
    return p.lexically_normal().string();
}

bool Open(const std::string& utf8Path)
{
    if (!IsFile(utf8Path))
        return false;
    std::wstring path = SysText::FromOs(Absolute(utf8Path));
    MSGS_DocMgrLoad rec { path.c_str(), nullptr, 1 };
    GPSend(GP_DOC_MGR, DOCMGR_OPEN_FROM_EVENT, &rec);
    return true;
}

void StartFromArguments()
{
    int32_t count = 0;
    auto* args = reinterpret_cast<const wchar_t* const*>(GPSend(GP_SYSTEM, SYSTEM_GET_CMD_LINE_ARGS, &count));
    std::vector<std::string> files;
    for (int32_t i = 1; args && i < count; ++i) {
        std::string arg = SysText::ToOs(args[i]);
        if (IsFile(arg))
            files.push_back(arg);
    }
    if (files.empty())
        return;
    platform::RunLoop& loop = platform::MainRunLoop();
    // The id is known once AddSource has returned, so the callback shares a holder filled in
    // afterwards. It removes its own source before opening the files, which makes the request run
    // once.
    auto source = std::make_shared<platform::SourceId>(0);
    *source = loop.AddSource([files, source] {
        platform::MainRunLoop().RemoveSource(*source);
        for (const std::string& file : files)
            Open(file);
    });
    loop.Signal(*source);
}

} // namespace OpenDocuments
