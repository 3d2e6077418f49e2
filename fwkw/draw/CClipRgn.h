#pragma once
// The clip region of a drawing context: a stack of rules. Rule 0 is the whole drawing area;
// callers push a level, add rectangles or polygons to stay inside or outside of, draw, and pop.
// The pixel kernel asks IsPtInside for every pixel it writes.

#include "fwkw/draw/CStencil.h"
#include "fwkw/sdk/IDraw.h"

#include <array>

class CClipRgn : public IMObject {
public:
    static constexpr uint32_t kMaxRules = 1024;

    CClipRgn();
    ~CClipRgn() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    // Rules are tested in table order; the first one that fails ends the test, so rule 0
    // rejects points outside the drawing area before anything else is looked at.
    bool IsPtInside(int32_t x, int32_t y) const
    {
        for (uint32_t i = 0; i < m_count; ++i) {
            const Rule& r = m_rules[i];
            bool covers = x >= r.rect.left && x <= r.rect.right && y >= r.rect.top &&
                          y <= r.rect.bottom && (!r.stencil || r.stencil->IsInside(x, y));
            if (covers == r.exclude)
                return false;
        }
        return true;
    }
    // True when every pixel of the rectangle (edges included) passes; rules with stencils
    // answer false, so callers fall back to testing pixel by pixel.
    bool IsRectInside(const RECT& r) const;
    bool IsSpanInside(int32_t y, int32_t x0, int32_t x1) const { return IsRectInside(RECT { x0, y, x1, y }); }

    // Appends a rule at the current level; a full table refuses it (and releases the stencil).
    bool AddRule(const RECT* rect, bool exclude, CStencil* stencil);
    const RECT& Area() const { return m_rules[0].rect; }
    uint32_t RuleCount() const { return m_count; }
    uint32_t Level() const { return m_level; }

private:
    struct Rule {
        CStencil* stencil;
        RECT rect;
        uint32_t level;
        bool exclude;
    };

    MRESULT OnResize(void* param);
    MRESULT OnIsPtInside(void* param);
    MRESULT OnPop();
    MRESULT OnRect(void* param, bool exclude);
    MRESULT OnPoly(void* param, bool exclude);
    MRESULT OnPolyPoly(void* param, bool exclude);
    void DropLastRule();

    // Only the first m_count rules are ever read: the table is left uninitialised (a cleared
    // table was 32 KB written for every drawing context made).
    std::array<Rule, kMaxRules> m_rules;
    uint32_t m_level = 0;
    uint32_t m_count = 1;
};
