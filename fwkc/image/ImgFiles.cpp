// Image files: the type of a file name, and loading and saving through the codec of that type.
// The name's extension alone decides; the bytes are never sniffed.

#include "fwkc/image/ImgCodecs.h"
#include "fwkc/image/ImgLayout.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/text/WideText.h"

#include <cstring>

namespace {

using Decoder = IImage* (*)(const void*, unsigned int);
using Encoder = unsigned int (*)(IImage*, void**);

unsigned int SaveBmpFileForm(IImage* image, void** out)
{
    return SaveBmpMem(image, out, false);
}

struct Codec {
    Decoder decode;
    Encoder encode;
    // Transparent pixels lose their colour when decoded from memory: formats whose alpha is
    // a plain channel. ICO and the own format keep the colour bytes they store.
    bool clearTransparent;
};

// Indexed by IMGFILETYPE.
const Codec kCodecs[] = {
    { nullptr, nullptr, false },
    { LoadBmpMem, SaveBmpFileForm, true },
    { LoadPngMem, SavePngMem, true },
    { LoadIcoMem, SaveIcoMem, false },
    { LoadPFImgMem, SavePFImgMem, false },
    { LoadJpgMem, SaveJpgMem, false }, // every JPEG pixel is opaque: nothing to clear
    { LoadTiffMem, SaveTiffMem, true },
};

const Codec* CodecOf(IMGFILETYPE type)
{
    return type > IMGFILE_NONE && type <= IMGFILE_TIFF ? &kCodecs[type] : nullptr;
}

// A fully transparent pixel is always 0x00000000. This pass runs over every decoded picture, so it
// takes two pixels at a time as one 64-bit value and masks them without branches.
void ClearTransparent(IImage* image)
{
    IMGINFO* info = ImgInfoOf(image);
    unsigned char* p = info->pixels;
    uint32_t i = 0;
    for (; i + 8 <= info->size; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        uint64_t keep
            = ((v & 0xFF000000u) ? 0xFFFFFFFFu : 0) | ((v >> 56) ? 0xFFFFFFFF00000000u : 0);
        if (keep != ~uint64_t(0)) { // opaque pixels are only read, not written again
            v &= keep;
            std::memcpy(p + i, &v, 8);
        }
    }
    if (i < info->size && p[i + 3] == 0)
        std::memset(p + i, 0, 4);
}

struct Extension {
    const wchar_t* text;
    IMGFILETYPE type;
};

const Extension kExtensions[] = {
    { L".png", IMGFILE_PNG },
    { L".pfimg", IMGFILE_PFIMG },
    { L".ico", IMGFILE_ICO },
    { L".bmp", IMGFILE_BMP },
    { L".jpg", IMGFILE_JPEG },
    { L".jpeg", IMGFILE_JPEG },
    { L".tiff", IMGFILE_TIFF },
    { L".tif", IMGFILE_TIFF },
};

} // namespace

IMGFILETYPE GetImageFileType(const wchar_t* name)
{
    if (!name)
        return IMGFILE_NONE;
    const wchar_t* type = WideText::FileTypeInPath(name);
    for (const Extension& e : kExtensions) {
        if (WideText::Compare(type, e.text) == 0)
            return e.type;
    }
    return IMGFILE_NONE;
}

IImage* LoadImgFile(const wchar_t* name)
{
    const Codec* codec = CodecOf(GetImageFileType(name));
    if (!codec)
        return nullptr;
    unsigned char* block = nullptr;
    uint32_t size = 0;
    MSGS_SvcLoadFile load { name, &block, &size };
    if (!GPSend(GP_SERVICES, SVC_LOAD_FILE, &load) || !block)
        return nullptr;
    IImage* image = codec->decode(block, size);
    SysMemFree(block);
    return image;
}

IImage* LoadImgFromMem(const wchar_t* name, const void* data, unsigned int size)
{
    const Codec* codec = CodecOf(GetImageFileType(name));
    if (!codec || !data)
        return nullptr;
    IImage* image = codec->decode(data, size);
    if (image && codec->clearTransparent)
        ClearTransparent(image);
    return image;
}

unsigned int SaveImgToMem(IImage* image, IMGFILETYPE type, void** out)
{
    const Codec* codec = CodecOf(type);
    if (!codec || !image || !out)
        return 0;
    return codec->encode(image, out);
}

int SaveImgFile(const wchar_t* name, IImage* image)
{
    void* block = nullptr;
    unsigned int size = SaveImgToMem(image, GetImageFileType(name), &block);
    if (!size)
        return 0;
    MSGS_SvcSaveFile save { name, block, size };
    MRESULT written = GPSend(GP_SERVICES, SVC_SAVE_FILE, &save);
    SysMemFree(block);
    return written ? 1 : 0;
}

IImage* MakeImage(const wchar_t* name)
{
    return LoadImgFile(name);
}

IImage* MakeImage(const wchar_t* name, const void* data, unsigned int size)
{
    return LoadImgFromMem(name, data, size);
}
