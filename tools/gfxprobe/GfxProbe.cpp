// gfxprobe: small image probes for tests and for looking at drawing from outside.
//   gfxprobe draw W H SCRIPT OUT

#include "tools/gfxprobe/GfxDraw.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "draw") == 0)
        return GfxProbeDraw(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: gfxprobe draw W H SCRIPT OUT\n");
    return 1;
}
