// packls FILE: lists the items of a pack, one line each:
//
//   <letter> <digit> <stored> <unpacked> <name>
//
// letter is the install-script command letter and digit the option byte, each as a character
// or '-' when 0; sizes in decimal; the name as UTF-8. What is not printable in them (control
// characters, such as those of a masked password, and bytes that are not UTF-8) is shown as
// \xNN. Exit status 0. A file that cannot be read (a folder, a device, a FIFO, a read error) or
// is not a well-formed pack: one line on standard error naming the problem, exit status 1.
// A wrong command line: the usage and exit status 2 (--help: the usage, status 0).
//
// Only the entries' headers are read, through a small window, never the items' data: a pack of
// any size lists in a few hundred KiB of memory. The whole pack is checked before the first line
// is printed, so a damaged pack prints nothing on standard output.

#include "fwkc/data/PackIndex.h"

#include "tools/common/InputFile.h"
#include "tools/common/Printable.h"

#include <iostream>
#include <string>

namespace {

std::string Code(uint8_t c)
{
    return c ? toolio::Printable(std::string(1, static_cast<char>(c))) : "-";
}

std::string Line(const pack::Entry& e)
{
    return Code(e.command) + ' ' + Code(e.option) + ' ' + std::to_string(e.storedSize) + ' '
        + std::to_string(e.unpackedSize) + ' ' + toolio::Printable(e.name) + '\n';
}

// The line for a pack that is not well formed. Read from a file, "too short" past the first
// eight bytes means a read came back short: the file shrank or a read failed.
std::string Problem(const toolio::InputFile& file, pack::Fault fault, size_t at)
{
    if (fault == pack::Fault::TooShort && file.Size() >= pack::kMagicSize + 4)
        return file.Shown() + ": cannot read at offset " + std::to_string(at);
    return file.Shown() + ": " + pack::FaultText(fault) + " at offset " + std::to_string(at);
}

} // namespace

int main(int argc, char** argv)
{
    constexpr char kUsage[] = "usage: packls FILE    lists the items of a pack\n";
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << kUsage;
        return 2;
    }
    toolio::InputFile file;
    std::string error;
    if (!file.Open(argv[1], error)) {
        std::cerr << "packls: " << error << "\n";
        return 1;
    }
    size_t at = 0;
    pack::Fault fault = pack::ReadFileEntries(
        file.Descriptor(), file.Size(), &at, [](uint64_t, const pack::Entry&) {});
    if (fault == pack::Fault::None) {
        fault = pack::ReadFileEntries(file.Descriptor(), file.Size(), &at,
            [](uint64_t, const pack::Entry& e) { std::cout << Line(e); });
    }
    // A fault on the second read: the file changed between the two.
    if (fault != pack::Fault::None) {
        std::cout << std::flush;
        std::cerr << "packls: " << Problem(file, fault, at) << "\n";
        return 1;
    }
    std::cout << std::flush;
    return std::cout ? 0 : 1;
}
