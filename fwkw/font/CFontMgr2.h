#pragma once
// CFontMgr2: the font manager of the second font system, in gp slot 36 and hIFontMgr2I. It
// keeps the font type managers by file extension (".ttf" has CFTFontTypeMgr2), the faces it
// has made with their small ids (from 1, in registration order), and finds font files in the
// packs, the fonts folder and the resource folder. It makes the glyph cache and the
// bidirectional resolver with it and releases them with it.
//
// Files: CFontMgr2.cpp (creation, registry, faces and fonts), CFontMgr2Files.cpp (font files).

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IFontMgr2.h"

#include <string>

// The face that stands in for a face that has no type manager or cannot be made.
extern const wchar_t szDefaultFontName[];
// The built-in pack's sans face, which stands in for the default face where no file of that
// name exists (the built-in pack holds DejaVu faces only).
extern const wchar_t szBuiltInFontName[];

class CFontMgr2 : public IFontMgr2I {
public:
    CFontMgr2();
    ~CFontMgr2() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnMakeFont(void* param);
    MRESULT OnMakeFontByName(void* param);
    MRESULT OnMakeFontById(void* param);
    MRESULT OnEnumAvailFonts(void* param);
    MRESULT OnRegFontTypeMgr(void* param);
    MRESULT OnRegFontFace(void* param);
    MRESULT OnFindFontFaceByName(void* param);
    MRESULT OnFindFontFaceById(void* param);
    MRESULT OnLoadFontFile(void* param);  // CFontMgr2Files.cpp

    // The type manager of the name's extension, or null.
    IMObject* TypeMgrFor(const std::wstring& name);
    // The default face, found or made, else the built-in face; null when neither can be made.
    IMObject* DefaultFace();
    IMObject* FaceAt(uint32_t i);
    uint32_t FaceCount();

    Ref<IArray> m_extensions;  // packed list of wide extensions
    Ref<IArray> m_typeMgrs;    // owning, in the order of m_extensions
    Ref<IArray> m_faces;       // owning, in registration order
    uint32_t m_nextFaceId = 1;
    IMObject* m_curFace = nullptr;
};

extern IFontMgr2I* hIFontMgr2I;
