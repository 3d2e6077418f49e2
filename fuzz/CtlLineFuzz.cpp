// Reads the input (as wide text, see WideInput.h) as the rest of a control line with every
// control text factory, without a parent: a factory either makes its control, with the cursor
// still inside the text, or makes nothing and leaves the cursor where it was.

#include "fuzz/FuzzSupport.h"
#include "fuzz/WideInput.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "fwkw/sdk/IProgBar.h"
#include "fwkw/sdk/IScrollBar.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Factory = IControl* (*)(wchar_t**, IControl**);
    static const Factory factories[] = { MakeContainer, MakeContainerEx, MakeLabelCtl, MakeLabelCtl2, MakeGroupBox,
        MakeButtonCtl, MakeCheckBox, MakePushButton, MakeRadioButton, MakeProgBar, MakeScrollBar };
    FuzzGlobals globals;
    Ref<IServices> services(MakeServices());
    pgp[GP_SERVICES] = services.get();
    std::wstring text = WideInput(data, size);
    for (Factory make : factories) {
        wchar_t* cursor = text.data();
        IControl* parent = nullptr;
        IControl* made = make(&cursor, &parent);
        if (cursor < text.data() || cursor > text.data() + text.size() || (!made && cursor != text.data()))
            std::abort();
        if (made)
            made->Release();
    }
    return 0;
}
