#pragma once
// CLogMgr: the run's log in gp slot 28. Every recorded line goes at once to standard output as
// UTF-8 bytes and is added to the log, which begins with the system object's named-path report.
// When "%Desktop/log.ini" names a file, the log is kept and the file holds it after each line:
// written whole at the first line (and whenever an append fails or the text first needs 32-bit
// characters), otherwise each line is appended, so a long run costs no more per line than the
// line. Without a file no line is kept. Lines come from the main thread and from worker threads,
// so one lock keeps each line whole: building it, adding it to the log, printing it and writing
// the file happen under that lock. A log file that cannot be written is said once, on standard
// error with the system's reason; it is tried again only when its name or its folder changed,
// or a second after the last try, so that no line pays for a save that will fail.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"

#include <chrono>
#include <cstdio>
#include <mutex>

class CLogMgr : public IMObject {
public:
    CLogMgr();
    ~CLogMgr() override;

    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // What the name of the log file and its folder stand for: a save that failed is tried again
    // before its time only when this changed (a folder made, a file removed).
    struct TargetState {
        int error = 0; // errno of the look at the name
        unsigned long long device = 0, inode = 0;
        unsigned int mode = 0, owner = 0;
        bool operator==(const TargetState&) const = default;
    };

    // Records the current line: adds it to the log, prints it on out and saves the log file;
    // false when the line was dropped. The caller holds m_lock.
    bool Send(FILE* out);
    // Brings the log file up to date with the line just added. The caller holds m_lock.
    void UpdateWrite();
    // Appends the current line's bytes to the log file; false when it could not.
    bool AppendLine(bool wide);
    // Whether a whole save is worth trying after the last one failed.
    bool MayRetrySave() const;
    // The log file's name and its folder as they stand now.
    TargetState CurrentTarget() const;
    // Reads the log file's name from the first line of "%Desktop/log.ini".
    void ReadControlFile();
    // Sets the line to text, appends the formatted rest (when given) and records it on out;
    // false when the line was dropped.
    template <class AppendRest>
    bool RecordLine(const wchar_t* text, AppendRest appendRest, FILE* out = stdout);

    MRESULT OnLogMsg(void* param);
    MRESULT OnLogVal(void* param);
    MRESULT OnLogDbl(void* param);
    MRESULT OnLogObj(void* param);
    MRESULT OnLogWin(void* param);
    MRESULT OnLogW(void* param);
    MRESULT OnLogFail(void* param);
    MRESULT OnLogEnable();
    MRESULT OnLogDisable();

    std::mutex m_lock;
    bool m_enabled = true;
    Ref<IStr> m_log; // with a log file: every recorded line so far, after the named-path report
    Ref<IStr> m_line; // the line being recorded
    wchar_t m_logFile[FWK_MAX_PATH] = {}; // empty: the log is not written to a file
    bool m_fileCurrent = false; // the file holds m_log up to the line being added
    bool m_fileWide = false;    // the file is 32-bit text
    bool m_saveFailed = false;  // the last whole save failed
    bool m_failureSaid = false; // the log file was said to be unwritable
    std::chrono::steady_clock::time_point m_failedAt;
    TargetState m_failedTarget; // the name and folder as they stood after the failed save
};
