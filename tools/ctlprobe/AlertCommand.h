#pragma once
// "ctlprobe alert TITLE TEXT [PICTURE]" shows an alert box (TITLE "-" for none), prints the
// ui_alert_title and ui_alert_text tags and the alert's control tree, plays the event lines,
// presses Escape when the alert is still open, and prints "alert closed" once gp slot 92 is
// empty.

#include <string>

struct AlertArgs {
    std::wstring title;        // "-": no title
    std::wstring text;
    std::string picture;       // an image file, or empty
};
// Runs the alert form once the window layer has started. The exit status.
int RunAlert(const AlertArgs& args, const std::string& script, const std::string& png);
