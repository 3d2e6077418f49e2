#pragma once
// Pure functions over wide text (32-bit characters ended by a 0 character). They keep no state
// and touch no object, so the string and the services toolbox share one implementation of
// comparison, path parts, list look-up and the Unicode conversions.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace WideText {

// Characters before the terminator; a null text has length 0.
size_t Length(const wchar_t* text);

// Comparisons answer -1, 0 or 1. The same pointer (two nulls included) is equal, and a null text
// sorts before any other. Characters compare as signed 32-bit values; Compare and CompareN fold
// only the letters a to z to A to Z.
int Compare(const wchar_t* a, const wchar_t* b);
int CompareCS(const wchar_t* a, const wchar_t* b);
// At most n characters; n = 0 gives 0. Only two nulls count as the same pointer here.
int CompareN(const wchar_t* a, const wchar_t* b, size_t n);

// Packed string list: strings each ended by 0, then one more 0. The 1-based position of the first
// string that equals str (a to z folded), or 0 when there is none.
unsigned int ListFind(const wchar_t* list, const wchar_t* str);

// The character after the last '/', '\' or ':'; the path itself when it has none.
const wchar_t* NameInPath(const wchar_t* path);
// The last '.' of the name part, or the path's terminator when the name has none. A path that ends
// with a separator has an empty name part; then the whole path is searched for its last '.'.
const wchar_t* FileTypeInPath(const wchar_t* path);

// Decodes n bytes of UTF-8 into out, which needs room for n characters (no terminator is
// written). A byte that does not begin a complete, well-formed sequence (overlong forms, encoded
// surrogates and values above U+10FFFF are not well-formed) becomes the character of its own
// value, so 8-bit Latin-1 text comes through unchanged. Returns the characters written.
size_t Utf8Decode(const char* bytes, size_t n, wchar_t* out);

// Bytes that Utf8Encode needs for n characters, terminator not counted.
size_t Utf8Size(const wchar_t* text, size_t n);
// Encodes n characters as UTF-8 into out (capacity bytes), whole sequences only, and ends them
// with a 0 byte; at most capacity - 1 bytes of text are written. Surrogate values are written
// as three-byte sequences; values above U+10FFFF (and negative ones) become U+FFFD. Returns the
// bytes written, not counting the 0.
size_t Utf8Encode(const wchar_t* text, size_t n, char* out, size_t capacity);

// Names at the operating-system boundary are bytes that are meant to be UTF-8 but need not be.
// Utf8DecodeOs decodes as Utf8Decode, except that a byte that does not begin a well-formed
// sequence becomes U+DC00 + byte (a lone low surrogate, which well-formed text never holds), and
// Utf8EncodeOs writes such a character back as that one byte, so every name read from the
// system names the same file when it is given back. Sizes and results as Utf8Decode/Utf8Encode.
size_t Utf8DecodeOs(const char* bytes, size_t n, wchar_t* out);
size_t Utf8EncodeOs(const wchar_t* text, size_t n, char* out, size_t capacity);

// Appends the bytes that a text file holds for n characters: UTF-8 (wide false), or 32-bit
// little-endian characters (wide true, the form after the FF FE 00 00 mark). Text is written
// 32-bit exactly when a character is above U+00FF.
void AppendTextFileBytes(std::string& out, const wchar_t* text, size_t n, bool wide);
// The whole file that holds n characters: 8-bit when wide is false, else the mark and 32-bit
// characters (wide: some character is above U+00FF).
std::string TextFileBytes(const wchar_t* text, size_t n, bool wide);

// Decodes n UTF-16 units into out (room for n characters, no terminator written); a high
// surrogate followed by a low one gives one character, any other unit is zero-extended.
// Returns the characters written.
size_t Utf16Decode(const unsigned short* units, size_t n, wchar_t* out);
// Encodes n characters as UTF-16 into out, which needs room for 2 * n units (no terminator is
// written): a character above U+FFFF becomes a surrogate pair, one above U+10FFFF (or negative)
// U+FFFD, any other its one unit. Returns the units written.
size_t Utf16Encode(const wchar_t* text, size_t n, unsigned short* out);

// Writes n characters as bytes into out (n + 1 bytes): a character 0 to 255 becomes that byte,
// any other the byte '_'; then a 0 byte. Returns n.
size_t Narrow(const wchar_t* text, size_t n, char* out);

// Decodes n bytes of UTF-8 into out, at most capacity characters (no terminator is written).
// Each ill-formed part becomes one U+FFFD and decoding goes on after it: a byte that cannot begin
// a sequence, or the longest start of a sequence that breaks off (by a wrong byte or by the end
// of the input). A 0 byte ends the text. Returns the characters written.
size_t Utf8DecodeReplacing(const char* bytes, size_t n, wchar_t* out, size_t capacity);

// True when the whole text matches the pattern: '*' stands for any run of characters (also an
// empty one), '?' for any one character, and letters a to z match their capitals. A null pattern
// or text matches nothing.
bool Match(const wchar_t* pattern, const wchar_t* text);

// A name as a log line shows it: every control character (below U+0020, and U+007F) becomes '?',
// so that no name can start a line of its own. HasControl answers whether it holds one.
std::wstring ShownInLog(std::wstring_view name);
bool HasControl(std::wstring_view name);

// Finds one needle in texts, letters a to z matching their capitals. A needle without '*' or
// '?' is looked for as it is, in time linear in the text (Knuth-Morris-Pratt over folded
// characters); one with them is a wildcard pattern that may match anywhere in the text
// ("*needle*" through Match).
class ContainsSearch {
public:
    explicit ContainsSearch(const wchar_t* needle);
    bool In(const wchar_t* text) const;

private:
    bool m_wildcard;
    std::wstring m_text;        // the pattern "*needle*", or the folded needle
    std::vector<size_t> m_next; // per folded needle character: the longest proper border
};

} // namespace WideText
