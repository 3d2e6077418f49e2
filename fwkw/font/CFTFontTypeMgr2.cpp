// The ".ttf" type manager: the FreeType library, the fonts folder and the making of faces.

#include "fwkw/font/CFTFontTypeMgr2.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/font/CFTFontFace2.h"

#include <new>

// Shared by the code that opens faces and renders glyphs; null means the library is not running,
// and no face can be made.
FT_Library hFTLibrary = nullptr;

CFTFontTypeMgr2* MakeFTFontTypeMgr2(IFontMgr2I* mgr)
{
    auto* typeMgr = new (std::nothrow) CFTFontTypeMgr2();
    if (!typeMgr)
        return nullptr;
    MSGS_FmRegTypeMgr reg { typeMgr, L".ttf" };
    SendMsg(mgr, FM_REG_FONT_TYPE_MGR, &reg);
    return typeMgr;
}

// FreeType writes its handle straight into the global. If no fonts path is found, m_fontsFolder
// stays null and faces are requested without a folder.
CFTFontTypeMgr2::CFTFontTypeMgr2()
    : m_ftError(FT_Init_FreeType(&hFTLibrary))
{
    if (m_ftError) {
        hFTLibrary = nullptr;
        return;
    }
    MSGS_SysNamedPath fonts { L"%Fonts", nullptr };
    if (auto* path = reinterpret_cast<const wchar_t*>(GPSend(GP_SYSTEM, SYSTEM_GET_NAMED_PATH, &fonts))) {
        m_fontsFolder.reset(MakeStr(path));
        if (m_fontsFolder)
            m_fontsFolder->Msg(STR_APPEND_C, MsgParam(L'/'));
    }
}

// FT_Done_FreeType also closes faces still open on the library, so CFTFontFace2 objects must be
// destroyed before this runs. Clearing the global makes later face requests answer null.
CFTFontTypeMgr2::~CFTFontTypeMgr2()
{
    if (hFTLibrary)
        FT_Done_FreeType(hFTLibrary);
    hFTLibrary = nullptr;
}

MRESULT CFTFontTypeMgr2::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case FTM_GET_FONTS_DIR:
        return OnGetFontsDir(param);
    case FTM_MAKE_FONT_FACE:
        return OnMakeFontFace(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

MRESULT CFTFontTypeMgr2::OnGetFontsDir(void*)
{
    return reinterpret_cast<MRESULT>(m_fontsFolder.get());
}

MRESULT CFTFontTypeMgr2::OnMakeFontFace(void* param)
{
    if (!hFTLibrary)
        return 0;
    return reinterpret_cast<MRESULT>(
        MakeFTFontFace2(static_cast<IStr*>(param), m_fontsFolder.get()));
}
