/*
 * Turns the line reader's last recorded failure into one printable message. The record holds text
 * rather than a line number, so the number is found by searching the description again.
 */
#include "tools/ctlprobe/ProbeInput.h"

#include "fwkw/ctl/CtlLineReader.h"
#include "tools/ctlprobe/ProbeOutput.h"

std::string BuildFailure(const std::wstring& description)
{
    const CtlLineReader::Failure& f = CtlLineReader::LastFailure();
    if (!f.field)
        return "build failed";
    // The failing line is the first whose text after its keyword is what the reader saw.
    size_t at = 0;
    for (int number = 1; at <= description.size(); ++number) {
        size_t end = description.find(L'\n', at);
        if (end == std::wstring::npos)
            end = description.size();
        std::wstring line = description.substr(at, end - at);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        // On the last line end is size(), so this gives size() + 1 and the loop stops.
        at = end + 1;
        if (line.size() < f.line.size() || line.compare(line.size() - f.line.size(), f.line.size(), f.line) != 0)
            continue;
        const std::wstring keyword = line.substr(0, line.find_first_of(L", (\t"));
        return "build failed: line " + std::to_string(number) + ", " + NarrowText(keyword.c_str()) + ": field " +
            std::to_string(f.field) + " (" + NarrowText(f.expected) + ") does not scan: " + NarrowText(f.at.c_str());
    }
    // Reached when no line ends in the reader's text: the field is still reported, without line
    // number or keyword.
    return "build failed: field " + std::to_string(f.field) + " (" + NarrowText(f.expected) +
        ") does not scan: " + NarrowText(f.at.c_str());
}
