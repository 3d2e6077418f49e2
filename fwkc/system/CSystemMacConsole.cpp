// Console operations: characters and lines on standard input and output, UTF-8 encoded, and one
// key read in raw terminal mode. Everything goes through the C streams, so that lines and keys
// read in turn never lose bytes to each other's buffers.

#include "fwkc/system/CSystemMac.h"

#include <cstdio>
#include <cwchar>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal settings of standard input before raw mode, and raw mode itself.
struct termios normalio;
struct termios raw;

// Raw mode on standard input: no line editing, no echo, one byte at a time. False when standard
// input is no terminal (a pipe or a file is read as it is).
bool SetRawMode()
{
    if (tcgetattr(STDIN_FILENO, &normalio) != 0)
        return false;
    raw = normalio;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

void RestoreNormalMode()
{
    tcsetattr(STDIN_FILENO, TCSANOW, &normalio);
}

void WriteChar(wchar_t c)
{
    wchar_t text[2] = { c, 0 };
    std::string bytes = SysText::ToOs(text);
    fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// One character from standard input, decoded from UTF-8; WEOF at the end of input.
wint_t ReadChar()
{
    int first = getc(stdin);
    if (first == EOF)
        return WEOF;
    char bytes[4] = { static_cast<char>(first) };
    size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    size_t have = 1;
    while (have < need) {
        int next = getc(stdin);
        if (next == EOF)
            break;
        if ((next & 0xC0) != 0x80) {
            ungetc(next, stdin);
            break;
        }
        bytes[have++] = static_cast<char>(next);
    }
    std::wstring text = SysText::FromOs(std::string_view(bytes, have));
    return text.empty() ? WEOF : static_cast<wint_t>(text[0]);
}

} // namespace

MRESULT CSystemMac::OnKeyOut(void* param)
{
    WriteChar(static_cast<wchar_t>(ParamValue(param)));
    fflush(stdout);
    return 0;
}

MRESULT CSystemMac::OnKeyIn(void* param)
{
    bool rawMode = SetRawMode();
    wint_t c = ReadChar();
    if (rawMode)
        RestoreNormalMode();
    if (param && c != WEOF) {
        WriteChar(static_cast<wchar_t>(c));
        fflush(stdout);
    }
    return static_cast<MRESULT>(c);
}

MRESULT CSystemMac::OnLineOut(void* param)
{
    if (param) {
        std::string bytes = SysText::ToOs(static_cast<const wchar_t*>(param));
        fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
    return 0;
}

MRESULT CSystemMac::OnLineIn(void* param)
{
    auto* out = static_cast<wchar_t*>(param);
    if (!out)
        return 0;
    // At most 259 characters; the line end, when one was read, is not kept.
    size_t n = 0;
    while (n < FWK_MAX_PATH - 1) {
        wint_t c = ReadChar();
        if (c == WEOF)
            break;
        out[n++] = static_cast<wchar_t>(c);
        if (c == L'\n')
            break;
    }
    if (n && out[n - 1] == L'\n') {
        --n;
        if (n && out[n - 1] == L'\r')
            --n;
    }
    out[n] = 0;
    return 0;
}
