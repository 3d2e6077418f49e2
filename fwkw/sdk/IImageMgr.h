#pragma once
// Interface 0x6f: the image manager (gp slot 26), a cache of images loaded from files, shared by
// name. The cache holds one reference to each image it lists; a caller of IMGMGR_LOAD owns one
// more and gives it back with IMGMGR_RELEASE.

#include "fwkc/sdk/IMObject.h"

constexpr unsigned int IMGMGR_GET = 0x6f01;      // wide file name -> the cached image or 0, no reference
constexpr unsigned int IMGMGR_LOAD = 0x6f02;     // wide file name -> image with a reference for the caller, or 0
constexpr unsigned int IMGMGR_SAVE = 0x6f03;     // MSGS_ImgMgrSave* -> 0
constexpr unsigned int IMGMGR_RELEASE = 0x6f04;  // image -> 0

// IMGMGR_SAVE: the image is cached under the name and saved to that file, whose extension
// chooses the file type.
struct MSGS_ImgMgrSave {
    const wchar_t* name;
    IMObject* image;
};

// Makes the image manager, which stores itself in gp slot 26.
IMObject* MakeImageMgr();
