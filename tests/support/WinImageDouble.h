#pragma once
// Stands in for a window's offscreen image until the window system exists: a block of 32-bit
// pixels (bytes red, green, blue, alpha; rows bottom-up) with the image info block, an optional
// DEVICE record, the alpha switch, the lock count, the link and resizing. Every message is
// recorded. A plain image (no DEVICE) answers IMG_GET_DEVICE with 0, as images do.

#include "fwkc/sdk/IImage.h"
#include "tests/support/RecordingObject.h"

#include <cstdint>
#include <map>
#include <vector>

class WinImageDouble : public IImage {
public:
    // device: with a DEVICE record whose rectangle is devRect (default: the whole image).
    WinImageDouble(uint32_t width, uint32_t height, bool device = true);
    WinImageDouble(uint32_t width, uint32_t height, const RECT& devRect);
    ~WinImageDouble() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    // The pixel word at (x, y), y from the top.
    uint32_t Pixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint32_t word);
    void Fill(uint32_t word);
    // All pixels, top row first.
    std::vector<uint32_t> Pixels() const;

    // How many times msg arrived.
    size_t CountOf(unsigned int msg) const { return m_record.CountOf(msg); }
    std::map<unsigned int, MRESULT>& answers = m_record.answers;

    IMGINFO info {};
    DEVICE device {};
    bool hasDevice = true;
    bool alphaSwitch = false;
    int lockCount = 0;
    IMObject* link = nullptr;

private:
    RecordingObject m_record;
    void Allocate(uint32_t width, uint32_t height);
};

// A factory of back images for the double buffer.
IImage* MakeWinImageDouble(DEVICE* device);
