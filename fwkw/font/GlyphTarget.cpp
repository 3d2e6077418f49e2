/*
 * Packs a glyph's place, size and coverage pointer into one message for the drawing context.
 */
#include "fwkw/font/GlyphTarget.h"

#include "fwkw/sdk/IDraw.h"

void SendGlyph(IMObject* target, int32_t x, int32_t y, int32_t rows, int32_t width, int32_t pitch,
    const unsigned char* coverage)
{
    MSGS_DrawGlyph glyph { x, y, rows, width, pitch, coverage };
    SendMsg(target, DRAW_D_ALPHA_GLYPH, &glyph);
}
