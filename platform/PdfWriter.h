#pragma once
// A PDF document of page images, written through cairo. Pages are images at 300 dots per inch
// placed a quarter inch inside the paper; the paper is A4, or Letter when /etc/papersize says
// so. The file is written under a temporary name in the destination's folder and appears under
// its own name only when Finish succeeds.

#include "platform/Window.h"

#include <memory>
#include <string>

namespace platform {

struct PaperSize {
    double widthPt = 0, heightPt = 0;  // the paper in points (1/72 inch)
    int32_t pageWidth = 0, pageHeight = 0; // the printable page in dots (1/300 inch)
    int32_t margin = 0;                    // dots between the paper's edge and the page
};

constexpr int32_t PRINT_DPI = 300;

// The paper that /etc/papersize names ("letter" gives Letter, anything else A4).
PaperSize DefaultPaper(const std::string& papersizeFile = "/etc/papersize");
PaperSize A4Paper();
PaperSize LetterPaper();

class PdfWriter {
public:
    PdfWriter();
    ~PdfWriter();  // an unfinished document is removed
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Starts the document that Finish will name path (UTF-8). False when the temporary file or
    // the PDF surface cannot be made.
    bool Begin(const std::string& path, const PaperSize& paper);
    // One page: the image (pixels as Window.h describes, rows bottom-up) is the page, drawn at
    // the page's place on the paper; a smaller image sits at the page's top left.
    bool AddPage(const ImageView& page);
    // Ends the document and gives it its name. replace false: a file already there is kept and
    // Finish fails. False also when cairo reported an error.
    bool Finish(bool replace);
    int Pages() const { return m_pages; }
    bool Open() const;

private:
    struct Cairo;
    std::unique_ptr<Cairo> m_cairo;
    std::string m_path, m_temp;
    PaperSize m_paper;
    int m_pages = 0;
};

// The first of "folder/stem.ext", "folder/stem 2.ext", "folder/stem 3.ext" ... that names no
// file; empty when none up to 9999 is free.
std::string FreeFileName(const std::string& folder, const std::string& stem, const std::string& ext);

} // namespace platform
