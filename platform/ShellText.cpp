/*
 * Converts between file URLs and paths byte by byte, without checking that the bytes are UTF-8.
 * Decoding peels off the scheme, then the host, then any query or fragment, and only then undoes
 * the escapes, so an escaped ? or # stays in the name.
 */
#include "platform/ShellText.h"

namespace ShellText {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only text is folded to lower case, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool FileUrlToPath(std::string_view url, std::string& path)
{
    path.clear();
    if (!StartsWithNoCase(url, "file:"))
        return false;
    std::string_view rest = url.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        size_t slash = rest.find('/');
        if (slash == rest.npos)
            return false;
        std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !StartsWithNoCase(host, "localhost"))
            return false;
        // The prefix test alone would accept a longer host that begins with localhost; nine
        // characters make it exact.
        if (!host.empty() && host.size() != 9)
            return false;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/'))
        return false;
    // A query or fragment is no part of a file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    // Built apart from path, which stays empty when a later escape turns out bad.
    std::string out;
    out.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == 0)
            return false; // no file name holds a 0 byte
        if (rest[i] != '%') {
            out.push_back(rest[i]);
            continue;
        }
        // Both digits must lie inside rest: in "/a%20" the % is at 2 and 4 < 5 holds, while "/a%2"
        // ends too soon and is refused.
        int hi = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        int lo = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    path = std::move(out);
    return true;
}

std::string PathToFileUrl(std::string_view path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char ch : path) {
        // Unsigned, so that a byte such as 0xC3 shifts to index 12 and not to a negative one.
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url.push_back(ch);
        } else {
            url.push_back('%');
            url.push_back(digits[c >> 4]);
            url.push_back(digits[c & 15]);
        }
    }
    return url;
}

} // namespace ShellText
