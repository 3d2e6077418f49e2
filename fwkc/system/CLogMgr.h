#pragma once
// CLogMgr: the run's log in gp slot 28. Every recorded line goes at once to standard output as
// UTF-8 bytes and is added to the log, which begins with the system object's named-path report.
// When "%Desktop/log.ini" names a file, the whole log is rewritten to that file after each line.
// Lines come from the main thread and from worker threads, so one lock keeps each line whole:
// building it, adding it to the log, printing it and saving the file happen under that lock.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"

#include <mutex>

class CLogMgr : public IMObject {
public:
    CLogMgr();
    ~CLogMgr() override;

    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // Records the current line: adds it to the log, prints it and saves the log file. The caller
    // holds m_lock.
    void Send();
    // Saves the whole log to the log file, when one is set. The caller holds m_lock.
    void UpdateWrite();
    // Reads the log file's name from the first line of "%Desktop/log.ini".
    void ReadControlFile();
    // Sets the line to text, appends the formatted rest (when given) and records it.
    template <class AppendRest> void RecordLine(const wchar_t* text, AppendRest appendRest);

    MRESULT OnLogMsg(void* param);
    MRESULT OnLogVal(void* param);
    MRESULT OnLogDbl(void* param);
    MRESULT OnLogObj(void* param);
    MRESULT OnLogWin(void* param);
    MRESULT OnLogW(void* param);
    MRESULT OnLogEnable();
    MRESULT OnLogDisable();

    std::mutex m_lock;
    bool m_enabled = true;
    Ref<IStr> m_log; // every recorded line so far, after the named-path report
    Ref<IStr> m_line; // the line being recorded
    wchar_t m_logFile[FWK_MAX_PATH] = {}; // empty: the log is not written to a file
};
