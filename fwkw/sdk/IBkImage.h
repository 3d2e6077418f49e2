#pragma once
// Offscreen images behind windows (CImageMac): a 32-bit image described by a DEVICE record that
// shows itself in its window. They answer the image interface (0x07) like a plain image, so the
// drawing engine draws into them unchanged.

#include "fwkc/sdk/IImage.h"
using IBkImage = IImage;

// An image for the device, sized by its rectangle; null when the rectangle is inverted or too
// large to hold.
IImage* MakeBkImage(DEVICE* device);
// The same with rect in place of the device's rectangle; the two numbers are not read.
IImage* MakeBkImage(unsigned int, unsigned int, DEVICE* device, RECT* rect);
// A snapshot of another image: its device, rectangle and pixels (alpha forced to 0xFF unless
// the source's pixels carry alpha).
IImage* MakeBkImage(IBkImage* source);
// Screens are not captured here: always null.
IImage* MakeScreenCapture();
