#pragma once
// Building the items of a test pack.

#include "tests/support/TestFiles.h"
#include "tools/packwriter/PackWriter.h"

#include <string>
#include <utility>

// A pack item of the given command letter and name, option '0', with the data stored or
// deflated.
inline packw::Item Cmd(
    char letter, const std::string& name, std::string data = "", bool deflate = false)
{
    packw::Item item;
    item.command = static_cast<uint8_t>(letter);
    item.option = '0';
    item.name = name;
    item.data = std::move(data);
    item.deflate = deflate;
    return item;
}

// A data item holding a file of the demo package's sources (banner.png, EULA.TXT, SETUP.RSC).
inline packw::Item DemoData(const std::string& name, const std::string& file)
{
    packw::Item item;
    item.name = name;
    std::string path = FWK_SETUP_DEMO; // appended in place, as in SetupRun.h
    path += '/';
    path += file;
    item.data = ReadFileBytes(path);
    return item;
}
