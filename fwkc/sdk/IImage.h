#pragma once
// Interface 0x07: images. An image is a block of 32-bit pixels that the drawing engine writes
// through the pointer of its information block. One pixel is the value 0xAARRGGBB stored
// little-endian, so its bytes in memory are blue, green, red, alpha; rows lie bottom-up without
// padding: pixel (x, y), y counted from the top, is at pixels + ((height - 1 - y) * width + x) * 4.
// Every image class (the plain CImage and the window system's offscreen images) keeps this one
// order; a display surface that wants another order converts when it shows the pixels.
//
// Ids 0x0709 to 0x070f, 0x0725, 0x0728, 0x0729 and 0x0733 are the window-image requests: a plain
// CImage answers them with 0 (no device record, no resize, no refresh).

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h" // RECT

#include <cstdint>

class IArray;

class IImage : public IMObject { };

constexpr unsigned int IMG_IS_IMAGE = 0x0700; // -> 1
constexpr unsigned int IMG_COPY = 0x0701; // -> a new copy (as OBJ_COPY)
constexpr unsigned int IMG_GET_INFO = 0x0702; // -> IMGINFO* that lives with the image
constexpr unsigned int IMG_RESIZE = 0x0709; // RECT* -> 0 (window images)
constexpr unsigned int IMG_REFRESH = 0x070a; // 0 or RECT* -> 0 (window images)
constexpr unsigned int IMG_REFRESH2 = 0x070b; // MSGS_ImgRefresh2* -> 0 (window images)
constexpr unsigned int IMG_RESIZED = 0x070c; // sent to the linked object after a resize
constexpr unsigned int IMG_SET_LINK = 0x070d; // object -> the previous one (window images)
constexpr unsigned int IMG_LOCK = 0x070e; // -> 0 (window images)
constexpr unsigned int IMG_UNLOCK = 0x070f; // -> 0 (window images)
constexpr unsigned int IMG_COPY_NO_ALPHA = 0x0715; // background 0xAARRGGBB -> new blended copy
constexpr unsigned int IMG_ALPHA_CLEAR = 0x0724; // -> 0; every pixel byte becomes 0
constexpr unsigned int IMG_DEBUG_DISPLAY = 0x0725; // -> 0 (window images)
constexpr unsigned int IMG_GET_DEVICE = 0x0728; // -> DEVICE* (window images), 0 otherwise
constexpr unsigned int IMG_GET_ORIG_DEVICE = 0x0729; // -> DEVICE* as given (window images)
constexpr unsigned int IMG_SET_ALPHA = 0x0733; // flag -> 1 (window images)
constexpr unsigned int IMG_SAVE_TO_FILE = 0x073c; // wide file name -> 1 saved, 0 not
constexpr unsigned int IMG_SAVE_TO_FILE_A = 0x073d; // UTF-8 file name -> 1 saved, 0 not
constexpr unsigned int IMG_SAVE_TO_MEM = 0x073e; // MSGS_ImgSaveToMem* -> byte count or 0
constexpr unsigned int IMG_SAVE_TO_MEM_A = 0x073f; // MSGS_ImgSaveToMemA* -> byte count or 0

// The information block of an image (IMG_GET_INFO). It lives inside the image: the pointer stays
// valid as long as the image does, and its pointers change only when a window image is resized.
struct IMGINFO {
    unsigned char* pixels; // first byte of the bottom row
    unsigned char* end; // pixels + size
    uint32_t size; // width * height * 4
    uint32_t stride; // width * 4
    uint32_t bytesPerPixel; // always 4
    uint32_t width;
    uint32_t height;
    int32_t originX; // the image's own origin: an image copy subtracts it from its position
    int32_t originY;
    uint32_t flags; // 1 in every CImage; the has-alpha mark of a window image
    RECT rect; // {0, 0, width - 1, height - 1}
};

// The device a window image draws to, filled in by its creator and always copied whole.
struct DEVICE {
    IMObject* owner; // the window; the image itself in an image's working copy
    uintptr_t reserved1;
    RECT rect; // the device rectangle, edges included
    int16_t outer[4]; // window: outer bounds on the screen, top, left, bottom, right
    uint32_t creating; // window: 1 until the platform window exists
    int32_t screenX; // window: position of the outer bounds on the screen
    int32_t screenY;
    uint32_t resolutionX; // printer: dots per inch
    uint32_t resolutionY;
    void* context; // the device's drawing context
    void* view; // window: its content view
    void* platformWindow; // window: the platform's window
    uintptr_t reserved16;
    uint32_t kind; // DEVICE_KIND_*
};

constexpr uint32_t DEVICE_KIND_WINDOW = 1;
constexpr uint32_t DEVICE_KIND_PRINTER = 2;
constexpr uint32_t DEVICE_KIND_IMAGE = 3;

// IMG_REFRESH2: draw a window image into a view's drawing context.
struct MSGS_ImgRefresh2 {
    void* context;
    RECT bounds;
    uint32_t useAlpha;
};

struct MSGS_ImgSaveToMem {
    const wchar_t* name; // only its extension counts: it chooses the file type
    void** out; // receives the encoded block (free it with SYSTEM_MEM_FREE)
};

struct MSGS_ImgSaveToMemA {
    const char* name; // UTF-8
    void** out;
};

// Image file kinds, chosen by a file name's extension alone (never sniffed from the bytes).
enum IMGFILETYPE : unsigned int {
    IMGFILE_NONE = 0,
    IMGFILE_BMP = 1, // ".bmp"
    IMGFILE_PNG = 2, // ".png"
    IMGFILE_ICO = 3, // ".ico"
    IMGFILE_PFIMG = 4, // ".pfimg", the framework's own compressed format
    IMGFILE_JPEG = 5, // ".jpg", ".jpeg"
    IMGFILE_TIFF = 6, // ".tiff", ".tif"
};

// Largest image that is made: larger sizes, whether asked for or read from a file, give null,
// so that hostile input cannot exhaust memory.
constexpr uint32_t IMG_MAX_SIDE = 32768;
constexpr uint32_t IMG_MAX_BYTES = 256u << 20;

// Factories; each returns a new image with a reference count of 1, or null.
// A width x height image, every pixel opaque black (0xFF000000); null over the limits above
// or when the pixels cannot be allocated.
IImage* MakeImage(unsigned int width, unsigned int height);
// An image file, decoded by the type of its name.
IImage* MakeImage(const wchar_t* name);
// size bytes of an image file held in memory, decoded by the type of name; never reads past size.
IImage* MakeImage(const wchar_t* name, const void* data, unsigned int size);
// A copy of the pixels of any object that answers IMG_GET_INFO (window images included).
IImage* MakeImage(IImage* source);
// Reads the serial form that OBJ_SERIALIZE writes, at the stream's cursor: u32 width, u32 height,
// then width * height u32 pixel values, bottom row first.
IImage* MakeImage(IArray* stream);

// Image files. Encoded blocks come from the system allocator; whoever receives one frees it with
// SYSTEM_MEM_FREE. Decoders never take over the block they are given.
IMGFILETYPE GetImageFileType(const wchar_t* name);
IImage* LoadImgFile(const wchar_t* name);
IImage* LoadImgFromMem(const wchar_t* name, const void* data, unsigned int size);
// 1 when an encoder produced data and the whole file was written, 0 otherwise.
int SaveImgFile(const wchar_t* name, IImage* image);
// The byte count of the new block stored at out; 0 on failure or for IMGFILE_NONE (out untouched).
unsigned int SaveImgToMem(IImage* image, IMGFILETYPE type, void** out);
