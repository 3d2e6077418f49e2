// Styled texts read on whatever they are painted on: a second-generation label, group box and
// check box in a first-generation dialog (a white page) and in a styled one, in each of the
// three style sets. Each control is painted with its text and without it; the pixels that differ
// are the text, and the strongest of them must stand out from the same pixel without the text.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/style/TextContrast.h"

#include <string>
#include <vector>

namespace {

class StyledTextContrastTest : public CtlTest {
protected:
    std::vector<uint32_t> Pixels(IMObject* dialog)
    {
        backend->PumpUntilIdle();
        auto* window = reinterpret_cast<CWindowMac*>(dialog->Msg(CTL_WINDOW, nullptr));
        std::vector<uint32_t> px;
        int32_t height = 0;
        EXPECT_TRUE(backend->Surface(window->PlatformId(), px, width, height));
        return px;
    }
    // The best contrast of a text pixel with the same pixel painted without the text.
    double TextContrastOf(
        IMObject* dialog, IMObject* control, unsigned int setText, const wchar_t* text)
    {
        control->Msg(setText, const_cast<wchar_t*>(text));
        control->Msg(CTL_CHANGED, MsgParam(1));
        const auto with = Pixels(dialog);
        control->Msg(setText, const_cast<wchar_t*>(L""));
        control->Msg(CTL_CHANGED, MsgParam(1));
        const auto without = Pixels(dialog);
        const RECT r = Rect(control);
        double best = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) {
                const size_t at = size_t(y) * width + x;
                if (with.at(at) != without.at(at))
                    best = std::max(best, TextContrast::Ratio(with[at], without[at]));
            }
        return best;
    }
    int32_t width = 0;
};

TEST_F(StyledTextContrastTest, StyledTextsReadOnBothDialogGenerationsInEverySet)
{
    const wchar_t controls[] = L"{\nLABEL2,10,PARENT,10,40,-10,24,0,\"Label\",NONE\n"
                               L"GROUPBOX,11,PARENT,10,70,-10,50,0,\"Group\"\n"
                               L"CHECKBOX,12,PARENT,10,130,-10,20,0,\"Check\",NONE\n}\nEND\n";
    for (const wchar_t* set : { L"Default", L"Dark Gradients", L"Light Blue" }) {
        GPSend(GP_UISTYLE_MGR, UI_SELECT, const_cast<wchar_t*>(set));
        for (const wchar_t* header : { L"DIALOG", L"DIALOG2" }) {
            SCOPED_TRACE(std::string(set, set + std::wcslen(set)) + " in "
                + (header[6] ? "DIALOG2" : "DIALOG"));
            std::wstring text = std::wstring(header) + L",900,260,170,\"Texts\",MODAL\n" + controls;
            POINT at { 40, 40 };
            auto* dialog = reinterpret_cast<IMObject*>(MakeDlgCtl(nullptr, text.data(), &at));
            ASSERT_NE(dialog, nullptr);
            auto child = [&](unsigned int id) {
                return reinterpret_cast<IMObject*>(
                    dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(id)));
            };
            EXPECT_GE(TextContrastOf(dialog, child(10), LABEL_SET_TEXT, L"Label text"),
                TextContrast::MIN_TEXT_CONTRAST);
            EXPECT_GE(TextContrastOf(dialog, child(11), LABEL_SET_TEXT, L"Group text"),
                TextContrast::MIN_TEXT_CONTRAST);
            EXPECT_GE(TextContrastOf(dialog, child(12), BTN_SET_TEXT, L"Check text"),
                TextContrast::MIN_TEXT_CONTRAST);
            dialog->Msg(DLG_END, nullptr);
            backend->PumpUntilIdle();
        }
    }
}

} // namespace
