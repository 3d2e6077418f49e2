// Which row kernels the drawing context uses: AVX2 where the processor has it, else SSE2.

#include "fwkw/draw/SpanKernels.h"

#include "fwkw/sdk/IDraw.h"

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
    static const SpanKernels& active = Avx2SpanKernels() ? *Avx2SpanKernels() : Sse2SpanKernels();
    return active;
}
