// gfxprobe: a small program for tests and people that drives the graphics code from the command
// line.
//
//   gfxprobe dump FILE       loads an image by its file type and prints "W H", then one line per
//                            row, top row first, each pixel as 8 hex digits AARRGGBB separated
//                            by single spaces
//   gfxprobe convert IN OUT  loads IN and saves OUT, each by its file type
//   gfxprobe draw W H SCRIPT OUT
//                            runs a drawing script on a new W x H image and saves it as OUT
//
// Exit status 0 on success; 1 with one line on standard error when loading or saving fails;
// 2 for a wrong command line.

#include "tools/gfxprobe/ProbeCommand.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/text/WideText.h"

#include <cstring>
#include <iostream>

namespace {

const ProbeCommand kCommands[] = {
    { "dump", "FILE", 1, RunDump },
    { "convert", "IN OUT", 2, RunConvert },
    { "draw", "W H SCRIPT OUT", 4, RunDraw },
};

int Usage()
{
    std::cerr << "usage:\n";
    for (const ProbeCommand& c : kCommands)
        std::cerr << "  gfxprobe " << c.name << " " << c.operands << "\n";
    return 2;
}

} // namespace

std::wstring ProbeFileName(const char* operand)
{
    size_t n = std::strlen(operand);
    std::wstring name(n, L'\0');
    name.resize(WideText::Utf8DecodeOs(operand, n, name.data()));
    return name;
}

int ProbeFail(const std::string& text)
{
    std::cerr << "gfxprobe: " << text << "\n";
    return 1;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    for (const ProbeCommand& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0)
            continue;
        if (argc - 2 != c.operandCount)
            return Usage();
        // Files are read and written through the services toolbox; without a system object the
        // framework's blocks come from the platform heap.
        GetGPAdr();
        InitGPPtrs();
        Ref<IServices> services(MakeServices());
        int status = c.run(argv + 2);
        services.reset();
        InitGPPtrs();
        return status;
    }
    return Usage();
}
