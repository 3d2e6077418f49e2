#pragma once
// CInstallEngine: the install script of a package. The package's items are its script: each
// carries a command letter, an option digit and a name (the command's argument).
//
// The caller (the installer application) drives it in two steps:
//  1. On the main thread, PreScanScript: checks the whole package first, then reads the leading
//  items
//     (install password, install folder, option check boxes) and stops at the first command.
//     The caller shows the options and hands the user's choices back with SetOption.
//  2. It posts SETUP_INSTALL to a worker queue (MQTYPE_WORKER) with the engine as the target.
//     On the worker the engine runs every item from there to the end command, posting
//     SETUP_PROGRESS (per mille, only when it changes) and last SETUP_DONE to the main queue
//     (slot 11), addressed to the report target. That is the engine's only way of reporting.
// After SETUP_DONE, on the main thread, Aborted and FailureMessage tell how the run ended.
// RequestStop, from any thread, makes the run end as a failure before its next item; the caller
// then releases the worker queue, which waits for the worker.
//
// The run never reports success for a failed install: a name with a ".." component, a control
// character or more than 259 characters, an option digit outside '0' to '9', a folder that
// cannot be made or entered, a file that cannot be written completely and an item whose data
// do not inflate to exactly their unpacked size all end it as a failure that names the path.
// Files are written to a temporary name in their folder and renamed over the target once
// complete (nothing is written through a link; no half-written file stays). Files installed
// before the failure stay. Relative names are taken from the run's own current folder (set by
// C and M), so the worker never changes the process's current folder.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"
#include "setup/sdk/ISetup.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace pack {
struct Entry;
}

class CInstallEngine : public IMObject {
public:
    // Package strings of the failures (ids of the package's resource script).
    static constexpr uint32_t kStrNoCommands = 363; // the prescan met the end item
    static constexpr uint32_t kStrNoEnd = 380; // the run met the end item without E
    static constexpr uint32_t kStrBadCommand = 381; // followed by the letter
    static constexpr uint32_t kStrFailDetail = 369; // the detail line of a failed run

    struct Option {
        unsigned int digit; // 0 to 9
        bool on;
    };

    // script: the pack handle of the package (PB_FIND "SETUP": its first item); size: the byte
    // size that the pack manager reports with it (magic included). reportTo receives the
    // posted messages; it is not referenced and must outlive the run.
    CInstallEngine(const unsigned char* script, uint32_t size, IMObject* reportTo);

    // SETUP_INSTALL: DoInstall.
    MRESULT Msg(unsigned int msg, void* param) override;

    // Main thread, before the run. False when the package is damaged, holds no command, or a
    // leading item is bad: Aborted and FailureMessage then tell why.
    bool PreScanScript();
    const std::wstring& Password() const { return m_password; }
    const std::wstring& InstallFolderText() const { return m_installFolder; }
    // The option check boxes in item order.
    const std::vector<Option>& Options() const { return m_options; }
    // Entry digit of the option flags (the check box 900 + digit), digits 0 to 15.
    void SetOption(unsigned int digit, bool on);

    // Runs the script from where the prescan stopped (the prescan runs first when it has not),
    // then posts SETUP_DONE. Called on the worker through SETUP_INSTALL.
    void DoInstall();

    // Any thread: the run ends as a failure before its next item.
    void RequestStop() { m_stop.store(true); }

    // After SETUP_DONE (or a failed PreScanScript), on the main thread.
    bool Aborted() const { return m_aborted; }
    // The failure page's message: a package string (looked up now, through the resource
    // manager), or the engine's own text naming the path.
    std::wstring FailureMessage() const;
    // The two parts of that message: the package string's id (0 for none) and the text that
    // follows it (the letter of an unknown command, a path).
    uint32_t FailureStringId() const { return m_failString; }
    const std::wstring& FailureText() const { return m_failText; }

private:
    enum class Step { Next, End, Fail };

    MRESULT OnInstall(void* param);

    // Package and items (CInstallEngine.cpp).
    bool Validate();
    bool Begin(const unsigned char* item, pack::Entry& entry);
    void Post(unsigned int msg, uintptr_t value);
    void PostProgress(const unsigned char* item);
    bool IsOptionOn(const pack::Entry& entry);
    void FailWith(uint32_t stringId, std::wstring text);

    // Commands (CInstallEngineCmds.cpp), one handler per letter.
    Step RunItem(const pack::Entry& entry);
    Step DoCopyBundle(); // B
    Step DoChangeDir(); // C
    Step DoDelFile(); // D
    Step DoCopyFile(const pack::Entry& entry); // F
    Step DoCopyFileX(const pack::Entry& entry); // G
    Step DoSetX(); // J
    Step DoMakeDTShortCut(); // K
    Step DoMakeDir(); // M
    Step DoGetProductInfo(); // P
    Step DoRunExe(); // R
    Step DoMakeSMShortCut(); // S
    Step DoMakeFileTypeAssociation(); // T
    Step DoSpecUninstallPgm(); // U
    Step WriteFile(const pack::Entry& entry, bool always0755);
    Step ShortCut(unsigned int msg);
    Step Register(unsigned int msg, bool expand2, bool expand3);
    // A name the run will touch: no "..", no control character, shorter than a path buffer.
    bool CheckName(const wchar_t* name);
    // arg expanded into a full path (relative names under the run's own folder).
    bool FullName(const wchar_t* name, wchar_t (&out)[FWK_MAX_PATH]);
    bool WriteData(const pack::Entry& entry, const wchar_t* full, uint32_t mode);
    // Up to three comma-separated fields of arg, each into its own path buffer.
    void ScanFields(wchar_t (*fields)[FWK_MAX_PATH], int count);
    Step Failed(const wchar_t* what, const wchar_t* path);

    const unsigned char* m_scriptStart;
    uint32_t m_scriptSize;
    IMObject* m_reportTo;

    bool m_prescanned = false;
    const unsigned char* m_curItem = nullptr; // where the run begins, then the item at hand
    std::wstring m_password;
    std::wstring m_installFolder;
    std::vector<Option> m_options;
    uint8_t m_optionFlags[16] = { 1 };

    wchar_t m_arg[FWK_MAX_PATH] = {};
    bool m_argFits = true; // the item's name fitted m_arg
    std::wstring m_curDir;
    int m_lastPermille = -1;

    std::atomic<bool> m_stop { false };
    // Written by the worker before it posts SETUP_DONE, read by the main thread after it.
    bool m_aborted = false;
    uint32_t m_failString = 0;
    std::wstring m_failText;
};
