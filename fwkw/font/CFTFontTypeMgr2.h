#pragma once
// CFTFontTypeMgr2: the type manager of ".ttf" files in the second font system. It starts the
// process-wide FreeType library (hFTLibrary), knows the fonts folder, and makes faces.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IFontMgr2.h"

#include <ft2build.h>
#include FT_FREETYPE_H

class CFTFontTypeMgr2 : public IMObject {
public:
    CFTFontTypeMgr2();
    ~CFTFontTypeMgr2() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnGetFontsDir(void* param);
    MRESULT OnMakeFontFace(void* param);

    Ref<IStr> m_fontsFolder;  // "%Fonts" + "/", or none
    FT_Error m_ftError;
};

extern FT_Library hFTLibrary;
// Makes the type manager and registers it for ".ttf" with mgr, which then holds it.
CFTFontTypeMgr2* MakeFTFontTypeMgr2(IFontMgr2I* mgr);
