// mkpack: writes a pack archive.
//
//   mkpack [-s] OUT DIR    packs every file under DIR: names relative to DIR with '/', sorted
//                          byte by byte, file times kept; an item is deflated only when that
//                          makes it smaller
//   mkpack [-s] [--unchecked] OUT LIST
//                          builds an install package from an item list (tools/README.md); a
//                          list that would give a package the installer cannot use (no E, an
//                          unknown letter, no banner, no agreement or resource script, ...) is
//                          refused naming its line, unless
//                          --unchecked, which the installer's tests use to make such packages
//
// -s stores every item as is, for packs whose items are read in place (the built-in pack: its
// scripts and fonts are used straight from the pack's bytes). The file items of a list (F, G)
// are always zlib streams, at deflate level 0 when they are stored (mode s, or -s) or when
// deflating does not make them smaller: the installer then checks every file it writes.
//
// The folder form packs regular files and links to files inside DIR; it refuses a link that leads
// out of DIR (a private file must not end up in a pack by a link), and skips FIFOs, sockets,
// devices, links to folders and links that lead nowhere with one warning line each.
//
// The pack is written to a new file of mkpack's own in OUT's folder, created exclusively (no
// link or FIFO planted there is followed), and renamed over OUT once complete. mkpack never
// writes over what it reads: an OUT that is the list, one of its sources or a file inside DIR
// (or that would be made inside DIR) is refused, naming it.
//
// Exit status 0 on success; 1 with one line on standard error otherwise, OUT then untouched (an
// OUT that exists must be a regular file);
// 2 with the usage for a wrong command line (--help prints it and exits with 0).

#include "platform/SaveTarget.h"
#include "setup/sdk/ISetup.h"
#include "tools/mkpack/PackList.h"
#include "tools/mkpack/PackedTexts.h"
#include "tools/mkpack/PackStrings.h"
#include "tools/packwriter/PackWriter.h"
#include "tools/common/InputFile.h"
#include "tools/common/OutputFile.h"
#include "tools/common/Printable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Which file a path names: its device and inode.
struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};

struct Source {
    std::string name; // item name
    fs::path path;
};

std::optional<FileId> IdOf(const fs::path& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileId { static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino) };
}

// The file OUT names when mkpack starts, if any, and OUT as given. The pack replaces it, so a
// source that is this file is refused before the pack is committed: mkpack never writes over
// what it reads.
struct Output {
    FileId id;
    std::string name;
};
std::optional<Output> g_output;

// The message on one line: whatever it quotes (a name, a field, a path) is made printable, so it
// cannot break the line or drive the terminal.
int Fail(const std::string& message)
{
    std::cerr << "mkpack: " << toolio::Printable(message) << "\n";
    return 1;
}

// Opens an item's source; a source that is OUT itself is refused.
bool OpenSource(toolio::InputFile& file, const fs::path& path, std::string& error)
{
    if (!file.Open(path.string(), error))
        return false;
    if (g_output && g_output->id == FileId { file.Device(), file.Inode() }) {
        error = file.Shown() + ": is the output " + toolio::Printable(g_output->name)
            + ", which the pack would replace";
        return false;
    }
    return true;
}

// Whether path (canonical) is the folder or lies anywhere below it. Devices and inodes are
// compared, so a folder reached by another path (a bind mount) is the same folder.
bool Within(const fs::path& path, const FileId& folder)
{
    for (fs::path p = path;; p = p.parent_path()) {
        if (IdOf(p) == folder)
            return true;
        if (p == p.parent_path())
            return false;
    }
}

// Whether the file open in file lies in the folder, wherever its path led when it was opened:
// what is read is what is checked, however the folder changed since it was listed. Where the
// system cannot say (no /proc), the check made when the folder was listed stands.
bool OpenedWithin(const toolio::InputFile& file, const FileId& folder)
{
    std::error_code ec;
    const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(file.Descriptor()), ec);
    return ec || Within(opened, folder);
}

// Adds an item whose content is the file at path, with the file's modification time. With a
// folder, the file read must lie in it.
bool AddSource(packw::Writer& writer, packw::Item& item, const fs::path& path, std::string& error,
    const FileId* folder = nullptr)
{
    toolio::InputFile file;
    if (!OpenSource(file, path, error))
        return false;
    if (folder && !OpenedWithin(file, *folder)) {
        error = file.Shown() + ": leads out of the folder being packed (it changed while the folder was packed)";
        return false;
    }
    item.fileTime = packw::TicksFromUnix(file.MTimeSeconds(), file.MTimeNanoseconds());
    return writer.AddFile(item, file, error);
}

// What a file that is not packed is (its mode), as a warning says it.
const char* KindOf(mode_t mode)
{
    const char* kind = platform::KindOfFile(mode);
    return kind ? kind : "not a regular file";
}

// Every regular file under dir, and every link to one inside dir, sorted by name; what is
// skipped goes to skipped, one line each, sorted too. A link that leads out of dir fails.
bool ListTree(const fs::path& dir, const FileId& dirId, std::vector<Source>& sources,
    std::vector<std::string>& skipped, std::string& error)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        // What the entry is now (the iterator's own idea of it may be older). The folder may
        // change after this: each file is checked again as it is read (AddSource).
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            skipped.push_back(path.string() + ": skipped: gone while the folder was listed");
            continue;
        }
        if (S_ISDIR(st.st_mode))
            continue;
        const bool link = S_ISLNK(st.st_mode);
        if (link) {
            std::error_code linkError;
            const fs::path to = fs::canonical(path, linkError);
            if (linkError || stat(to.c_str(), &st) != 0) {
                skipped.push_back(path.string() + ": skipped: a link that leads nowhere");
                continue;
            }
            if (!Within(to, dirId)) {
                error = path.string() + ": a link that leads out of the folder being packed, to "
                    + to.string();
                return false;
            }
            if (S_ISDIR(st.st_mode)) {
                skipped.push_back(path.string() + ": skipped: a link to a folder, which is not followed");
                continue;
            }
        }
        if (!S_ISREG(st.st_mode)) {
            skipped.push_back(path.string() + ": skipped: " + KindOf(st.st_mode) + (link ? " behind a link" : ""));
            continue;
        }
        sources.push_back({ path.lexically_relative(dir).generic_string(), path });
    }
    if (ec) {
        error = "cannot list " + dir.string() + ": " + ec.message();
        return false;
    }
    std::sort(sources.begin(), sources.end(),
        [](const Source& a, const Source& b) { return a.name < b.name; });
    std::sort(skipped.begin(), skipped.end());
    return true;
}

bool PackTree(packw::Writer& writer, const std::vector<Source>& sources, const FileId& dirId, bool store,
    std::string& error)
{
    for (const Source& source : sources) {
        packw::Item item;
        item.name = source.name;
        item.deflate = !store;
        if (!AddSource(writer, item, source.path, error, &dirId))
            return false;
    }
    return true;
}

// The reason an OUT cannot take the pack made from input, or an empty string: OUT must not be
// the list itself, nor lie in the folder being packed, where it would be one of the files read,
// or be packed next time. What may stand at OUT (a regular file; no folder, FIFO or device) the
// output file decides, as for every writer.
std::string RefuseOutput(const fs::path& out, const fs::path& input, const std::optional<FileId>& dir)
{
    if (!dir) {
        if (g_output && IdOf(input) == g_output->id)
            return out.string() + ": is the list " + input.string() + ", which the pack would replace";
        return {};
    }
    // A folder that does not exist is not looked at here: making the pack there fails, saying so.
    std::error_code ec;
    const fs::path folder = fs::canonical(out.has_parent_path() ? out.parent_path() : ".", ec);
    if (!ec && Within(folder, *dir))
        return out.string() + ": lies in the folder being packed, " + input.string()
            + ": the pack would replace or add to what it is made from";
    return {};
}

// The install password as the package stores it: each character combined by XOR with the
// installer's mask, then written as UTF-8 again. A character that the mask would turn into 0
// (the end of the text) cannot be stored.
bool MaskPassword(const std::string& utf8, std::string& out, std::string& error)
{
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= utf8.size() + (extra ? 0 : 1)) {
            error = "the password is not well-formed UTF-8";
            return false;
        }
        uint32_t c = extra ? b & (0x3f >> extra) : b;
        for (int k = 1; k <= extra; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        i += 1 + extra;
        if (c == SETUP_PASSWORD_MASK) {
            error = "the password holds a character that the mask turns into its end";
            return false;
        }
        c ^= SETUP_PASSWORD_MASK;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3f));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return true;
}

// The package string warnings of a resource script item's source. A script too large for the
// installer to read is not read here either.
void WarnLongPackageStrings(const fs::path& source)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(source, ec);
    if (ec || !PackageTexts::SizeFault(PackageTexts::Role::Script, size).empty())
        return;
    std::ifstream script(source, std::ios::binary);
    for (const std::string& warning : mkpack::LongPackageStrings(script))
        std::cerr << "mkpack: warning: " << toolio::Printable(source.string()) << ": " << warning << "\n";
}

// The largest list read: a line of a list names one item in well under 4 KiB, and a pack holds
// at most 4 GiB. A larger file (a data file named in the list's place, say) is refused unread.
constexpr uint64_t kMaxListBytes = 64u << 20;

bool PackList(packw::Writer& writer, const fs::path& listFile, bool store, bool checked, std::string& error)
{
    std::string text;
    if (!toolio::ReadInputFile(listFile.string(), text, error, kMaxListBytes))
        return false;
    // A list saved with a byte-order mark reads as one without, as the package's texts do.
    text.erase(0, PackageTexts::ByteOrderMarkLength(text.data(), text.size()));
    std::istringstream in(text);
    std::vector<mkpack::ListItem> list;
    if (!mkpack::ReadPackList(in, list, error)
        || (checked && (!mkpack::CheckPackList(list, store, error) || !mkpack::CheckPackageTexts(list, error)))) {
        error = listFile.string() + ": " + error;
        return false;
    }
    for (const std::string& warning : mkpack::UnreadCommands(list))
        std::cerr << "mkpack: warning: " << toolio::Printable(listFile.string() + ": " + warning) << "\n";
    // The package as the installer's check of the texts and the banner reads it: every item with
    // its name, letter and digit, and the data of the items it reads, as they are packed.
    std::vector<packw::Item> texts;
    // Sources are named relative to the list's own folder. Every item is packed, those after the
    // end item too: data items are found wherever they stand.
    fs::path base = listFile.parent_path();
    for (const mkpack::ListItem& entry : list) {
        packw::Item item;
        item.name = entry.name;
        item.command = entry.command;
        item.option = entry.option;
        item.deflate = entry.mode == mkpack::Mode::Deflate && !store;
        // The files an install writes are always zlib streams, so the installer checks each
        // one whole by its Adler-32; data items stay as given, to be read in place.
        item.checked
            = entry.mode != mkpack::Mode::None && (entry.command == 'F' || entry.command == 'G');
        bool added = entry.command != 'A' || MaskPassword(entry.name, item.name, error);
        // The data items the installer reads as its banner and scripts: checked as it reads them.
        const PackageTexts::Role role = PackageTexts::RoleOf(item.command, item.name);
        const bool text = added && checked && (role == PackageTexts::Role::Banner || role == PackageTexts::Role::Script);
        if (added && text && entry.mode != mkpack::Mode::None) {
            // Read whole, so that the bytes checked are the bytes packed.
            toolio::InputFile file;
            added = OpenSource(file, base / entry.source, error)
                && mkpack::ReadTextItem(file, role, item, error) && writer.Add(item, error);
        } else if (added) {
            added = entry.mode == mkpack::Mode::None ? writer.Add(item, error)
                                                     : AddSource(writer, item, base / entry.source, error);
        }
        if (!added) {
            error = listFile.string() + ": line " + std::to_string(entry.line) + ": " + error;
            return false;
        }
        if (checked)
            texts.push_back(std::move(item)); // data only when it was read whole above
        if (entry.mode != mkpack::Mode::None && role == PackageTexts::Role::Script)
            WarnLongPackageStrings(base / entry.source);
    }
    if (!checked)
        return true;
    // The installer would refuse the package: its scripts leave a string undefined, or its
    // banner does not decode.
    const PackageTexts::Report report = mkpack::CheckPackedTexts(packw::BuildPack(texts));
    if (report.fault == PackageTexts::Fault::None)
        return true;
    error = listFile.string() + ": ";
    if (report.ordinal < list.size() && !report.item.empty())
        error += "line " + std::to_string(list[report.ordinal].line) + ": "
            + (report.fault == PackageTexts::Fault::BadBanner ? "banner " : "resource script ") + report.item
            + ": " + report.why;
    else if (report.fault == PackageTexts::Fault::BadBanner)
        error += "the package holds no banner setup.png";
    else
        error += "the package holds no resource script *.RSC";
    return false;
}

} // namespace

constexpr char kUsage[] = "usage: mkpack [-s] OUT DIR     packs every file under DIR\n"
                         "       mkpack [-s] [--unchecked] OUT LIST\n"
                         "                               an install package from an item list\n"
                         "-s stores every item as it is; --unchecked packs a list that the\n"
                         "installer cannot use (tests of its failures); item lists: tools/README.md\n";

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << kUsage;
        return 0;
    }
    bool store = !args.empty() && args[0] == "-s";
    if (store)
        args.erase(args.begin());
    const bool checked = args.empty() || args[0] != "--unchecked";
    if (!checked)
        args.erase(args.begin());
    if (args.size() != 2 || args[0].starts_with('-') || args[1].starts_with('-')) {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path out = args[0];
    const fs::path input = args[1];
    std::error_code ec;
    // Anything but a folder is read as a list, which must be a regular file.
    const bool isDir = fs::is_directory(input, ec);
    const std::optional<FileId> dir = isDir ? IdOf(input) : std::nullopt;
    if (isDir && !dir)
        return Fail("cannot list " + input.string());
    if (const std::optional<FileId> existing = IdOf(out))
        g_output = Output { *existing, out.string() };
    std::string error = RefuseOutput(out, input, dir);
    if (!error.empty())
        return Fail(error);

    // The tree is listed before anything is written.
    std::vector<Source> sources;
    std::vector<std::string> skipped;
    if (dir && !ListTree(input, *dir, sources, skipped, error))
        return Fail(error);
    toolio::OutputFile file;
    if (!file.Create(out.string(), error))
        return Fail(error);
    packw::Writer writer(file.Stream());
    const bool ok = (dir ? PackTree(writer, sources, *dir, store, error)
                           : PackList(writer, input, store, checked, error))
        && writer.Finish(error);
    // A failed write says why, where the writer knows only that it failed.
    if (!ok) {
        file.WriteFailed(error);
        return Fail(error);
    }
    if (!file.Commit(error))
        return Fail(error);
    // Said once the pack is made: a run that fails says one line, why it failed.
    for (const std::string& line : skipped)
        std::cerr << "mkpack: warning: " << toolio::Printable(line) << "\n";
    return 0;
}
