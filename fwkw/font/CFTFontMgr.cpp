/*
 * Starts FreeType and answers requests for faces and for fonts built on them. The constructor
 * opens the library and keeps the path of the fonts folder. For a face, the integer font manager
 * loads the file's bytes, FreeType opens them, and MakeFTFace takes over the result. If the
 * library did not start, face requests answer 0.
 */
#include "fwkw/font/CFTFontMgr.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/font/CFTFace.h"
#include "fwkw/font/CFTFont.h"
#include "fwkw/sdk/IIntFontMgr.h"

// m_initError is declared after m_library, so the null initializer runs before FT_Init_FreeType
// stores the handle. Swapping the two fields would wipe the handle.
CFTFontMgr::CFTFontMgr(unsigned int fontType)
    : m_fontType(fontType), m_initError(FT_Init_FreeType(&m_library))
{
    if (m_initError) {
        m_library = nullptr;
        return;
    }
    wchar_t folder[FWK_MAX_PATH] = {};
    MSGS_SysNamedPath path { L"%Fonts", folder };
    if (GPSend(GP_SYSTEM, SYSTEM_GET_NAMED_PATH, &path) && folder[0]) {
        m_fontsFolder.reset(MakeStr(folder));
        if (m_fontsFolder)
            m_fontsFolder->Msg(STR_APPEND_C, MsgParam(L'/'));
    }
}

CFTFontMgr::~CFTFontMgr()
{
    if (m_library)
        FT_Done_FreeType(m_library);
}

CFTFontMgr* MakeFTFontMgr(unsigned int fontType)
{
    return new CFTFontMgr(fontType);
}

MRESULT CFTFontMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case INTFONT_FIND_FONT_FACE: return OnMakeFont(param);
    case INTFONT_MAKE_FONT_FACE: return OnMakeFontFace(param);
    default: return IMObject::Msg(msg, param);
    }
}

MRESULT CFTFontMgr::OnMakeFont(void* param)
{
    return reinterpret_cast<MRESULT>(
        MakeFTFont(static_cast<IMObject*>(param), m_fontType, m_library));
}

MRESULT CFTFontMgr::OnMakeFontFace(void* param)
{
    auto* fileName = static_cast<const wchar_t*>(param);
    if (!m_library || !fileName)
        return 0;
    Ref<IStr> name(MakeStr(fileName));
    if (!name)
        return 0;
    MSGS_IntFontLoadRec load { name.get(), nullptr, 0, 1 };
    MSGS_IntFontLoadFile request { &load, m_fontsFolder.get() };
    if (!GPSend(GP_INT_FONT_MGR, INTFONT_LOAD_FONT_FILE, &request) || !load.data)
        return 0;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(
            m_library, load.data, static_cast<FT_Long>(load.size), 0, &face)) {
        if (!load.fromPack)
            SysMemFree(load.data);
        return 0;
    }
    // FreeType keeps reading load.data, so the bytes go along with the face. Null is passed for
    // pack bytes, which are not the face's to free.
    return reinterpret_cast<MRESULT>(
        MakeFTFace(this, name.leak(), face, load.fromPack ? nullptr : load.data));
}
