#pragma once
// CFTFace: one TrueType face opened from memory by FreeType, at one pixel height shared by every
// font on it, with the glyphs it loaded at that height kept in a cache sorted by character code.
// It hangs in the global list "Integer Font Faces" (gp slot 79), where the integer font manager
// finds it by the file name it was made under. Fonts draw with copies of the cached glyphs, so a
// transform never alters the cache; a change of height empties it. A face of fixed sizes (a
// bitmap font) answers FFACE_CHG_TEXT_HEIGHT with 0 for a height it does not have, and keeps
// the size it had.

#include "fwkc/object/CDbObject.h"
#include "fwkc/object/Ref.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <vector>

class CFTFontMgr;

class CFTFace : public CDbObject {
public:
    // Takes over the name and the block to free (null when the bytes belong to a pack); holds a
    // reference to the manager, whose FreeType library must outlive the face.
    CFTFace(CFTFontMgr* owner, IStr* name, FT_Face face, void* dataToFree);
    ~CFTFace() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    FT_Face Face() const { return m_face; }
    IStr* Name() const { return m_name.get(); }
    // The cached glyph of a character at the current height, loaded on a miss; null when the
    // face has no usable glyph for it. The cache keeps the glyph.
    FT_Glyph CachedGlyph(uint32_t ch);
    // The unturned advance of a character (16.16); false, with a zero advance, without a glyph.
    bool Advance(uint32_t ch, FT_Vector* advance);

private:
    struct Entry {
        FT_Glyph glyph;  // owned by the cache
        int32_t code;
    };

    MRESULT OnFlushCache();
    MRESULT OnChgTextHeight(void* param);
    MRESULT OnGetGlyphCopy(void* param);
    MRESULT OnGlyphAdvance(void* param);

    Ref<CFTFontMgr> m_owner;
    Ref<IStr> m_name;
    std::vector<Entry> m_cache;
    // The cached glyphs of codes below 256, found without a search: most text is made of them.
    FT_Glyph m_low[256] = {};
    FT_Vector m_lowAdvance[256] = {};
    int32_t m_height = 0;
    FT_Face m_face;
    void* m_dataToFree;
};

// Makes a face over an open FreeType face (see CFTFace's constructor).
CFTFace* MakeFTFace(CFTFontMgr* owner, IStr* name, FT_Face face, void* dataToFree);
