#pragma once
// What the control probe prints: a control tree, one control a line as
// "id typecode left,top,right,bottom" with children indented under their parent, and wide text
// as UTF-8.

#include <string>

class IMObject;

void PrintTree(IMObject* parent, int depth);
std::string NarrowText(const wchar_t* text);
