// The keywords that the control factory knows from its start, in registration order. A control
// joins by one line here. Two make ids are shared by two keywords each; the id table keeps the
// keyword registered later, so the order of the lines matters.

#include "fwkw/win/CMakeMgr.h"

#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IColorCtl.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IDataGrid.h"
#include "fwkw/sdk/IDividerBar.h"
#include "fwkw/sdk/IDirPath.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IImageCtl.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "fwkw/sdk/IListCtl.h"
#include "fwkw/sdk/IMLText.h"
#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/IProgBar.h"
#include "fwkw/sdk/IPropSheet.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/ISlider.h"
#include "fwkw/sdk/ITreeCtl.h"
#include "fwkw/sdk/IWindow.h"

namespace {

// Gives MakeWindow the signature that the table needs. Cursor and parent pass through unchanged
// and the result is only cast, so OnBuild treats a window like any other control; Discard tells it
// apart later by its type code.
IControl* MakeWindowCtl(wchar_t** cursor, IControl** parent)
{
    return reinterpret_cast<IControl*>(MakeWindow(cursor, parent));
}

struct BuiltIn {
    // Not unique: 0x100F comes with DIALOG2 and then with DIALOG, so the id ends up meaning
    // DIALOG; 0x100C goes from SLIDER2 to SLIDER in the same way.
    uint32_t id;
    // OnBuild tests for END before it looks up a factory, so an entry with that keyword would
    // never be reached.
    const wchar_t* keyword;
    // Runs once for each line with its keyword; a null result makes OnBuild give up the whole
    // build.
    CtlTextFactory factory;
};

const BuiltIn BUILT_IN[] = {
    { 0x100F, L"DIALOG2", BuildDialog2 },
    { 0x1024, L"LABEL2", MakeLabelCtl2 },
    { 0x100C, L"SLIDER2", MakeSlider2 },
    { 0x101C, L"RADIOBTN", MakeRadioButton },
    { 0x101D, L"CHECKBOX", MakeCheckBox },
    { 0x101E, L"PUSHBUTTON", MakePushButton },
    { 0x101F, L"GROUPBOX", MakeGroupBox },
    { 0x1020, L"TREELIST2", MakeTreeList2 },
    { 0x1021, L"IMAGE", MakeImageCtl },
    { 0x1022, L"ICON", MakeIconCtl },
    { 0x1000, L"WINDOW", MakeWindowCtl },
    { 0x100F, L"DIALOG", BuildDialog },
    { 0x1001, L"EDIT", MakeEditCtl },
    { 0x1004, L"LABEL", MakeLabelCtl },
    { 0x1005, L"CONTAINER", MakeContainer },
    { 0x1023, L"CONTAINEREX", MakeContainerEx },
    { 0x1002, L"MENUBAR", MakeMenuBar },
    { 0x1006, L"SCROLLBAR", MakeScrollBar },
    { 0x1026, L"MLTEXT", MakeMLText },
    { 0x1007, L"MLEDIT", MakeMLEdit },
    { 0x1016, L"RTEDIT", MakeRTEdit },
    { 0x1025, L"CODEEDIT", MakeCodeEdit },
    { 0x1008, L"COLORPICK", MakeColorCtl },
    { 0x1009, L"LISTBOX", MakeListCtl },
    { 0x100A, L"COMBOBOX", MakeComboCtl },
    { 0x100B, L"BUTTON", MakeButtonCtl },
    { 0x100C, L"SLIDER", MakeSlider },
    { 0x1015, L"DIVIDERBAR", MakeDividerBar },
    { 0x100E, L"DATAGRID", MakeDataGrid },
    { 0x1013, L"TREELIST", MakeTreeList },
    { 0x1010, L"PROGBAR", MakeProgBar },
    { 0x1011, L"DIRPATH", MakeDirPathCtl },
    { 0x1012, L"DIRLIST", MakeDirListCtl },
    { 0x1014, L"PSHEET", MakePropSheetCtl },
};

} // namespace

// Sends the entries one message at a time, in table order. makeMgr must not be null.
void RegisterBuiltInFactories(IMObject* makeMgr)
{
    for (const BuiltIn& b : BUILT_IN) {
        // The record lives only for this message; the keyword in it is a literal and lasts as long
        // as the program.
        MSGS_MakeRegFactory reg { b.id, b.keyword, b.factory };
        makeMgr->Msg(MAKE_REG_FACTORY, &reg);
    }
}
