#pragma once
// Loading and saving the image files named on gfxprobe's command line, by file type. A failure
// prints one line that names the file and gives the cause: the system's reason when the file
// cannot be read or written, or which step refused it (no type for the extension, an empty
// file, the decoder or the encoder of the type).

#include "fwkc/sdk/IImage.h"

// The image of a file named on the command line; null with the reason shown. Only a regular
// file is opened, so a folder, a device or a FIFO is refused at once.
IImage* LoadImageFile(const char* operand);
// Saves the image as the named file; false with the reason shown.
bool SaveImageFile(const char* operand, IImage* image);
