#pragma once
// CInstallEngine: the install script of a package. The package's items are its script: each
// carries a command letter, an option digit and a name (the command's argument).
//
// The caller (the installer application) drives it in two steps:
//  1. On the main thread, PreScanScript: checks the whole package first, then reads the
//     leading items (install password, install folder, option check boxes) and stops at the
//     first command.
//     The caller shows the options and hands the user's choices back with SetOption.
//  2. It posts SETUP_INSTALL to a worker queue (MQTYPE_WORKER) with the engine as the target.
//     On the worker the engine runs every item from there to the end command, posting
//     SETUP_PROGRESS (per mille, only when it changes) and last SETUP_DONE to the main queue
//     (slot 11), addressed to the report target. That is the engine's only way of reporting.
// After SETUP_DONE, on the main thread, Aborted and FailureMessage tell how the run ended.
// RequestStop, from any thread, is the one way to stop a run (window close and Cancel alike): the
// run ends as a failure before its next item, and a file being written stops between two chunks
// of at most 1 MiB and is removed. The caller then releases the worker queue, which waits for
// the worker.
//
// The run never reports success for a failed install: a name with a ".." component or a control
// character, a file's name that ends in '/' or "." (other paths have "./", "//" and a trailing
// '/' folded, as the path expansion folds them), a path longer than 259 characters or with a
// folder or file name over 255 bytes once expanded, a name that does not expand to a full path
// ("$x.txt", "a:b.txt", "%Unknown/f", each refused saying why), a shortcut name that cannot be a
// file's name ("a/b"), a file where the script made a folder or a folder where it wrote a file,
// a second option box for one digit, an option digit outside '0' to '9', a folder
// that cannot be made or entered, a file that cannot be written completely, an item whose data do
// not inflate to exactly their unpacked size, a package that another program cut or rewrote while
// the run reads it (its items are read through the file, never through the mapping), a J item
// on anything but a regular file, and a shortcut or program registration that the window
// manager does not make all end it as a failure that names the path and the cause. Files are
// written to a temporary name in their folder and renamed over the target once complete, so no
// half-written file stays. A link
// standing at a file's own name is never followed nor replaced. Every folder that an M or C
// item with a full name makes or enters is an install root, and a link at or below a root (a
// planted folder or file link) ends the run before anything is written there; links above a
// root (a home folder that is a link) are the user's and are followed. Modes: files get 0755 (G, J,
// and F files without a type) or, for F files with a type, the mode of the file they replace (what
// a new file gets when there is none), always less the process's umask; setuid,
// setgid and sticky bits are never set, and a replaced file's are not carried over. Files installed
// before the failure stay. Relative names are taken from the run's own current folder (set by C and
// M), so the worker never changes the process's current folder; a relative name before any M or C
// has no folder and fails. All of the above that the package, the options and the disk as it
// stands before the install decide is checked for the whole script before the first item runs
// (CheckScript, which looks at the disk once for each name: a folder to enter or write into that
// is not there, a file or folder in the way, a link in an install folder), so such a script
// writes nothing.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"
#include "setup/engine/ScriptRules.h"
#include "setup/sdk/ISetup.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InflateAhead;
class ScriptWalk;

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
    ~CInstallEngine() override;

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

    // Looks at every item from where the prescan stopped to the end command, with the options
    // as they are now, and writes nothing: the letter, the option digit, each name and each
    // path as the run will expand it (a relative name needs an M or C item before it; a full
    // path holds at most 259 characters, each folder or file name in it at most 255 bytes), and
    // what the items before it made and the disk holds (ScriptWalk). False at the first item the
    // run would fail on, the failure recorded with the item named (FailureItem). The caller
    // checks when the user confirms the options; the run checks again before its first item.
    // The prescan runs first when it has not. Main thread, or the worker once the run has begun.
    bool CheckScript();

    // Runs the script from where the prescan stopped (the prescan and the check run first),
    // then posts SETUP_DONE. Called on the worker through SETUP_INSTALL.
    void DoInstall();

    // Any thread: the run ends as a failure before its next item, or between two chunks of the
    // file being written, which is then removed.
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
    // The item the check refused, as the message begins with it ("Item 20 (x.txt): "); empty
    // when the failure came from the run.
    const std::wstring& FailureItem() const { return m_failItem; }

private:
    enum class Step { Next, End, Fail };
    // What an item's letter, name and option digit make the run do with it.
    enum class Screening { Skip, Run, End, Fail };

    MRESULT OnInstall(void* param);

    // Package and items (CInstallEngine.cpp).
    bool Validate();
    bool Begin(const unsigned char* item, pack::Entry& entry);
    void Post(unsigned int msg, uintptr_t value);
    void PostProgress(const unsigned char* item);
    bool IsOptionOn(const pack::Entry& entry);
    void FailWith(uint32_t stringId, std::wstring text);

    // The whole-script check (CInstallEngineCheck.cpp).
    // The one look at an item that both the check and the run take; on Fail the failure is
    // recorded.
    Screening Screen(const pack::Entry& entry);
    // The item's paths expanded as the run will, from the current folder that the M and C
    // items before it set, and the walk's clashes with what they made (walk, updated here); no
    // disk is looked at.
    bool CheckArguments(const pack::Entry& entry, ScriptWalk& walk);
    // How a refusal names its item: "Item 20 (x.txt): ", counted from 1 at the package's first.
    static std::wstring ItemLabel(size_t index, const std::wstring& name);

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
    // A name the run will touch: no "..", no control character.
    bool CheckName(const std::wstring& name);
    // The one place that decides what a name means: a name without a prefix lies under the
    // run's current folder; any other is expanded by the services toolbox and must come out
    // as a full path. The result fits a path buffer and has no link at or below an install
    // root. On false the run's failure is recorded.
    bool FullName(const std::wstring& name, std::wstring& out);
    // FullName's expansion alone, from the given current folder (empty before any M or C): no
    // link is looked for.
    bool Expand(const std::wstring& name, const std::wstring& folder, std::wstring& out);
    // Records the failure of a name that breaks the script's rules.
    void Refuse(ScriptRules::Fault fault, const std::wstring& path);
    // A link at or below the install root that holds full: its path, or empty.
    std::wstring LinkBelowRoot(const std::wstring& full) const;
    // An open descriptor of a folder, walked down from the install root that holds it one
    // component at a time without following a link; -1 with errno set.
    int OpenFolder(const std::wstring& folder) const;
    // The folder of a file item, opened as OpenFolder does. The descriptor is kept for the
    // next file item in the same folder (a package writes many files in a row into one) and
    // closed by ForgetFolder, which every other command calls first: none of them then sees a
    // descriptor opened before it ran. -1 with errno set.
    int FileFolder(const std::wstring& folder);
    void ForgetFolder();
    Step EnterFolder(const std::wstring& full, bool absolute);
    bool WriteData(const pack::Entry& entry, const std::wstring& full, uint32_t mode);
    // The compressed file items the run will write, from item on, inflated ahead on a pool.
    void StartInflateAhead(const unsigned char* item);
    // Up to three comma-separated fields of the name; false (the failure recorded) when one
    // breaks the name rules.
    bool ScanFields(std::wstring* fields, int count);
    Step Failed(const wchar_t* what, const std::wstring& path, int error = 0);

    const unsigned char* m_scriptStart;
    uint32_t m_scriptSize;
    std::unique_ptr<InflateAhead> m_ahead; // during the run
    std::wstring m_fileFolderName; // the folder FileFolder has open, and its descriptor
    int m_fileFolder = -1;
    IMObject* m_reportTo;

    bool m_prescanned = false;
    const unsigned char* m_curItem = nullptr; // where the run begins, then the item at hand
    std::wstring m_password;
    std::wstring m_installFolder;
    std::vector<Option> m_options;
    uint8_t m_optionFlags[16] = { 1 };

    wchar_t m_arg[FWK_MAX_PATH] = {};
    std::wstring m_name; // the item's whole name (m_arg holds at most 259 characters of it)
    std::wstring m_curDir;
    std::vector<std::wstring> m_roots; // folders made or entered by absolute M and C items
    uint32_t m_umask = 022;
    int m_lastPermille = -1;
    std::chrono::steady_clock::time_point m_lastProgress; // when the last one was posted

    std::atomic<bool> m_stop { false };
    // Written by the worker before it posts SETUP_DONE, read by the main thread after it.
    bool m_aborted = false;
    uint32_t m_failString = 0;
    std::wstring m_failText;
    std::wstring m_failItem;
};
