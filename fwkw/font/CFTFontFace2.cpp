// The FreeType face of the second font system: making it, its names, metrics and fonts.

#include "fwkw/font/CFTFontFace2.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/font/CFTFontTypeMgr2.h"
#include "fwkw/font/CFont2.h"
#include "fwkw/font/CFontMgr2.h"

#include <new>

namespace {

// Bytes marked as coming from a pack are left alone; other bytes go back to the system allocator.
// Null data is skipped.
void FreeBytes(const FONTBFR2& bytes)
{
    if (!bytes.fromPack && bytes.data)
        GPSend(GP_SYSTEM, SYSTEM_MEM_FREE, bytes.data);
}

} // namespace

// Opens a face in stages, and what must be undone on failure grows with each stage. Until the
// CFTFontFace2 object exists, every failure path frees by hand whatever is already open. Null
// comes back when there is no name, no font manager or no FreeType library, and whenever a later
// stage fails.
CFTFontFace2* MakeFTFontFace2(IStr* name, IStr* fontsFolder)
{
    if (!name || !hIFontMgr2I || !hFTLibrary)
        return nullptr;
    FONTBFR2 bytes { nullptr, 0, 1 };
    MSGS_FmLoadFontFile load { name, fontsFolder, &bytes };
    if (!hIFontMgr2I->Msg(FM_LOAD_FONT_FILE, &load) || !bytes.data)
        return nullptr;
    FT_Face ftFace = nullptr;
    // FreeType reads from this buffer for as long as the face is open and makes no copy, so the
    // bytes must outlive ftFace.
    if (FT_New_Memory_Face(hFTLibrary, bytes.data, static_cast<FT_Long>(bytes.size), 0, &ftFace)) {
        FreeBytes(bytes);
        return nullptr;
    }
    // The face keeps a name of its own: the caller's string may change after this.
    Ref<IStr> own(MakeStr(reinterpret_cast<const wchar_t*>(name->Msg(STR_GET_TEXT_W, nullptr))));
    auto* face = own ? new (std::nothrow) CFTFontFace2(bytes, own.get(), ftFace) : nullptr;
    if (!face) {
        FT_Done_Face(ftFace);
        FreeBytes(bytes);
        return nullptr;
    }
    // An id of 0 means the manager refused the face. By now the object owns both ftFace and the
    // bytes, so it is only released; freeing them here as well would free them twice.
    auto id = static_cast<uint32_t>(hIFontMgr2I->Msg(FM_REG_FONT_FACE, face));
    if (!id) {
        face->Release();
        return nullptr;
    }
    face->SetId(id);
    return face;
}

CFTFontFace2::CFTFontFace2(const FONTBFR2& bytes, IStr* name, FT_Face face)
    : m_bytes(bytes)
    , m_name(Ref<IStr>::Retain(name))
    , m_face(face)
{
}

// The order matters: FreeType may still read the file bytes while it closes the face, so they are
// freed last.
CFTFontFace2::~CFTFontFace2()
{
    FT_Done_Face(m_face);
    FreeBytes(m_bytes);
}

MRESULT CFTFontFace2::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case FFACE_GET_NAME:
        return OnGetName(param);
    case FFACE_GET_ID:
        return OnGetId(param);
    case FFACE_MAKE_FONT:
        return OnMakeFont(param);
    case FFACE_GET_GLYPH_INFO:
        return OnGetGlyphInfo(param);
    case FFACE_GET_GLYPH_RASTER:
        return OnGetGlyphRaster(param);
    case FFACE_RELEASE_GLYPH_RASTER:
        return OnReleaseGlyphRaster(param);
    case FFACE_DRAW_CHR:
        return OnDrawChr(param);
    case FFACE_METRICS:
        return OnMetrics(param);
    case FFACE_GET_SPEC_NAME:
        return OnGetSpecName(param);
    case FFACE_SET_SPEC_NAME:
        return OnSetSpecName(param);
    default:
        return IFontFace::Msg(msg, param);
    }
}

MRESULT CFTFontFace2::OnGetName(void*)
{
    return m_name->Msg(STR_GET_TEXT_W, nullptr);
}

MRESULT CFTFontFace2::OnGetId(void*)
{
    return m_id;
}

MRESULT CFTFontFace2::OnMakeFont(void*)
{
    return reinterpret_cast<MRESULT>(MakeFont2(this));
}

// m_size records what FreeType is set to, so a repeated request costs nothing. It changes only
// after FreeType accepts the size; otherwise a refused size would look like the current one on the
// next call.
bool CFTFontFace2::SetPixelSize(int size)
{
    if (size == m_size)
        return true;
    // A face of fixed sizes (a bitmap font) refuses any other and keeps the size it had.
    if (size < 1 || FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(size)))
        return false;
    m_size = size;
    // The descender is in 26.6 units and negative below the baseline. The shift rounds downwards,
    // so -300 gives -5 and a descent of 5 whole pixels.
    m_descent = m_face->size ? -static_cast<int>(m_face->size->metrics.descender >> 6) : 0;
    return true;
}

// Without a record the answer is the descent of the size set last. With one, the face is switched
// to that size and stays there; a refused size clears the metrics and answers 0. The metrics
// pointer may be null when only the descent is wanted.
MRESULT CFTFontFace2::OnMetrics(void* param)
{
    auto* rec = static_cast<const MSGS_FFaceMetrics*>(param);
    if (!rec)
        return m_descent;
    if (!SetPixelSize(rec->size)) {
        if (rec->metrics)
            *rec->metrics = {};
        return 0;
    }
    if (rec->metrics && m_face->size) {
        const FT_Size_Metrics& m = m_face->size->metrics;
        *rec->metrics = { m.x_ppem, m.y_ppem, static_cast<int32_t>(m.ascender >> 6),
            static_cast<int32_t>(m.descender >> 6), static_cast<int32_t>(m.height >> 6),
            static_cast<int32_t>(m.max_advance >> 6) };
    }
    return m_descent;
}

MRESULT CFTFontFace2::OnGetSpecName(void*)
{
    return m_specName ? m_specName->Msg(STR_GET_TEXT_W, nullptr) : 0;
}

MRESULT CFTFontFace2::OnSetSpecName(void* param)
{
    auto* name = static_cast<const wchar_t*>(param);
    // The string is made on the first call and rewritten on later ones, where a null name empties
    // it.
    if (!m_specName)
        m_specName.reset(MakeStr(name));
    else
        m_specName->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(name ? name : L""));
    return 0;
}
