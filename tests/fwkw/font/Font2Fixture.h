#pragma once
// The second font system under test: the pack fixture (system double, real services toolbox
// and pack manager) with the resource manager with the built-in pack registered, so the class
// table (DATA 90) and the DejaVu faces are there as at start-up. Helpers build character
// records and index lists as the layout does.

#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IFontMgr2.h"
#include "tests/fwkc/data/PackFixture.h"

#include <string>
#include <vector>

class Font2Fixture : public PackTest {
protected:
    void SetUp() override
    {
        PackTest::SetUp();
        LoadDefaultResources();
        rsc.reset(MakeRscMgr());  // reads the scripts of the packs registered so far
    }

    void TearDown() override
    {
        rsc.reset();
        PackTest::TearDown();
    }

    // The class table as the resource manager holds it, or null.
    IArray* ClassTable()
    {
        return reinterpret_cast<IArray*>(
            GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(BIDI_CLASS_RSC_ID)));
    }

    // Character records of a text (one per character, logical numbers 0 to n - 1) and the
    // index list 0 to n - 1, as the layout builds them.
    static Ref<IArray> Records(const std::wstring& text)
    {
        Ref<IArray> recs(MakeArray(sizeof(CHARREC), 256, 4));
        for (size_t i = 0; i < text.size(); ++i) {
            CHARREC r {};
            r.spec = { 0, 1, 20, static_cast<uint16_t>(text[i]) };
            r.logical = static_cast<uint32_t>(i);
            MSGS_AryAppend add { &r, 1 };
            recs->Msg(ARY_APPEND, &add);
        }
        return recs;
    }
    static Ref<IArray> IndexList(size_t n)
    {
        Ref<IArray> index(MakeArray(sizeof(uint32_t), 256, 4));
        for (uint32_t i = 0; i < n; ++i) {
            MSGS_AryAppend add { &i, 1 };
            index->Msg(ARY_APPEND, &add);
        }
        return index;
    }
    static const CHARREC* RecordsOf(IArray* recs)
    {
        return reinterpret_cast<const CHARREC*>(recs->Msg(ARY_DATA_PTR, nullptr));
    }
    static std::vector<uint32_t> Entries(IArray* index)
    {
        auto* p = reinterpret_cast<const uint32_t*>(index->Msg(ARY_DATA_PTR, nullptr));
        return std::vector<uint32_t>(p, p + index->Msg(ARY_COUNT, nullptr));
    }

    Ref<IMObject> rsc;
};

// The font manager made as at start-up, over the fixture's core.
class FontMgr2Fixture : public Font2Fixture {
protected:
    void SetUp() override
    {
        Font2Fixture::SetUp();
        mgr.reset(MakeFontMgr2());
        ASSERT_TRUE(mgr);
    }
    void TearDown() override
    {
        mgr.reset();
        Font2Fixture::TearDown();
    }

    // The face of a name made current by INTFONT_MAKE_FONT, with the result and the id.
    struct Made {
        MRESULT result;
        uint32_t id;
    };
    Made MakeFace(const wchar_t* name)
    {
        Made m { 0, 0xDEAD };
        MSGS_FmMakeFont rec { name, &m.id };
        m.result = mgr->Msg(INTFONT_MAKE_FONT, &rec);
        return m;
    }
    IMObject* FaceById(uint32_t id)
    {
        return reinterpret_cast<IMObject*>(mgr->Msg(FM_FIND_FONT_FACE_BY_ID, MsgParam(id)));
    }
    static std::wstring NameOf(IMObject* face)
    {
        auto* name = reinterpret_cast<const wchar_t*>(SendMsg(face, FFACE_GET_NAME));
        return name ? name : L"<none>";
    }
    // A pack that holds DejaVuSans under the default face's name "arial.ttf".
    void AddArialPack()
    {
        uint32_t size = 0;
        MSGS_PbFindItemEx find { nullptr, L"DejaVuSans.ttf", &size };
        auto* data = reinterpret_cast<const char*>(Send(PB_FIND_ITEM_EX, &find));
        ASSERT_NE(data, nullptr);
        AddMemPack({ PackItem("arial.ttf", std::string(data, size)) });
    }

    Ref<IFontMgr2I> mgr;
};
