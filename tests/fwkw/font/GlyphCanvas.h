#pragma once
// A drawing-context double for fonts: glyph coverage lands on a small grey canvas (the larger
// coverage wins where glyphs meet), filled rectangles and lines are kept, and the colours are
// remembered as a context would.

#include "fwkc/sdk/IMObject.h"
#include "fwkw/sdk/IDraw.h"

#include <algorithm>
#include <vector>

class GlyphCanvas : public IMObject {
public:
    GlyphCanvas(int w, int h) : width(w), height(h), coverage(size_t(w) * h, 0) {}

    MRESULT Msg(unsigned int msg, void* param) override
    {
        switch (msg) {
        case DRAW_D_ALPHA_GLYPH: Blend(*static_cast<const MSGS_DrawGlyph*>(param)); return 0;
        case DRAW_F_RECT_P: fills.push_back(*static_cast<const RECT*>(param)); return 0;
        case DRAW_D_LINE_P: lines.push_back(*static_cast<const MSGS_DrawLine*>(param)); return 0;
        case DRAW_CHK_OUTSIDE: return 0;
        case DRAW_L_COLOR: return std::exchange(lineColor, Value(param));
        case DRAW_F_COLOR: return std::exchange(fillColor, Value(param));
        case DRAW_T_COLOR: return std::exchange(textColor, Value(param));
        case DRAW_GET_L_COLOR: return lineColor;
        case DRAW_GET_F_COLOR: return fillColor;
        case DRAW_GET_T_COLOR: return textColor;
        default: return 0;
        }
    }

    int At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? coverage[size_t(y) * width + x] : 0;
    }
    // Rows [first, last] that hold any coverage; {-1, -1} for an empty canvas.
    std::pair<int, int> InkRows() const
    {
        int first = -1, last = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y)) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        return { first, last };
    }

    int width, height;
    std::vector<unsigned char> coverage;
    std::vector<RECT> fills;
    std::vector<MSGS_DrawLine> lines;
    int glyphs = 0;
    uint32_t lineColor = 1, fillColor = 2, textColor = 3;

private:
    static uint32_t Value(void* p) { return static_cast<uint32_t>(ParamValue(p)); }
    void Blend(const MSGS_DrawGlyph& g)
    {
        ++glyphs;
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.columns; ++c) {
                int x = g.x + c, y = g.y + r;
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                unsigned char& px = coverage[size_t(y) * width + x];
                px = std::max(px, g.coverage[r * g.pitch + c]);
            }
    }
};
