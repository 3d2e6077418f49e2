// docprobe: runs the framework's document manager, print manager and file dialogs with a test
// document type of its own, on either window backend, and prints what happens: the log, the
// messages its documents receive and the answers of its commands.
//
//   docprobe [--types=FILE] [--commands=FILE] [--fake-clock] [FILE ...]
//
// --types reads the document types (tools/docprobe/DocTypeText.h); every type is docprobe's. A
// file in which no line is a type ends the run before it starts, with one line and status 1.
// FILE arguments that name files are opened as the desktop's open-documents event does. A
// document that cannot be read (a folder, a FIFO, a file over 16 MiB) ends the run with one line
// on standard error and status 1, whether it was named here or by a command.
// --fake-clock runs headless on a clock that jumps over waits (sleep 91000 takes no time).
// --commands plays one command a line once the loop runs, then quits:
//
//   typelist open|create|saveas|rename|switch [NAME]   the dialog's type list, "entry|pattern"
//   load PATH | new PATH        DOCMGR_LOAD_DOC_FILE with the open flag 1 or 0
//   open|create|switch|saveas [PATH]   the document commands that ask for a file name
//   doswitch PATH | back        switch to PATH, switch back
//   restore | save | print | close     on the current document
//   edit TEXT                   appends a line to the current document
//   initload FILE | exit        DOCMGR_INIT_LOAD with the file's text; DOCMGR_EXIT, printed
//   asavemin MINUTES            the session's ASAVEMIN, then DOCMGR_ASAVE_CHANGE
//   sysfiledlgs 0|1             the session's SYSFILEDLGS: the framework's dialog or the desktop's
//   dialog KIND [PATH]          the desktop's file dialog for kind 0-4; its owner prints the answer
//   printtext FILE              PR_STR_PRINT with the file's text
//   cur                         the current document
//   wait-dialog [MS]            runs until no file dialog is open (30000 ms)
//   sleep MS                    runs the loop
// and, headless, every line of the event script (answer PATH, answer cancel, opendoc PATH, ...).

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IDocMgr.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/win/CWinMgr.h"
#include "fwkw/doc/DocTypeList.h"
#include "fwkw/win/EventScript.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/common/InputFile.h"
#include "tools/common/Printable.h"
#include "tools/docprobe/DocTypeText.h"
#include "tools/docprobe/ProbeDoc.h"
#include "tools/docprobe/ProbeTypeMgr.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file a command names (a start-up list, a text to print); ok false when it is not a
// readable regular file of at most the largest document, far more than either holds.
std::string ReadFile(const std::string& name, bool& ok)
{
    std::string bytes, error;
    ok = toolio::ReadInputFile(name, bytes, error, kMaxDocumentBytes);
    return bytes;
}

// The application object: a window closed by its close box or by the document manager is the
// end of its document.
class ProbeApp : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == WIN_CLOSE) {
            if (ProbeDoc* doc = ProbeDoc::OfWindow(static_cast<IMObject*>(param)))
                doc->WindowClosed();
        }
        return 0;
    }
};

// The owner of the "dialog" command's file dialog.
class DialogOwner : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == DLG_FILE_NAME) {
            auto* rec = static_cast<const MSGS_DlgFileName*>(param);
            std::printf("owner 0x%x %u %s\n", msg, rec->kind, SysText::ToOs(rec->name).c_str());
        } else if (msg == DLG_FILE_CANCEL) {
            std::printf("owner 0x%x %u\n", msg, unsigned(ParamValue(param)));
        }
        std::fflush(stdout);
        return 0;
    }
};

struct Probe {
    ProbeTypeMgr typeMgr;
    DialogOwner owner;
    std::vector<DocTypeLine> lines;
    std::vector<FTMREGDATA> types;
    wchar_t dialogResult[FWK_MAX_PATH] = {};
    bool scriptDone = false;
};

Probe* g_probe = nullptr;

FDLGTYPE KindOf(const std::string& word, bool& ok)
{
    static const char* names[] = { "open", "create", "saveas", "rename", "switch" };
    for (uint32_t i = 0; i < 5; ++i) {
        if (word == names[i] || word == std::to_string(i)) {
            ok = true;
            return FDLGTYPE(i);
        }
    }
    ok = false;
    return FDLG_OPEN;
}

void RegisterTypes(Probe& p)
{
    for (DocTypeLine& l : p.lines) {
        FTMREGDATA t { &p.typeMgr, l.extension.c_str(), l.category.empty() ? nullptr : l.category.c_str(),
            l.subcategory.empty() ? nullptr : l.subcategory.c_str(), l.description.c_str(), l.flags, 0 };
        p.types.push_back(t);
        GPSend(GP_DOC_MGR, DOCMGR_REG_DOC_TYPE_MGR, &t);
    }
}

void RunFor(int ms)
{
    platform::MainRunLoop().RunFor(std::chrono::milliseconds(ms));
}

ProbeDoc* Current()
{
    return dynamic_cast<ProbeDoc*>(GPObj(GP_CUR_DOC));
}

// One command; false when the line fails.
bool Command(Probe& p, const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in >> std::ws, rest);
    std::wstring wrest = SysText::FromOs(rest);
    const wchar_t* arg = rest.empty() ? nullptr : wrest.c_str();
    if (word.empty() || word[0] == '#')
        return true;
    if (word == "typelist") {
        std::istringstream a(rest);
        std::string kindWord, name;
        a >> kindWord >> name;
        bool ok = false;
        FDLGTYPE kind = KindOf(kindWord, ok);
        if (!ok)
            return false;
        std::wstring wname = SysText::FromOs(name);
        const FTMREGDATA* own = nullptr;
        for (const FTMREGDATA& t : p.types) {
            size_t dot = wname.rfind(L'.');
            if (dot != std::wstring::npos && CompareFolded(t.extension, wname.c_str() + dot) == 0 && !own)
                own = &t;
        }
        for (const DocTypeEntry& e : BuildDocTypeList(p.types, kind, own ? own->typeMgr : nullptr, L"0-All Files"))
            std::printf("%s|%s\n", SysText::ToOs(e.text.c_str()).c_str(), SysText::ToOs(e.pattern.c_str()).c_str());
    } else if (word == "load" || word == "new") {
        MSGS_DocMgrLoad load { arg, nullptr, uint8_t(word == "load") };
        auto* doc = dynamic_cast<ProbeDoc*>(reinterpret_cast<IMObject*>(GPSend(GP_DOC_MGR, DOCMGR_LOAD_DOC_FILE, &load)));
        if (doc)
            GPSend(GP_DOC_MGR, DOCMGR_SET_CUR_DOC, doc);
        std::printf("%s -> %s\n", word.c_str(), doc ? ("doc " + std::to_string(doc->Number())).c_str() : "0");
    } else if (word == "open" || word == "create" || word == "switch" || word == "saveas") {
        unsigned msg = word == "open" ? DOCMGR_OPEN_DOC : word == "create" ? DOCMGR_NEW_DOC_DLG
            : word == "switch" ? DOCMGR_SWITCH_DOC : DOCMGR_SAVE_AS_DOC;
        GPSend(GP_DOC_MGR, msg, const_cast<wchar_t*>(arg));
    } else if (word == "doswitch" || word == "back") {
        MSGS_DocMgrSwitch sw { nullptr, word == "back" ? nullptr : arg };
        auto* doc = dynamic_cast<ProbeDoc*>(reinterpret_cast<IMObject*>(GPSend(GP_DOC_MGR, DOCMGR_DO_SWITCH_DOC, &sw)));
        std::printf("%s -> %s\n", word.c_str(), doc ? ("doc " + std::to_string(doc->Number())).c_str() : "0");
    } else if (word == "restore" || word == "save" || word == "print" || word == "close") {
        unsigned msg = word == "restore" ? DOCMGR_RESTORE_DOC : word == "save" ? DOCMGR_SAVE_DOC
            : word == "print" ? DOCMGR_PRINT_DOC : DOCMGR_CLOSE_DOC;
        GPSend(GP_DOC_MGR, msg);
    } else if (word == "edit") {
        if (ProbeDoc* doc = Current())
            doc->Append(wrest);
    } else if (word == "initload" || word == "exit") {
        bool ok = true;
        Ref<IStr> text(MakeStr(word == "initload" ? ReadFile(rest, ok).c_str() : ""));
        if (!ok)
            return false;
        MRESULT r = GPSend(GP_DOC_MGR, word == "initload" ? DOCMGR_INIT_LOAD : DOCMGR_EXIT, text.get());
        if (word == "exit")
            std::printf("%s", SysText::ToOs(reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr))).c_str());
        else
            std::printf("initload -> %ld\n", long(r));
    } else if (word == "asavemin") {
        // The session record is the session manager's; a settings page changes it the same way
        // and then tells the document manager.
        auto* session = reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
        if (!session)
            return false;
        session->autoSaveMin = std::stod(rest);
        GPSend(GP_DOC_MGR, DOCMGR_ASAVE_CHANGE);
    } else if (word == "sysfiledlgs") {
        auto* session = reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
        if (!session || (rest != "0" && rest != "1"))
            return false;
        session->sysFileDlgs = rest == "1" ? 1 : 0;
    } else if (word == "dialog") {
        std::istringstream a(rest);
        std::string kindWord, path;
        a >> kindWord;
        std::getline(a >> std::ws, path);
        bool ok = false;
        FDLGTYPE kind = KindOf(kindWord, ok);
        std::wstring wpath = SysText::FromOs(path);
        if (!MakeDlgFileNameSys(&p.owner, nullptr, p.dialogResult, path.empty() ? nullptr : wpath.c_str(),
                ok ? kind : FDLGTYPE(9), nullptr, nullptr))
            std::printf("dialog -> 0\n");
    } else if (word == "printtext") {
        bool ok = true;
        std::string text = ReadFile(rest, ok);
        if (!ok)
            return false;
        Ref<IStr> s(MakeStr(text.c_str()));
        MSGS_PrStrPrint print { s.get(), nullptr, 0 };
        GPSend(GP_PRINT_MGR, PR_STR_PRINT, &print);
    } else if (word == "cur") {
        ProbeDoc* doc = Current();
        std::printf("current: %s\n", doc ? ("doc " + std::to_string(doc->Number()) + " " + SysText::ToOs(doc->Path().c_str())).c_str() : "none");
    } else if (word == "wait-dialog") {
        int ms = rest.empty() ? 30000 : std::stoi(rest);
        for (int waited = 0; platform::FileChooserOpen() && waited < ms; waited += 20)
            RunFor(20);
        RunFor(50);
        if (platform::FileChooserOpen()) {
            std::printf("wait-dialog: the dialog is still open\n");
            return false;
        }
    } else if (word == "sleep" && !platform::Headless()) {
        RunFor(std::stoi(rest));
    } else if (platform::Headless()) {
        if (EventScript::Play(line, stdout) != 0)
            return false;
    } else {
        std::printf("docprobe: unknown command: %s\n", line.c_str());
        return false;
    }
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISPATCH);
    std::fflush(stdout);
    return true;
}

void StartCommands(std::string script)
{
    platform::RunLoop& loop = platform::MainRunLoop();
    auto source = std::make_shared<platform::SourceId>(0);
    *source = loop.AddSource([script, source] {
        platform::MainRunLoop().RemoveSource(*source);
        std::istringstream lines(script);
        std::string line;
        int failed = 0;
        while (!CWinMgr::QuitRequested() && std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // A document that could not be read ends the run: its reason is on standard error.
            if (!Command(*g_probe, line) || g_probe->typeMgr.ReadFailed()) {
                std::printf("docprobe: failed: %s\n", line.c_str());
                failed = 1;
                break;
            }
        }
        if (CWinMgr::QuitRequested() && !failed)
            std::printf("docprobe: quit requested by the program\n");
        std::fflush(stdout);
        g_probe->scriptDone = !failed;
        GPSend(GP_SYSTEM, SYSTEM_QUIT);
    });
    loop.Signal(*source);
}

// The usage on standard error with status 2 for a wrong command line, or on standard output
// with status 0 when asked for.
int Usage(bool asked)
{
    std::fputs("usage: docprobe [--types=FILE] [--commands=FILE] [--fake-clock] [FILE ...]\n"
               "Runs the document manager with a test document type; FILE arguments are opened\n"
               "as documents. --commands plays one command a line, then quits (the commands are\n"
               "at the top of tools/docprobe/DocProbe.cpp). Without --commands it needs a FILE\n"
               "and, headless, quits once the files are open.\n",
        asked ? stdout : stderr);
    return asked ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string typesFile, commandsFile;
    bool fakeClock = false;
    std::vector<char*> rest = { argv[0] };
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help"))
            return Usage(true);
        if (!std::strncmp(argv[i], "--types=", 8))
            typesFile = argv[i] + 8;
        else if (!std::strncmp(argv[i], "--commands=", 11))
            commandsFile = argv[i] + 11;
        else if (!std::strcmp(argv[i], "--fake-clock"))
            fakeClock = true;
        else if (argv[i][0] == '-')
            return Usage(false);
        else
            rest.push_back(argv[i]);
    }
    // Every file named is tried before anything starts: one that cannot be read (missing, a
    // folder, a device, a FIFO) ends the run with one line and status 1. The type list and the
    // command script are a few lines each: one of over a MiB is the wrong file, refused unread.
    constexpr uint64_t kMaxListBytes = 1u << 20;
    std::string types, script, problem;
    bool readable = (typesFile.empty() || toolio::ReadInputFile(typesFile, types, problem, kMaxListBytes))
        && (commandsFile.empty() || toolio::ReadInputFile(commandsFile, script, problem, kMaxListBytes));
    // A document is read as its type reads it when it opens, so one too large is refused unread.
    for (size_t i = 1; i < rest.size() && readable; ++i) {
        std::string document;
        readable = ReadDocument(rest[i], document, problem);
    }
    if (!readable) {
        std::fprintf(stderr, "docprobe: cannot read %s\n", problem.c_str());
        return 1;
    }
    Probe probe;
    g_probe = &probe;
    if (!typesFile.empty()) {
        DocTypeText text = ParseDocTypeText(types);
        // A type list without a single type is the wrong file, not a list to run without.
        if (text.types.empty()) {
            std::string why = text.errors.empty() ? "" : " (" + text.errors.front() + ")";
            std::fprintf(stderr, "docprobe: %s: no document type in it%s\n", toolio::Printable(typesFile).c_str(),
                why.c_str());
            return 1;
        }
        for (const std::string& e : text.errors)
            std::printf("types: %s\n", e.c_str());
        probe.lines = std::move(text.types);
    }
    // Nothing to do and nothing that would end the run: it would wait for ever. Checked after
    // the files named were read, so that a file that is wrong is what the one line names.
    if (commandsFile.empty() && rest.size() == 1)
        return Usage(false);
    static platform::FakeClock clock;
    if (fakeClock)
        platform::InstallWindows(platform::MakeHeadlessBackend(clock));

    GetGPAdr();
    InitGPPtrs();
    pgp[GP_WIN_APP_NAME] = const_cast<wchar_t*>(L"qolmwin");
    unsigned int error = InitWinApp(int(rest.size()), rest.data(), const_cast<wchar_t*>(L"qolmwin"));
    if (error) {
        RunWinApp();
        return 2;
    }
    LoadDefaultResources();
    pgp[GP_APP] = new ProbeApp;
    ProbeDoc::StartClock();
    RegisterTypes(probe);
    std::printf("docprobe: %s backend, %zu types\n", platform::Windows()->Name(), probe.types.size());
    std::fflush(stdout);
    if (!commandsFile.empty()) {
        StartCommands(script);
    } else if (platform::Headless() && !std::getenv("FWK_EVENT_SCRIPT")) {
        // No user can close a window that is not shown, and no event script will: the run
        // ends once the files are open.
        StartCommands("");
    }
    RunWinApp();
    std::printf("docprobe: quit\n");
    if (probe.typeMgr.ReadFailed())
        return 1;
    return commandsFile.empty() || probe.scriptDone ? 0 : 2;
}
