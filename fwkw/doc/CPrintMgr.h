#pragma once
// CPrintMgr: the print manager of gp slot 15 (interface 0x6b, IPrintMgr.h). A print job is a PDF
// file: each page is an offscreen image with a drawing context, 300 dots per inch, that callers
// draw as they draw a window; the finished page goes into the PDF. Jobs, pages and the print
// dialog are in CPrintMgr.cpp, printing plain text in pages in CPrintMgrText.cpp.

#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "platform/PdfWriter.h"

#include <string>

class CPrintMgr : public IMObject {
public:
    CPrintMgr();
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    ~CPrintMgr() override;

    MRESULT OnStartJob();
    MRESULT OnStartPage(void* param);
    MRESULT OnEndPage();
    MRESULT OnEndJob();
    MRESULT OnColors(void* param);
    MRESULT OnStrPrint(void* param);
    MRESULT OnStartDlg(void* param);
    MRESULT OnEndDlg(void* param);
    MRESULT OnDlgAnswer(unsigned int msg, void* param);
    MRESULT OnBeginPrint(void* param);  // CPrintMgrText.cpp
    void ReleasePage();
    // The file the next job writes: the name chosen in the print dialog, else the first free
    // "qolm print job N.pdf" in %Documents; empty when %Documents cannot be named.
    std::string JobFile(bool& replace) const;

    uint32_t m_landscape = 0;
    uint32_t m_copies = 1;
    uint32_t m_allBlack = 0, m_whiteAsBlack = 0;
    uint32_t m_savedAllBlack = 0, m_savedWhiteAsBlack = 0;
    IMObject* m_dlgTarget = nullptr;  // held while the dialog is open
    uintptr_t m_dlgParam = 0;
    DEVICE m_device {};
    IDraw* m_draw = nullptr;
    IImage* m_image = nullptr;
    bool m_skipPages = true;
    std::wstring m_face;
    uint32_t m_linesPerPage = 0;
    RECT m_printable {};
    int32_t m_margins[4] = {};  // left, top, right, bottom
    platform::PaperSize m_paper; // the system's paper, read as each job begins
    platform::PdfWriter m_pdf;
    wchar_t m_dlgPath[FWK_MAX_PATH] = {};
    std::wstring m_chosen;  // the print dialog's file for the next job
    std::string m_jobFile;
};
