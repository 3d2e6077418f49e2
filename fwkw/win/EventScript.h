#pragma once
// The headless driver's event script: one command per line, played on the main thread by
// injecting events through the same handler path as the desktop's own. Coordinates are in the
// content of the front window.
//
//   move x y | down x y | up x y | click x y | dclick x y   the left mouse button
//   wheel x y N          N notches of the wheel at x y (positive away from the user)
//   rdown x y | rup x y | rclick x y                        the right mouse button
//   key CODE             a framework key code (decimal, or hexadecimal after 0x)
//   text STRING          the rest of the line, typed
//   close                the front window's close box
//   wait-visible ID [ms] until a control of the front window with that id is shown (5000 ms):
//                        its window, it and every control or page that holds it visible
//   wait-hidden ID [ms]  until none is
//   sleep ms             lets the program run
//   dump                 one line per shown control: "id typecode left,top,right,bottom text",
//                        the text as the user reads it (a password as bullets), with \n, \r
//                        and \\ for a line feed, a carriage return and a backslash
//   snap FILE.png        the front window's image
//   windows              one line per visible window, front first: "wintype x,y,w,h"
//   opendoc PATH | answer PATH | answer cancel   documents and file dialogs (DocScriptCommands.h)
//
// Another program dragging something over the windows, at points on the screen (a drag crosses
// windows; "windows" tells where they are): each window under it hears that the drag entered
// and left it, as on a desktop.
//   drag-enter x y       the drag comes over the window at x y (failed when none is there)
//   drag-move x y        it moves on, leaving one window and entering another as it crosses
//   drag-leave           it leaves the window it is over
//   drop x y KIND DATA   KIND file, text or html is dropped on the window at x y; DATA is the
//                        rest of the line, with \n for a line feed, \r for a carriage return
//                        and \\ for a backslash
//   drop-item KIND DATA  one more item of the next drop, which carries the items of the
//                        drop-item lines before it and then its own, all in one drop
//
// Pop-up windows (menus, tooltips) take no coordinates of their own: the pointer's point is
// given in the front window under them and reaches the pop-up under it, as on a desktop.
// Empty lines and lines starting with # are skipped. A failed wait or a bad line prints one line
// naming it; the program then ends with exit status 2. When the script ends, the program quits.

#include <cstdint>
#include <cstdio>
#include <string>

class EventScript {
public:
    static constexpr int FAILED = 2;

    // One line of a script, read.
    struct Command {
        enum Kind : uint8_t {
            Skip,     // empty or a comment
            Bad,      // a known command whose operands do not read
            Unknown,
            Sleep,
            Close,
            Dump,
            Text,
            Snap,
            Key,
            WaitVisible,
            WaitHidden,
            Move,
            Down,
            Up,
            Click,
            DClick,
            Wheel,
            RDown,
            RUp,
            RClick,
            Windows,
            OpenDoc,
            Answer,
            DragEnter,
            DragMove,
            DragLeave,
            Drop,
            DropItem,
        };
        Kind kind = Skip;
        int32_t x = 0, y = 0;
        uint32_t value = 0;  // the key code or the control id
        int32_t ms = 0;
        int32_t notches = 0; // of the wheel
        std::string text;    // the text typed, the snapshot's file, or what is dropped
        uint32_t dropKind = 0; // platform::DROP_FILE, DROP_TEXT or DROP_HTML: a drop's or drop item's
    };
    static Command Parse(const std::string& line);

    // When FWK_EVENT_SCRIPT names a file and the windows are headless, plays it as soon as the
    // main loop runs.
    static void StartFromEnvironment();

    // Plays the script now on the loop's thread, writing dump lines and failures to out. 0 when
    // every line was played (or the program quit meanwhile), FAILED otherwise.
    static int Play(const std::string& script, std::FILE* out);

    // STUB DECLARATION (probes branch): the writers branch adds this function (a file the program
    // reads, which a snap line may not replace); its definition stands in
    // tools/ctlprobe/AddInputStub.cpp until the merge.
    static void AddInput(const std::string& path);
};
