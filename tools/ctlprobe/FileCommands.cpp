/*
 * Plays a probe script at a window with folder lists and editors, and runs the file-name dialog
 * from the command line. Play answers folder-list rows lines and dump lines itself and gathers the
 * others in pending, which goes to GridCommands::Play as one batch before the next line of its
 * own, so output keeps the script's order. RunFileDlg builds the dialog's arguments and a
 * FileDlgOwner that prints the result, then runs the event loop on a display or plays the lines
 * through Play headless. The owner's done flag tells it whether the dialog has reported.
 */
#include "tools/ctlprobe/FileCommands.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkw/ctl/CDirListCtl.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IDirPath.h"
#include "fwkw/sdk/IDlgFile.h"
#include "fwkw/sdk/IMLText.h"
#include "fwkw/win/CWinMgr.h"
#include "fwkw/win/EventScript.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/ctlprobe/GridCommands.h"
#include "tools/ctlprobe/ProbeOutput.h"

#include <sstream>
#include <unistd.h>

namespace {

// Works on the encoded bytes and keeps a text on one output line: a"b comes out as a\"b, a line
// feed as a backslash and n.
std::string Escaped(const wchar_t* text)
{
    std::string out;
    for (char c : SysText::ToOs(text)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out.push_back(c);
    }
    return out;
}

// Walks the chain from the root's first object up to the one DBOBJECT_GET_SL gives, or to null.
// The next link is read after visit returns, so visit must leave c alive and in the chain.
template <class F> void ForEachUnder(IMObject* root, F visit)
{
    auto* end = reinterpret_cast<IMObject*>(root->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(root->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr))) {
        if (c->Msg(OBJ_TYPE_CODE, nullptr) >= DBTYPE_ENUMERABLE)
            visit(c);
    }
}

IMObject* FindUnder(IMObject* root, uint32_t id)
{
    IMObject* found = nullptr;
    ForEachUnder(root, [&](IMObject* c) {
        // The walk does not stop early; testing found first keeps the first match when ids repeat.
        if (!found && c->Msg(DBOBJECT_GET_ID, nullptr) == MRESULT(id))
            found = c;
    });
    return found;
}

bool Rows(CDirListCtl* list, std::FILE* out)
{
    if (auto* h = platform::Headless())
        h->PumpUntilIdle();
    int n = 0;
    list->ForEachShown([&](const CDirListCtl::Item& item) {
        std::fprintf(out, "row %d %s %s\n", n++, item.folder ? "folder" : "file", SysText::ToOs(item.name.c_str()).c_str());
    });
    std::fflush(out);
    return true;
}

void EditorTexts(IMObject* window, std::FILE* out)
{
    ForEachUnder(window, [&](IMObject* c) {
        if (!c->Msg(MLTEXT_QUERY, nullptr))
            return;
        Ref<IStr> copy(MakeStr());
        // MLTEXT_GET_OBJ fills our own string; a control that answers 0 to it is asked for its
        // string through MLTEXT_GET_CSTR instead. Either may end without text, printed as "".
        IStr* text = c->Msg(MLTEXT_GET_OBJ, copy.get()) ? copy.get()
                                                        : reinterpret_cast<IStr*>(c->Msg(MLTEXT_GET_CSTR, nullptr));
        const auto* w = text ? reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
        std::fprintf(out, "text %u \"%s\"\n", unsigned(c->Msg(DBOBJECT_GET_ID, nullptr)), Escaped(w ? w : L"").c_str());
    });
    std::fflush(out);
}

// The dialog's owner: prints the result it hears and the current folder then.
class FileDlgOwner : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == DLG_FILE_NAME && param) {
            auto* r = static_cast<const MSGS_DlgFileName*>(param);
            std::printf("DLG_FILE_NAME %u %s\n", r->kind, SysText::ToOs(r->name).c_str());
        } else if (msg == DLG_FILE_CANCEL) {
            std::printf("DLG_FILE_CANCEL %u\n", unsigned(ParamValue(param)));
        } else {
            return 0;
        }
        char cwd[4096];
        std::printf("cwd %s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
        std::fflush(stdout);
        done = true;
        // On a display RunFileDlg sits in RunWinApp, which this quit ends. Headless it pumps by
        // itself and still has work to do after the result.
        if (!platform::Headless())
            GPSend(GP_SYSTEM, SYSTEM_QUIT);
        return 0;
    }
    bool done = false;
};

} // namespace

int FileCommands::Play(const std::string& script, IMObject* window, std::FILE* out)
{
    std::istringstream lines(script);
    std::string line, pending;
    auto flush = [&] {
        int status = pending.empty() ? 0 : GridCommands::Play(pending, window, out);
        pending.clear();
        return status;
    };
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        uint32_t id = 0;
        words >> word;
        CDirListCtl* list = nullptr;
        // When the id is not a CDirListCtl, list stays null and the line joins pending, so
        // ListCommands can answer it with the rows a list box or tree has drawn.
        if (word == "rows" && (words >> id))
            list = dynamic_cast<CDirListCtl*>(FindUnder(window, id));
        if (!list && word != "dump") {
            pending += line + "\n";
            continue;
        }
        if (int status = flush())
            return status;
        // The batch just played may have asked to quit; the remaining lines are then dropped and
        // the run counts as a success.
        if (CWinMgr::QuitRequested())
            return 0;
        if (list) {
            Rows(list, out);
        } else {
            if (int status = EventScript::Play("dump\n", out))
                return status;
            EditorTexts(window, out);
        }
    }
    return flush();
}

int FileCommands::RunFileDlg(const std::vector<std::string>& positional, const std::string& script,
    const std::string& png)
{
    if (positional.size() < 3) {
        std::fprintf(stderr, "usage: ctlprobe filedlg TYPE START [LABEL PATTERN]... [-- LINE ...]\n");
        return 2;
    }
    const auto type = static_cast<FDLGTYPE>(std::strtoul(positional[1].c_str(), nullptr, 10));
    std::wstring types;
    std::string lines;
    size_t i = 3;
    // Each label and pattern ends in a null character, and one more closes the list: Text and
    // *.txt give "Text\0*.txt\0\0". The "--" is looked for only where a label would stand.
    for (; i + 1 < positional.size() && positional[i] != "--"; i += 2)
        types += SysText::FromOs(positional[i]) + L'\0' + SysText::FromOs(positional[i + 1]) + L'\0';
    types += L'\0';
    if (i < positional.size() && positional[i] == "--")
        ++i;
    for (; i < positional.size(); ++i)
        lines += positional[i] + "\n";

    wchar_t path[FWK_MAX_PATH] = {};
    const std::wstring start = SysText::FromOs(positional[2]);
    // Copies at most FWK_MAX_PATH - 1 characters; the zero-filled array supplies the terminator
    // that copy does not write.
    start.copy(path, std::min<size_t>(start.size(), FWK_MAX_PATH - 1));
    int typeIndex = 0;
    FileDlgOwner owner;
    // The handler and the dialog go when the dialog ends; the probe still calls both after that.
    Ref<IMObject> handler = Ref<IMObject>::Retain(
        MakeDlgFileName(&owner, types.data(), path, nullptr, type, &typeIndex, nullptr));
    Ref<IMObject> dialog = Ref<IMObject>::Retain(
        handler ? reinterpret_cast<IMObject*>(handler->Msg(DLG_GET_CTL, nullptr)) : nullptr);
    auto* headless = platform::Headless();
    if (!headless) {
        RunWinApp();
        return 0;
    }
    headless->PumpUntilIdle();
    int status = 0;
    if (dialog) {
        status = Play(lines + script, dialog.get(), stdout);
        // A picture is taken only while the dialog has not reported a result and the script did
        // not fail.
        if (status == 0 && !png.empty() && !owner.done)
            status = SavePicture(png);
    }
    // Lets events left by the last line reach the owner before done decides whether to detach it.
    headless->PumpUntilIdle();
    // A dialog still open when the lines end closes at shutdown, after this owner is gone: it
    // tells no one then.
    if (handler && !owner.done)
        handler->Msg(DLG_SET_OWNER, nullptr);
    return status;
}
