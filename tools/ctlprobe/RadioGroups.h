#pragma once
// The control probe's radio groups. A description cannot bind a state variable, and a radio
// button without one shows off again once released; an owner groups radio buttons by a shared
// variable. The probe plays that owner: the radio buttons of both generations that share a
// parent share one variable (0 at the start, none chosen), so a clicked one shows on and its
// siblings off, as in a program.

class IMObject;

// Binds every radio button under root to its parent's variable; the variables live until the
// program ends.
void BindRadioGroups(IMObject* root);
