// The window manager's answers about dropped HTML: the page it came from, an image's address
// and its title, read from the HTML flavour of the drop's pasteboard (DropHtml.h).

#include "fwkw/win/CWinMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/win/DropHtml.h"

#include <optional>
#include <string>

MRESULT CWinMgr::OnGetDropHtml(unsigned int msg, void* pasteboard)
{
    if (!pasteboard)
        return 0;
    MSGS_WinMgrDropGet get { pasteboard, CLIPFMT_HTML };
    Ref<IStr> html(reinterpret_cast<IStr*>(OnGetDropStr(&get)));
    auto* text = html ? reinterpret_cast<const wchar_t*>(html->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    if (!text)
        return 0;
    std::optional<std::wstring> found = msg == WINMGR_GET_DROP_SOURCE ? DropHtml::SourceUrl(text)
        : msg == WINMGR_GET_DROP_IMAGE_SOURCE                        ? DropHtml::ImageSource(text)
                                                                     : DropHtml::ImageTitle(text);
    return found ? reinterpret_cast<MRESULT>(MakeStr(found->c_str())) : 0;
}
