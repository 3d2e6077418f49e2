// Static texts and the base's colour slots: a label takes its parent's background, its text
// messages, the group box's quiet text change, quoted texts cut to the scan buffer, and the
// colour slot table.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/ILabelCtl.h"

#include <cwchar>

namespace {

// Builds small windows from description text and checks what labels, a group box and an edit
// answer to messages. Each test asks for a window, finds its controls by id and reads state back
// through Msg, so no painting is involved. The tests share only the fixture; the controls are made
// anew for each.
class CLabelTest : public CtlTest {};

TEST_F(CLabelTest, LabelsShowTheirParentsBackgroundAndKeepTheirText)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,100,0\n{\nCONTAINER,1\n{\n"
                          L"LABEL,10,PARENT,0,0,50,20,0,\"one\",NONE\n"
                          L"LABEL2,11,PARENT,0,30,50,20,0,\"two\",WRAP\n"
                          L"GROUPBOX,12,PARENT,60,0,80,60,0,\"three\"\n"
                          L"}\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    for (unsigned int id : { 10, 11, 12 }) {
        IMObject* label = Find(w, id);
        // The group box reports the same type code as the two labels, so one loop can serve all
        // three.
        EXPECT_EQ(label->Msg(OBJ_TYPE_CODE, nullptr), CTLTYPE_LABEL);
        EXPECT_EQ(label->Msg(CTL_GET_BKCOLOR, nullptr), 0);  // the container's: the style colour
        label->Msg(LABEL_SET_TEXT, const_cast<wchar_t*>(L"changed"));
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(label->Msg(LABEL_GET_TEXT, nullptr)), L"changed");
        // A null text clears the label; reading it back then gives an empty string, not null.
        label->Msg(LABEL_SET_TEXT, nullptr);
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(label->Msg(LABEL_GET_TEXT, nullptr)), L"");
    }
}

TEST_F(CLabelTest, AQuotedTextLongerThanTheScanBufferIsCut)
{
    const std::wstring longText(3000, L'q');
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,100,0\n{\nLABEL,10,PARENT,0,0,50,20,0,\"" + longText
        + L"\",NONE\nEDIT,11,PARENT,0,30,50,24,0,\"" + longText + L"\"\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    for (unsigned int get : { LABEL_GET_TEXT, ED_GET_TEXT }) {
        IMObject* control = Find(w, get == LABEL_GET_TEXT ? 10 : 11);
        ASSERT_NE(control, nullptr);
        // Of the 3000 characters 2047 remain, and the limit is the same for a label and an edit.
        EXPECT_EQ(std::wcslen(reinterpret_cast<const wchar_t*>(control->Msg(get, nullptr))), 2047u);
    }
}

TEST_F(CLabelTest, ColourSlotsTakeOnlySlots0134)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,100,0\n{\nLABEL,10,PARENT,0,0,50,20,0,\"x\",NONE\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    IMObject* label = Find(w, 10);
    for (uint32_t slot : { 2u, 5u, 4u }) {
        MSGS_CtlSetColor set { 0xFF112233 + slot, slot };
        label->Msg(CTL_SET_COLOR, &set);
    }
    // Each colour carries its slot in the low byte: 0xFF112233 + 4 = 0xFF112237, so the background
    // comes from slot 4. The cast keeps the comparison to the 32 colour bits.
    EXPECT_EQ(uint32_t(label->Msg(CTL_GET_BKCOLOR, nullptr)), 0xFF112237u);
    EXPECT_EQ(label->Msg(CTL_GET_412B, nullptr), 5);  // default frame style
    EXPECT_EQ(label->Msg(CTL_IS_CONTROL, nullptr), 1);
}

} // namespace
