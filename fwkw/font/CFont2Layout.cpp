// The font of the second font system: character records, paragraphs with their bidirectional
// levels, wrapping into line spans, and what is measured from the spans.

#include "fwkw/font/CFont2.h"

#include "fwkw/font/CBiDi.h"
#include "fwkw/font/CGlyphCache.h"
#include "platform/PagePrefault.h"

#include <algorithm>
#include <cwchar>

namespace {

bool IsExplicitCode(const uint8_t* table, uint16_t unit)
{
    return table && table[unit] >= BIDI_LRO && table[unit] <= BIDI_PDF;
}

} // namespace

CHARREC* CFont2::Recs()
{
    return reinterpret_cast<CHARREC*>(m_recs->Msg(ARY_DATA_PTR, nullptr));
}

const uint32_t* CFont2::Entries()
{
    return reinterpret_cast<const uint32_t*>(m_index->Msg(ARY_DATA_PTR, nullptr));
}

uint32_t CFont2::RecCount()
{
    return static_cast<uint32_t>(m_recs->Msg(ARY_COUNT, nullptr));
}

uint32_t CFont2::SpanCount()
{
    return static_cast<uint32_t>(m_spans->Msg(ARY_COUNT, nullptr));
}

LINESPAN CFont2::SpanAt(uint32_t i)
{
    return reinterpret_cast<const LINESPAN*>(m_spans->Msg(ARY_DATA_PTR, nullptr))[i];
}

const GLYPHINFO* CFont2::InfoOf(const CHARREC& rec)
{
    return hGlyphCache ? hGlyphCache->Lookup(rec.spec) : nullptr;
}

int32_t CFont2::AdvanceOf(const GLYPHSPEC& spec)
{
    // From the cache when it holds the glyph; the face loads it (and caches it) otherwise.
    const GLYPHINFO* info = hGlyphCache ? hGlyphCache->Lookup(spec) : nullptr;
    if (!info)
        info = reinterpret_cast<const GLYPHINFO*>(
            SendMsg(m_face, FFACE_GET_GLYPH_INFO, const_cast<GLYPHSPEC*>(&spec)));
    return info ? info->advX : 0;
}

int32_t CFont2::AdvanceInLayout(const GLYPHSPEC& spec)
{
    const CharMemo& memo = m_memo[spec.chr % kMemoSize];
    return memo.unit == spec.chr && !(memo.kind & kExplicitCode) ? memo.advance : AdvanceOf(spec);
}

uint32_t CFont2::PrepareRecords(const wchar_t* text, uint32_t maxChars)
{
    // Counts go back to 0 without clearing: every record and entry is written whole when its
    // paragraph is built.
    m_recs->Msg(ARY_SET_COUNT, MsgParam(0));
    m_index->Msg(ARY_SET_COUNT, MsgParam(0));
    if (!text)
        return 0;
    const uint32_t length = static_cast<uint32_t>(wcsnlen(text, maxChars));
    // Room for every character first; a carriage return before a line feed takes none.
    if (!m_recs->Msg(ARY_SET_COUNT, MsgParam(length)) || !m_index->Msg(ARY_SET_COUNT, MsgParam(length)))
        return PrepareRecords(nullptr, 0);
    // A long text's records are written whole right after: their pages come in with one call
    // each rather than a fault per page (an agreement text's first layout took 30 times its
    // later ones, almost all of it in page faults).
    platform::PrefaultPages(Recs(), size_t { length } * sizeof(CHARREC));
    platform::PrefaultPages(reinterpret_cast<void*>(m_index->Msg(ARY_DATA_PTR, nullptr)),
        size_t { length } * sizeof(uint32_t));
    // Wrap cells are kept per paragraph (see BuildParagraph): room for the longest one.
    if (m_wrapCells.size() < length) {
        m_wrapCells.reserve(length);
        platform::PrefaultPages(m_wrapCells.data(), size_t { length } * sizeof(int32_t));
        m_wrapCells.resize(length);
    }
    for (CharMemo& memo : m_memo)
        memo.unit = kNoUnit;
    return length;
}

const CFont2::CharMemo& CFont2::Memorize(uint16_t unit, const uint8_t* table)
{
    CharMemo& memo = m_memo[unit % kMemoSize];
    GLYPHSPEC spec = m_template;
    spec.chr = unit;
    const uint8_t cls = table ? table[unit] : BIDI_L;
    const uint32_t flags = CBiDi::Flags(unit, cls);
    memo.rec = CHARREC { spec, 0, cls, 0, flags, 0 };
    memo.unit = unit;
    // Explicit codes may leave their paragraph when it is resolved: the advance of those that
    // stay is taken then.
    const bool explicitCode = IsExplicitCode(table, unit);
    memo.advance = explicitCode ? 0 : AdvanceOf(spec);
    // A paragraph separator ends its line and never moves onto a line of its own.
    memo.wrapCell = (flags & CHR_FLAG_PARA ? 0 : memo.advance * 2) + (unit == L' ');
    memo.kind = (CBiDi::NeedsResolve(cls) ? kNeedsResolve : 0) | (explicitCode ? kExplicitCode : 0)
        | (cls == BIDI_B && table ? kSeparator : 0);
    return memo;
}

uint8_t CFont2::BuildParagraph(const wchar_t* text, uint32_t length, const uint8_t* table,
    uint32_t& at, uint32_t& n, uint32_t pos)
{
    // Each record is written whole, already as the resolver leaves a left-to-right paragraph
    // (table class, level 0, flags). What a character gives its record and its advance are
    // worked out once per layout (the memo); taking the advance also puts the glyph's
    // information in the cache for drawing. Positions are kept in locals while building, as
    // the record stores could otherwise alias them.
    CHARREC* recs = Recs();
    uint32_t* entries = reinterpret_cast<uint32_t*>(m_index->Msg(ARY_DATA_PTR, nullptr)) + pos;
    int32_t* cells = m_wrapCells.data();
    uint8_t kinds = 0;
    uint32_t i = at;
    uint32_t r = n;
    uint32_t k = 0;  // records of this paragraph
    while (i < length) {
        wchar_t c = text[i++];
        if (c == L'\r' && i < length && text[i] == L'\n')
            continue;
        // A record holds one UTF-16 unit: characters beyond it become the replacement
        // character instead of some other character that their low bits name.
        const uint16_t unit = static_cast<uint32_t>(c) > 0xFFFF ? 0xFFFD : static_cast<uint16_t>(c);
        const CharMemo* memo = &m_memo[unit % kMemoSize];
        if (memo->unit != unit)
            memo = &Memorize(unit, table);
        recs[r] = memo->rec;
        recs[r].logical = r;
        cells[k] = memo->wrapCell;
        entries[k++] = r;
        const uint8_t kind = memo->kind;
        kinds |= kind;
        ++r;
        // A paragraph runs to and includes a separator.
        if (kind & kSeparator)
            break;
    }
    at = i;
    n = r;
    return kinds;
}

void CFont2::AddSpan(uint32_t first, uint32_t count)
{
    uint32_t justify = m_justify ? m_justify : m_rtl ? FONT_JUSTIFY_RIGHT : FONT_JUSTIFY_LEFT;
    if (m_hasRtl && count) {
        MSGS_BiDiReorder reorder { m_recs.get(), m_index.get(), first, count };
        SendMsg(hBiDi, INTFONT_LOAD_FONT_FILE, &reorder);
    }
    m_lineSpans.push_back(LINESPAN { first, count, justify });
}

namespace {

// Where the next line starts when the line from pos stopped before character i (end when the
// paragraph fits): after its last blank, or, without one, at i, and never before pos + 1, so a
// line too narrow for even one character still takes one and no text is lost.
uint32_t NextLine(uint32_t pos, uint32_t i, uint32_t end, uint32_t afterSpace)
{
    if (i == end)
        return end;
    if (afterSpace)
        return afterSpace;
    return std::max(i, pos + 1);
}

} // namespace

void CFont2::LayoutParagraph(uint32_t first, uint32_t length, bool wrap)
{
    if (!wrap) {
        AddSpan(first, length);
        return;
    }
    const int32_t lineWidth = (m_bounds.right - m_bounds.left) * 64 + 64;
    uint32_t pos = first;
    const uint32_t end = first + length;
    // Wrapping adds spans and reorders index entries in place; records and entries stay put.
    const CHARREC* recs = Recs();
    const uint32_t* entries = Entries();
    while (pos < end) {
        int32_t left = lineWidth;
        uint32_t afterSpace = 0;  // one past the last space taken on this line, 0 for none
        uint32_t i = pos;
        for (; i < end; ++i) {
            const CHARREC& rec = recs[entries[i]];
            // A paragraph separator ends its line and never moves onto a line of its own.
            int32_t advance = rec.flags & CHR_FLAG_PARA ? 0 : AdvanceInLayout(rec.spec);
            if (advance >= left && advance > 0)
                break;
            left -= advance;
            if (rec.spec.chr == L' ')
                afterSpace = i + 1;
        }
        const uint32_t next = NextLine(pos, i, end, afterSpace);
        AddSpan(pos, next - pos);
        pos = next;
    }
}

void CFont2::WrapBuilt(uint32_t first, uint32_t length)
{
    // The same rule as LayoutParagraph, read from the wrap cells of the paragraph's records.
    const int32_t lineWidth = (m_bounds.right - m_bounds.left) * 64 + 64;
    const int32_t* cells = m_wrapCells.data() - first;
    uint32_t pos = first;
    const uint32_t end = first + length;
    while (pos < end) {
        int32_t left = lineWidth;
        uint32_t afterSpace = 0;
        uint32_t i = pos;
        for (; i < end; ++i) {
            const int32_t advance = cells[i] >> 1;
            if (advance >= left && advance > 0)
                break;
            left -= advance;
            if (cells[i] & 1)
                afterSpace = i + 1;
        }
        const uint32_t next = NextLine(pos, i, end, afterSpace);
        AddSpan(pos, next - pos);
        pos = next;
    }
}

MRESULT CFont2::OnLayout(void* param)
{
    auto* rec = static_cast<const MSGS_FontLayout*>(param);
    if (!rec)
        return Layout(nullptr, 0, false);
    m_target = rec->target;
    return Layout(rec->text, UINT32_MAX, rec->wrap != 0);
}

MRESULT CFont2::Layout(const wchar_t* text, uint32_t maxChars, bool wrap)
{
    m_pen = m_lineStart = m_origin;
    m_spans->Msg(ARY_SET_COUNT, MsgParam(0));
    m_lineSpans.clear();
    m_rtl = false;
    m_hasRtl = 0;
    const uint32_t textLength = PrepareRecords(text, maxChars);
    if (textLength == 0)
        return 0;
    const uint8_t* table = CBiDi::FetchTable();
    auto isSeparator = [table](uint16_t c) { return table && table[c] == BIDI_B; };

    // Each paragraph is built and laid out before the next, while its records are at hand.
    // Explicit codes that the resolver takes out shorten the index list, so positions are
    // counted on the list as it is now.
    uint32_t at = 0;   // characters of the text taken
    uint32_t n = 0;    // records built
    uint32_t pos = 0;  // index position where the next paragraph starts
    while (at < textLength) {
        const uint32_t rec0 = n;
        const uint8_t kinds = BuildParagraph(text, textLength, table, at, n, pos);
        const bool resolve = m_pdir == FMPDIR_RTL || (kinds & kNeedsResolve);
        const uint32_t length = n - rec0;
        if (length == 1 && isSeparator(Recs()[Entries()[pos]].spec.chr)) {
            // A separator with no text before it is a line of its own.
            CHARREC& sep = Recs()[Entries()[pos]];
            sep.bidiClass = BIDI_B;
            sep.flags = CHR_FLAG_PARA;
            sep.level = 0;
            m_hasRtl = 0;
            // Its information was taken with the record, so the empty line has a cell in the
            // text index.
            AddSpan(pos, 1);
            ++pos;
            continue;
        }
        m_paraFirst = pos;
        m_lengthChange = 0;
        if (resolve) {
            MSGS_BiDiResolve rec { m_recs.get(), m_index.get(), pos, length, m_pdir,
                &m_lengthChange, &m_hasRtl };
            m_rtl = SendMsg(hBiDi, INTFONT_GET_FONT_FACE, &rec) != 0;
            m_paraLength = static_cast<uint32_t>(std::max<int64_t>(0, int64_t(length) + m_lengthChange));
            // The explicit codes that stayed take their glyph information now (the resolver
            // changes records in place, never moves them).
            const CHARREC* recs = Recs();
            const uint32_t* entries = Entries();
            for (uint32_t i = 0; kinds & kExplicitCode && i < m_paraLength; ++i)
                if (const CHARREC& r = recs[entries[pos + i]]; IsExplicitCode(table, r.spec.chr))
                    AdvanceOf(r.spec);
        } else {
            // Left to right with nothing to resolve: the records stay as they were built.
            m_rtl = false;
            m_hasRtl = 0;
            m_paraLength = length;
        }
        // Without explicit codes the resolver leaves the index entries as built (it reorders
        // each line only once it is wrapped), so the wrap cells still stand.
        if (wrap && !(kinds & kExplicitCode))
            WrapBuilt(pos, m_paraLength);
        else
            LayoutParagraph(pos, m_paraLength, wrap);
        pos += m_paraLength;
    }
    m_recs->Msg(ARY_SET_COUNT, MsgParam(n));
    m_index->Msg(ARY_SET_COUNT, MsgParam(pos));
    if (!m_lineSpans.empty()) {
        MSGS_AryAppend add { m_lineSpans.data(), static_cast<uint32_t>(m_lineSpans.size()) };
        m_spans->Msg(ARY_APPEND, &add);
    }
    return 1;
}

int32_t CFont2::SpanWidth(const LINESPAN& span)
{
    int32_t sum = 0;
    int32_t width = 0;
    for (uint32_t i = 0; i < span.count; ++i) {
        const CHARREC& rec = Recs()[Entries()[span.first + i]];
        if (rec.flags & CHR_FLAG_FORMAT)
            continue;
        if (const GLYPHINFO* info = InfoOf(rec))
            sum += info->advX;
        // Trailing blanks and the separator that ends the line take no room.
        if (!(rec.flags & (CHR_FLAG_WHITE | CHR_FLAG_PARA)))
            width = sum;
    }
    return width;
}

int32_t CFont2::JustifyOffset(const LINESPAN& span)
{
    int32_t spare = 1 - (SpanWidth(span) >> 6) + m_bounds.right - m_bounds.left;
    switch (span.justify) {
    case FONT_JUSTIFY_RIGHT:
        return spare;
    case FONT_JUSTIFY_CENTER:
        return spare >> 1;
    default:
        return 0;
    }
}

MRESULT CFont2::OnHeightPText(void* param)
{
    auto* rec = static_cast<const MSGS_FontText*>(param);
    MSGS_FontLayout layout { rec ? rec->target : nullptr, rec ? rec->text : nullptr, 1 };
    OnLayout(&layout);
    return OnSpansHeight(nullptr);
}

MRESULT CFont2::OnSpansHeight(void*)
{
    return static_cast<MRESULT>(SpanCount()) * m_size;
}

MRESULT CFont2::OnBuildIndex(void* param)
{
    auto* collector = static_cast<IMObject*>(param);
    if (!collector)
        return 0;
    collector->Msg(TXINDEX_BEGIN, MsgParam(RecCount()));
    m_pen = m_lineStart = m_origin;
    for (uint32_t s = 0; s < SpanCount(); ++s) {
        LINESPAN span = SpanAt(s);
        int32_t offset = JustifyOffset(span);
        for (uint32_t i = 0; i < span.count; ++i) {
            const CHARREC rec = Recs()[Entries()[span.first + i]];
            const GLYPHINFO* info = InfoOf(rec);
            if (!info)
                continue;
            int32_t advance = info->advX;
            RECT cell { (m_pen.x >> 6) + offset, m_pen.y >> 6,
                ((m_pen.x + advance) >> 6) + offset, (m_pen.y + m_lineAdv.y) >> 6 };
            m_pen.x += advance;
            uint32_t kind = (rec.level & 1) + ((rec.flags & CHR_FLAG_PARA) ? 2 : 0);
            MSGS_TxIndexAdd add { &cell, rec.logical, kind, rec.spec.chr };
            collector->Msg(TXINDEX_ADD, &add);
        }
        m_lineStart = { m_lineStart.x + m_lineAdv.x, m_lineStart.y + m_lineAdv.y };
        m_pen = m_lineStart;
    }
    collector->Msg(TXINDEX_END, nullptr);
    return 0;
}

MRESULT CFont2::OnLineSize(void* param)
{
    auto* rec = static_cast<const MSGS_FontLineSize*>(param);
    if (!rec)
        return 0;
    Layout(rec->text, rec->length, false);
    int32_t widest = 0;
    for (uint32_t s = 0; s < SpanCount(); ++s) {
        LINESPAN span = SpanAt(s);
        int32_t sum = 0;
        for (uint32_t i = 0; i < span.count; ++i) {
            const CHARREC& c = Recs()[Entries()[span.first + i]];
            const GLYPHINFO* info = InfoOf(c);
            if (info && !(c.flags & CHR_FLAG_FORMAT))
                sum += info->advX;
        }
        widest = std::max(widest, sum);
    }
    FONTSIZE size { widest >> 6, static_cast<int32_t>(SpanCount()) * m_size };
    if (rec->size)
        *rec->size = size;
    if (rec->size2)
        *rec->size2 = size;
    return 0;
}
