/*
 * Parses a list of document types, one per line with five fields separated by |. A bad line adds
 * an error and parsing goes on, so the result can hold both types and errors; only reaching the
 * type limit stops it early. The texts are converted into strings of their own, so the result does
 * not refer to the input.
 */
#include "tools/docprobe/DocTypeText.h"

#include "fwkc/system/CSystemMac.h"

namespace {

// Empty fields are kept: "a||b" gives three, and an empty line gives one. The views point into
// line, so its text must outlive them.
std::vector<std::string_view> Split(std::string_view line, char sep)
{
    std::vector<std::string_view> fields;
    size_t at = 0;
    for (;;) {
        size_t end = line.find(sep, at);
        fields.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos)
            return fields;
        at = end + 1;
    }
}

bool ReadFlags(std::string_view text, uint32_t& flags)
{
    // Nine digits reach at most 999999999, which fits in 32 bits, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9)
        return false;
    flags = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        flags = flags * 10 + uint32_t(c - '0');
    }
    return true;
}

// A file type: a dot and one or more characters, none of them a dot, slash or blank.
bool GoodExtension(const std::wstring& ext)
{
    if (ext.size() < 2 || ext[0] != L'.')
        return false;
    for (size_t i = 1; i < ext.size(); ++i) {
        if (ext[i] == L'.' || ext[i] == L'/' || ext[i] == L' ' || ext[i] < 0x20)
            return false;
    }
    return true;
}

} // namespace

DocTypeText ParseDocTypeText(std::string_view utf8)
{
    DocTypeText out;
    size_t number = 0;
    for (std::string_view line : Split(utf8, '\n')) {
        // Counted before blank lines and comments are skipped, so that errors name the line's
        // place in the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        auto fail = [&](const char* what) { out.errors.push_back("line " + std::to_string(number) + ": " + what); };
        // Tested only on a line with content: a full list followed by blanks and comments gives no
        // error.
        if (out.types.size() >= DOC_TYPE_TEXT_MAX_TYPES) {
            fail("too many types");
            break;
        }
        std::vector<std::string_view> f = Split(line, '|');
        if (f.size() != 5) {
            fail("five fields separated by | are needed");
            continue;
        }
        DocTypeLine t;
        bool tooLong = false;
        // Same order as the fields in the line; the fifth, the flags, is read separately.
        std::wstring* fields[] = { &t.extension, &t.category, &t.subcategory, &t.description };
        for (size_t i = 0; i < 4; ++i) {
            *fields[i] = SysText::FromOs(f[i]);
            // The limit counts wide characters after conversion, not UTF-8 bytes.
            tooLong = tooLong || fields[i]->size() > DOC_TYPE_TEXT_MAX_FIELD;
        }
        if (tooLong) {
            fail("a field is too long");
            continue;
        }
        if (!GoodExtension(t.extension)) {
            fail("the file type must be a dot and a name");
            continue;
        }
        if (!ReadFlags(f[4], t.flags)) {
            fail("the flags must be a decimal number");
            continue;
        }
        out.types.push_back(std::move(t));
    }
    return out;
}
