#pragma once
// What the control probe says when a description does not build.

#include <string>

// The line printed for a description that did not build: "build failed", and when a control
// line stopped the build because one of its fields did not scan, the line's number, its
// keyword, the field's number and what it should hold, and the text from that field on:
//   build failed: line 3, BUTTON: field 8 (a keyword of its list) does not scan: ROUND,"a","",NONE
std::string BuildFailure(const std::wstring& description);
