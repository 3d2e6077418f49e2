/*
 * Plays the add, send and rows lines of a probe script at controls that hold items, and passes the
 * lines between them to EventScript::Play in batches. Play owns the order: it flushes the waiting
 * event lines, stops quietly if they asked to quit, and then gives the command to a Runner. The
 * Runner finds the control by id, reads the rest of the line from the same stream, sends the
 * message and prints the answer. A failed command ends the run, and its message is already printed
 * by then.
 */
#include "tools/ctlprobe/ListCommands.h"

#include "fwkc/object/CDbObject.h"
#include "fwkc/object/Ref.h"
#include "fwkc/text/WideText.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IListCtl.h"
#include "fwkw/sdk/ITreeCtl.h"
#include "fwkw/win/CWinMgr.h"
#include "fwkw/win/CWindowMac.h"
#include "fwkw/win/EventScript.h"
#include "tools/ctlprobe/MsgNames.h"
#include "platform/headless/HeadlessBackend.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

std::wstring WidenListArg(const std::string& utf8)
{
    // One wide character per byte is room enough, as a UTF-8 sequence never decodes to more
    // characters than it has bytes; the result is then cut to the decoded length.
    std::wstring out(utf8.size(), L'\0');
    out.resize(WideText::Utf8Decode(utf8.data(), utf8.size(), out.data()));
    return out;
}

std::string NarrowListText(const wchar_t* text)
{
    if (!text)
        return {};
    size_t n = WideText::Length(text);
    std::string out(WideText::Utf8Size(text, n) + 1, '\0');
    out.resize(WideText::Utf8Encode(text, n, out.data(), out.size()));
    return out;
}

IMObject* FindListUnder(IMObject* window, uint32_t id)
{
    // Lets Find pass on whatever FromPlatform returns without a check of its own.
    if (!window)
        return nullptr;
    auto* end = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr))) {
        if (c->Msg(OBJ_TYPE_CODE, nullptr) >= DBTYPE_ENUMERABLE && c->Msg(DBOBJECT_GET_ID, nullptr) == MRESULT(id))
            return c;
    }
    return nullptr;
}

IMObject* Find(IMObject* window, uint32_t id)
{
    if (IMObject* c = FindListUnder(window, id))
        return c;
    platform::HeadlessBackend* backend = platform::Headless();
    if (!backend)
        return nullptr;
    std::vector<platform::WindowId> order = backend->ZOrder();
    // The list is walked from its end because the front window comes last in it; with the same id
    // in two windows, the front one wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (IMObject* c = FindListUnder(CWindowMac::FromPlatform(*it), id))
            return c;
    }
    return nullptr;
}

bool IsList(IMObject* control)
{
    return control->Msg(OBJ_TYPE_CODE, nullptr) == CTLTYPE_LISTBOX;
}

// Reads a number (decimal, 0x hexadecimal, or negative) word.
bool Number(const std::string& word, long long& value)
{
    // strtoll on an empty word would stop at the terminator and pass the test below as 0.
    if (word.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(word.c_str(), &end, 0);
    // The whole word must be used: 0x10 gives 16, 12x fails. value is written even on failure.
    return !*end;
}

// A quoted text at the reader: the characters up to the next quote.
bool Quoted(std::istringstream& in, std::string& text)
{
    in >> std::ws;
    if (in.get() != '"')
        return false;
    // Takes the closing quote off the stream too, so the next read starts after it. There is no
    // escape, so a text cannot hold a quote.
    return static_cast<bool>(std::getline(in, text, '"'));
}

bool AnswersText(unsigned int msg)
{
    // These messages answer with a pointer to wide text, which Send prints quoted; a message not
    // listed here has its answer printed as a number.
    return msg == LI_GET_ITEM_TEXT || msg == TREE_GET_ITEM_TEXT || msg == ED_GET_TEXT;
}

class Runner {
public:
    Runner(IMObject* window, std::FILE* out)
        : m_window(window)
        , m_out(out)
    {
    }

    // Line relies on this test having passed: it treats a word that is neither add nor send as
    // rows.
    static bool IsCommand(const std::string& word) { return word == "add" || word == "send" || word == "rows"; }
    // Runs a line whose first word is a command; false when it failed.
    bool Line(const std::string& line);

private:
    bool Fail(const std::string& what)
    {
        std::fprintf(m_out, "ctlprobe: %s\n", what.c_str());
        std::fflush(m_out);
        return false;
    }
    IMObject* Control(std::istringstream& in, const std::string& line);
    bool Add(std::istringstream& in, const std::string& line);
    bool Send(std::istringstream& in, const std::string& line);
    bool Rows(std::istringstream& in, const std::string& line);

    IMObject* m_window;
    std::FILE* m_out;
};

// Reads the id and leaves the stream just after it for the caller's own arguments. It prints its
// own failure, so on null the caller returns false without another message.
IMObject* Runner::Control(std::istringstream& in, const std::string& line)
{
    uint32_t id = 0;
    if (!(in >> id)) {
        Fail("bad line: " + line);
        return nullptr;
    }
    IMObject* c = Find(m_window, id);
    if (!c)
        Fail("no control " + std::to_string(id) + ": " + line);
    return c;
}

bool Runner::Add(std::istringstream& in, const std::string& line)
{
    IMObject* c = Control(in, line);
    if (!c)
        return false;
    std::string text, word;
    long long data = 0, level = 0, open = 0;
    if (!Quoted(in, text) || !(in >> word) || !Number(word, data))
        return Fail("bad line: " + line);
    // LEVEL and OPEN are optional but come as a pair. For add 12 "Fruit" 0x10 1 1, data is 16,
    // level 1 and open 1; without the pair both stay 0.
    if (in >> word) {
        std::string openWord;
        if (!Number(word, level) || !(in >> openWord) || !Number(openWord, open))
            return Fail("bad line: " + line);
    }
    std::wstring wide = WidenListArg(text);
    // A list box item has no level or open state, so those two are read but not sent. A control
    // that is not a list box is taken for a tree.
    if (IsList(c)) {
        MSGS_ListAddItem item { wide.c_str(), static_cast<uint32_t>(data) };
        c->Msg(LI_ADD_ITEM, &item);
    } else {
        MSGS_TreeAddItem item { wide.c_str(), static_cast<uint32_t>(data), nullptr, static_cast<uint32_t>(level),
            static_cast<uint8_t>(open != 0) };
        c->Msg(TREE_ADD_ITEM, &item);
    }
    // Adding does not paint; the probe shows each item as it comes, as a caller would paint.
    c->Msg(CTL_CHANGED, MsgParam(1));
    platform::Headless()->PumpUntilIdle();
    return true;
}

bool Runner::Send(std::istringstream& in, const std::string& line)
{
    IMObject* c = Control(in, line);
    if (!c)
        return false;
    std::string word;
    long long msg = 0;
    unsigned int named = 0;
    if (!(in >> word))
        return Fail("bad line: " + line);
    // Names are tried before numbers, so a word that is neither is reported as an unknown message.
    if (MsgNames::Find(word, named))
        msg = named;
    else if (!Number(word, msg))
        return Fail("no message " + word + ": " + line);
    // text and words are declared out here because param points into one of them and must stay
    // valid until Msg returns.
    std::wstring text;
    std::vector<uint32_t> words;
    void* param = nullptr;
    in >> std::ws;
    if (in.peek() == '"') {
        std::string utf8;
        if (!Quoted(in, utf8))
            return Fail("bad line: " + line);
        text = WidenListArg(utf8);
        param = text.data();
    } else {
        long long value = 0;
        while (in >> word) {
            if (!Number(word, value))
                return Fail("bad line: " + line);
            words.push_back(static_cast<uint32_t>(value));
        }
        // One number travels in the parameter itself, sign-extended, so -1 fills the full pointer
        // width. Two or more travel as a pointer to 32-bit words, so "1 2" sends the address of
        // {1, 2}. With none, param stays null.
        if (words.size() == 1)
            param = MsgParam(static_cast<uintptr_t>(static_cast<intptr_t>(value)));
        else if (words.size() > 1)
            param = words.data();
    }
    // Keeps the control alive until the answer is printed, even if the message makes others let go
    // of it; a text answer may point into it.
    Ref<IMObject> hold = Ref<IMObject>::Retain(c);
    MRESULT answer = c->Msg(static_cast<unsigned int>(msg), param);
    // A null text answer takes the other branch and prints as "= 0".
    if (AnswersText(static_cast<unsigned int>(msg)) && answer)
        std::fprintf(m_out, "= \"%s\"\n", NarrowListText(reinterpret_cast<const wchar_t*>(answer)).c_str());
    else
        std::fprintf(m_out, "= %lld\n", static_cast<long long>(answer));
    std::fflush(m_out);
    platform::Headless()->PumpUntilIdle();
    return true;
}

bool Runner::Rows(std::istringstream& in, const std::string& line)
{
    IMObject* c = Control(in, line);
    if (!c)
        return false;
    // Pending paints run first, so the rows asked for below are the latest ones.
    platform::Headless()->PumpUntilIdle();
    const unsigned int msg = IsList(c) ? LI_DRAWN_ROW : TREE_DRAWN_ROW;
    // Asks for drawn rows 0, 1, 2 and so on until the control answers 0. What is printed is the
    // index the control fills in, not n. The packet is cleared on each turn, so nothing carries
    // over from the row before.
    for (uint32_t n = 0;; ++n) {
        MSGS_DrawnRow row {};
        row.n = n;
        if (!c->Msg(msg, &row))
            break;
        std::fprintf(m_out, "row %d %d,%d,%d,%d \"%s\" %u\n", row.index, row.rect.left, row.rect.top,
            row.rect.right, row.rect.bottom, NarrowListText(row.text).c_str(), unsigned(row.selected));
    }
    std::fflush(m_out);
    return true;
}

bool Runner::Line(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "add")
        return Add(in, line);
    return word == "send" ? Send(in, line) : Rows(in, line);
}

} // namespace

int ListCommands::Play(const std::string& script, IMObject* window, std::FILE* out)
{
    Runner runner(window, out);
    std::istringstream lines(script);
    std::string line, pending;
    auto flush = [&] {
        int status = pending.empty() ? 0 : EventScript::Play(pending, out);
        pending.clear();
        return status;
    };
    while (std::getline(lines, line)) {
        // A script with CRLF line ends would otherwise carry the carriage return into the last
        // word, and Number would refuse it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream first(line);
        std::string word;
        first >> word;
        if (!Runner::IsCommand(word)) {
            pending += line + "\n";
            continue;
        }
        // The event lines before it are played first.
        if (int status = flush())
            return status;
        // Checked after the flush, since the event lines may have closed the program: the command
        // is then skipped, the rest of the script is dropped and the run succeeds.
        if (CWinMgr::QuitRequested())
            return 0;
        if (!runner.Line(line))
            return EventScript::FAILED;
    }
    // Plays the event lines that follow the last command, and their status becomes the result.
    return flush();
}
