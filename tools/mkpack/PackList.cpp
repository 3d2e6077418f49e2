/*
 * Turns the text of an install package's item list into ListItem records and judges the finished
 * list. ReadPackList splits each line into fields, parses them and appends a record, stopping at
 * the first bad line. The checks then take the whole vector in list order and keep nothing between
 * calls: CheckPackList and CheckPackageTexts refuse a list with a reason, while UnreadCommands
 * returns warnings. They report the line number that ReadPackList stored in each record.
 */
#include "tools/mkpack/PackList.h"

#include "setup/app/PackageTexts.h"
#include "setup/engine/ScriptRules.h"
#include "tools/mkpack/ScriptCheck.h"

#include <cstring>
#include <strings.h>

namespace mkpack {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Splits a line into fields separated by blanks. A field that begins with '"' runs to the next
// lone '"'; two '"' inside it stand for one.
bool SplitFields(const std::string& line, std::vector<std::string>& fields, std::string& error)
{
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            return true;
        std::string field;
        // A quote is special only as the first character of a field: a"b stays as written, while
        // "a ""b""" gives a "b".
        if (line[i] == '"') {
            ++i;
            while (true) {
                if (i == line.size()) {
                    error = "unclosed quote";
                    return false;
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // Without this test "a"b would come out as two fields, a and b.
            if (i < line.size() && !IsBlank(line[i])) {
                error = "text after a closing quote";
                return false;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i]))
                field += line[i++];
        }
        fields.push_back(field);
    }
}

// A one-character field: the character's code, or 0 for '-'.
bool CodeField(const std::string& field, const char* what, uint8_t& out, std::string& error)
{
    // An empty or longer field becomes 0 here, which the range test below refuses together with
    // blanks, control characters and bytes from 0x7f up.
    unsigned char c = field.size() == 1 ? static_cast<unsigned char>(field[0]) : 0;
    if (c <= ' ' || c >= 0x7f) {
        error = std::string(what) + " must be one printable character or '-': " + field;
        return false;
    }
    out = c == '-' ? 0 : c;
    return true;
}

// Fills item as it goes, so after a failure item may be half set and must be dropped, as
// ReadPackList does.
bool ParseItem(const std::vector<std::string>& fields, ListItem& item, std::string& error)
{
    if (fields.size() < 4 || fields.size() > 5) {
        error = "expected: letter option mode name [source]";
        return false;
    }
    if (!CodeField(fields[0], "the command letter", item.command, error)
        || !CodeField(fields[1], "the option digit", item.option, error))
        return false;
    const std::string& mode = fields[2];
    if (mode == "-")
        item.mode = Mode::None;
    else if (mode == "z")
        item.mode = Mode::Deflate;
    else if (mode == "s")
        item.mode = Mode::Store;
    else {
        error = "the mode must be z, s or -: " + mode;
        return false;
    }
    item.name = fields[3];
    if (item.mode == Mode::None && fields.size() == 5) {
        error = "an item of mode - takes no source";
        return false;
    }
    if (item.mode != Mode::None) {
        if (fields.size() != 5 || fields[4].empty()) {
            error = "an item of mode z or s needs a source file";
            return false;
        }
        item.source = fields[4];
    }
    return true;
}

} // namespace

// Appends to items without clearing it, and on failure leaves the items of the lines before the
// bad one. A list of comments alone gives true and adds no items; CheckPackList is what refuses an
// empty list.
bool ReadPackList(std::istream& in, std::vector<ListItem>& items, std::string& error)
{
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        // getline keeps the '\r' of a CRLF line, and it would otherwise end up in the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::vector<std::string> fields;
        ListItem item;
        item.line = number;
        if (!SplitFields(line, fields, error) || !ParseItem(fields, item, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
        items.push_back(item);
    }
    return true;
}

namespace {

bool SameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

std::string AtLine(int line, const std::string& reason)
{
    return "line " + std::to_string(line) + ": " + reason;
}

} // namespace

// The 0 is the command of a data item, so the name is what decides; callers test the item's own
// command themselves.
bool IsResourceScript(const std::string& name)
{
    return PackageTexts::RoleOf(0, name) == PackageTexts::Role::Script;
}

bool CheckPackList(const std::vector<ListItem>& items, bool storeAll, std::string& error)
{
    if (items.empty()) {
        error = "the list holds no items";
        return false;
    }
    bool commandSeen = false, endSeen = false, bannerSeen = false;
    ScriptCheck script;
    for (const ListItem& item : items) {
        const bool readInPlace = SameName(item.name, "setup.png") || SameName(item.name, "EULA.TXT")
            || IsResourceScript(item.name);
        if (item.command == 0 && readInPlace && item.mode == Mode::Deflate && !storeAll) {
            error = AtLine(item.line, item.name + " is read in place by the installer: store it with s, not z");
            return false;
        }
        if (item.command == 0) {
            // Comes before the end test below, so a banner after E counts too. One of mode - has
            // no data and does not count.
            bannerSeen = bannerSeen || (SameName(item.name, "setup.png") && item.mode != Mode::None);
            continue;
        }
        // Commands after the end never run (UnreadCommands warns of them).
        if (endSeen)
            continue;
        const char letter = static_cast<char>(item.command);
        // strchr also matches the terminating zero, but command 0 was handled above. The order X,
        // M, E passes this test; M, X, E stops at X, because M set commandSeen.
        if (std::strchr("AIXY", letter)) {
            if (commandSeen) {
                error = AtLine(item.line, std::string("the installer reads ") + letter
                        + " only before the first command: here it is an unknown command");
                return false;
            }
        } else if (std::strchr("MCFGJDKSPTUBRE", letter)) {
            commandSeen = true;
            endSeen = letter == 'E';
        } else {
            error = AtLine(item.line, std::string("unknown command letter ") + letter);
            return false;
        }
        std::string why;
        // The script check gets the items in order up to and including E, since what it accepts
        // depends on the folder and boxes of earlier items.
        if (!script.Item(item, why)) {
            error = AtLine(item.line, why);
            return false;
        }
    }
    // A missing item has no line of its own, so the last item's line is reported; the empty-list
    // test at the top makes back() valid.
    const int last = items.back().line;
    if (!endSeen) {
        error = AtLine(last, "the list ends without its end item E");
        return false;
    }
    if (!bannerSeen) {
        error = AtLine(last, "the list ends without the banner item setup.png, which the installer needs");
        return false;
    }
    return true;
}

bool CheckPackageTexts(const std::vector<ListItem>& items, std::string& error)
{
    // Data items are packed and found wherever they stand, after the end item too.
    bool agreement = false, script = false;
    for (const ListItem& item : items) {
        if (item.command != 0 || item.mode == Mode::None)
            continue;
        agreement = agreement || SameName(item.name, "EULA.TXT");
        script = script || IsResourceScript(item.name);
    }
    if (agreement && script)
        return true;
    const std::string scriptItem = "a resource script *.RSC (the wizard's texts)";
    const std::string missing = !agreement && !script ? "the agreement EULA.TXT and " + scriptItem
        : !agreement                                  ? "the agreement EULA.TXT"
                                                      : scriptItem;
    error = AtLine(items.empty() ? 0 : items.back().line,
        "the list ends without " + missing + ", which the installer needs");
    return false;
}

std::vector<std::string> UnreadCommands(const std::vector<ListItem>& items)
{
    std::vector<std::string> warnings;
    bool endSeen = false;
    // Filled during the walk, so a box counts only for the items after it. Add takes the digit's
    // value, 3 for '3', while CanRun takes the character.
    ScriptRules::OptionBoxes boxes;
    for (const ListItem& item : items) {
        const char letter = static_cast<char>(item.command);
        if (endSeen && item.command != 0)
            warnings.push_back(AtLine(item.line, std::string("the ") + letter
                + " item stands after the end item E: it is packed but never runs"));
        else if ((letter == 'X' || letter == 'Y') && ScriptRules::IsOptionDigit(item.option))
            boxes.Add(item.option - '0', static_cast<size_t>(item.line));
        else if (ScriptRules::IsGated(item.command) && ScriptRules::IsOptionDigit(item.option)
            && !boxes.CanRun(item.option))
            warnings.push_back(AtLine(item.line, std::string("the ") + letter + " item's option digit "
                + static_cast<char>(item.option)
                + " has no box (no X or Y item): it is packed but never runs"));
        // Set after the tests, so the first E gets no warning but a second E does.
        endSeen = endSeen || item.command == 'E';
    }
    return warnings;
}

} // namespace mkpack
