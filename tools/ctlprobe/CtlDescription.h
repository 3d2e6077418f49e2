#pragma once
// The smallest reader of dialog description text that the control probe and the control tests
// need until the window manager's control factory joins: one line per control, "{" and "}" in
// the first column open and close a level of children, "//" comments, and "END" ends it:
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
// Keywords: WINDOW, CONTAINER, CONTAINEREX, LABEL, LABEL2, GROUPBOX, BUTTON, CHECKBOX,
// PUSHBUTTON, RADIOBTN, PROGBAR, SCROLLBAR, each read by its control's text factory.

#include "fwkw/sdk/IControl.h"

#include <functional>
#include <string>

struct CtlDescription {
    // Called with every control made, in order (the window first).
    std::function<void(IMObject*)> made;
    // Why the last build failed: the line and what was wrong with it.
    std::string error;

    // Builds the description under parent (0 for a window line). The first object made, or
    // null when a line fails (what was made so far stays).
    IMObject* Build(const std::wstring& text, IMObject* parent = nullptr);
};
