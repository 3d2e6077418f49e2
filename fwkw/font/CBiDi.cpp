// The bidirectional resolver: messages, the paragraph level, explicit embeddings and overrides,
// the character flags, and the reorder of a display line.

#include "fwkw/font/CBiDi.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IRscMgr.h"

#include <algorithm>
#include <new>

CBiDi* hBiDi = nullptr;

CBiDi* MakeBiDi()
{
    hBiDi = new (std::nothrow) CBiDi();
    return hBiDi;
}

CBiDi::CBiDi() = default;

CBiDi::~CBiDi()
{
    if (hBiDi == this)
        hBiDi = nullptr;
}

MRESULT CBiDi::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case INTFONT_GET_FONT_FACE:  // resolve a paragraph
        return OnResolveParagraph(param);
    case INTFONT_LOAD_FONT_FILE:  // reorder a span
        return OnReorderSpan(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

const uint8_t* CBiDi::FetchTable()
{
    auto* table = reinterpret_cast<IArray*>(
        GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(BIDI_CLASS_RSC_ID)));
    if (!table || static_cast<uint64_t>(table->Msg(ARY_COUNT, nullptr)) < BIDI_CLASS_TABLE_SIZE)
        return nullptr;
    return reinterpret_cast<const uint8_t*>(table->Msg(ARY_DATA_PTR, nullptr));
}

bool CBiDi::GatherParagraph(IArray* records, IArray* index, uint32_t first, uint32_t length)
{
    m_para.clear();
    if (!records || !index)
        return false;
    // The layout hands its own arrays, but a wrong stretch must not read outside them.
    auto indexCount = static_cast<uint64_t>(index->Msg(ARY_COUNT, nullptr));
    m_recCount = static_cast<uint32_t>(records->Msg(ARY_COUNT, nullptr));
    if (static_cast<uint64_t>(first) + length > indexCount
        || static_cast<uint64_t>(records->Msg(ARY_GET_REC_LEN, nullptr)) != sizeof(CHARREC))
        return false;
    m_recs = reinterpret_cast<CHARREC*>(records->Msg(ARY_DATA_PTR, nullptr));
    auto* entries = reinterpret_cast<const uint32_t*>(index->Msg(ARY_DATA_PTR, nullptr));
    for (uint32_t i = 0; i < length; ++i)
        if (entries[first + i] >= m_recCount)
            return false;
    m_para.assign(entries + first, entries + first + length);
    return true;
}

MRESULT CBiDi::OnResolveParagraph(void* param)
{
    auto* rec = static_cast<MSGS_BiDiResolve*>(param);
    if (!rec)
        return 0;
    m_records = rec->records;
    m_index = rec->index;
    m_first = rec->first;
    m_lengthChange = 0;
    m_level = 0;
    m_hasRtl = 0;
    m_table = FetchTable();
    if (!GatherParagraph(rec->records, rec->index, rec->first, rec->length)) {
        m_para.clear();
        m_records = nullptr;
    }

    // P2, P3: the first strong letter decides, unless the caller does; the whole paragraph is
    // scanned for right-to-left letters, so a later one still has the paragraph resolved.
    const ParaRecs para = Para();
    const uint8_t* table = m_table;
    uint8_t level = 0;
    if (rec->direction == FMPDIR_RTL) {
        level = 1;
    } else if (rec->direction != FMPDIR_LTR) {
        for (uint32_t i = 0; i < para.count; ++i) {
            const uint8_t cls = ClassIn(table, para[i].spec.chr);
            if (cls == BIDI_L || cls == BIDI_R || cls == BIDI_AL) {
                level = cls == BIDI_L ? 0 : 1;
                break;
            }
        }
    }
    // One pass gives every record its table class, the paragraph level and its flags. Explicit
    // codes take their flags only when they stay, that is when the paragraph is not resolved.
    // It also notes which classes the paragraph holds, so the rules that cannot change it are
    // passed over.
    uint8_t hasRtl = 0;
    bool explicitCodes = false;
    uint32_t classes = 0;  // bit c for class c; the top bit for any class from 31 up
    for (uint32_t i = 0; i < para.count; ++i) {
        CHARREC& r = para[i];
        const uint8_t cls = ClassIn(table, r.spec.chr);
        r.bidiClass = cls;
        r.level = level;
        hasRtl |= cls == BIDI_R || cls == BIDI_AL ? 1 : 0;
        classes |= 1u << std::min<uint8_t>(cls, 31);
        if (cls >= BIDI_LRO && cls <= BIDI_PDF)
            explicitCodes = true;
        else
            r.flags = Flags(r.spec.chr, cls);
    }
    m_level = level;
    m_hasRtl = hasRtl;

    if (m_hasRtl || m_level != 0) {
        // Without explicit codes every record keeps the paragraph level and none is removed.
        if (explicitCodes) {
            ExplicitLevels();
            RemoveExplicitCodes();
        }
        // Without marks, Arabic letters and numbers the weak rules only make separators and
        // terminators neutral (W6), which the neutral rules can do as they resolve them.
        constexpr uint32_t kWeakWork = 1u << BIDI_NSM | 1u << BIDI_AL | 1u << BIDI_EN
            | 1u << BIDI_AN | 1u << 31;
        ResolveRuns((classes & kWeakWork) == 0);
    } else if (explicitCodes) {
        SetFlags();
    }

    if (rec->lengthChange)
        *rec->lengthChange = m_lengthChange;
    if (rec->hasRtl)
        *rec->hasRtl = m_hasRtl;
    return m_level & 1;
}

void CBiDi::ExplicitLevels()
{
    struct Entry {
        uint8_t level;
        uint8_t override;
    };
    Entry stack[kMaxLevel + 2];
    uint32_t depth = 0;
    uint32_t overflow = 0;
    uint8_t level = m_level;
    uint8_t override = 0;
    const ParaRecs para = Para();
    for (uint32_t i = 0; i < para.count; ++i) {
        CHARREC& r = para[i];
        uint8_t cls = r.bidiClass;
        if (cls >= BIDI_LRO && cls <= BIDI_RLE) {
            bool odd = cls == BIDI_RLO || cls == BIDI_RLE;
            uint8_t next = odd ? ((level + 1) | 1) : ((level + 2) & ~1);
            if (next > kMaxLevel) {
                ++overflow;
                continue;
            }
            stack[depth++] = { level, override };
            level = next;
            override = cls == BIDI_LRO ? BIDI_L : cls == BIDI_RLO ? BIDI_R : 0;
        } else if (cls == BIDI_PDF) {
            if (overflow > 0) {
                --overflow;
            } else if (depth > 0) {
                --depth;
                level = stack[depth].level;
                override = stack[depth].override;
            }
        } else {
            r.level = level;
            if (override)
                r.bidiClass = override;
        }
    }
}

void CBiDi::RemoveExplicitCodes()
{
    uint32_t kept = 0;
    const CHARREC* recs = m_recs;
    uint32_t* para = m_para.data();
    const auto count = static_cast<uint32_t>(m_para.size());
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t cls = recs[para[i]].bidiClass;
        if (cls < BIDI_LRO || cls > BIDI_PDF)
            para[kept++] = para[i];
    }
    auto removed = static_cast<uint32_t>(m_para.size() - kept);
    if (removed == 0)
        return;
    m_para.resize(kept);
    auto* entries = reinterpret_cast<uint32_t*>(m_index->Msg(ARY_DATA_PTR, nullptr));
    std::copy(m_para.begin(), m_para.end(), entries + m_first);
    MSGS_AryRange gap { removed, m_first + kept };
    m_index->Msg(ARY_DELETE, &gap);
    m_lengthChange = -static_cast<int32_t>(removed);
}

void CBiDi::SetFlags()
{
    // Whitespace and separators are known by the table's classes: after resolution a blank
    // carries the direction it took, and trailing blanks must still be seen as blanks. The
    // resolve pass sets them the same way for all but explicit codes.
    const ParaRecs para = Para();
    const uint8_t* table = m_table;
    for (uint32_t i = 0; i < para.count; ++i) {
        CHARREC& r = para[i];
        r.flags = Flags(r.spec.chr, ClassIn(table, r.spec.chr));
    }
}

MRESULT CBiDi::OnReorderSpan(void* param)
{
    auto* rec = static_cast<const MSGS_BiDiReorder*>(param);
    if (!rec || !m_records || !m_index)
        return 0;
    // The arrays of the last resolve; the span names a stretch of its index list.
    auto indexCount = static_cast<uint64_t>(m_index->Msg(ARY_COUNT, nullptr));
    auto recCount = static_cast<uint32_t>(m_records->Msg(ARY_COUNT, nullptr));
    if (rec->length == 0 || static_cast<uint64_t>(rec->first) + rec->length > indexCount)
        return 0;
    auto* recs = reinterpret_cast<CHARREC*>(m_records->Msg(ARY_DATA_PTR, nullptr));
    uint32_t* span = reinterpret_cast<uint32_t*>(m_index->Msg(ARY_DATA_PTR, nullptr)) + rec->first;
    for (uint32_t i = 0; i < rec->length; ++i)
        if (span[i] >= recCount)
            return 0;

    // L1: separators, the blanks before them and the blanks that end the line take the
    // paragraph level.
    const uint8_t* table = m_table;
    const uint8_t paraLevel = m_level;
    const uint32_t length = rec->length;
    bool trailing = true;
    for (uint32_t i = length; i-- > 0;) {
        CHARREC& r = recs[span[i]];
        uint8_t cls = ClassIn(table, r.spec.chr);
        if (cls == BIDI_S || cls == BIDI_B) {
            r.level = paraLevel;
            trailing = true;
        } else if (cls == BIDI_WS && trailing) {
            r.level = paraLevel;
        } else {
            trailing = false;
        }
    }

    // L2: from the highest level down to the lowest odd one, reverse every stretch at or
    // above it.
    uint8_t highest = 0;
    uint8_t lowest = 0xFF;
    for (uint32_t i = 0; i < length; ++i) {
        highest = std::max(highest, recs[span[i]].level);
        lowest = std::min(lowest, recs[span[i]].level);
    }
    uint8_t lowestOdd = lowest | 1;
    for (int level = highest; level >= lowestOdd; --level) {
        for (uint32_t i = 0; i < length;) {
            if (recs[span[i]].level < level) {
                ++i;
                continue;
            }
            uint32_t end = i;
            while (end < length && recs[span[end]].level >= level)
                ++end;
            std::reverse(span + i, span + end);
            i = end;
        }
    }
    return 0;
}
