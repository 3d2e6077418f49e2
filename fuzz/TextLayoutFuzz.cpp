// Any text through the font layouts on a 48 x 32 image: boxed text drawn and sized, a span with
// selection and cells, the position table and limited widths. The first two bytes choose the
// height and the box width; the rest is the text (WideInput). Nothing may read or write outside.
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fuzz/WideInput.h"

#include <vector>

// The address sanitizer keeps freed memory instead of handing it back to the system every few
// seconds: each input allocates and frees glyphs and arrays of the same sizes again, and pages
// handed back were faulted in afresh by the next inputs (a third of the run's time). Options the
// caller sets still win.
extern "C" const char* __asan_default_options()
{
    return "allocator_release_to_os_interval_ms=-1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        GetGPAdr();
        InitGPPtrs();
        MakeServices();
        MakePackMgr();
        LoadDefaultResources();
        IMObject* fonts = MakeIntFontMgr();
        fonts->Msg(WINMGR_EMBEDDED_PB_ADDED, nullptr);
        // The face stays loaded for the whole run, as a program keeps the faces of its fonts:
        // otherwise each input's font loads the face anew and runs its font programs, which
        // took most of an input's time and tells nothing about the text.
        // Held here for the leak check at the end, which the face list alone does not satisfy.
        static auto* face = reinterpret_cast<IMObject*>(
            fonts->Msg(INTFONT_GET_FONT_FACE, const_cast<wchar_t*>(L"DejaVuSans.ttf")));
        (void)face;
        return true;
    }();
    if (!ready || size < 2 || size > 2048)
        return 0;
    const std::wstring text = WideInput(data + 2, size - 2);
    Ref<IImage> image(MakeImage(48, 32));
    Ref<IMObject> dc(MakeDraw(image.get()));
    MSGS_DrawFont font { L"DejaVuSans.ttf", 2 + data[0] % 40, data[0] / 40 * 450, 0, 0 };
    dc->Msg(DRAW_FONT, &font);
    RECT box { -3, 2, int32_t(data[1] % 64) - 3, 30 };
    MSGS_DrawWrapText wrap { &box, text.c_str() };
    dc->Msg(DRAW_WRAP_TEXT, &wrap);
    MSGS_DrawWrapSize sized { int32_t(data[1]) - 8, text.c_str() };
    dc->Msg(DRAW_WRAP_SIZE, &sized);
    auto n = uint32_t(text.size());
    std::vector<int32_t> table(n + 1);
    MSGS_DrawTxTable tx { text.c_str(), n, 3, table.data() };
    dc->Msg(DRAW_GET_TX_TABLE, &tx);
    if (auto* f = reinterpret_cast<IMObject*>(dc->Msg(DRAW_GET_FONT, nullptr))) {
        Ref<IArray> cells(MakeArray(sizeof(RECT), 16, 4));
        MSGS_FtPoint pos { -5, 4 };
        MSGS_FtDrawSpan span { dc.get(), text.c_str(), n, &pos, text.c_str() + n / 3,
            text.c_str() + n / 2, cells.get() };
        f->Msg(FTFONT_DRAW_SPAN, &span);
        uint32_t taken = 0;
        MSGS_FtLimitedSpan limited { text.c_str(), n, data[1], &taken };
        f->Msg(FTFONT_LIMITED_SPAN_WIDTH, &limited);
    }
    return 0;
}
