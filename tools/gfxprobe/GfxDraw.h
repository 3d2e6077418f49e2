#pragma once
// `gfxprobe draw W H SCRIPT OUT`: runs the drawing script on a new W x H opaque black image and
// saves it as OUT (file type by extension). args are W, H, SCRIPT and OUT. Returns the exit
// status: 0 saved, 1 on any error (one line on standard error, OUT not written).

int GfxProbeDraw(int argc, char** args);
