/*
 * Builds a PDF through the cairo calls LoadCairo provides, streaming it into a temporary file
 * beside the destination. Begin opens that file and the surface, AddPage paints one image and ends
 * its page, and Finish closes both and gives the file its name. A document is open while m_cairo
 * is set: Begin then refuses, AddPage and Finish refuse without it, and the destructor discards
 * what Finish has not taken.
 */
#include "platform/PdfWriter.h"

#include "platform/CairoLib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace platform {

namespace {

constexpr double POINTS_PER_INCH = 72.0;
constexpr int32_t MARGIN_DOTS = PRINT_DPI / 4;

PaperSize Paper(double widthIn, double heightIn)
{
    PaperSize p;
    p.widthPt = widthIn * POINTS_PER_INCH;
    p.heightPt = heightIn * POINTS_PER_INCH;
    p.margin = MARGIN_DOTS;
    // For A4 the width is 2480.3 dots, rounded to 2480, less 75 at each side: 2330 by 3358 in all.
    // Letter gives 2400 by 3150.
    p.pageWidth = int32_t(widthIn * PRINT_DPI + 0.5) - 2 * MARGIN_DOTS;
    p.pageHeight = int32_t(heightIn * PRINT_DPI + 0.5) - 2 * MARGIN_DOTS;
    return p;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A short write turns into a cairo error that stays on the surface, where Finish finds it.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length)
{
    return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                              : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace

PaperSize A4Paper()
{
    return Paper(210.0 / 25.4, 297.0 / 25.4);
}

PaperSize LetterPaper()
{
    return Paper(8.5, 11.0);
}

PaperSize DefaultPaper(const std::string& papersizeFile)
{
    std::ifstream in(papersizeFile);
    std::string word;
    in >> word;
    for (char& c : word)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // A missing or empty file leaves the word empty and so gives A4.
    return word == "letter" ? LetterPaper() : A4Paper();
}

// The name is free only at the moment of the look; Finish(false) still refuses if a file has taken
// it since.
std::string FreeFileName(const std::string& folder, const std::string& stem, const std::string& ext)
{
    for (int n = 1; n < 10000; ++n) {
        std::string name = folder + "/" + stem + (n > 1 ? " " + std::to_string(n) : "") + ext;
        if (!Exists(name))
            return name;
    }
    return {};
}

struct PdfWriter::Cairo {
    FILE* file = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

PdfWriter::PdfWriter() = default;

PdfWriter::~PdfWriter()
{
    if (m_cairo) {
        const CairoLib& k = *LoadCairo(); // loaded: a document was begun
        if (m_cairo->cr)
            k.cairo_destroy(m_cairo->cr);
        // The surface goes before the file, since destroying it can still write through
        // WriteToFile.
        if (m_cairo->surface)
            k.cairo_surface_destroy(m_cairo->surface);
        if (m_cairo->file)
            std::fclose(m_cairo->file);
        unlink(m_temp.c_str());
    }
}

bool PdfWriter::Open() const
{
    return m_cairo != nullptr;
}

bool PdfWriter::Begin(const std::string& path, const PaperSize& paper)
{
    const CairoLib* lib = LoadCairo();
    if (m_cairo || path.empty() || !lib)
        return false;
    const CairoLib& k = *lib;
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    // A file in the destination's folder is on its file system, which both rename and link in
    // Finish need. For "/a.pdf" the folder is empty and the name still starts at the root.
    std::string temp = folder + "/.print-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back(0);
    int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; a print job is an ordinary document.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    auto c = std::make_unique<Cairo>();
    m_temp = name.data();
    c->file = fdopen(fd, "wb");
    if (!c->file) {
        close(fd);
        unlink(m_temp.c_str());
        return false;
    }
    // Large writes: cairo hands over the compressed page images in pieces.
    setvbuf(c->file, nullptr, _IOFBF, 1 << 20);
    c->surface = k.cairo_pdf_surface_create_for_stream(WriteToFile, c->file, paper.widthPt, paper.heightPt);
    if (k.cairo_surface_status(c->surface) != CAIRO_STATUS_SUCCESS) {
        k.cairo_surface_destroy(c->surface);
        std::fclose(c->file);
        unlink(m_temp.c_str());
        return false;
    }
    k.cairo_pdf_surface_set_metadata(c->surface, CAIRO_PDF_METADATA_TITLE, "qolm print job");
    c->cr = k.cairo_create(c->surface);
    // Set only once everything is made, so that a failed Begin leaves the writer closed.
    m_cairo = std::move(c);
    m_path = path;
    m_paper = paper;
    m_pages = 0;
    return true;
}

bool PdfWriter::AddPage(const ImageView& page)
{
    if (!m_cairo)
        return false;
    const CairoLib& k = *LoadCairo();
    if (!page.pixels || page.width <= 0 || page.height <= 0
        || page.stride != k.cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, page.width))
        return false;
    // The page's rows are stored bottom-up: the image is taken as it lies, without a copy, and
    // turned upright by the drawing's transformation.
    cairo_surface_t* image = k.cairo_image_surface_create_for_data(const_cast<unsigned char*>(page.pixels),
        CAIRO_FORMAT_RGB24, page.width, page.height, page.stride);
    if (k.cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        k.cairo_surface_destroy(image);
        return false;
    }
    cairo_t* cr = m_cairo->cr;
    k.cairo_save(cr);
    const double scale = POINTS_PER_INCH / PRINT_DPI;
    k.cairo_scale(cr, scale, scale);
    // The transformation given last applies first: flip, then shift, then scale. With 3358 rows
    // and a margin of 75, the stored first row lies at 3433 dots, the page's bottom, and the last
    // at 75, its top; times 0.24 that is 823.92 and 18 points.
    k.cairo_translate(cr, m_paper.margin, m_paper.margin + page.height);
    k.cairo_scale(cr, 1, -1);
    k.cairo_set_source_surface(cr, image, 0, 0);
    k.cairo_paint(cr);
    k.cairo_restore(cr);
    k.cairo_show_page(cr);
    // cairo keeps its own copy of an image it has not written yet when the image goes.
    k.cairo_surface_finish(image);
    k.cairo_surface_destroy(image);
    ++m_pages;
    return k.cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

bool PdfWriter::Finish(bool replace)
{
    if (!m_cairo)
        return false;
    const CairoLib& k = *LoadCairo();
    std::unique_ptr<Cairo> c = std::move(m_cairo);
    k.cairo_destroy(c->cr);
    // Finishing writes the rest of the document, so the status is asked for only afterwards.
    k.cairo_surface_finish(c->surface);
    bool ok = k.cairo_surface_status(c->surface) == CAIRO_STATUS_SUCCESS;
    k.cairo_surface_destroy(c->surface);
    // The call stands before "&& ok" so that the file is flushed and closed even after an earlier
    // error.
    ok = std::fflush(c->file) == 0 && ok;
    ok = std::fclose(c->file) == 0 && ok;
    c->file = nullptr;
    if (ok) {
        if (replace)
            ok = rename(m_temp.c_str(), m_path.c_str()) == 0;
        else
            // A hard link never replaces a file that appeared meanwhile.
            ok = link(m_temp.c_str(), m_path.c_str()) == 0;
    }
    // After a link this drops the second name, after a failure the document itself; after a rename
    // nothing is left at this name.
    unlink(m_temp.c_str());
    return ok;
}

} // namespace platform
