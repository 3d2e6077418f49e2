// Printing plain text in pages: each page is framed, and the text is set in rows of a height
// that fits the line count per page inside a margin of a tenth of the page height. A line longer
// than the printable width less that margin on either side is wrapped as boxed text wraps, and
// its further rows follow as rows of their own, on the next page when this one is full.

#include "fwkw/doc/CPrintMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/font/LineBreak.h"
#include "fwkw/sdk/IIntFontMgr.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t DEFAULT_LINES = 56;
constexpr const wchar_t* DEFAULT_FACE = L"Arial";
constexpr uint32_t PRINT_TEXT_BLACK = 0xFF000000;
constexpr uint32_t PRINT_TEXT_WHITE = 0xFFFFFFFF;

// The next row of the text at cursor: as many characters of the current line as fit into
// width pixels in the context's font. The cursor moves past them, past the blank the row broke
// at, and past the line end when the row finishes its line. positions is room for the
// measurements, kept from row to row.
std::wstring NextRow(IDraw* draw, const wchar_t*& cursor, int32_t width, std::vector<int32_t>& positions)
{
    const wchar_t* start = cursor;
    const wchar_t* end = start;
    while (*end && *end != L'\n' && *end != L'\r' && uint32_t(end - start) < kLineBreakPiece)
        ++end;
    const auto n = uint32_t(end - start);
    LineBreak row { n, 0 };
    if (n) {
        // Where each character ends, as the font draws it (no font: nothing is measured or drawn).
        positions.assign(n + 1, 0);
        MSGS_DrawTxTable table { start, n, 0, positions.data() };
        draw->Msg(DRAW_GET_TX_TABLE, &table);
        row = BreakLine(start, n, width, [&positions](uint32_t j) { return positions[j + 1]; });
    }
    cursor = start + row.length + row.skip;
    if (*cursor == L'\r')
        ++cursor;
    if (*cursor == L'\n')
        ++cursor;
    return std::wstring(start, row.length);
}

// The face itself when the font manager has it; otherwise null, the session's default face.
const wchar_t* Face(const wchar_t* name)
{
    auto* font = reinterpret_cast<IMObject*>(GPSend(GP_INT_FONT_MGR, INTFONT_MAKE_FONT, const_cast<wchar_t*>(name)));
    if (!font)
        return nullptr;
    font->Release();
    return name;
}

} // namespace

MRESULT CPrintMgr::OnBeginPrint(void* param)
{
    auto* str = static_cast<IStr*>(param);
    const wchar_t* text = str ? reinterpret_cast<const wchar_t*>(str->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    std::wstring copy = text ? text : L"";
    if (!Msg(PR_START_JOB, nullptr))
        return 0;
    const int32_t lines = int32_t(m_linesPerPage ? m_linesPerPage : DEFAULT_LINES);
    const wchar_t* cursor = copy.c_str();
    std::vector<int32_t> positions;
    do {
        IDraw* draw = nullptr;
        DEVICE device {};
        MSGS_PrStartPage page { &device, &draw };
        Msg(PR_START_PAGE, &page);
        if (!draw)
            break;
        RECT area = device.rect;
        area.left += m_margins[0];
        area.bottom -= m_margins[3];
        draw->Msg(DRAW_F_COLOR, MsgParam(PRINT_TEXT_WHITE));
        draw->Msg(DRAW_F_RECT_P, &area);
        draw->Msg(DRAW_L_COLOR, MsgParam(PRINT_TEXT_BLACK));
        draw->Msg(DRAW_T_COLOR, MsgParam(PRINT_TEXT_BLACK));
        draw->Msg(DRAW_D_RECT_P, &area);
        const int32_t height = area.bottom - area.top;
        const int32_t m = int32_t(height * 0.1);
        const int32_t row = (height - 2 * m) / lines;
        const int32_t spacing = int32_t(row * 0.1);
        MSGS_DrawFont font { Face(m_face.empty() ? DEFAULT_FACE : m_face.c_str()), int32_t(row * 0.9), 0, 0, 0 };
        draw->Msg(DRAW_FONT, &font);
        const int32_t t = int32_t(draw->Msg(DRAW_TEXT_HEIGHT, nullptr));
        // The rows stand a margin inside the printable rectangle on the left and on the right.
        const int32_t width = (m_printable.right - m_printable.left) - 2 * m;
        for (int32_t o = area.top; *cursor;) {
            std::wstring run = NextRow(draw, cursor, width, positions);
            MSGS_DrawText at { area.left + m, o + t + spacing + m, run.c_str() };
            draw->Msg(DRAW_TEXT, &at);
            if (o + m + 2 * (t + spacing) > area.bottom - m)
                break;
            o += t + spacing;
        }
        Msg(PR_END_PAGE, nullptr);
    } while (*cursor);
    Msg(PR_END_JOB, nullptr);
    return 0;
}
