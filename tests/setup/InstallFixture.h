#pragma once
// Install runs under test: a real system object with its home folder in a private temporary
// folder (so %InstallTo is "<home>/.local/opt"), a window-manager double that keeps the
// shortcut and registration requests, and a run on a real worker queue whose progress and done
// messages come back through the real main queue while the test runs the main loop.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/system/RunLoopTimers.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/RunLoop.h"
#include "setup/engine/CInstallEngine.h"
#include "tests/fwkc/system/CSystemMacFixture.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

// Keeps every shortcut and registration request as one line of text; wakes the main loop as
// the window manager does.
class WinMgrRecorder : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        auto text = [](const wchar_t* t) { return NarrowName(t ? t : L""); };
        if (msg == WINMGR_MAKE_DT_SHORTCUT || msg == WINMGR_MAKE_SM_SHORTCUT) {
            auto* rec = static_cast<MSGS_WinMgrShortcut*>(param);
            requests.push_back(std::string(msg == WINMGR_MAKE_DT_SHORTCUT ? "K " : "S ")
                + text(rec->name) + "|" + text(rec->target));
            if (onShortcut)
                onShortcut();
            return shortcutAnswer;
        }
        if (msg == WINMGR_REGISTER_PGM || msg == WINMGR_REGISTER_FILE_TYPE
            || msg == WINMGR_REGISTER_UNINSTALL) {
            auto* rec = static_cast<MSGS_WinMgrRegister*>(param);
            const char* tag = msg == WINMGR_REGISTER_PGM ? "P "
                : msg == WINMGR_REGISTER_FILE_TYPE       ? "T "
                                                         : "U ";
            requests.push_back(tag + text(rec->f1) + "|" + text(rec->f2) + "|" + text(rec->f3));
            // As the window manager: a program registration is confirmed, the others have no
            // effect here.
            return msg == WINMGR_REGISTER_PGM ? 1 : 0;
        }
        if (msg == SYSTEM_WAKE_MAIN_LOOP)
            RunLoopWakeup();
        return 0;
    }
    // Written on the worker; read after the done message, which the main queue orders after it.
    std::vector<std::string> requests;
    // Called on the worker thread after a shortcut request.
    std::function<void()> onShortcut;
    // 1: the shortcut was written; 0: it was not.
    MRESULT shortcutAnswer = 1;
};

// The application's side of a run: the posted messages as they arrive on the main thread.
class RunRecorder : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == SETUP_PROGRESS)
            progress.push_back(static_cast<int>(ParamValue(param)));
        if (msg == SETUP_DONE) {
            ++done;
            platform::MainRunLoop().Quit();
        }
        return 0;
    }
    std::vector<int> progress;
    int done = 0;
};

// A file or folder of an installed tree: 'd' or 'f', its permission bits and its bytes.
struct TreeEntry {
    char type;
    unsigned mode;
    std::string bytes;
    bool operator==(const TreeEntry&) const = default;
};
using Tree = std::map<std::string, TreeEntry>;

inline std::ostream& operator<<(std::ostream& os, const TreeEntry& e)
{
    return os << e.type << " " << std::oct << e.mode << std::dec << " " << e.bytes.size()
              << " bytes";
}

// Every file, folder and link below root, by path relative to it.
inline Tree ReadTreeAt(const std::string& root)
{
    namespace fs = std::filesystem;
    Tree tree;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st { };
        lstat(it->path().c_str(), &st);
        std::string rel = it->path().lexically_relative(root).string();
        if (S_ISDIR(st.st_mode))
            tree[rel] = { 'd', static_cast<unsigned>(st.st_mode & 07777), "" };
        else if (S_ISLNK(st.st_mode))
            tree[rel] = { 'l', 0, fs::read_symlink(it->path()).string() };
        else if (S_ISREG(st.st_mode))
            tree[rel]
                = { 'f', static_cast<unsigned>(st.st_mode & 07777), ReadFileBytes(it->path()) };
        else // a FIFO or device: never opened, it could block
            tree[rel] = { 'o', static_cast<unsigned>(st.st_mode & 07777), "" };
    }
    return tree;
}

class InstallTest : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        old = umask(022);
        SetSlot(GP_WINMGR, &winMgr);
    }
    void TearDown() override
    {
        ClearSlot(GP_WINMGR);
        engine.reset();
        umask(old);
        SystemTest::TearDown();
    }

    // Makes the engine over the pack's bytes (kept by the fixture) and prescans it.
    bool Prescan(std::string pack)
    {
        bytes = std::move(pack);
        auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
        engine.reset(new CInstallEngine(start + 4, static_cast<uint32_t>(bytes.size()), &recorder));
        return engine->PreScanScript();
    }

    // Runs the script on a worker queue and the main loop until the done message arrives.
    void RunOnWorker()
    {
        Ref<IMsgQueue> worker(MakeMsgQueue2(MQTYPE_WORKER));
        ASSERT_TRUE(worker);
        MSGS_MsgQueuePost post { engine.get(), SETUP_INSTALL, 0, nullptr };
        ASSERT_EQ(worker->Msg(MSGQUEUE_POST, &post), 1);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!recorder.done && std::chrono::steady_clock::now() < until)
            platform::MainRunLoop().RunFor(std::chrono::milliseconds(50));
        ASSERT_EQ(recorder.done, 1) << "no done message";
    }

    std::string InstallDir() const { return home + "/.local/opt/Demo"; }

    // Every file and folder below root, by path relative to it.
    static Tree ReadTree(const std::string& root) { return ReadTreeAt(root); }

    WinMgrRecorder winMgr;
    RunRecorder recorder;
    Ref<CInstallEngine> engine;
    std::string bytes;
    mode_t old = 022;
};
