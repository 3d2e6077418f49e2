/*
 * Lets a test call style code on a StyledControl and then read what was painted. Asked for
 * CTL_GET_DRAW, the control answers with its own RecordingDraw, and for CTL_GET_RECT with its
 * rectangle, so the painting lands in the control's draw member. Records pile up there in call
 * order and nothing here clears them.
 */
#pragma once
// A drawing context that records what the style manager asks it to draw (rectangles, texts,
// copies, lines) and measures text as 7 pixels a character by 12, with a styled control that
// paints through it. Geometry tests read the records instead of pixels.

#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDraw.h"

#include <cwchar>
#include <string>
#include <vector>

class RecordingDraw : public IMObject {
public:
    // One recorded call. Fields that a message does not fill stay zero or empty, and x holds the
    // corner radius for DRAW_DR_RECT.
    struct Op {
        unsigned int msg = 0;
        RECT rect {};
        int32_t x = 0, y = 0, x1 = 0, y1 = 0;
        uint32_t color = 0;
        std::wstring text;
    };

    MRESULT Msg(unsigned int msg, void* param) override
    {
        Op op;
        op.msg = msg;
        switch (msg) {
        // Measuring returns before the push, so it leaves no record. "Setup" measures 35 by 12.
        case DRAW_TEXT_SIZE: {
            auto* m = static_cast<MSGS_DrawTextSize*>(param);
            m->size[0] = int32_t(std::wcslen(m->text)) * 7;
            m->size[1] = 12;
            return 0;
        }
        case DRAW_GRADIENT_RECT: {
            auto* g = static_cast<const MSGS_DrawGradient*>(param);
            op.rect = *g->rect;
            // Only the starting colour of a gradient is kept.
            op.color = g->from;
            break;
        }
        case DRAW_F_RECT_P:
        case DRAW_SAVE_RECT:
        case DRAW_RESTORE_RECT:
        case DRAW_RESTORE_RECT_EX:
        // The rectangle is copied, so the record stays valid after the caller's own is gone.
        case DRAW_D_RECT_P: op.rect = *static_cast<const RECT*>(param); break;
        case DRAW_TEXT: {
            auto* t = static_cast<const MSGS_DrawText*>(param);
            op.x = t->x;
            op.y = t->y;
            op.text = t->text;
            break;
        }
        case DRAW_COPY: {
            auto* c = static_cast<const MSGS_DrawCopy*>(param);
            op.x = c->x;
            op.y = c->y;
            break;
        }
        case DRAW_DR_RECT: {
            auto* r = static_cast<const MSGS_DrawRndRect*>(param);
            op.rect = { r->left, r->top, r->right, r->bottom };
            op.x = r->radius;
            break;
        }
        case DRAW_CENTER_IN: op.rect = *static_cast<const MSGS_DrawImgRect*>(param)->rect; break;
        case DRAW_D_LINE_P: {
            auto* l = static_cast<const MSGS_DrawLine*>(param);
            op.x = l->x0, op.y = l->y0, op.x1 = l->x1, op.y1 = l->y1;
            break;
        }
        case DRAW_L_COLOR:
        case DRAW_T_COLOR:
        // The colour travels in the parameter's value, not behind a pointer. It gets its own
        // record, and later fills or texts do not repeat it.
        case DRAW_F_COLOR: op.color = uint32_t(ParamValue(param)); break;
        // Other messages are still recorded, by number alone.
        default: break;
        }
        ops.push_back(op);
        return 0;
    }

    // Returns copies in call order; positions relative to other messages can be read only from
    // ops.
    std::vector<Op> Of(unsigned int msg) const
    {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.msg == msg)
                out.push_back(op);
        return out;
    }

    std::vector<Op> ops;
};

class StyledControl : public IMObject {
public:
    explicit StyledControl(RECT rect) : rect(rect) {}
    MRESULT Msg(unsigned int msg, void*) override
    {
        switch (msg) {
        case CTL_GET_DRAW: return reinterpret_cast<MRESULT>(&draw);
        case CTL_GET_RECT: return reinterpret_cast<MRESULT>(&rect);
        default: return 0;
        }
    }
    RECT rect;
    RecordingDraw draw;
};
