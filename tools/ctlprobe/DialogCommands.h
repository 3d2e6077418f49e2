#pragma once
// The control probe's dialogs: a description whose header is a DIALOG or DIALOG2 line opens
// through MakeDlgCtl with a DialogLog (tools/ctlprobe/NotifyLog.h) as its owner.

#include <string>

class IMObject;
class NotifyLog;

// True when the first keyword line of the description is a dialog header.
bool IsDialogText(const std::wstring& text);
// Opens the dialog with owner as its owner; its window, or null when the text does not build.
// idClash is CtlDescription::DialogIdClash of the dialog.
IMObject* OpenDialog(std::wstring& text, NotifyLog& owner, std::string& idClash);
