// The font manager of the second font system: creation, the type-manager and face registry,
// and the requests that find or make faces and fonts.

#include "fwkw/font/CFontMgr2.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/font/CBiDi.h"
#include "fwkw/font/CFTFontTypeMgr2.h"
#include "fwkw/font/CGlyphCache.h"

#include <initializer_list>
#include <new>

const wchar_t szDefaultFontName[] = L"arial.ttf";
const wchar_t szBuiltInFontName[] = L"DejaVuSans.ttf";
IFontMgr2I* hIFontMgr2I = nullptr;

IFontMgr2I* MakeFontMgr2()
{
    return new (std::nothrow) CFontMgr2();
}

CFontMgr2::CFontMgr2()
{
    // The slot is set first: the type manager registers itself through it.
    pgp[GP_FONT_MGR] = this;
    hIFontMgr2I = this;
    m_extensions.reset(MakeArray(sizeof(wchar_t), 256, sizeof(wchar_t)));
    m_typeMgrs.reset(MakeObjArray(64, true));
    m_faces.reset(MakeObjArray(64, true));
    if (m_extensions) {
        wchar_t end = 0;  // the empty packed list
        MSGS_AryAppend add { &end, 1 };
        m_extensions->Msg(ARY_APPEND, &add);
    }
    MakeGlyphCache(0);
    MakeFTFontTypeMgr2(this);
    MakeBiDi();
}

CFontMgr2::~CFontMgr2()
{
    // Faces go before their type managers, which end the FreeType library.
    m_curFace = nullptr;
    m_faces.reset();
    m_typeMgrs.reset();
    m_extensions.reset();
    if (hGlyphCache)
        hGlyphCache->Release();
    if (hBiDi)
        hBiDi->Release();
    if (hIFontMgr2I == this)
        hIFontMgr2I = nullptr;
    if (pgp && pgp[GP_FONT_MGR] == this)
        pgp[GP_FONT_MGR] = nullptr;
}

MRESULT CFontMgr2::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case INTFONT_MAKE_FONT:
        return OnMakeFont(param);
    case FM_MAKE_FONT_BY_NAME:
        return OnMakeFontByName(param);
    case FM_MAKE_FONT_BY_ID:
        return OnMakeFontById(param);
    case FM_ENUM_AVAIL_FONTS:
        return OnEnumAvailFonts(param);
    case FM_REG_FONT_TYPE_MGR:
        return OnRegFontTypeMgr(param);
    case FM_REG_FONT_FACE:
        return OnRegFontFace(param);
    case FM_FIND_FONT_FACE_BY_NAME:
        return OnFindFontFaceByName(param);
    case FM_FIND_FONT_FACE_BY_ID:
        return OnFindFontFaceById(param);
    case FM_LOAD_FONT_FILE:
        return OnLoadFontFile(param);
    default:
        return IFontMgr2I::Msg(msg, param);
    }
}

uint32_t CFontMgr2::FaceCount()
{
    return m_faces ? static_cast<uint32_t>(m_faces->Msg(ARY_COUNT, nullptr)) : 0;
}

IMObject* CFontMgr2::FaceAt(uint32_t i)
{
    IMObject* face = nullptr;
    MSGS_AryGetObj get { i, &face };
    m_faces->Msg(ARY_GET_OBJ, &get);
    return face;
}

IMObject* CFontMgr2::TypeMgrFor(const std::wstring& name)
{
    auto* type = reinterpret_cast<const wchar_t*>(
        GPSend(GP_SERVICES, SVC_FILE_TYPE, const_cast<wchar_t*>(name.c_str())));
    if (!type || !*type || !m_extensions || !m_typeMgrs)
        return nullptr;
    MSGS_SvcListFind find { reinterpret_cast<const wchar_t*>(m_extensions->Msg(ARY_DATA_PTR, nullptr)),
        type };
    auto position = static_cast<uint32_t>(GPSend(GP_SERVICES, SVC_LIST_FIND_STR_NR, &find));
    IMObject* mgr = nullptr;
    MSGS_AryGetObj get { position - 1, &mgr };
    if (position == 0 || !m_typeMgrs->Msg(ARY_GET_OBJ, &get))
        return nullptr;
    return mgr;
}

MRESULT CFontMgr2::OnMakeFont(void* param)
{
    auto* rec = static_cast<const MSGS_FmMakeFont*>(param);
    std::wstring name = rec && rec->name && *rec->name ? rec->name : szDefaultFontName;
    auto* type = reinterpret_cast<const wchar_t*>(
        GPSend(GP_SERVICES, SVC_FILE_TYPE, const_cast<wchar_t*>(name.c_str())));
    if (!type || !*type)
        name += L".ttf";

    auto finish = [&](IMObject* face, MRESULT result) -> MRESULT {
        m_curFace = face;
        if (rec && rec->id)
            *rec->id = static_cast<uint32_t>(SendMsg(face, FFACE_GET_ID));
        return result;
    };
    if (auto* face = reinterpret_cast<IMObject*>(OnFindFontFaceByName(name.data())))
        return finish(face, 1);

    if (IMObject* typeMgr = TypeMgrFor(name)) {
        Ref<IStr> str(MakeStr(name.c_str()));
        if (auto* face = reinterpret_cast<IMObject*>(SendMsg(typeMgr, FTM_MAKE_FONT_FACE, str.get())))
            return finish(face, 1);
        // No face: the default one stands in under the name that was asked for, without an id.
        m_curFace = DefaultFace();
        SendMsg(m_curFace, FFACE_SET_SPEC_NAME, name.data());
        return 0;
    }
    // No type manager: the default face stands in.
    IMObject* face = DefaultFace();
    if (!face) {
        m_curFace = nullptr;
        return 0;
    }
    return finish(face, 0);
}

IMObject* CFontMgr2::DefaultFace()
{
    // Faces already made are looked for first, so a name asked for again and again does not
    // make a new default face each time; nothing here asks for a default face again, so a
    // default that cannot be made ends in no face.
    IMObject* first = nullptr;
    MSGS_AryGetObj get { 0, &first };
    if (m_typeMgrs)
        m_typeMgrs->Msg(ARY_GET_OBJ, &get);
    for (const wchar_t* name : { szDefaultFontName, szBuiltInFontName }) {
        if (auto* face = reinterpret_cast<IMObject*>(OnFindFontFaceByName(const_cast<wchar_t*>(name))))
            return face;
        Ref<IStr> str(MakeStr(name));
        if (auto* face = reinterpret_cast<IMObject*>(SendMsg(first, FTM_MAKE_FONT_FACE, str.get())))
            return face;
    }
    return nullptr;
}

MRESULT CFontMgr2::OnMakeFontByName(void* param)
{
    OnMakeFont(param);
    return SendMsg(m_curFace, FFACE_MAKE_FONT);
}

MRESULT CFontMgr2::OnMakeFontById(void* param)
{
    auto* face = reinterpret_cast<IMObject*>(OnFindFontFaceById(param));
    if (!face)
        face = reinterpret_cast<IMObject*>(OnFindFontFaceById(MsgParam(1)));
    return SendMsg(face, FFACE_MAKE_FONT);
}

MRESULT CFontMgr2::OnEnumAvailFonts(void* param)
{
    auto* collector = static_cast<IMObject*>(param);
    SendMsg(collector, FM_ENUM_ADD, const_cast<wchar_t*>(L"unicode.ttf"));
    SendMsg(collector, FM_ENUM_ADD, const_cast<wchar_t*>(L"verdana.ttf"));
    return 0;
}

MRESULT CFontMgr2::OnRegFontTypeMgr(void* param)
{
    auto* rec = static_cast<const MSGS_FmRegTypeMgr*>(param);
    if (!rec || !rec->typeMgr || !rec->ext || !m_extensions || !m_typeMgrs)
        return 0;
    // The list keeps its closing 0: the extension goes in before it, with its own 0.
    std::wstring ext(rec->ext);
    auto count = static_cast<uint32_t>(m_extensions->Msg(ARY_COUNT, nullptr));
    MSGS_AryInsert add { ext.c_str(), static_cast<uint32_t>(ext.size() + 1), count - 1 };
    MSGS_AryAppend mgr { &rec->typeMgr, 1 };
    if (!m_extensions->Msg(ARY_INSERT, &add) || !m_typeMgrs->Msg(ARY_APPEND, &mgr)) {
        // The reference was handed over; a manager that cannot be kept is given back.
        rec->typeMgr->Release();
        return 0;
    }
    return 0;
}

MRESULT CFontMgr2::OnRegFontFace(void* param)
{
    auto* face = static_cast<IMObject*>(param);
    if (!face || !m_faces)
        return 0;
    MSGS_AryAppend add { &face, 1 };
    if (!m_faces->Msg(ARY_APPEND, &add))
        return 0;
    return m_nextFaceId++;
}

MRESULT CFontMgr2::OnFindFontFaceByName(void* param)
{
    auto* name = static_cast<const wchar_t*>(param);
    if (!name)
        return 0;
    for (uint32_t i = 0; i < FaceCount(); ++i) {
        IMObject* face = FaceAt(i);
        MSGS_SvcCmp cmp { reinterpret_cast<const wchar_t*>(SendMsg(face, FFACE_GET_NAME)), name };
        if (cmp.a && GPSend(GP_SERVICES, SVC_CMP_UNICODE, &cmp) == 0)
            return reinterpret_cast<MRESULT>(face);
    }
    return 0;
}

MRESULT CFontMgr2::OnFindFontFaceById(void* param)
{
    auto id = static_cast<MRESULT>(ParamValue(param));
    for (uint32_t i = 0; i < FaceCount(); ++i) {
        IMObject* face = FaceAt(i);
        if (SendMsg(face, FFACE_GET_ID) == id)
            return reinterpret_cast<MRESULT>(face);
    }
    return 0;
}
