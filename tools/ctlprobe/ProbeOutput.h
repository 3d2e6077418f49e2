#pragma once
// What the control probe prints: a control tree, one control a line as
// "id typecode left,top,right,bottom" with children indented under their parent, and wide text
// as UTF-8; and the way back, for the texts its command lines and scripts give in UTF-8; and the
// window's picture (--png).

#include <string>

class IMObject;

void PrintTree(IMObject* parent, int depth);
std::string NarrowText(const wchar_t* text);
// A byte that does not start a sequence stands for itself; a sequence cut off at the end gives
// what its bytes hold.
std::wstring WidenText(const std::string& utf8);
// Saves the front window's image as a PNG file named exactly path (the name is taken whole,
// blanks and line feeds included). 0, or 1 with one line on standard error giving the cause.
int SavePicture(const std::string& path);
