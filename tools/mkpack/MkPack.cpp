// mkpack: writes a pack archive.
//
//   mkpack [-s] OUT DIR    packs every file under DIR: names relative to DIR with '/', sorted
//                          byte by byte, file times kept; an item is deflated only when that
//                          makes it smaller
//   mkpack [-s] OUT LIST   builds an install package from an item list (tools/README.md)
//
// -s stores every item as is, for packs whose items are read in place (the built-in pack: its
// scripts and fonts are used straight from the pack's bytes).
//
// Exit status 0 on success; 1 with one line on standard error otherwise, OUT then untouched.

#include "tools/mkpack/PackList.h"
#include "tools/packwriter/PackWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct Source {
    std::string name; // item name
    fs::path path;
};

int Fail(const std::string& message)
{
    std::cerr << "mkpack: " << message << "\n";
    return 1;
}

bool ReadSource(const fs::path& path, std::string& data, uint64_t& ticks, std::string& error)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a readable file: " + path.string();
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path.string();
        return false;
    }
    ticks = packw::TicksFromUnix(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec));
    return true;
}

// Every regular file under dir (links to files included), sorted by name.
bool ListTree(const fs::path& dir, std::vector<Source>& sources, std::string& error)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        sources.push_back({ it->path().lexically_relative(dir).generic_string(), it->path() });
    }
    if (ec) {
        error = "cannot list " + dir.string() + ": " + ec.message();
        return false;
    }
    std::sort(sources.begin(), sources.end(),
        [](const Source& a, const Source& b) { return a.name < b.name; });
    return true;
}

bool PackTree(
    packw::Writer& writer, const std::vector<Source>& sources, bool store, std::string& error)
{
    for (const Source& source : sources) {
        packw::Item item;
        item.name = source.name;
        item.deflate = !store;
        if (!ReadSource(source.path, item.data, item.fileTime, error) || !writer.Add(item, error))
            return false;
    }
    return true;
}

bool PackList(packw::Writer& writer, const fs::path& listFile, bool store, std::string& error)
{
    std::ifstream in(listFile);
    if (!in) {
        error = "cannot open " + listFile.string();
        return false;
    }
    std::vector<mkpack::ListItem> list;
    if (!mkpack::ReadPackList(in, list, error)) {
        error = listFile.string() + ": " + error;
        return false;
    }
    // Sources are named relative to the list's own folder.
    fs::path base = listFile.parent_path();
    for (const mkpack::ListItem& entry : list) {
        packw::Item item;
        item.name = entry.name;
        item.command = entry.command;
        item.option = entry.option;
        item.deflate = entry.mode == mkpack::Mode::Deflate && !store;
        if (entry.mode != mkpack::Mode::None
            && !ReadSource(base / entry.source, item.data, item.fileTime, error)) {
            error = listFile.string() + ": line " + std::to_string(entry.line) + ": " + error;
            return false;
        }
        if (!writer.Add(item, error))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool store = !args.empty() && args[0] == "-s";
    if (store)
        args.erase(args.begin());
    if (args.size() != 2)
        return Fail("usage: mkpack [-s] OUT DIR|LIST");
    const fs::path out = args[0];
    const fs::path input = args[1];
    std::error_code ec;
    bool isDir = fs::is_directory(input, ec);
    if (!isDir && !fs::is_regular_file(input, ec))
        return Fail("no such folder or list: " + input.string());

    // The tree is listed before anything is written, and a previous OUT inside it is left out.
    std::string error;
    std::vector<Source> sources;
    if (isDir) {
        if (!ListTree(input, sources, error))
            return Fail(error);
        std::erase_if(sources, [&](const Source& s) { return fs::equivalent(s.path, out, ec); });
    }
    // Written under a temporary name and renamed, so a failure leaves no half pack as OUT.
    const fs::path temp = out.string() + ".part";
    bool ok;
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file)
            return Fail("cannot create " + temp.string());
        packw::Writer writer(file);
        ok = (isDir ? PackTree(writer, sources, store, error)
                    : PackList(writer, input, store, error))
            && writer.Finish(error);
    }
    if (ok && std::rename(temp.c_str(), out.c_str()) != 0) {
        error = "cannot write " + out.string();
        ok = false;
    }
    if (!ok) {
        std::remove(temp.c_str());
        return Fail(error);
    }
    return 0;
}
