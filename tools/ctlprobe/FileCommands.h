#pragma once
// ctlprobe's lines and form for the editors, the folder controls and the file-name dialog:
//
//   rows ID     the items a folder list shows, in order: "row N folder|file NAME" (the name's
//               bytes as the system spells them); other controls go to the item commands
//   dump        the event script's dump, then "text ID "..."" for every editor (RT edit, code
//               editor, multi-line text) with its text, line feeds as \n
//
//   ctlprobe filedlg TYPE START [LABEL PATTERN]... [-- LINE ...]
//
// opens the file-name dialog of FDLGTYPE TYPE on START with the label and pattern pairs as its
// file types; its owner prints "DLG_FILE_NAME type path" (the path's bytes) or
// "DLG_FILE_CANCEL type", then "cwd PATH". The LINE arguments, then the script file, play at
// the dialog headless; on a display (FWK_BACKEND=sdl) the dialog waits for the user instead.

#include <cstdio>
#include <string>
#include <vector>

class IMObject;

namespace FileCommands {

// Plays the script: the lines above here, every other line through the item commands and the
// event script. 0, or the event script's failure status.
int Play(const std::string& script, IMObject* window, std::FILE* out);

// The filedlg form, once the window layer runs; positional[0] is "filedlg".
int RunFileDlg(const std::vector<std::string>& positional, const std::string& script, const std::string& png);

} // namespace FileCommands
