// Which row kernels the drawing context uses: AVX2 where the processor has it and it is
// allowed, else SSE2.

#include "fwkw/draw/SpanKernels.h"

#include "fwkw/sdk/IDraw.h"

#include <atomic>

namespace {

std::atomic<bool> g_avx2Allowed { true };

} // namespace

AlphaRule AlphaRuleOfMode(uint32_t mode)
{
    switch (mode) {
    case DRAWMODE_OPAQUE: return AlphaRule::Opaque;
    case DRAWMODE_OVER: return AlphaRule::Over;
    case DRAWMODE_SRC_ALPHA: return AlphaRule::Source;
    default: return AlphaRule::Keep;
    }
}

const SpanKernels& ActiveSpanKernels()
{
    static const SpanKernels* const avx2 = Avx2SpanKernels();
    return avx2 && g_avx2Allowed.load(std::memory_order_relaxed) ? *avx2 : Sse2SpanKernels();
}

void SetAvx2SpanKernelsAllowed(bool allowed)
{
    g_avx2Allowed.store(allowed, std::memory_order_relaxed);
}
