#pragma once
// CIntFontMgr: the font service in gp slot 25. Clients ask it for a font by the file name of a
// TrueType face ("arial.ttf"); it keeps one face per file name (the faces hang in the global
// list "Integer Font Faces", where it finds them), finds font files in the resource packs, the
// fonts folder and the resource folders, keeps a fallback face for any face that cannot be
// loaded, and holds the list of preferred faces that the session's default font indexes.
//
// Files: CIntFontMgr.cpp (faces and fonts), CIntFontMgrFiles.cpp (finding a font file's bytes).

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStrList.h"
#include "fwkw/sdk/IIntFontMgr.h"

class CFTFontMgr;
struct MSGS_IntFontLoadRec;

class CIntFontMgr : public IIntFontMgr {
public:
    CIntFontMgr();
    ~CIntFontMgr() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnScanDirCb(void* param);
    MRESULT OnEmbeddedPbAdded();
    MRESULT OnMakeFont(void* param);
    MRESULT OnGetFontFace(void* param);
    MRESULT OnLoadFontFile(void* param);
    MRESULT OnFindFontFace(void* param);

    // The session's default font name for a null or empty name.
    static const wchar_t* FaceName(const wchar_t* name);
    // Font files (CIntFontMgrFiles.cpp): the bytes of a file in one place, and the last file
    // of that name in the fonts folder tree.
    static bool LoadFrom(const wchar_t* folder, const wchar_t* name, MSGS_IntFontLoadRec& load);
    void FindInFontsFolder(const wchar_t* name);

    Ref<CFTFontMgr> m_ft;
    Ref<IMObject> m_fallback;  // the face that stands in for any that cannot be loaded
    Ref<IStrList> m_preferred;
    wchar_t m_path[FWK_MAX_PATH] = {};  // result of the fonts folder search
};
