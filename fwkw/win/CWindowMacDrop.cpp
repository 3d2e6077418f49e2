// CWindowMac's dropped data: a platform drop becomes one pasteboard with an item for each thing
// dropped (a file as its file URL, text and HTML as UTF-8), offered to the control under the
// drop point and then to the application.

#include "fwkw/win/CWindowMac.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/text/WideText.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/ShellText.h"
#include "platform/Clipboard.h"

#include <string>

namespace {

const char* DropFlavour(uint32_t kind)
{
    switch (kind) {
    case platform::DROP_FILE: return "public.file-url";
    case platform::DROP_HTML: return "public.html";
    default: return platform::FLAVOUR_UTF8_TEXT;
    }
}

platform::PasteItem PasteItemOf(const platform::DropItem& item)
{
    std::wstring text(item.text.begin(), item.text.end());
    std::string utf8(WideText::Utf8Size(text.c_str(), text.size()) + 1, '\0');
    utf8.resize(WideText::Utf8Encode(text.c_str(), text.size(), utf8.data(), utf8.size()));
    if (item.kind == platform::DROP_FILE)
        utf8 = ShellText::PathToFileUrl(utf8);
    return { platform::Flavour { DropFlavour(item.kind), std::vector<uint8_t>(utf8.begin(), utf8.end()) } };
}

} // namespace

bool CWindowMac::OnDropEvent(const platform::Event& e)
{
    // The drag is over: its highlight goes before the drop's work shows.
    ShowDragHilite(false);
    platform::Pasteboard board;
    for (const platform::DropItem& item : e.drops)
        board.AddItem(PasteItemOf(item));
    // While the drop is handled the window's document is the drag document, as while the drag
    // was over the window (the desktop says the drag left just before it drops); afterwards no
    // document is.
    GPHold(GP_DRAG_DOC, reinterpret_cast<IMObject*>(Msg(CTL_GET_DOC_CONTEXT, nullptr)));
    MSGS_WinDropData drop { e.screenX, e.screenY, &board };
    Msg(WIN_DROP_DATA, &drop);
    // Work the drop posted runs now, as after any other event a window handles.
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISPATCH);
    GPHold(GP_DRAG_DOC, nullptr);
    return true;
}

MRESULT CWindowMac::OnDropData(void* param)
{
    auto* drop = static_cast<MSGS_WinDropData*>(param);
    if (!drop)
        return 0;
    POINT pt { drop->x, drop->y };
    MSGS_WinMgrCtlPt toWindow { this, &pt };
    GPSend(GP_WINMGR, WINMGR_GET_CTRL_PT, &toWindow);
    MSGS_WinDropData inWindow { pt.x, pt.y, drop->pasteboard };
    auto* control = reinterpret_cast<IMObject*>(Msg(CTL_FIND_XY, &pt));
    if (control && control != this && control->Msg(WIN_DROP_DATA, &inWindow))
        return 1;
    return GPSend(GP_APP, WIN_DROP_DATA, &inWindow) ? 1 : 0;
}
