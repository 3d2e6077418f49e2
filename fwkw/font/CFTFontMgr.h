#pragma once
// CFTFontMgr: the FreeType side of the integer font system. It owns the FreeType library, makes
// faces from font files (their bytes found by the integer font manager in gp slot 25) and fonts
// on faces. Every face holds a reference to it, so the library lives as long as the last face,
// whatever the order in which the managers and the faces go at shutdown.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IMObject.h"

#include <ft2build.h>
#include FT_FREETYPE_H

class IStr;

class CFTFontMgr : public IMObject {
public:
    explicit CFTFontMgr(unsigned int fontType);
    ~CFTFontMgr() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    FT_Library Library() const { return m_library; }

private:
    MRESULT OnMakeFont(void* param);
    MRESULT OnMakeFontFace(void* param);

    unsigned int m_fontType;
    FT_Library m_library = nullptr;
    Ref<IStr> m_fontsFolder;  // "%Fonts" and "/", or none
    FT_Error m_initError;
};

// Makes the FreeType manager; fonts it makes answer the type code 0x90000 + fontType.
CFTFontMgr* MakeFTFontMgr(unsigned int fontType);
