// The bidirectional resolver's rules on level runs: weak types, neutrals and implicit levels.

#include "fwkw/font/CBiDi.h"

#include <algorithm>

namespace {

// The type of a run's edge: R after an odd level, L after an even one.
uint8_t EdgeType(uint8_t a, uint8_t b)
{
    return (std::max(a, b) & 1) ? BIDI_R : BIDI_L;
}

constexpr uint32_t kNeutrals = 1u << BIDI_B | 1u << BIDI_S | 1u << BIDI_WS | 1u << BIDI_ON;
// What W6 makes neutral.
constexpr uint32_t kSeparatorsAndTerminators = 1u << BIDI_ES | 1u << BIDI_ET | 1u << BIDI_CS;

bool IsIn(uint32_t classes, uint8_t cls)
{
    return cls < 32 && (classes >> cls & 1);
}

} // namespace

void CBiDi::ResolveRuns(bool onlyNeutralizing)
{
    // Each run is finished (implicit levels too) before the next: the levels that the implicit
    // rules change are read only for the runs' bounds, and a run's bounds are found before it
    // changes.
    const ParaRecs para = Para();
    const uint32_t n = para.count;
    uint8_t before = m_level;
    for (uint32_t start = 0; start < n;) {
        uint8_t level = para[start].level;
        uint32_t end = start + 1;
        while (end < n && para[end].level == level)
            ++end;
        uint8_t after = end < n ? para[end].level : m_level;
        uint8_t sos = EdgeType(before, level);
        uint8_t eos = EdgeType(after, level);
        if (onlyNeutralizing) {
            NeutralRules(start, end, level, sos, eos, kNeutrals | kSeparatorsAndTerminators);
        } else {
            WeakRules(start, end, sos);
            NeutralRules(start, end, level, sos, eos, kNeutrals);
        }
        ImplicitRules(start, end, level);
        before = level;
        start = end;
    }
}

void CBiDi::WeakRules(uint32_t start, uint32_t end, uint8_t sos)
{
    const ParaRecs para = Para();
    // W1-W3 in one pass: a combining mark takes the type of what it follows (as W1 left it),
    // numbers after Arabic letters are Arabic numbers, and Arabic letters are R.
    uint8_t strong = sos;
    uint8_t follows = sos;  // the class before this record as W1 left it
    for (uint32_t i = start; i < end; ++i) {
        uint8_t& cls = para[i].bidiClass;
        uint8_t c = cls == BIDI_NSM ? follows : cls;
        follows = c;
        if (c == BIDI_L || c == BIDI_R) {
            strong = c;
        } else if (c == BIDI_AL) {
            strong = BIDI_AL;
            c = BIDI_R;
        } else if (c == BIDI_EN && strong == BIDI_AL) {
            c = BIDI_AN;
        }
        cls = c;
    }

    // W4-W7 in one pass. W4: one separator between two numbers of a kind joins them; the left
    // neighbour is read as W4 has already left it, the right one as W3 left it. W5-W7:
    // terminators after a European number join it, other separators and terminators are
    // neutral, and European numbers after L are L. A terminator chain follows the number as W5
    // left it, before W7 turns it into L.
    uint8_t left = sos;  // the class before this record as W4 left it
    uint8_t prev = sos;
    strong = sos;
    for (uint32_t i = start; i < end; ++i) {
        uint8_t c = para[i].bidiClass;
        if (i > start && i + 1 < end) {
            const uint8_t next = para[i + 1].bidiClass;
            if ((c == BIDI_ES || c == BIDI_CS) && left == BIDI_EN && next == BIDI_EN)
                c = BIDI_EN;
            else if (c == BIDI_CS && left == BIDI_AN && next == BIDI_AN)
                c = BIDI_AN;
        }
        left = c;
        if (c == BIDI_ET && prev == BIDI_EN)
            c = BIDI_EN;
        else if (c == BIDI_ES || c == BIDI_ET || c == BIDI_CS)
            c = BIDI_ON;
        prev = c;
        if (c == BIDI_L || c == BIDI_R)
            strong = c;
        else if (c == BIDI_EN && strong == BIDI_L)
            c = BIDI_L;
        para[i].bidiClass = c;
    }
}

void CBiDi::NeutralRules(uint32_t start, uint32_t end, uint8_t level, uint8_t sos, uint8_t eos,
    uint32_t neutrals)
{
    uint8_t embedding = (level & 1) ? BIDI_R : BIDI_L;
    const ParaRecs para = Para();
    uint8_t context = sos;
    uint32_t seqStart = end;  // first record of the open neutral sequence, end when none
    auto close = [&](uint32_t upTo, uint8_t dir) {
        if (seqStart == end)
            return;
        uint8_t taken = dir == context ? dir : embedding;
        for (uint32_t k = seqStart; k < upTo; ++k)
            if (IsIn(neutrals, para[k].bidiClass))
                para[k].bidiClass = taken;
        seqStart = end;
    };
    for (uint32_t i = start; i < end; ++i) {
        uint8_t cls = para[i].bidiClass;
        if (IsIn(neutrals, cls)) {
            if (seqStart == end)
                seqStart = i;
            continue;
        }
        uint8_t dir;
        if (cls == BIDI_L)
            dir = BIDI_L;
        else if (cls == BIDI_R || cls == BIDI_EN || cls == BIDI_AN)
            dir = BIDI_R;
        else
            continue;  // BN and the classes above it neither join nor end a sequence
        close(i, dir);
        context = dir;
    }
    close(end, eos);
}

void CBiDi::ImplicitRules(uint32_t start, uint32_t end, uint8_t level)
{
    const ParaRecs para = Para();
    for (uint32_t i = start; i < end; ++i) {
        CHARREC& r = para[i];
        uint8_t cls = r.bidiClass;
        if ((level & 1) == 0) {
            if (cls == BIDI_R)
                r.level += 1;
            else if (cls == BIDI_AN || cls == BIDI_EN)
                r.level += 2;
        } else if (cls == BIDI_L || cls == BIDI_EN || cls == BIDI_AN) {
            r.level += 1;
        }
    }
}
