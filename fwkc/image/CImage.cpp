/*
 * Holds one block of 32-bit pixels and answers messages about it. The constructor allocates the
 * block and fills m_info, the record from which the pixel handlers take their pointer and sizes.
 * Both copying handlers write into a second image and leave this one as it was. The save handlers
 * taking narrow names turn the name into wide text and go on through the wide handlers, so the
 * checks and the save itself sit in one place.
 */
#include "fwkc/image/CImage.h"

#include "fwkc/image/ImgLayout.h"
#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IStr.h"

#include <algorithm>
#include <cstring>

namespace {

// The exactly rounded value of t / 255 for t up to 255 * 255.
inline uint32_t Div255(uint32_t t)
{
    // Rounds to nearest without a division: t = 127 gives (0 + 255) >> 8 = 0, while t = 128 gives
    // (1 + 256) >> 8 = 1.
    return (((t + 128) >> 8) + t + 128) >> 8;
}

// Fills count pixels a word at a time: a large picture is filled at memory speed, not one byte
// after another. The word's bytes are 00 00 00 FF whatever the machine's byte order.
void FillOpaqueBlack(unsigned char* pixels, uint32_t count)
{
    static constexpr unsigned char kBytes[4] = { 0, 0, 0, 0xFF };
    uint32_t word = 0;
    std::memcpy(&word, kBytes, 4);
    std::fill_n(reinterpret_cast<uint32_t*>(pixels), count, word);
}

} // namespace

CImage::CImage(unsigned int width, unsigned int height, bool opaqueBlack)
{
    uint32_t bytes = 0;
    // On this return and the one after a failed allocation m_made stays false, which is how
    // HasPixels tells a failed image from an empty one.
    if (!ImgPixelBytes(width, height, bytes))
        return;
    // A picture of zero bytes gets no block: its pixel pointer stays null, yet it still counts as
    // made.
    if (bytes) {
        m_info.pixels = static_cast<unsigned char*>(SysMemAlloc(bytes));
        if (!m_info.pixels)
            return;
    }
    m_info.end = m_info.pixels + bytes;
    m_info.size = bytes;
    m_info.stride = width * 4;
    m_info.bytesPerPixel = 4;
    m_info.width = width;
    m_info.height = height;
    m_info.flags = 1;
    // The right and bottom edges are inclusive, so a width of 10 gives 0 to 9 and a width of 0
    // gives -1.
    m_info.rect = RECT { 0, 0, static_cast<int32_t>(width) - 1, static_cast<int32_t>(height) - 1 };
    m_made = true;
    if (opaqueBlack)
        FillOpaqueBlack(m_info.pixels, bytes / 4);
}

CImage::~CImage()
{
    SysMemFree(m_info.pixels);
}

MRESULT CImage::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_COPY:
    case IMG_COPY:
        return OnCopy();
    case OBJ_GET_KIND:
        return OBJKIND_IMAGE;
    case OBJ_SERIALIZE:
        return OnSerialize(param);
    case IMG_IS_IMAGE:
        return 1;
    case IMG_GET_INFO:
        // This is the address of the member itself, not a copy: it is valid only as long as the
        // image, and writes through it change the image.
        return reinterpret_cast<MRESULT>(&m_info);
    case IMG_COPY_NO_ALPHA:
        return OnCopyNoAlpha(param);
    case IMG_ALPHA_CLEAR:
        return OnAlphaClear();
    case IMG_SAVE_TO_FILE:
        return OnImgSaveToFile(param);
    case IMG_SAVE_TO_FILE_A:
        return OnImgSaveToFileA(param);
    case IMG_SAVE_TO_MEM:
        return OnImgSaveToMem(param);
    case IMG_SAVE_TO_MEM_A:
        return OnImgSaveToMemA(param);
    default:
        return IImage::Msg(msg, param);
    }
}

MRESULT CImage::OnCopy()
{
    IImage* copy = MakeImageToFill(m_info.width, m_info.height);
    // An empty image has a null pixel pointer, which memcpy must not be given even for zero bytes.
    if (copy && m_info.size)
        std::memcpy(ImgInfoOf(copy)->pixels, m_info.pixels, m_info.size);
    return reinterpret_cast<MRESULT>(copy);
}

MRESULT CImage::OnSerialize(void* param)
{
    auto* stream = static_cast<IMObject*>(param);
    if (!stream)
        return 0;
    stream->Msg(ARY_IX_ADD_UINT, MsgParam(m_info.width));
    stream->Msg(ARY_IX_ADD_UINT, MsgParam(m_info.height));
    for (uint32_t i = 0; i < m_info.size; i += 4) {
        const unsigned char* p = m_info.pixels + i;
        // Packs the bytes lowest first whatever the machine's byte order: 10 20 30 FF (hex)
        // becomes 0xFF302010. The cast on the last byte keeps the shift out of int's sign bit.
        uint32_t value = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        stream->Msg(ARY_IX_ADD_UINT, MsgParam(value));
    }
    return 1;
}

MRESULT CImage::OnCopyNoAlpha(void* param)
{
    // The background colour travels in the parameter itself, not behind a pointer.
    auto background = static_cast<uint32_t>(ParamValue(param));
    IImage* copy = MakeImageToFill(m_info.width, m_info.height);
    if (!copy)
        return 0;
    unsigned char* out = ImgInfoOf(copy)->pixels;
    const unsigned char bg[4] = { static_cast<unsigned char>(background),
        static_cast<unsigned char>(background >> 8), static_cast<unsigned char>(background >> 16),
        static_cast<unsigned char>(background >> 24) };
    for (uint32_t i = 0; i < m_info.size; i += 4) {
        const unsigned char* p = m_info.pixels + i;
        uint32_t a = p[3];
        // Weights pixel and background by a and 255 - a, so the sum stays within Div255's range. A
        // channel of 200 at alpha 128 over 0 gives 25600, which becomes 100.
        for (int c = 0; c < 3; ++c)
            out[i + c] = static_cast<unsigned char>(Div255(p[c] * a + bg[c] * (255 - a)));
        out[i + 3] = bg[3];
    }
    return reinterpret_cast<MRESULT>(copy);
}

MRESULT CImage::OnAlphaClear()
{
    // Clears the colour bytes along with the alpha, leaving each pixel 0.
    if (m_info.size)
        std::memset(m_info.pixels, 0, m_info.size);
    return 0;
}

MRESULT CImage::OnImgSaveToFile(void* param)
{
    auto* name = static_cast<const wchar_t*>(param);
    return name ? SaveImgFile(name, this) : 0;
}

MRESULT CImage::OnImgSaveToFileA(void* param)
{
    if (!param)
        return 0;
    Ref<IStr> name(MakeStr(static_cast<const char*>(param)));
    if (!name)
        return 0;
    // The string object stays in scope until the save returns, because the wide text is obtained
    // from it.
    return OnImgSaveToFile(reinterpret_cast<void*>(name->Msg(STR_GET_TEXT_W, nullptr)));
}

MRESULT CImage::OnImgSaveToMem(void* param)
{
    auto* rec = static_cast<const MSGS_ImgSaveToMem*>(param);
    if (!rec || !rec->name || !rec->out)
        return 0;
    // The name serves only to choose the file format; the encoded picture goes to rec->out.
    return SaveImgToMem(this, GetImageFileType(rec->name), rec->out);
}

MRESULT CImage::OnImgSaveToMemA(void* param)
{
    auto* rec = static_cast<const MSGS_ImgSaveToMemA*>(param);
    if (!rec || !rec->name)
        return 0;
    Ref<IStr> name(MakeStr(rec->name));
    if (!name)
        return 0;
    // A null out is not tested above because OnImgSaveToMem refuses it.
    MSGS_ImgSaveToMem wide { reinterpret_cast<const wchar_t*>(name->Msg(STR_GET_TEXT_W, nullptr)),
        rec->out };
    return OnImgSaveToMem(&wide);
}
