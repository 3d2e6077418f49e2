// Console operations over standard input and output, UTF-8 encoded on the wire.

#include "tests/fwkc/system/CSystemMacFixture.h"

#include <cstdio>
#include <cwchar>
#include <unistd.h>

namespace {

using CSystemMacConsole = SystemTest;

// Standard input reads the given bytes (then its end) while the object lives.
class StdinFrom {
public:
    // The bytes are written in full before anything reads them, so they must fit in the pipe's
    // buffer. Closing the write end here is what makes the reader find the end of input after
    // them.
    explicit StdinFrom(const std::string& bytes)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        (void)!write(fds[1], bytes.data(), bytes.size());
        close(fds[1]);
        m_saved = dup(STDIN_FILENO);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        // The end-of-file flag of stdin outlasts the descriptor swap, so one left by an earlier
        // reader would hide the new bytes.
        clearerr(stdin);
    }
    ~StdinFrom()
    {
        // m_saved is still -1 when the pipe could not be made; standard input was then left alone.
        if (m_saved >= 0) {
            dup2(m_saved, STDIN_FILENO);
            close(m_saved);
        }
        clearerr(stdin);
    }

private:
    int m_saved = -1;
};

// The final line has no line end and still arrives whole. A read at the end of input also answers
// 0, but leaves an empty string.
TEST_F(CSystemMacConsole, LinesComeInWithoutTheirLineEnds)
{
    StdinFrom input("abc\nd\xc3\xa9\xf0\x9f\x98\x80\r\nlast");
    wchar_t line[FWK_MAX_PATH];
    std::vector<std::wstring> lines;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Send(SYSTEM_LINE_IN, line), 0);
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::wstring> { L"abc", L"d\u00e9\U0001F600", L"last", L"" }));
}

// The rest of a long line stays for the next call: 300 - 259 = 41 characters.
TEST_F(CSystemMacConsole, LongLinesComeInPiecesOf259Characters)
{
    StdinFrom input(std::string(300, 'x') + "\n");
    wchar_t line[FWK_MAX_PATH];
    Send(SYSTEM_LINE_IN, line);
    EXPECT_EQ(std::wstring(line).size(), 259u);
    Send(SYSTEM_LINE_IN, line);
    EXPECT_EQ(std::wstring(line), std::wstring(41, L'x'));
}

// The parameter chooses the echo: 0 reads silently and 1 also writes the character out, so the
// captured output holds "z" but not the emoji.
TEST_F(CSystemMacConsole, KeysComeInAsWholeCharactersThenTheEndOfInput)
{
    StdinFrom input("\xf0\x9f\x98\x80z");
    testing::internal::CaptureStdout();
    EXPECT_EQ(SendValue(SYSTEM_KEY_IN, 0), 0x1F600);
    EXPECT_EQ(SendValue(SYSTEM_KEY_IN, 1), L'z'); // echoed
    EXPECT_EQ(static_cast<wint_t>(SendValue(SYSTEM_KEY_IN, 1)), WEOF);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "z");
}

TEST_F(CSystemMacConsole, KeysAndLinesGoOutAsUtf8)
{
    testing::internal::CaptureStdout();
    SendValue(SYSTEM_KEY_OUT, 0x1F600);
    Send(SYSTEM_LINE_OUT, L" \u00e9 line\n");
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xf0\x9f\x98\x80 \xc3\xa9 line\n");
}

} // namespace
