#pragma once
// CBiDi: the bidirectional resolver of the second font system (hBiDi), made by the font
// manager. It resolves the embedding levels of one paragraph of character records in place and
// then reorders the index entries of each display line of it. It follows the Unicode
// Bidirectional Algorithm without isolates, with these departures that the layout relies on:
// the deepest level is 61; W5 turns only terminators that follow a European number into numbers;
// W4 sees its left neighbour as already changed; classes from BN (12) up are neither removed nor
// taken into neutral sequences; a paragraph without R or AL at level 0 is not resolved (its
// explicit codes stay); and L1 reads the classes of the class table.
//
// Files: CBiDi.cpp (messages, paragraph level, explicit codes, flags, reorder), CBiDiRules.cpp
// (level runs with the weak, neutral and implicit rules).

#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IFontMgr2.h"

#include <cstdint>
#include <vector>

class CBiDi : public IMObject {
public:
    static constexpr uint8_t kMaxLevel = 61;

    CBiDi();
    ~CBiDi() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    // The class table of the resource manager, or null when it is missing or not whole.
    static const uint8_t* FetchTable();
    // The class of a UTF-16 unit in the table fetched by the last resolve (L without a table).
    uint8_t TableClass(uint16_t unit) const { return ClassIn(m_table, unit); }
    static uint8_t ClassIn(const uint8_t* table, uint16_t unit) { return table ? table[unit] : BIDI_L; }
    // The CHR_FLAG_* of a UTF-16 unit of table class cls, as a resolve leaves them.
    static uint32_t Flags(uint16_t unit, uint8_t cls)
    {
        uint32_t flags = 0;
        if ((unit >= 0x200B && unit <= 0x200F) || (unit >= 0x202A && unit <= 0x202F))
            flags |= CHR_FLAG_FORMAT;
        if (cls == BIDI_WS)
            flags |= CHR_FLAG_WHITE;
        if (cls == BIDI_B)
            flags |= CHR_FLAG_PARA;
        return flags;
    }
    // True for the classes that make a paragraph worth resolving: right-to-left letters and
    // explicit embeddings and overrides. A paragraph of left-to-right direction without them
    // resolves to its table classes at level 0 with Flags, nothing reordered.
    static bool NeedsResolve(uint8_t cls)
    {
        return cls == BIDI_R || cls == BIDI_AL || (cls >= BIDI_LRO && cls <= BIDI_PDF);
    }

private:
    MRESULT OnResolveParagraph(void* param);
    MRESULT OnReorderSpan(void* param);

    // The records that the index list names in [first, first + length), or false when the
    // index list or the records do not hold them.
    bool GatherParagraph(IArray* records, IArray* index, uint32_t first, uint32_t length);
    void ExplicitLevels();
    // Takes the explicit codes out of the paragraph's index entries.
    void RemoveExplicitCodes();
    void SetFlags();

    // Level runs and their weak, neutral and implicit rules (CBiDiRules.cpp), run by run.
    // onlyNeutralizing: the paragraph holds no class (marks, Arabic letters, numbers) for which
    // the weak rules do more than make separators and terminators neutral.
    void ResolveRuns(bool onlyNeutralizing);
    void WeakRules(uint32_t start, uint32_t end, uint8_t sos);
    // neutrals: bit c set for each class c taken as neutral.
    void NeutralRules(uint32_t start, uint32_t end, uint8_t level, uint8_t sos, uint8_t eos,
        uint32_t neutrals);
    void ImplicitRules(uint32_t start, uint32_t end, uint8_t level);

    // The paragraph's records in logical order, read through a copy of the pointers: the rules
    // write single bytes, which the compiler must otherwise assume may change the members, and
    // it would load them again for every record.
    struct ParaRecs {
        CHARREC* recs;
        const uint32_t* para;
        uint32_t count;
        CHARREC& operator[](uint32_t i) const { return recs[para[i]]; }
    };
    ParaRecs Para() const { return { m_recs, m_para.data(), static_cast<uint32_t>(m_para.size()) }; }

    // State of the last resolve, which the reorder of its lines uses.
    IArray* m_records = nullptr;
    IArray* m_index = nullptr;
    CHARREC* m_recs = nullptr;
    uint32_t m_recCount = 0;
    uint32_t m_first = 0;
    std::vector<uint32_t> m_para;  // record numbers of the paragraph, in logical order
    uint8_t m_level = 0;
    uint8_t m_hasRtl = 0;
    const uint8_t* m_table = nullptr;
    int32_t m_lengthChange = 0;
};

// The process-wide resolver; MakeBiDi stores it here.
extern CBiDi* hBiDi;
CBiDi* MakeBiDi();
