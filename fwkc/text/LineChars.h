#pragma once
// The two characters that end a line of text, for the scanners and editors that look for them.

inline constexpr wchar_t kLF = 10;
inline constexpr wchar_t kCR = 13;
