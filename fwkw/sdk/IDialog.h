#pragma once
// Interface 0x43: dialogs. A dialog is a control that owns its own window, holds the controls
// of a dialog description as its children and reports to an owner object: DLG_MODAL (modal
// dialogs only) and DLG_INIT when it is shown, every notification of its controls, and DLG_END
// with the result, once. Controls send DLG_END to the dialog (or container) above them.

#include "fwkc/sdk/GeomTypes.h"
#include "fwkc/sdk/IMObject.h"

#include <cstdint>

class IControl;
class IImage;

constexpr unsigned int DLG_INIT = 0x4301;       // dialog -> 0; to the owner: the dialog is shown
constexpr unsigned int DLG_END = 0x4302;        // result (a control id) -> 0
constexpr unsigned int DLG_MODAL = 0x4305;      // to the owner, before DLG_INIT
constexpr unsigned int DLG_GET_POSN = 0x4306;   // POINT* out: the window's origin on the screen
constexpr unsigned int DLG_GET_CTL = 0x4308;    // -> the dialog (asked of an alert handler)
constexpr unsigned int DLG_SET_TITLE = 0x430a;  // wide text
constexpr unsigned int DLG_APND_TITLE = 0x430b; // wide text shown after the title
constexpr unsigned int DLG_REDRAW = 0x430f;

// Characters of a header line's title; the title with its appended text shows at most
// DLG_FULL_TITLE_CHARS characters.
constexpr unsigned int DLG_TITLE_CHARS = 260;
constexpr unsigned int DLG_FULL_TITLE_CHARS = 519;

// Builds description text whose header is a DIALOG or DIALOG2 line through the control factory,
// makes owner the dialog's notification target and sends it DLG_INIT; the dialog, or 0 when the
// text is null or does not build. at, when given, places a DIALOG2 window for this build only.
IControl* MakeDlgCtl(IMObject* owner, wchar_t* text, POINT* at);
IControl* MakeDlgCtl2(IMObject* owner, wchar_t* text, POINT* at, bool unused);
// An empty dialog of either kind: DIALOG (modal: the frame colour only) and DIALOG2.
IControl* MakeDlgCtl(IMObject* owner, unsigned int id, unsigned int w, unsigned int h, wchar_t* title, bool modal,
    POINT* at);
IControl* MakeDlgCtl2(IMObject* owner, unsigned int id, unsigned int w, unsigned int h, wchar_t* title,
    bool nonmodal, POINT* at, bool embed);
// The text factories of the header lines:
//   DIALOG2,id,width,height,"title",MODAL|NONMODAL[+EMBEDCTLS]
//   DIALOG,id,width,height,"title",MODAL|NONMODAL
IControl* BuildDialog(wchar_t** cursor, IControl** parent);
IControl* BuildDialog2(wchar_t** cursor, IControl** parent);

// Shows text in a small dialog with an optional picture and an OK button. The title (null:
// "Alert:") and the text are also kept in resources 700 and 701, cut at 255 and 511 characters.
// Answers the alert handler, held in gp slot 92 until the alert ends, or 0.
IMObject* MakeDlgAlert(wchar_t* title, wchar_t* text, IImage* image);

// The file-name dialogs (ours and the desktop's) post their answer to the owner.
constexpr unsigned int DLG_SET_OWNER = 0x4313;    // new owner -> the previous one
constexpr unsigned int DLG_FILE_NAME = 0x4365;    // MSGS_DlgFileName*
constexpr unsigned int DLG_FILE_CANCEL = 0x4366;  // the FDLGTYPE

// The purposes of a file-name dialog. 4 (switching documents) looks and answers as open does.
enum FDLGTYPE : uint32_t {
    FDLG_OPEN = 0,
    FDLG_CREATE = 1,
    FDLG_SAVE_AS = 2,
    FDLG_RENAME = 3,
    FDLG_SWITCH = 4,
};

struct MSGS_DlgFileName {
    uint32_t kind;          // FDLGTYPE
    const wchar_t* name;    // the full path chosen
    IMObject* document;     // the current document when the dialog was made
};
