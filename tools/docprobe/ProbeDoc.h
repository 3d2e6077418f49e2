#pragma once
// The document of docprobe's test type: a text file. It logs the messages the document manager
// sends it, saves in place (a temporary file renamed over the file, the previous version kept
// beside it as "name.prior.ext"; a document opened through a link is saved into the file the
// link names, the link kept), says why a save failed, and has one document window whose view
// the manager closes.

#include "fwkc/object/CDbObject.h"

#include <string>

class ProbeDoc : public CDbObject {
public:
    // A child of the "Documents" list; the list holds its one reference.
    ProbeDoc(std::wstring path, std::wstring text);
    MRESULT Msg(unsigned int msg, void* param) override;

    int Number() const { return m_number; }
    const std::wstring& Path() const { return m_path; }
    void Append(const std::wstring& line);
    // Makes the document window (none while documents load at start-up).
    void MakeWindow();
    // The document's window closed: the manager is told and the document leaves the list.
    void WindowClosed();
    // The document whose window this is, or null.
    static ProbeDoc* OfWindow(IMObject* window);
    // Autosave times are logged in seconds from here.
    static void StartClock();

private:
    ~ProbeDoc() override;
    void Log(unsigned int msg, const std::wstring& what) const;
    bool SaveInPlace(const char* why);
    MRESULT OnPrintText();

    static int s_next;
    int m_number;
    std::wstring m_path, m_text;
    std::wstring m_fileType;  // the answer to DOC_6703
    bool m_dirty = false;
    IMObject* m_window = nullptr;
    CDbObject* m_view = nullptr;  // the view container: one child that shows m_window
};
