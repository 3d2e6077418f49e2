#include "tools/mkpack/PackStrings.h"

#include "setup/app/PackageTexts.h"

#include <cstdlib>

namespace mkpack {

namespace {

// Characters of UTF-8 text: every byte that does not continue a sequence.
size_t Chars(const std::string& text)
{
    size_t n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The id at the start of s ("302,..." or "302"); 0 when s does not start with digits.
unsigned long LeadingId(const std::string& s, size_t& end)
{
    char* stop = nullptr;
    unsigned long id = std::strtoul(s.c_str(), &stop, 10);
    end = static_cast<size_t>(stop - s.c_str());
    return end ? id : 0;
}

} // namespace

std::vector<std::string> LongPackageStrings(std::istream& in)
{
    std::vector<std::string> found;
    auto check = [&](unsigned long id, int line, size_t n) {
        if (id >= PackageTexts::kFirstString && id <= PackageTexts::kLastString && n > kPackageStringChars)
            found.push_back("line " + std::to_string(line) + ": package string " + std::to_string(id)
                + " has " + std::to_string(n) + " characters; the installer shows only the first "
                + std::to_string(kPackageStringChars));
    };
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const bool crlf = !line.empty() && line.back() == '\r';
        if (crlf)
            line.pop_back();
        size_t end = 0;
        if (line.starts_with('*')) {
            // "*ID,text": the rest of the line after the comma.
            unsigned long id = LeadingId(line.substr(1), end);
            if (id && 1 + end < line.size() && line[1 + end] == ',')
                check(id, number, Chars(line.substr(2 + end)));
        } else if (line.starts_with("MLTEXT ")) {
            // The lines up to one that begins with '*', each with its line end.
            unsigned long id = LeadingId(line.substr(7), end);
            const int first = number;
            size_t chars = 0;
            while (std::getline(in, line)) {
                ++number;
                if (line.starts_with('*'))
                    break;
                chars += Chars(line) + 1;
            }
            check(id, first, chars);
        }
    }
    return found;
}

} // namespace mkpack
