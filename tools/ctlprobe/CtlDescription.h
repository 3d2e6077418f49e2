#pragma once
// Builds dialog description text through the control factory (gp slot 13, MAKE_BUILD) for the
// control probe, the control tests and the fuzz targets, and reports every control the build
// made, so that they can be given a notification target:
//
//   WINDOW,7,100,100,320,240,0
//   {
//   CONTAINER,1
//   {
//   LABEL,10,PARENT,10,10,200,20,0,"Hello",NONE
//   BUTTON,20,PARENT,10,40,80,24,0,BTN3D,"Ok","",ENDDLG
//   }
//   }
//   END
//
// The keywords are the factory's (fwkw/win/CMakeMgrRegistry.cpp).

#include "fwkw/sdk/IControl.h"

#include <functional>
#include <string>

struct CtlDescription {
    // Called with every control made, in creation order (the window or dialog first), except the
    // parts of composite controls, which already report to their control.
    std::function<void(IMObject*)> made;
    // "build failed" when the last build failed (the factory has logged why).
    std::string error;
    // After a build that succeeded: the first described control whose id is also the id of a
    // part of a composite control (a list's scroll bar, a combo box's field) that comes before
    // it in the tree, so that commands naming controls by id would find the part in its place:
    // "control id 13 is also the id of a part (type 0x30011) of control 12: give it another
    // id"; empty when none.
    std::string idClash;

    // The same check for a dialog that its description opened (MakeDlgCtl): its controls report
    // to it, the parts of composite controls to their control.
    static std::string DialogIdClash(IMObject* dialog);

    // Builds the description under parent (0 for a window or dialog line). The first object
    // made, or null when the build failed (a failed build leaves nothing).
    IMObject* Build(const std::wstring& text, IMObject* parent = nullptr);
};
