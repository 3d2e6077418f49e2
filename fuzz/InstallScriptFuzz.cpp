// Hands the input to the install engine as a package's items (what follows the magic): the check
// of the whole package and the prescan, with a real services toolbox for the install folder's
// expansion, and the failure text. Then the whole run, with the options on or off as the input's
// last byte says, in a sandbox where only a scratch folder can be written (WriteSandbox.h): the
// run's current folder and every %-name lie in that folder (SandboxSystem.h), and an absolute
// name anywhere else meets a read-only file system. The folder is emptied after each run.
//
// Where the sandbox cannot be made, the target says so once on standard error and fuzzes the
// prescan only: nothing here may write outside its scratch folder.

#include "fuzz/FuzzSupport.h"
#include "fuzz/SandboxSystem.h"
#include "fuzz/WriteSandbox.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "setup/engine/CInstallEngine.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool g_sandboxed = false;

const std::string& Root()
{
    return ScratchFolder("installscript");
}

std::string Absolute(const std::string& path)
{
    char full[PATH_MAX];
    return realpath(path.c_str(), full) ? std::string(full) : std::string();
}

// The folders that libFuzzer itself writes: the first corpus folder (new inputs) and the folder
// of the artifact prefix (crashes; the current folder when no prefix is given).
std::vector<std::string> FuzzerOutputs(int argc, char** argv)
{
    std::vector<std::string> out;
    std::string prefix = "./";
    bool corpus = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("-artifact_prefix=", 0) == 0)
            prefix = arg.substr(17);
        else if (!arg.empty() && arg[0] != '-' && !corpus && std::filesystem::is_directory(arg)) {
            corpus = true;
            out.push_back(Absolute(arg));
        }
    }
    std::string folder = prefix.back() == '/' ? prefix : std::filesystem::path(prefix).parent_path().string();
    out.push_back(Absolute(folder.empty() ? "." : folder));
    return out;
}

void EmptyRoot()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Root(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

void RunWhole(CInstallEngine& engine, uint8_t optionBits)
{
    mkdir((Root() + "/cur").c_str(), 0777);
    unsigned int i = 0;
    for (const CInstallEngine::Option& option : engine.Options())
        engine.SetOption(option.digit, (optionBits >> (i++ % 8)) & 1);
    engine.DoInstall();
    (void)engine.Aborted();
    (void)engine.FailureMessage();
    EmptyRoot();
}

// The scratch folder is a mount point inside the sandbox, so this process cannot remove it at its
// end: a child left outside the sandbox waits until the process is gone and removes it then.
void RemoveRootWhenGone()
{
    const std::string& root = Root(); // made before the fork: both processes name the same folder
    int fds[2];
    if (pipe(fds) != 0)
        return;
    pid_t child = fork();
    if (child == 0) {
        close(fds[1]);
        char byte;
        while (read(fds[0], &byte, 1) > 0) {
        }
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        _exit(0);
    }
    close(fds[0]); // the write end stays open until this process ends
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    RemoveRootWhenGone();
    std::vector<std::string> folders { Root() };
    for (const std::string& folder : FuzzerOutputs(*argc, *argv))
        if (!folder.empty())
            folders.push_back(folder);
    std::string why;
    g_sandboxed = ConfineWrites(folders, why);
    if (!g_sandboxed)
        std::fprintf(stderr, "installscript_fuzz: no sandbox (%s): the prescan only is fuzzed\n", why.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX - 4)
        return 0;
    FuzzGlobals globals;
    SandboxSystem system(Root());
    pgp[GP_SYSTEM] = &system;
    {
        Ref<IServices> services(MakeServices());
        Ref<CInstallEngine> engine(
            new CInstallEngine(data, static_cast<uint32_t>(size + 4), nullptr));
        bool scanned = engine->PreScanScript();
        (void)engine->FailureMessage();
        if (scanned && g_sandboxed)
            RunWhole(*engine.get(), size ? data[size - 1] : 0);
    }
    return 0;
}
