// Printing to PDF: pages per second of the print manager printing a 130-line text (three A4
// pages at 300 dots per inch: layout, text drawing and the PDF) and 130 lines that each wrap
// into three rows, and of its PDF writer alone
// against cairo writing the same three page images to a PDF file directly. Both writers are timed
// the same way (file made, pages added, file finished, in turns, best of ten), and both files are
// checked to hold three pages.
// A timed program, not run by the tests: build/bench/bench_print

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/PdfWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int PAGES = 3;

double Seconds(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int PdfPages(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string pdf = s.str();
    std::regex page("/Type\\s*/Page[^s]");
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// One page image as the print manager makes it: white, framed, 58 lines of text.
IImage* PageImage(const platform::PaperSize& paper, int first)
{
    IImage* image = MakeImage(uint32_t(paper.pageWidth), uint32_t(paper.pageHeight));
    Ref<IDraw> draw(MakeDraw(image));
    RECT all { 0, 0, paper.pageWidth, paper.pageHeight };
    draw->Msg(DRAW_F_COLOR, MsgParam(0xFFFFFFFF));
    draw->Msg(DRAW_F_RECT_P, &all);
    draw->Msg(DRAW_L_COLOR, MsgParam(0xFF000000));
    draw->Msg(DRAW_T_COLOR, MsgParam(0xFF000000));
    RECT frame { paper.margin, 0, paper.pageWidth, paper.pageHeight - paper.margin };
    draw->Msg(DRAW_D_RECT_P, &frame);
    MSGS_DrawFont font { nullptr, 41, 0, 0, 0 };
    draw->Msg(DRAW_FONT, &font);
    for (int i = 0; i < 58; ++i) {
        std::wstring line = L"Line " + std::to_wstring(first + i) + L" of the agreement text, set in pages";
        MSGS_DrawText at { paper.margin + 328, 328 + 45 * (i + 1), line.c_str() };
        draw->Msg(DRAW_TEXT, &at);
    }
    return image;
}

void WriteOurs(const std::string& file, const platform::PaperSize& paper, const std::vector<IImage*>& pages)
{
    platform::PdfWriter pdf;
    pdf.Begin(file, paper);
    for (IImage* page : pages) {
        auto* info = reinterpret_cast<const IMGINFO*>(page->Msg(IMG_GET_INFO, nullptr));
        pdf.AddPage({ info->pixels, int32_t(info->width), int32_t(info->height), int32_t(info->stride) });
    }
    pdf.Finish(true);
}

// cairo on its fast path: the page images top-down in cairo's own format, wrapped without a
// copy and painted straight into a PDF surface writing to the file.
void WriteCairo(const std::string& file, const platform::PaperSize& paper, const std::vector<std::vector<uint8_t>>& pages)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), paper.widthPt, paper.heightPt);
    cairo_t* cr = cairo_create(surface);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, paper.pageWidth);
    for (const std::vector<uint8_t>& bytes : pages) {
        cairo_surface_t* page = cairo_image_surface_create_for_data(const_cast<uint8_t*>(bytes.data()),
            CAIRO_FORMAT_RGB24, paper.pageWidth, paper.pageHeight, stride);
        cairo_save(cr);
        cairo_scale(cr, 72.0 / 300, 72.0 / 300);
        cairo_set_source_surface(cr, page, paper.margin, paper.margin);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_show_page(cr);
        cairo_surface_destroy(page);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

// The page's pixels top-down, rows of cairo's stride.
std::vector<uint8_t> TopDown(IImage* page)
{
    auto* info = reinterpret_cast<const IMGINFO*>(page->Msg(IMG_GET_INFO, nullptr));
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, int(info->width));
    std::vector<uint8_t> bytes(size_t(stride) * info->height);
    for (uint32_t y = 0; y < info->height; ++y)
        std::memcpy(bytes.data() + size_t(y) * stride, info->pixels + size_t(info->height - 1 - y) * info->stride,
            info->width * 4);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    std::string home = std::filesystem::temp_directory_path() / ("bench-print-" + std::to_string(getpid()));
    std::filesystem::create_directories(home + "/Documents");
    setenv("HOME", home.c_str(), 1);
    setenv("FWK_BACKEND", "headless", 1);
    GetGPAdr();
    InitGPPtrs();
    if (InitWinApp(argc, argv, nullptr)) {
        std::fprintf(stderr, "bench_print: the window layer did not start\n");
        return 1;
    }
    LoadDefaultResources();
    platform::PaperSize paper = platform::A4Paper();

    // The whole print: PR_STR_PRINT of a 130-line text, and of 130 lines of 248 characters,
    // each wrapped into three rows; best of five, with the pages its file holds.
    const std::string job = home + "/Documents/qolm print job.pdf";
    auto print = [&](const std::string& text, int& filePages) {
        Ref<IStr> str(MakeStr(text.c_str()));
        double best = 1e9;
        for (int turn = 0; turn < 5; ++turn) {
            best = std::min(best, Seconds([&] {
                MSGS_PrStrPrint rec { str.get(), nullptr, 0 };
                GPSend(GP_PRINT_MGR, PR_STR_PRINT, &rec);
            }));
            filePages = PdfPages(job);
            std::filesystem::remove(job);
        }
        return best;
    };
    std::string text, wide;
    for (int i = 1; i <= 130; ++i) {
        text += "Line " + std::to_string(i) + " of the agreement text, set in pages\n";
        std::string line;
        while (line.size() < 248)
            line += "Line " + std::to_string(i) + " of the agreement text, set in pages ";
        wide += line.substr(0, 247) + ".\n";
    }
    int wholePages = 0, widePages = 0;
    const double whole = print(text, wholePages);
    const double wrapped = print(wide, widePages);

    std::vector<IImage*> pages;
    std::vector<std::vector<uint8_t>> cairoPages;
    for (int p = 0; p < PAGES; ++p) {
        pages.push_back(PageImage(paper, 1 + 58 * p));
        cairoPages.push_back(TopDown(pages.back()));
    }
    const std::string ours = home + "/ours.pdf", theirs = home + "/cairo.pdf";
    double best[2] = { 1e9, 1e9 };
    for (int turn = 0; turn < 10; ++turn) {
        best[0] = std::min(best[0], Seconds([&] { WriteOurs(ours, paper, pages); }));
        best[1] = std::min(best[1], Seconds([&] { WriteCairo(theirs, paper, cairoPages); }));
    }
    int oursPages = PdfPages(ours), theirPages = PdfPages(theirs);
    std::printf("print a 130-line text (%d A4 pages, 300 dpi): %.1f pages/s\n", wholePages, wholePages / whole);
    std::printf("print 130 lines of 248 characters, wrapped (%d A4 pages): %.1f pages/s, %.1f lines/s\n", widePages,
        widePages / wrapped, 130 / wrapped);
    std::printf("PDF of 3 page images: ours %.1f pages/s, cairo %.1f pages/s, ours/cairo time %.2f\n",
        PAGES / best[0], PAGES / best[1], best[0] / best[1]);
    std::printf("pages in the files: ours %d, cairo %d%s\n", oursPages, theirPages,
        oursPages == PAGES && theirPages == PAGES ? "" : "  MISMATCH");
    for (IImage* p : pages)
        p->Release();
    std::filesystem::remove_all(home);
    return oursPages == PAGES && theirPages == PAGES && wholePages == PAGES ? 0 : 1;
}
