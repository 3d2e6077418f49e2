#pragma once
// ctlprobe clip: the window manager's clipboard from the command line, on the backend of the
// desktop (SDL2 when there is a display: the desktop's own clipboard, which other programs
// share), so that a user or a test can copy and paste between this program and others.
// Commands come on standard input, one a line, and each is answered with one line on standard
// output; the framework's log goes to standard error:
//
//   put-text TEXT        put-url URL        put-file-name PATH        put-image FILE
//       copy (the image is read by its file type)                        -> "ok"
//   get-text             get-url            get-file-name
//       paste                                     -> "text TEXT", "url URL", "file-name PATH"
//   get-image FILE       paste the image and save it as FILE by its type -> "image W H"
//   formats              the clipboard format numbers available now     -> "formats N ..."
//   window TITLE         shows a window titled TITLE (for drags from others)  -> "ok"
//   pump MS              runs the event loop for MS milliseconds              -> "ok"
//   quit                 (or the end of the input) ends the program
//
// Nothing to paste answers "none"; a file that cannot be read or written "error" and why.
// While the program waits for its next line, other programs may paste what it copied.

// argv[1] is "clip". Exit status 0; 1 when the window layer does not start or a line was not
// understood.
int RunClip(int argc, char** argv);
