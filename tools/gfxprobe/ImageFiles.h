#pragma once
// Loading and saving the image files named on gfxprobe's command line, by file type. A failure
// prints one line that names the file and gives the cause: the system's reason when the file
// cannot be read or written, or which step refused it (no type for the extension, an empty
// file, the decoder or the encoder of the type).

#include "fwkc/sdk/IImage.h"

// The largest image file that is decoded: an image holds at most IMG_MAX_BYTES of pixels, and
// no file type stores them in more than twice that (16-bit channels). A larger file is refused
// before it is read, so a huge file costs neither the time nor the memory of reading it.
constexpr uint64_t kMaxImageFileBytes = uint64_t(IMG_MAX_BYTES) * 2 + (1u << 20);

// The image of a file named on the command line, read from exactly that file (no name
// expansion); null with the reason shown. Only a regular file is opened, so a folder, a device
// or a FIFO is refused at once.
IImage* LoadImageFile(const char* operand);
// Whether the output names the same file as an input (its device and inode): the image saved
// would replace what it was made from, so the command is refused with the reason shown.
bool OutputIsInput(const char* output, const char* input);
// Saves the image as exactly the named file, by the rules of every writer (AtomicFileWriter: a
// folder, a FIFO, a socket or a device there is refused); false with the reason shown.
bool SaveImageFile(const char* operand, IImage* image);
