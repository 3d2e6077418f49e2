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
// Exit status 0 on success; 1 with one line on standard error when loading or saving fails,
// naming the file and the cause (tools/gfxprobe/ImageFiles.h);
// 2 with the usage for a wrong command line (--help prints it with status 0).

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

// The usage on standard error with status 2 for a wrong command line, or on standard output
// with status 0 when asked for.
int Usage(bool asked = false)
{
    std::ostream& out = asked ? std::cout : std::cerr;
    out << "usage:\n";
    for (const ProbeCommand& c : kCommands)
        out << "  gfxprobe " << c.name << " " << c.operands << "\n";
    return asked ? 0 : 2;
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
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return Usage(true);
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
