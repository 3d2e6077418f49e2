/*
 * Turns the file name of a face into a face and then into a font. A request first settles the
 * name, then searches the global list of faces, then has the manager in m_ft make the face, and
 * last falls back on m_fallback. The constructor relies on that same path to load its fallback, so
 * the slot and m_ft must be set before it asks for faces.
 */
#include "fwkw/font/CIntFontMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbEnumObj.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/font/CFTFontMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IWinMgr.h"

#include <cwchar>

namespace {

// The faces that the session's default font may name, by its index.
constexpr const wchar_t* kPreferred[] = { L"unicode.ttf", L"verdana.ttf", L"arial.ttf",
    L"trebuc.ttf", L"DejaVuSans.ttf", L"DejaVuSansMono.ttf" };
// Loaded at start in this order; the last one found stays the fallback.
constexpr const wchar_t* kStartFallbacks[]
    = { L"unicode.ttf", L"verdana.ttf", L"DejaVuSansMono.ttf", L"arial.ttf" };
// The fallback that the built-in pack brings.
constexpr const wchar_t* kPackFallback = L"DejaVuSans.ttf";

} // namespace

CIntFontMgr::CIntFontMgr() : m_preferred(MakeStrList())
{
    for (const wchar_t* name : kPreferred)
        SendMsg(m_preferred.get(), STRLIST_APPEND, const_cast<wchar_t*>(name));
    // The messages of the next steps come back through the slot.
    pgp[GP_INT_FONT_MGR] = this;
    m_ft.reset(MakeFTFontMgr(1));
    // A name that cannot be loaded returns the current fallback with a new reference, so reset
    // puts the same face back. If only verdana.ttf exists, the first pass leaves null, the second
    // sets verdana and the last two keep it.
    for (const wchar_t* name : kStartFallbacks)
        m_fallback.reset(reinterpret_cast<IMObject*>(OnGetFontFace(const_cast<wchar_t*>(name))));
    GPSend(GP_SESSION_MGR, SESSION_FONT_MGR_INIT);
}

CIntFontMgr::~CIntFontMgr()
{
    if (pgp && pgp[GP_INT_FONT_MGR] == this)
        pgp[GP_INT_FONT_MGR] = nullptr;
}

IIntFontMgr* MakeIntFontMgr()
{
    return new CIntFontMgr();
}

MRESULT CIntFontMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SYSTEM_SCAN_DIR_CB: return OnScanDirCb(param);
    case WINMGR_EMBEDDED_PB_ADDED: return OnEmbeddedPbAdded();
    case INTFONT_MAKE_FONT: return OnMakeFont(param);
    // The list is lent without a new reference, unlike the face that the next message returns.
    case INTFONT_GET_FACE_LIST: return reinterpret_cast<MRESULT>(m_preferred.get());
    case INTFONT_GET_FONT_FACE: return OnGetFontFace(param);
    case INTFONT_LOAD_FONT_FILE: return OnLoadFontFile(param);
    case INTFONT_FIND_FONT_FACE: return OnFindFontFace(param);
    default: return IIntFontMgr::Msg(msg, param);
    }
}

const wchar_t* CIntFontMgr::FaceName(const wchar_t* name)
{
    if (name && name[0])
        return name;
    return reinterpret_cast<const wchar_t*>(GPSend(GP_SESSION_MGR, SESSION_GET_DFLT_FONT_NAME));
}

MRESULT CIntFontMgr::OnEmbeddedPbAdded()
{
    // Only needed when the start found no face at all. If this name is missing too, the fallback
    // stays null and the next pack added tries again.
    if (!m_fallback)
        m_fallback.reset(
            reinterpret_cast<IMObject*>(OnGetFontFace(const_cast<wchar_t*>(kPackFallback))));
    return 0;
}

// The caller owns one reference to the face it gets, whether found, made or the fallback, and must
// release it.
MRESULT CIntFontMgr::OnGetFontFace(void* param)
{
    const wchar_t* name = FaceName(static_cast<const wchar_t*>(param));
    // Declared outside the block because name may point into it until the function returns.
    wchar_t withType[FWK_MAX_PATH];
    if (name) {
        auto* type = reinterpret_cast<const wchar_t*>(
            GPSend(GP_SERVICES, SVC_FILE_TYPE, const_cast<wchar_t*>(name)));
        if (!type || !type[0]) {
            // A name that leaves no room for its ".ttf" is not looked for at all.
            size_t n = std::wcslen(name);
            // The 5 is the four characters of ".ttf" and the closing 0, so "arial" needs 10
            // places.
            if (n + 5 > FWK_MAX_PATH)
                name = nullptr;
            else {
                std::wmemcpy(withType, name, n);
                std::wmemcpy(withType + n, L".ttf", 5);
                name = withType;
            }
        }
    }
    if (name) {
        if (auto* face = reinterpret_cast<IMObject*>(OnFindFontFace(const_cast<wchar_t*>(name))))
            return reinterpret_cast<MRESULT>(face->AddRef());
        if (MRESULT face = m_ft ? m_ft->Msg(INTFONT_MAKE_FONT_FACE, const_cast<wchar_t*>(name)) : 0)
            return face;
    }
    return m_fallback ? reinterpret_cast<MRESULT>(m_fallback->AddRef()) : 0;
}

// The face is lent without a reference. The name is compared as given, so a missing ".ttf" must be
// added before the call, as OnGetFontFace does.
MRESULT CIntFontMgr::OnFindFontFace(void* param)
{
    const wchar_t* name = FaceName(static_cast<const wchar_t*>(param));
    IMObject* list = GPObj(GP_LIST_INT_FACES);
    if (!name || !list)
        return 0;
    Ref<IMObject> faces(reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_ENUM, nullptr)));
    while (auto* face = reinterpret_cast<IMObject*>(SendMsg(faces.get(), DBENUMOBJ_NEXT))) {
        auto* faceName = reinterpret_cast<IMObject*>(face->Msg(FTFONT_GET_FACE_NAME, nullptr));
        if (faceName && faceName->Msg(STR_COMPARE_W, const_cast<wchar_t*>(name)) == 0)
            return reinterpret_cast<MRESULT>(face);
    }
    return 0;
}

MRESULT CIntFontMgr::OnMakeFont(void* param)
{
    // Without a face and without a fallback there is nothing a font could draw with.
    auto* face = reinterpret_cast<IMObject*>(OnGetFontFace(param));
    // Without m_ft the reference taken by OnGetFontFace is given back here, or the face would
    // leak.
    if (!face || !m_ft)
        return face ? (face->Release(), 0) : 0;
    // Here the message carries a face, while the same message sent to this class carries a name.
    return m_ft->Msg(INTFONT_FIND_FONT_FACE, face);
}
