#pragma once
// The control probe's input files and what it says when a description does not build.

#include <string>

// Reads the regular file at path into out. False, with one line for the user in error, when
// the path names no readable regular file (a folder, a FIFO, a device such as /dev/null) or
// the file cannot be read; a FIFO is never opened, so it cannot stall the probe.
bool ReadInputFile(const std::string& path, std::string& out, std::string& error);

// The line printed for a description that did not build: "build failed", and when a control
// line stopped the build because one of its fields did not scan, the line's number, its
// keyword, the field's number and what it should hold, and the text from that field on:
//   build failed: line 3, BUTTON: field 8 (a keyword of its list) does not scan: ROUND,"a","",NONE
std::string BuildFailure(const std::wstring& description);
