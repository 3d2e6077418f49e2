#include "services/CryptSvc/CryptRandom.h"

#include <cstring>
#include <mutex>

namespace {

constexpr int kStateWords = 96;
constexpr int kWarmUp = 6048;

// 96 words of state and 7 copies of words 0 to 6, so that a draw near the end reads on past it.
uint32_t RandTbl[kStateWords + 7];
int RandHead = 0; // byte index, a multiple of 4 from 0 to 380
std::mutex RandLock;

uint32_t NextLocked()
{
    RandHead -= 4;
    if (RandHead < 0) {
        RandHead = 380;
        std::memcpy(RandTbl + kStateWords, RandTbl, 7 * sizeof(uint32_t));
    }
    uint32_t* T = RandTbl + RandHead / 4;
    uint32_t x = (T[6] ^ T[7] ^ T[4] ^ T[3] ^ T[2]) + T[0];
    T[0] = x;
    return x;
}

} // namespace

uint32_t RandomUInt()
{
    std::lock_guard lock(RandLock);
    return NextLocked();
}

uint32_t InitRandom(int count, const char* seed)
{
    std::lock_guard lock(RandLock);
    // The first byte, sign-extended, starts the stirring; no seed reads as a 0 byte.
    uint32_t s = static_cast<uint32_t>(
        static_cast<int32_t>(seed && count > 0 ? static_cast<signed char>(seed[0]) : 0));
    std::memset(RandTbl, 0, sizeof RandTbl);
    RandHead = 0;
    for (int k = 4 * (count > 0 && seed ? count : 0) - 1; k >= 0; --k) {
        s = s * 20077 + 11;
        if (static_cast<unsigned char>(seed[k / 4]) >> (k % 4) & 1) {
            for (int i = 0; i < 5; ++i) {
                s = s * 20077 + 11;
                RandTbl[(s & 0xFFFF) % kStateWords] ^= 1;
            }
        }
    }
    // A seed without a set bit among its low nibbles would leave every word 0, and every draw
    // after it 0: one fixed bit keeps the sequence alive and still the same for the same seed.
    bool allZero = true;
    for (int i = 0; i < kStateWords && allZero; ++i)
        allZero = RandTbl[i] == 0;
    if (allZero)
        RandTbl[0] = 1;
    uint32_t last = 0;
    for (int i = 0; i < kWarmUp; ++i)
        last = NextLocked();
    return last;
}
