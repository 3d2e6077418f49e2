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

#include "fwkc/data/PackReader.h"

#include "tools/common/InputFile.h"
#include "tools/common/Printable.h"

#include <iostream>
#include <string>

namespace {

std::string Code(uint8_t c)
{
    return c ? toolio::Printable(std::string(1, static_cast<char>(c))) : "-";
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
    std::string bytes, error;
    if (!toolio::ReadInputFile(argv[1], bytes, error)) {
        std::cerr << "packls: " << error << "\n";
        return 1;
    }
    auto* block = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 0;
    pack::Fault fault = pack::Validate(block, bytes.size(), &at);
    if (fault != pack::Fault::None) {
        std::cerr << "packls: " << toolio::Printable(argv[1]) << ": " << pack::FaultText(fault) << " at offset " << at
                  << "\n";
        return 1;
    }
    pack::Walker walk(block + pack::kMagicSize, bytes.size() - pack::kMagicSize);
    pack::Entry e;
    std::string out;
    while (walk.Next(e)) {
        out += Code(e.command);
        out += ' ';
        out += Code(e.option);
        out += ' ' + std::to_string(e.storedSize) + ' ' + std::to_string(e.unpackedSize) + ' ';
        out += toolio::Printable(e.name);
        out += '\n';
    }
    std::cout << out << std::flush;
    return std::cout ? 0 : 1;
}
