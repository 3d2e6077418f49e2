/*
 * Reads a drawing script line by line and turns each line into a message to the drawing context. A
 * line is split into a request word and its numbers, looked up in the Requests table, tested by
 * Check and only then passed to Run, which fills the message's record. Run indexes the numbers
 * without testing them, so it relies on the table and Check. Each line is drawn before the next is
 * read, so an error leaves the earlier drawing in place.
 */
#include "tools/gfxprobe/DrawScript.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace {

// No line carries more numbers than this: a polygon of 10000 points.
constexpr size_t kMaxNumbers = 20000;

struct Line {
    std::string word;
    // 64 bits wide, so that a colour such as 0xFF112233 stays positive and coordinates can still
    // be negative.
    std::vector<int64_t> n;
};

// Accepts a token only if all of it is a number. The 20-character limit still fits the longest
// 64-bit decimal, "-9223372036854775808".
bool ParseNumber(const std::string& token, bool hex, int64_t* out)
{
    if (token.empty() || token.size() > 20)
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    long long v = hex ? std::strtoll(token.c_str(), &end, 16) : std::strtoll(token.c_str(), &end, 10);
    if (errno || *end || end == token.c_str())
        return false;
    *out = v;
    return true;
}

// Every request: its argument count (-1: a list of at least `min` numbers in pairs) and the
// positions of its colour arguments, which are hexadecimal 0xAARRGGBB.
struct Request {
    int count;
    // For "sides", 0xF0 marks arguments 4 to 7; for "gradient", 0x6 marks 1 and 2; for "pattern",
    // 0xFF0 marks 4 to 11.
    unsigned hexMask;  // bit i: argument i is hexadecimal
};

// A new request needs an entry here and a branch in Run. Without the branch its lines would pass
// as good and draw nothing; with too small a count, Run would read past the end of the numbers.
const std::map<std::string, Request>& Requests()
{
    static const std::map<std::string, Request> list = {
        { "lcolor", { 1, 1 } },   { "fcolor", { 1, 1 } },    { "tcolor", { 1, 1 } },
        { "mode", { 1, 0 } },     { "dash", { 1, 0 } },      { "aa", { 1, 0 } },
        { "blend", { 1, 0 } },    { "point", { 2, 0 } },     { "line", { 4, 0 } },
        { "rect", { 4, 0 } },     { "outline", { 4, 0 } },   { "rings", { 5, 0 } },
        { "frame", { 5, 0 } },    { "sides", { 8, 0xF0 } },  { "cross", { 2, 0 } },
        { "circle", { 3, 0 } },   { "disc", { 3, 0 } },      { "aadisc", { 3, 0 } },
        { "ring", { 4, 0 } },     { "arc", { 5, 0 } },       { "warc", { 6, 0 } },
        { "pie", { 5, 0 } },      { "ellipse", { 4, 0 } },   { "rrect", { 5, 0 } },
        { "rfill", { 5, 0 } },    { "wrrect", { 6, 0 } },    { "aarfill", { 7, 0 } },
        { "gradient", { 7, 0x6 } }, { "pattern", { 12, 0xFF0 } }, { "push", { 0, 0 } },
        { "pop", { 0, 0 } },      { "clip", { 4, 0 } },      { "unclip", { 4, 0 } },
        { "save", { 0, 0 } },     { "restore", { 0, 0 } },   { "poly", { -1, 0 } },
        { "path", { -1, 0 } },    { "wpath", { -1, 0 } },    { "tri", { -1, 0 } },
        { "glyph", { -1, 0 } },
    };
    return list;
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647, not a negative coordinate. The caller
// must know that argument i exists.
int32_t I(const Line& l, size_t i)
{
    int64_t v = l.n[i];
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v);
}

// Pairs the numbers up, starting at index from; "wpath" starts at 1, because its first number is
// not a coordinate.
std::vector<POINT> Points(const Line& l, size_t from)
{
    std::vector<POINT> pts;
    for (size_t i = from; i + 1 < l.n.size(); i += 2)
        pts.push_back({ I(l, i), I(l, i + 1) });
    return pts;
}

bool Check(const Line& l, const Request& req, std::string* why)
{
    if (req.count >= 0) {
        if (l.n.size() != size_t(req.count)) {
            *why = "'" + l.word + "' takes " + std::to_string(req.count) + " numbers";
            return false;
        }
        return true;
    }
    size_t n = l.n.size();
    bool ok;
    // The order of the tests matters: the length is known before n[2] is read, and n[2] is at
    // least 1 before it divides. With 2 columns and 6 coverage bytes, n is 9 and (9 - 3) % 2 is 0,
    // which makes 3 rows.
    if (l.word == "glyph")  // x y columns, then the coverage bytes row by row
        ok = n >= 4 && l.n[2] >= 1 && l.n[2] <= 4096 && (n - 3) % size_t(l.n[2]) == 0;
    else if (l.word == "tri")
        ok = n > 0 && n % 6 == 0;
    else if (l.word == "wpath")
        ok = n >= 5 && (n - 1) % 2 == 0;
    else
        ok = n >= 4 && n % 2 == 0;
    if (!ok)
        *why = "'" + l.word + "' has a bad number list";
    return ok;
}

void Run(IMObject* dc, const Line& l)
{
    // The records passed by address are locals of Run's branches, valid only while the message is
    // being handled.
    auto send = [dc](unsigned int msg, void* p = nullptr) { dc->Msg(msg, p); };
    // Cut to 32 bits before widening to a pointer-sized parameter, so -1 travels as 0xFFFFFFFF
    // without sign extension into the upper half.
    auto value = [dc](unsigned int msg, int64_t v) { dc->Msg(msg, MsgParam(uintptr_t(uint32_t(v)))); };
    const std::string& w = l.word;
    // Left empty for shorter lines such as "push", where reading four numbers would run past the
    // end.
    RECT r4 = l.n.size() >= 4 ? RECT { I(l, 0), I(l, 1), I(l, 2), I(l, 3) } : RECT {};
    if (w == "lcolor") value(DRAW_L_COLOR, l.n[0]);
    else if (w == "fcolor") value(DRAW_F_COLOR, l.n[0]);
    else if (w == "tcolor") value(DRAW_T_COLOR, l.n[0]);
    else if (w == "mode") value(DRAW_SET_MODE, l.n[0]);
    else if (w == "dash") value(DRAW_DASH, l.n[0]);
    else if (w == "aa") send(l.n[0] ? DRAW_AA_ON : DRAW_AA_OFF);
    else if (w == "blend") value(DRAW_SET_BLEND, l.n[0]);
    else if (w == "point") { POINT p { I(l, 0), I(l, 1) }; send(DRAW_D_POINT_P, &p); }
    else if (w == "line") { MSGS_DrawLine m { I(l, 0), I(l, 1), I(l, 2), I(l, 3) }; send(DRAW_D_LINE_P, &m); }
    else if (w == "rect") send(DRAW_F_RECT_P, &r4);
    else if (w == "outline") send(DRAW_D_RECT_P, &r4);
    else if (w == "rings") { MSGS_DrawWideRect m { &r4, uint32_t(I(l, 4)) }; send(DRAW_DW_RECT_P, &m); }
    else if (w == "frame") { RECT r { I(l, 1), I(l, 2), I(l, 3), I(l, 4) }; MSGS_DrawFrame m { uint32_t(I(l, 0)), &r }; send(DRAW_FRAME_P, &m); }
    else if (w == "sides") {
        // Colours are cast directly and not read through I, which would clamp 0xFF112233 to
        // 0x7FFFFFFF.
        MSGS_DrawFrameSides m { &r4, uint32_t(l.n[4]), uint32_t(l.n[5]), uint32_t(l.n[6]), uint32_t(l.n[7]) };
        send(DRAW_FRAME_SIDES, &m);
    }
    else if (w == "cross") { POINT p { I(l, 0), I(l, 1) }; send(DRAW_DXH_CSR, &p); }
    else if (w == "circle" || w == "disc" || w == "aadisc") {
        MSGS_DrawCircle m { I(l, 0), I(l, 1), I(l, 2) };
        send(w == "circle" ? DRAW_D_CIR : w == "disc" ? DRAW_F_CIR : DRAW_F_CIR_AA, &m);
    }
    else if (w == "ring") { MSGS_DrawWideCircle m { I(l, 0), I(l, 1), I(l, 2), I(l, 3) }; send(DRAW_DW_CIR, &m); }
    else if (w == "arc" || w == "pie") {
        MSGS_DrawArc m { I(l, 0), I(l, 1), I(l, 2), I(l, 3), I(l, 4) };
        send(w == "arc" ? DRAW_D_ARC : DRAW_F_ARC, &m);
    }
    else if (w == "warc") {
        // Angles in tenths of a degree, like the other arcs.
        MSGS_DrawWideArc m { I(l, 0), I(l, 1), I(l, 2), I(l, 3) * 3.141592654 / 1800, I(l, 4) * 3.141592654 / 1800, I(l, 5) };
        send(DRAW_DW_ARC, &m);
    }
    else if (w == "ellipse") { MSGS_DrawEllipse m { I(l, 0), I(l, 1), I(l, 2), I(l, 3) }; send(DRAW_D_ELIP, &m); }
    else if (w == "rrect" || w == "rfill") {
        MSGS_DrawRndRect m { I(l, 0), I(l, 1), I(l, 2), I(l, 3), I(l, 4) };
        send(w == "rrect" ? DRAW_DR_RECT : DRAW_FR_RECT, &m);
    }
    else if (w == "wrrect") { MSGS_DrawWideRndRect m { I(l, 0), I(l, 1), I(l, 2), I(l, 3), I(l, 4), I(l, 5) }; send(DRAW_DWR_RECT, &m); }
    else if (w == "aarfill") {
        // Argument 5 is a switch: the comparison turns any nonzero number into 1, where a plain
        // cast to a byte would turn 256 into 0.
        MSGS_DrawRndRectAA m { I(l, 0), I(l, 1), I(l, 2), I(l, 3), I(l, 4), uint8_t(l.n[5] != 0), {}, I(l, 6) };
        send(DRAW_FR_RECT_AA, &m);
    }
    else if (w == "gradient") {
        // The rectangle sits in arguments 3 to 6, behind the two colours, so r4 cannot be used.
        RECT r { I(l, 3), I(l, 4), I(l, 5), I(l, 6) };
        MSGS_DrawGradient m { uint32_t(I(l, 0)), uint32_t(l.n[1]), uint32_t(l.n[2]), &r };
        send(DRAW_GRADIENT_RECT, &m);
    }
    else if (w == "pattern") {
        uint8_t bits[8];
        for (size_t i = 0; i < 8; ++i)
            bits[i] = uint8_t(l.n[4 + i]);
        MSGS_DrawPattern m { &r4, bits };
        send(DRAW_F_RECT_BITS_P, &m);
    }
    else if (w == "push") send(CLIP_PUSH);
    else if (w == "pop") send(CLIP_POP);
    else if (w == "clip") send(CLIP_RECT, &r4);
    else if (w == "unclip") send(CLIP_RMV_RECT, &r4);
    else if (w == "save") send(DRAW_SAVE);
    else if (w == "restore") send(DRAW_RESTORE);
    else if (w == "poly" || w == "path") {
        // "poly" is closed here if the script leaves it open: 0 0 10 0 10 10 becomes four points,
        // the last again 0 0. "path" stays as written. Check has ensured at least two points, so
        // front and back exist.
        std::vector<POINT> pts = Points(l, 0);
        if (w == "poly" && (pts.back().x != pts.front().x || pts.back().y != pts.front().y))
            pts.push_back(pts.front());
        MSGS_DrawPath m { pts.data(), uint32_t(pts.size()) };
        send(w == "poly" ? DRAW_F_POLY : DRAW_D_PATH, &m);
    }
    else if (w == "wpath") {
        std::vector<POINT> pts = Points(l, 1);
        MSGS_DrawWidePath m { pts.data(), int32_t(pts.size()), I(l, 0) };
        send(DRAW_DW_PATH, &m);
    }
    else if (w == "tri") {
        // Three points a triangle: 12 numbers give 6 points and a count of 2.
        std::vector<POINT> pts = Points(l, 0);
        MSGS_DrawTriAry m { int32_t(pts.size() / 3), pts.data() };
        send(DRAW_F_TRI_ARY, &m);
    }
    else if (w == "glyph") {
        // Check has limited this to 1 to 4096, so the division below cannot be by zero and leaves
        // no remainder.
        int32_t cols = I(l, 2);
        std::vector<uint8_t> cov;
        for (size_t i = 3; i < l.n.size(); ++i)
            cov.push_back(uint8_t(l.n[i]));
        MSGS_DrawGlyph m { I(l, 0), I(l, 1), int32_t(cov.size() / size_t(cols)), cols, cols, cov.data() };
        send(DRAW_D_ALPHA_GLYPH, &m);
    }
}

}  // namespace

bool RunDrawScript(IMObject* dc, const std::string& script, std::string* error)
{
    std::istringstream in(script);
    std::string text;
    for (int lineNo = 1; std::getline(in, text); ++lineNo) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::istringstream words(text);
        Line line;
        // Blank and comment lines are skipped but still counted, so the reported number matches
        // the script. A comment needs a line of its own; after a request, "#" is read as a bad
        // number.
        if (!(words >> line.word) || line.word[0] == '#')
            continue;
        auto it = Requests().find(line.word);
        std::string why;
        if (it == Requests().end()) {
            why = "unknown request '" + line.word.substr(0, 40) + "'";
        } else {
            std::string token;
            for (unsigned i = 0; words >> token; ++i) {
                int64_t v;
                // List requests can have thousands of arguments, and shifting a 32-bit mask by 32
                // or more is undefined, hence the test on i.
                bool hex = i < 32 && (it->second.hexMask >> i & 1);
                // The limit is tested before the number is stored, so the 20001st on a line ends
                // the script as a bad number.
                if (line.n.size() >= kMaxNumbers || !ParseNumber(token, hex, &v)) {
                    why = "bad number '" + token.substr(0, 40) + "'";
                    break;
                }
                line.n.push_back(v);
            }
            // Counting makes sense only when every number was read; otherwise Check would replace
            // the real reason with a wrong count.
            if (why.empty())
                Check(line, it->second, &why);
        }
        if (!why.empty()) {
            if (error)
                *error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        Run(dc, line);
    }
    return true;
}
