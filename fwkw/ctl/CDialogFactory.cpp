// The factories of both dialog generations: the typed ones, the header lines' text factories,
// and the description form that builds a whole dialog through the control factory.

#include "fwkw/ctl/CDialog.h"
#include "fwkw/ctl/CDialog2.h"
#include "fwkw/ctl/CtlLineReader.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IMakeMgr.h"
#include "fwkw/sdk/IWindow.h"

namespace {

// Where the DIALOG2 header of the build under way places its window; set for one build only.
const POINT* pDlgAt = nullptr;

template <class Dialog> IControl* Made(Dialog* dialog)
{
    if (!dialog->HasWindow()) {
        dialog->Release();
        return nullptr;
    }
    return dialog->AsControl();
}

struct Header {
    int32_t id = 0;
    int32_t w = 0;
    int32_t h = 0;
    wchar_t title[DLG_TITLE_CHARS + 1] = {};
    bool nonmodal = false;
    bool embed = false;
};

// id, width, height, "title", flags. The parent is not read: a dialog has none.
bool ReadHeader(wchar_t** cursor, IControl** parent, Header& out)
{
    IControl* none = nullptr;
    CtlLineReader line(cursor, parent ? parent : &none);
    if (!line.Int(out.id) || !line.Int(out.w) || !line.Int(out.h) || !line.QText(out.title, DLG_TITLE_CHARS + 1)
        || !line.Flags())
        return false;
    out.nonmodal = line.Flag(L"NONMODAL");
    out.embed = line.Flag(L"EMBEDCTLS");
    return line.Commit();
}

} // namespace

IControl* MakeDlgCtl(IMObject* owner, unsigned int id, unsigned int w, unsigned int h, wchar_t* title, bool modal,
    POINT* at)
{
    return Made(new CDialog(owner, id, int(w), int(h), title, modal, at));
}

IControl* MakeDlgCtl2(IMObject* owner, unsigned int id, unsigned int w, unsigned int h, wchar_t* title,
    bool nonmodal, POINT* at, bool embed)
{
    return Made(new CDialog2(owner, id, int(w), int(h), title, nonmodal, at, embed));
}

IControl* BuildDialog(wchar_t** cursor, IControl** parent)
{
    Header h;
    if (!ReadHeader(cursor, parent, h))
        return nullptr;
    return MakeDlgCtl(nullptr, unsigned(h.id), unsigned(h.w), unsigned(h.h), h.title, !h.nonmodal, nullptr);
}

IControl* BuildDialog2(wchar_t** cursor, IControl** parent)
{
    Header h;
    if (!ReadHeader(cursor, parent, h))
        return nullptr;
    return MakeDlgCtl2(nullptr, unsigned(h.id), unsigned(h.w), unsigned(h.h), h.title, h.nonmodal,
        const_cast<POINT*>(pDlgAt), h.embed);
}

IControl* MakeDlgCtl(IMObject* owner, wchar_t* text, POINT* at)
{
    if (!text)
        return nullptr;
    return MakeDlgCtl2(owner, text, at, false);
}

IControl* MakeDlgCtl2(IMObject* owner, wchar_t* text, POINT* at, bool)
{
    if (!text)
        return nullptr;
    pDlgAt = at;
    MSGS_MakeBuild build { nullptr, text };
    auto* dialog = reinterpret_cast<IMObject*>(GPSend(GP_CTL_FACTORY, MAKE_BUILD, &build));
    pDlgAt = nullptr;
    if (!dialog)
        return nullptr;
    if (dialog->Msg(OBJ_TYPE_CODE, nullptr) != CTLTYPE_DIALOG) {
        // A description whose header is not a dialog's makes no dialog: what it built goes.
        if (dialog->Msg(OBJ_TYPE_CODE, nullptr) == CTLTYPE_WINDOW)
            dialog->Msg(WIN_CLOSE, nullptr);
        return nullptr;
    }
    dialog->Msg(CTL_SET_NOTIFY, owner);
    dialog->Msg(DLG_INIT, nullptr);
    return reinterpret_cast<IControl*>(dialog);
}
