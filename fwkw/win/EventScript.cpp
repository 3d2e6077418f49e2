/*
 * Plays a script of one command per line against a headless program: Parse turns a line into a
 * Command, and Player::Line turns that into injected events, waits or printed state. Play runs the
 * lines in order until one fails or the program asks to quit. An injection is followed by pumping
 * the backend until idle, so a line meets the effects of the one before. A drag under way,
 * gathered drop items and the input files live in globals and outlast a single Play.
 * StartFromEnvironment defers the script to a source of the main loop and ends the program
 * afterwards.
 */
#include "fwkw/win/EventScript.h"

#include "fwkc/image/ImgLayout.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/win/CWinMgr.h"
#include "fwkw/win/CWindowMac.h"
#include "fwkw/win/ControlShown.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/text/WideText.h"
#include "fwkw/doc/DocScriptCommands.h"
#include "platform/FileIdentity.h"
#include "platform/headless/HeadlessBackend.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using platform::EventKind;
using namespace std::chrono_literals;

constexpr int DEFAULT_WAIT_MS = 5000;
constexpr int32_t RIGHT_BUTTON = 2;

bool IsPopupType(MRESULT type)
{
    return type == WINTYPE_POPUP || type == WINTYPE_HELP || type == WINTYPE_HELP2;
}

// Every control under the window, in the order of the object chain (pre-order).
void ForEachControl(IMObject* window, const std::function<void(IMObject*)>& visit)
{
    // The object that ends the window's stretch of the chain. It is compared and not visited; a
    // null link ends the walk as well.
    auto* end = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_GET_SL, nullptr));
    // The next object is asked of obj after visit has returned, so a visitor must not destroy the
    // current object or take it out of the chain.
    for (auto* obj = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_FIRST_SL, nullptr)); obj && obj != end;
         obj = reinterpret_cast<IMObject*>(obj->Msg(DBOBJECT_NEXT, nullptr))) {
        if (obj->Msg(OBJ_TYPE_CODE, nullptr) >= DBTYPE_ENUMERABLE)
            visit(obj);
    }
}

bool Visible(IMObject* control)
{
    return control->Msg(CTL_IS_VISIBLE, nullptr) != 0;
}

// What a user sees: the window shown and the control with every control and page that holds it.
// A control on a hidden page keeps its own flag set.
bool Shown(IMObject* control, IMObject* window)
{
    return Visible(window) && ShownBelow(control, window);
}

// The control's text as one line of UTF-8: line feeds, carriage returns and backslashes written
// as \n, \r and \\, as a drop's data is given.
std::string ShownText(IMObject* control)
{
    Ref<IStr> text(MakeStr());
    // A zero answer from the control gives an empty result, which Dump prints without the
    // separating blank.
    if (!text || !control->Msg(CTL_GET_SHOWN_TEXT, text.get()))
        return {};
    const auto* w = reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr));
    std::wstring escaped;
    for (; w && *w; ++w) {
        // Escaped while still wide text: a, line feed, b becomes the four characters a, \, n, b,
        // so a dump entry stays on one line. Doubling the backslash keeps a real one apart from an
        // escape.
        if (*w == L'\n' || *w == L'\r' || *w == L'\\')
            escaped += *w == L'\n' ? L"\\n" : *w == L'\r' ? L"\\r" : L"\\\\";
        else
            escaped += *w;
    }
    // The buffer gets the reported size plus one spare byte, and resize then cuts it to the count
    // Utf8Encode returns, so no padding zeros stay at the end.
    std::string out(WideText::Utf8Size(escaped.c_str(), escaped.size()) + 1, '\0');
    out.resize(WideText::Utf8Encode(escaped.c_str(), escaped.size(), out.data(), out.size()));
    return out;
}

// Turns the script's bytes into code points for text events and drop items. It expects well-formed
// UTF-8; a sequence cut short by the end of the string yields the bits read so far.
std::u32string DecodeUtf8(const std::string& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i++]);
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. C3 A9 gives 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t c = extra ? b & (0x3F >> extra) : b;
        for (int k = 0; k < extra && i < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
        out.push_back(c);
    }
    return out;
}

// \n, \r and \\ of a dropped text become a line feed, a carriage return and a backslash.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out.push_back(s[i]);
            continue;
        }
        // The escaped character is consumed here, so two backslashes and an n give one backslash
        // and the letter n, not a line feed. A character without a special meaning stands for
        // itself: \q becomes q.
        char next = s[++i];
        out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next);
    }
    return out;
}

// Carries out the commands of one Play. It owns neither the backend nor the output stream, so both
// must outlive it; what has to survive between plays is kept in the globals below.
class Player {
public:
    Player(platform::HeadlessBackend& backend, std::FILE* out)
        : m_backend(backend)
        , m_out(out)
    {
    }

    // False when the line failed (its failure already printed).
    bool Line(const std::string& line);

private:
    // Returns false so that a command can end with return Fail(...). The flush matters because a
    // failed script may end the process through _Exit, which need not write out buffers.
    bool Fail(const std::string& what)
    {
        std::fprintf(m_out, "%s\n", what.c_str());
        std::fflush(m_out);
        return false;
    }
    void Settle() { m_backend.PumpUntilIdle(); }
    // Handlers have run by the time this returns. The result is true whatever the program did with
    // the event, which lets callers chain injections with &&.
    bool Inject(platform::Event e)
    {
        m_backend.Inject(std::move(e));
        Settle();
        return true;
    }
    bool Mouse(EventKind kind, int32_t x, int32_t y, int32_t clicks, int32_t button = 1);
    // Drags and drops from another program, at screen points.
    platform::WindowId WindowAt(int32_t screenX, int32_t screenY);
    bool DragAt(EventKind kind, platform::WindowId window, int32_t screenX, int32_t screenY);
    bool Drag(const std::string& line, const EventScript::Command& cmd);
    bool Drop(const std::string& line, const EventScript::Command& cmd);
    bool Windows();
    platform::WindowId PointerWindow();
    bool Wait(const std::string& line, bool visible, uint32_t id, int ms);
    bool Dump();
    bool Snap(const std::string& file);
    CWindowMac* FrontWindow() { return CWindowMac::FromPlatform(m_backend.FrontWindow()); }

    platform::HeadlessBackend& m_backend;
    std::FILE* m_out;
};

// The window another program's drag is over. Like the pointer's held button it outlives a
// play: a drag that entered in one script goes on in the next.
platform::WindowId g_dragOver = 0;
// The items that drop-item lines gathered for the next drop.
std::vector<platform::DropItem> g_dropItems;

// The files the program reads (EventScript::AddInput), which a snap never replaces.
struct Input {
    std::string path;
    // Meaningful when known is set; otherwise ReadFileAt looks the path up anew.
    platform::FileId id;
    bool known = false; // id was taken when the file was named
};
std::vector<Input> g_inputs;

// The input that a save to file would replace, or null.
const Input* ReadFileAt(const std::string& file)
{
    // Files are compared by identity, not by the spelling of their paths. A target whose identity
    // cannot be taken matches no input.
    platform::FileId target;
    if (!platform::IdOfFile(file, target))
        return nullptr;
    for (const Input& input : g_inputs) {
        platform::FileId id = input.id;
        // An input without a known identity may have been created since it was named, so it is
        // looked up now. A known one keeps its first identity even if its path has come to name
        // another file.
        if ((input.known || platform::IdOfFile(input.path, id)) && id == target)
            return &input;
    }
    return nullptr;
}

// A snap's failure: one line on standard error, the play failed.
bool SnapFailed(const std::string& file, const std::string& why)
{
    std::fprintf(stderr, "event script: snap: cannot write %s: %s\n", file.c_str(), why.c_str());
    std::fflush(stderr);
    return false;
}

bool Player::Mouse(EventKind kind, int32_t x, int32_t y, int32_t clicks, int32_t button)
{
    // The target is chosen anew for each event: when a press opens or closes a window, the release
    // of the same click can go to a different one.
    platform::Event e = platform::MakeEvent(kind, PointerWindow());
    e.x = x;
    e.y = y;
    e.clicks = clicks;
    // The pointer's held button outlives a play: a drag pressed in one script goes on in the next.
    e.button = kind == EventKind::MouseMove ? m_backend.HeldButton() : button;
    return Inject(std::move(e));
}

bool Player::Line(const std::string& line)
{
    using C = EventScript::Command;
    C cmd = EventScript::Parse(line);
    switch (cmd.kind) {
    case C::Skip:
        return true;
    case C::Bad:
        return Fail("event script: bad line: " + line);
    case C::Unknown:
        return Fail("event script: unknown command: " + line);
    case C::Sleep:
        // Runs the loop instead of blocking the thread, so the program's own timers and queued
        // work go on meanwhile.
        platform::MainRunLoop().RunFor(std::chrono::milliseconds(cmd.ms));
        return true;
    case C::DragEnter:
    case C::DragMove:
    case C::DragLeave:
        return Drag(line, cmd);
    case C::Drop:
        return Drop(line, cmd);
    case C::DropItem:
        g_dropItems.push_back({ cmd.dropKind, DecodeUtf8(cmd.text) });
        return true;
    case C::OpenDoc:
    case C::Answer: {
        std::string failure;
        bool ok = cmd.kind == C::OpenDoc ? DocScriptCommands::OpenDoc(cmd.text, failure)
                                         : DocScriptCommands::Answer(cmd.text, failure);
        Settle();
        return ok || Fail(failure);
    }
    default:
        break;
    }
    // The commands above do without a front window. Those below need one, so even windows and
    // wait-hidden fail at once when there is none.
    if (!m_backend.FrontWindow())
        return Fail("event script: no window for: " + line);
    platform::WindowId front = m_backend.FrontWindow();
    switch (cmd.kind) {
    case C::Close:
        return Inject(platform::MakeEvent(EventKind::Close, front));
    case C::Dump:
        return Dump();
    case C::Snap:
        return Snap(cmd.text);
    case C::Text: {
        platform::Event e = platform::MakeEvent(EventKind::Text, front);
        e.text = DecodeUtf8(cmd.text);
        return Inject(std::move(e));
    }
    case C::Key: {
        platform::Event e = platform::MakeEvent(EventKind::Key, front);
        e.key = cmd.value;
        return Inject(std::move(e));
    }
    case C::WaitVisible:
    case C::WaitHidden:
        return Wait(line, cmd.kind == C::WaitVisible, cmd.value, cmd.ms);
    case C::Move:
        return Mouse(EventKind::MouseMove, cmd.x, cmd.y, 0);
    case C::Down:
        return Mouse(EventKind::MouseDown, cmd.x, cmd.y, 1);
    case C::Up:
        return Mouse(EventKind::MouseUp, cmd.x, cmd.y, 1);
    case C::Wheel: {
        // The wheel turns where the pointer is: it is moved there first, as a user's hand does.
        Mouse(EventKind::MouseMove, cmd.x, cmd.y, 0);
        platform::Event e = platform::MakeEvent(EventKind::Wheel, front);
        e.x = cmd.x;
        e.y = cmd.y;
        e.wheel = cmd.notches;
        return Inject(std::move(e));
    }
    case C::Click:
        return Mouse(EventKind::MouseDown, cmd.x, cmd.y, 1) && Mouse(EventKind::MouseUp, cmd.x, cmd.y, 1);
    case C::RDown:
        return Mouse(EventKind::MouseDown, cmd.x, cmd.y, 1, RIGHT_BUTTON);
    case C::RUp:
        return Mouse(EventKind::MouseUp, cmd.x, cmd.y, 1, RIGHT_BUTTON);
    case C::RClick:
        return Mouse(EventKind::MouseDown, cmd.x, cmd.y, 1, RIGHT_BUTTON)
            && Mouse(EventKind::MouseUp, cmd.x, cmd.y, 1, RIGHT_BUTTON);
    case C::Windows:
        return Windows();
    // Four events: the first press and release carry click count 1, the second pair carries 2.
    default: // DClick
        return Mouse(EventKind::MouseDown, cmd.x, cmd.y, 1) && Mouse(EventKind::MouseUp, cmd.x, cmd.y, 1)
            && Mouse(EventKind::MouseDown, cmd.x, cmd.y, 2) && Mouse(EventKind::MouseUp, cmd.x, cmd.y, 2);
    }
}

// The first visible window in z-order whose bounds hold the screen point, or 0 when there is none.
// Unlike PointerWindow it does not pass over pop-ups, so a drag can land on one.
platform::WindowId Player::WindowAt(int32_t screenX, int32_t screenY)
{
    for (platform::WindowId id : m_backend.ZOrder()) {
        if (m_backend.IsVisible(id) && m_backend.Bounds(id).Contains(screenX, screenY))
            return id;
    }
    return 0;
}

bool Player::DragAt(EventKind kind, platform::WindowId window, int32_t screenX, int32_t screenY)
{
    platform::Event e = platform::MakeEvent(kind, window);
    // Script points are on the screen while the event's are relative to the window: with a window
    // at 100,50 the point 130,90 becomes 30,40.
    const platform::Rect b = m_backend.Bounds(window);
    e.x = screenX - b.x;
    e.y = screenY - b.y;
    return Inject(std::move(e));
}

bool Player::Drag(const std::string& line, const EventScript::Command& cmd)
{
    using C = EventScript::Command;
    // Leaving is treated as moving to a point with no window under it, so the code below serves
    // the three drag commands.
    platform::WindowId under = cmd.kind == C::DragLeave ? 0 : WindowAt(cmd.x, cmd.y);
    if (cmd.kind == C::DragEnter && !under)
        return Fail("event script: no window at: " + line);
    // From here the window under the point and g_dragOver decide the event, not the command's
    // name. With the drag over window 7, a move to a point over window 9 sends a leave to 7 and an
    // enter to 9. A drag-move with no drag under way acts as an entry, and a drag-enter over the
    // same window as a move.
    if (under && under == g_dragOver)
        return DragAt(EventKind::DragMove, under, cmd.x, cmd.y);
    // Crossing from one window to another: the first hears the drag leave, the next its entry.
    if (g_dragOver)
        DragAt(EventKind::DragLeave, std::exchange(g_dragOver, 0), cmd.x, cmd.y);
    if (!under)
        return true;
    // Updated before the injection, as the exchange above does for the leave, because injecting
    // runs the program's handlers.
    g_dragOver = under;
    return DragAt(EventKind::DragEnter, under, cmd.x, cmd.y);
}

bool Player::Drop(const std::string& line, const EventScript::Command& cmd)
{
    platform::WindowId under = WindowAt(cmd.x, cmd.y);
    // Tested before the gathered items are taken, so a drop that misses leaves them for the next
    // one.
    if (!under)
        return Fail("event script: no window at: " + line);
    // The drop ends the drag without a leave event. It does not ask for an earlier entry, so a
    // drop line works on its own.
    g_dragOver = 0;
    platform::Event e = platform::MakeEvent(EventKind::Drop, under);
    const platform::Rect b = m_backend.Bounds(under);
    e.x = cmd.x - b.x;
    e.y = cmd.y - b.y;
    // The exchange empties the list, so gathered items are delivered once; the line's own item
    // follows them.
    e.drops = std::exchange(g_dropItems, {});
    e.drops.push_back({ cmd.dropKind, DecodeUtf8(cmd.text) });
    return Inject(std::move(e));
}

// The window that mouse points are sent to: the first visible framework window in z-order that is
// no pop-up. If there is none, the front window gets them, whatever its type.
platform::WindowId Player::PointerWindow()
{
    for (platform::WindowId id : m_backend.ZOrder()) {
        CWindowMac* w = CWindowMac::FromPlatform(id);
        if (m_backend.IsVisible(id) && w && !IsPopupType(w->Msg(WIN_GET_TYPE, nullptr)))
            return id;
    }
    return m_backend.FrontWindow();
}

bool Player::Windows()
{
    Settle();
    for (platform::WindowId id : m_backend.ZOrder()) {
        CWindowMac* w = CWindowMac::FromPlatform(id);
        if (!m_backend.IsVisible(id) || !w)
            continue;
        const platform::Rect b = m_backend.Bounds(id);
        std::fprintf(m_out, "%u %d,%d,%d,%d\n", unsigned(w->Msg(WIN_GET_TYPE, nullptr)), b.x, b.y, b.w, b.h);
    }
    std::fflush(m_out);
    return true;
}

bool Player::Wait(const std::string& line, bool visible, uint32_t id, int ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        Settle();
        // Worked out afresh in each round, as the front window and its controls can change. With
        // no front window nothing is seen, which completes a wait-hidden and keeps a wait-visible
        // going.
        bool seen = false;
        if (CWindowMac* w = FrontWindow()) {
            ForEachControl(w, [&](IMObject* c) {
                // One shown control with the id is enough, so where several share it, wait-hidden
                // lasts until none of them is shown.
                if (c->Msg(DBOBJECT_GET_ID, nullptr) == id && Shown(c, w))
                    seen = true;
            });
        }
        // A quit counts as success: Play then stops before the next line and reports no failure.
        if (seen == visible || CWinMgr::QuitRequested())
            return true;
        // The time is tested after the look, so a wait of 0 ms still checks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return Fail("event script: failed: " + line);
        // Looks again as soon as the loop has had something to do (at most 10 ms later).
        platform::MainRunLoop().RunUntilWoken(10ms);
    }
}

bool Player::Dump()
{
    Settle();
    CWindowMac* w = FrontWindow();
    if (!w)
        return Fail("event script: dump: no window");
    ForEachControl(w, [&](IMObject* c) {
        if (!Shown(c, w))
            return;
        auto* r = reinterpret_cast<const RECT*>(c->Msg(CTL_GET_RECT, nullptr));
        RECT rect = r ? *r : RECT {};
        std::string text = ShownText(c);
        std::fprintf(m_out, "%u 0x%x %d,%d,%d,%d%s%s\n", static_cast<unsigned>(c->Msg(DBOBJECT_GET_ID, nullptr)),
            static_cast<unsigned>(c->Msg(OBJ_TYPE_CODE, nullptr)), rect.left, rect.top, rect.right, rect.bottom,
            text.empty() ? "" : " ", text.c_str());
    });
    std::fflush(m_out);
    return true;
}

bool Player::Snap(const std::string& file)
{
    // Refused before the window is even looked at. This failure and a failed write go to standard
    // error, while a missing image is reported on the play's output.
    if (const Input* input = ReadFileAt(file))
        return SnapFailed(file, "it is " + input->path + ", which the program reads");
    Settle();
    CWindowMac* w = FrontWindow();
    auto* info = w ? reinterpret_cast<const IMGINFO*>(SendMsg(w->Image(), IMG_GET_INFO)) : nullptr;
    if (!info || !info->pixels)
        return Fail("event script: snap: no window image");
    // The image's rows are stored bottom-up; the file's top row is the window's top row.
    std::vector<uint32_t> topDown(static_cast<size_t>(info->width) * info->height);
    for (uint32_t y = 0; y < info->height; ++y) {
        const uint8_t* row = ImgRowTop(info, y);
        for (uint32_t x = 0; x < info->width; ++x) {
            // Four bytes, blue first, are packed into 0xAARRGGBB: 10 20 30 FF gives 0xFF302010.
            // Alpha is made unsigned before the shift because FF << 24 does not fit a signed int.
            const uint8_t* p = row + x * 4;
            topDown[static_cast<size_t>(y) * info->width + x]
                = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }
    }
    std::string why;
    if (!platform::WritePngFile(file, topDown.data(), int32_t(info->width), int32_t(info->height), &why))
        return SnapFailed(file, why);
    return true;
}

} // namespace

// Works on the line alone and touches no window. A line with a word starts as Bad and gets its
// real kind once its operands have read. Words after complete operands are ignored: move 3 4 5 is
// a move to 3,4.
EventScript::Command EventScript::Parse(const std::string& line)
{
    Command c;
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word.empty() || word[0] == '#')
        return c;
    c.kind = Command::Bad;
    if (word == "sleep") {
        if (in >> c.ms && c.ms >= 0)
            c.kind = Command::Sleep;
    } else if (word == "close" || word == "dump" || word == "windows") {
        c.kind = word == "close" ? Command::Close : word == "dump" ? Command::Dump : Command::Windows;
    } else if (word == "text") {
        // The rest of the line after one blank, as typed.
        size_t at = line.find("text") + 4;
        // Skips the word and one blank, so a second blank belongs to the text. A bare text line is
        // valid and types nothing, whereas opendoc, answer and snap need an operand.
        c.text = at < line.size() ? line.substr(at + 1) : std::string();
        c.kind = Command::Text;
    } else if (word == "opendoc" || word == "answer") {
        // The rest of the line after one blank: a path may hold blanks.
        size_t at = line.find(word) + word.size();
        c.text = at < line.size() ? line.substr(at + 1) : std::string();
        if (!c.text.empty())
            c.kind = word == "opendoc" ? Command::OpenDoc : Command::Answer;
    } else if (word == "snap") {
        // The rest of the line after one blank: a file name may hold blanks.
        size_t at = line.find(word) + word.size();
        c.text = at < line.size() ? line.substr(at + 1) : std::string();
        if (!c.text.empty())
            c.kind = Command::Snap;
    } else if (word == "key") {
        std::string code;
        in >> code;
        char* end = nullptr;
        // Base 0 lets the prefix choose the notation, so 0x41 and 65 are the same key.
        unsigned long value = code.empty() ? 0 : std::strtoul(code.c_str(), &end, 0);
        // The number must fill the whole word, so 65x is Bad, as are 0 and values above 0x10FFFF.
        if (!code.empty() && !*end && value && value <= 0x10FFFF) {
            c.value = static_cast<uint32_t>(value);
            c.kind = Command::Key;
        }
    } else if (word == "wait-visible" || word == "wait-hidden") {
        // Set before reading: when the line ends after the id, the failed read leaves ms untouched
        // and this default stands.
        c.ms = DEFAULT_WAIT_MS;
        if (in >> c.value) {
            in >> c.ms;
            c.kind = word == "wait-visible" ? Command::WaitVisible : Command::WaitHidden;
        }
    } else if (word == "drag-enter" || word == "drag-move") {
        if (in >> c.x >> c.y)
            c.kind = word == "drag-enter" ? Command::DragEnter : Command::DragMove;
    } else if (word == "drag-leave") {
        c.kind = Command::DragLeave;
    } else if (word == "drop" || word == "drop-item") {
        std::string kind;
        // A drop-item has no point to read. The get takes the one blank after the kind and leaves
        // further blanks to the data; a line that ends at the kind is Bad, one that ends with that
        // blank carries empty data.
        if ((word == "drop-item" || in >> c.x >> c.y) && in >> kind && in.get() == ' ') {
            std::string data;
            std::getline(in, data);
            static const std::pair<const char*, uint32_t> kinds[] = { { "file", platform::DROP_FILE },
                { "text", platform::DROP_TEXT }, { "html", platform::DROP_HTML } };
            for (const auto& [name, code] : kinds) {
                if (kind == name)
                    c.dropKind = code;
            }
            if (c.dropKind) {
                c.text = Unescape(data);
                c.kind = word == "drop" ? Command::Drop : Command::DropItem;
            }
        }
    } else if (word == "wheel") {
        if (in >> c.x >> c.y >> c.notches)
            c.kind = Command::Wheel;
    } else {
        static const std::pair<const char*, Command::Kind> mouse[] = { { "move", Command::Move },
            { "down", Command::Down }, { "up", Command::Up }, { "click", Command::Click },
            { "dclick", Command::DClick }, { "rdown", Command::RDown }, { "rup", Command::RUp },
            { "rclick", Command::RClick } };
        // Stands unless the word is in the table. A listed word whose coordinates do not read
        // becomes Bad instead, so the two cases print different messages.
        c.kind = Command::Unknown;
        for (const auto& [name, kind] : mouse) {
            if (word == name)
                c.kind = in >> c.x >> c.y ? kind : Command::Bad;
        }
    }
    return c;
}

int EventScript::Play(const std::string& script, std::FILE* out)
{
    platform::HeadlessBackend* backend = platform::Headless();
    if (!backend) {
        std::fprintf(out, "event script: the windows are not headless\n");
        return FAILED;
    }
    Player player(*backend, out);
    std::istringstream lines(script);
    std::string line;
    // The quit is tested before a line is played, so the rest of a script is dropped without
    // failure once the program is ending.
    while (std::getline(lines, line) && !CWinMgr::QuitRequested()) {
        // Strips the carriage return of CR LF line ends, which would otherwise become part of a
        // typed text or a file name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!player.Line(line))
            return FAILED;
    }
    return 0;
}

void EventScript::AddInput(const std::string& path)
{
    Input input { path, {}, false };
    // Taken now, while the path still names the file meant; a failed lookup is repeated when a
    // snap asks.
    input.known = platform::IdOfFile(path, input.id);
    g_inputs.push_back(std::move(input));
}

void EventScript::StartFromEnvironment()
{
    const char* file = std::getenv("FWK_EVENT_SCRIPT");
    if (!file || !*file)
        return;
    // The script is itself a file the program reads, so a snap line may not replace it.
    AddInput(file);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests the file's stream, not the text's: inserting an empty file fails the latter alone, so
    // an empty script still plays and leads straight to the quit.
    if (!in) {
        std::fprintf(stdout, "event script: cannot read %s\n", file);
        std::fflush(stdout);
        std::_Exit(FAILED);
    }
    // Played from a source of the main loop once it runs, so that the program's windows exist
    // and nested runs of the loop are allowed (a timer's callback may not run the loop).
    platform::RunLoop& loop = platform::MainRunLoop();
    // The callback needs its own source's id, which AddSource returns after the lambda is made.
    // The shared pointer lets it see the value stored later.
    auto source = std::make_shared<platform::SourceId>(0);
    *source = loop.AddSource([script = text.str(), source] {
        // Removed before playing, because Play runs the loop from inside this callback and the
        // source must not start the script again.
        platform::MainRunLoop().RemoveSource(*source);
        if (Play(script, stdout) != 0) {
            // A failed check ends the program at once with its own status.
            std::fflush(stdout);
            std::_Exit(FAILED);
        }
        GPSend(GP_SYSTEM, SYSTEM_QUIT);
    });
    loop.Signal(*source);
}
