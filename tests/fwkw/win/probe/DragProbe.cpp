// A windowed program for the tests of drags from other programs: two windows, "dragA" at
// 100,100 and "dragB" at 400,100 (content 200x150, each filled by one stand-in control), each
// showing a document of its own (A and B). It prints a line each time a window makes its
// document the current one, "current document X, drag document Y", and for each drop that
// reaches the application "drop at x,y" (in the window's content) and "items N" (what the drop
// carried), then "text T" for dropped text and, for dropped HTML, "source S", "image I" and
// "title T" as the window manager reads them ("-" for none).
// FWK_BACKEND and FWK_EVENT_SCRIPT work as in any program of the framework; it runs until its
// windows are closed or the event script ends.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkw/sdk/IDocMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/win/CWinMgr.h"
#include "platform/Clipboard.h"
#include "tests/support/FakeControl.h"

#include <cstdio>
#include <string>

namespace {

// A document that is nothing but its name.
class NamedDoc : public IMObject {
public:
    explicit NamedDoc(const char* name)
        : name(name)
    {
    }
    MRESULT Msg(unsigned int, void*) override { return 0; }
    const char* name;
};

const char* NameOf(IMObject* doc)
{
    return doc ? static_cast<NamedDoc*>(doc)->name : "-";
}

// Stands in the document manager's slot and says which document became current.
class CurrentDocReporter : public IMObject {
public:
    explicit CurrentDocReporter(IMObject* inner)
        : m_inner(inner)
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        MRESULT result = m_inner->Msg(msg, param);
        if (msg == DOCMGR_SET_CUR_DOC) {
            std::printf("current document %s, drag document %s\n", NameOf(GPObj(GP_CUR_DOC)), NameOf(GPObj(GP_DRAG_DOC)));
            std::fflush(stdout);
        }
        return result;
    }
    MRESULT Release() override
    {
        if (--m_refCount > 0)
            return m_refCount;
        m_inner->Release();
        delete this;
        return 0;
    }

private:
    IMObject* m_inner;
};

// The string's text as UTF-8, and the string released; "-" for none.
std::string Utf8(MRESULT str)
{
    auto* s = reinterpret_cast<IMObject*>(str);
    if (!s)
        return "-";
    std::string out = SysText::ToOs(reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)));
    s->Release();
    return out;
}

// The application: takes every drop and says what it carried.
class DropApp : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != WIN_DROP_DATA)
            return 0;
        auto* drop = static_cast<MSGS_WinDropData*>(param);
        std::printf("drop at %d,%d\n", drop->x, drop->y);
        std::printf("items %zu\n", static_cast<platform::Pasteboard*>(drop->pasteboard)->Items().size());
        MSGS_WinMgrDropGet text { drop->pasteboard, CLIPFMT_TEXT8 };
        if (MRESULT s = GPSend(GP_WINMGR, WINMGR_GET_DROP_STR, &text))
            std::printf("text %s\n", Utf8(s).c_str());
        MSGS_WinMgrDropGet html { drop->pasteboard, CLIPFMT_HTML };
        if (MRESULT s = GPSend(GP_WINMGR, WINMGR_GET_DROP_STR, &html)) {
            Utf8(s); // shown through the three reads below; this releases it
            std::printf("source %s\n", Utf8(GPSend(GP_WINMGR, WINMGR_GET_DROP_SOURCE, drop->pasteboard)).c_str());
            std::printf("image %s\n", Utf8(GPSend(GP_WINMGR, WINMGR_GET_DROP_IMAGE_SOURCE, drop->pasteboard)).c_str());
            std::printf("title %s\n", Utf8(GPSend(GP_WINMGR, WINMGR_GET_DROP_IMAGE_TITLE, drop->pasteboard)).c_str());
        }
        std::fflush(stdout);
        return 1;
    }
};

IWindow* OpenWindow(const wchar_t* title, int x, IMObject* doc, uint32_t colour)
{
    IWindow* window = MakeWindow(WINTYPE_DIALOG, nullptr, x, 100, 200, 150, false, false);
    if (!window)
        return nullptr;
    window->Msg(WIN_SET_TITLE, const_cast<wchar_t*>(title));
    window->Msg(CTL_SET_DOC_CONTEXT, doc);
    new FakeControl(window, 1, { 0, 0, 200, 150 }, colour);
    window->Msg(WIN_SHOW, nullptr);
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    GetGPAdr();
    InitGPPtrs();
    if (unsigned int error = InitWinApp(argc, argv, nullptr)) {
        std::printf("error=%u\n", error);
        return 1;
    }
    pgp[GP_DOC_MGR] = new CurrentDocReporter(GPObj(GP_DOC_MGR));
    // Shutdown releases the application.
    pgp[GP_APP] = new DropApp;
    static NamedDoc a("A"), b("B");
    IWindow* first = OpenWindow(L"dragA", 100, &a, 0xFF336699);
    IWindow* second = OpenWindow(L"dragB", 400, &b, 0xFF996633);
    if (!first || !second) {
        std::printf("no window\n");
        return 1;
    }
    first->Msg(WIN_SET_QUIT_ON_CLOSE, nullptr);
    second->Msg(WIN_SET_QUIT_ON_CLOSE, nullptr);
    unsigned int result = RunWinApp();
    std::printf("ended %u\n", result);
    return static_cast<int>(result);
}
