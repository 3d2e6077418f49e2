#pragma once
// ctlprobe's menu options.
//
//   --mnu=FILE        loads the menu file and prints the records of its set, one a line up to the
//                     terminator: menu link id flags 0xKEY "label" "accel" "image-name" "command"
//                     ("-" for a null text), then "result N" (the load's result: 0 when a line
//                     stopped short); a file that is not a menu file (no set number from 1 to 63
//                     first, or not one menu item) or does not load gets one line on standard
//                     error and the probe ends with status 1
//   --popup SET,MENU  a right-button release over the window (no control under it) opens the
//                     right-button pop-up menu of that set and menu (WINMGR_MAKE_POPUP)
//
// Every key the keystroke script player plays is printed as "key N".

#include <string>

class MenuOptions {
public:
    // Takes argv[i] (and its value) when it is a menu option; false otherwise or when the value
    // does not read.
    bool Take(int& i, int argc, char** argv);
    bool HasMenuFile() const { return !m_mnu.empty(); }
    const std::string& MenuFile() const { return m_mnu; }
    // Once the window layer runs: prints the menu file and installs the key log and the pop-up.
    // False, with one line on standard error, when the menu file is none or does not load.
    bool Start();

private:
    std::string m_mnu;
    unsigned m_set = 0, m_menu = 0;
    bool m_popup = false;
};
