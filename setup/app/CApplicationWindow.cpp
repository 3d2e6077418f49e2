// The wizard window: the banner on the left, the button strip at the bottom and one page label
// per step on the right, of which one is shown at a time.

#include "setup/app/CApplication.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "fwkw/sdk/IProgBar.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IMLText.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/ctl/CtlPaint.h"
#include "setup/app/SetupTexts.h"

#include <algorithm>
#include <cstdio>

namespace {

// The layout is the one for a session without untitled document windows.
constexpr float kYOfs = -25;
constexpr uint32_t kWindowBlack = 0xFF000000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kPaper = 0xFFFCFCFC;
// The options page's folder line: its label spans page x 10 to 400 and writes its text from 6
// pixels in; 2 pixels stay clear at the right.
constexpr float kFolderLeft = 10, kFolderRight = 400;
// The failure page's labels: the reason from the top, at least two lines high, and the detail
// below it down to the page's foot.
constexpr float kFailLeft = 10, kFailRight = 400, kFailTop = 10, kFailMinBottom = 50, kFailFoot = 390;
// The reason may take the page down to here; the detail keeps the rest.
constexpr float kFailMaxBottom = 300;
constexpr int32_t kFolderTextWidth = static_cast<int32_t>(kFolderRight - kFolderLeft) - 6 - 2;

CTRLLOC Loc(float x1, float y1, float x2, float y2)
{
    return CTRLLOC { LOC_PARENT, x1, y1, x2, y2, 0 };
}

void SendValue(IMObject* obj, unsigned int msg, uintptr_t value)
{
    SendMsg(obj, msg, MsgParam(value));
}

void SetText(IMObject* label, const std::wstring& text)
{
    SendMsg(label, LABEL_SET_TEXT, const_cast<wchar_t*>(text.c_str()));
}

} // namespace

void CApplication::BuildWindow()
{
    m_window = MakeWindow(WINTYPE_MAIN, nullptr, 100, 100, 702, 473, true, false);
    if (!m_window)
        return;
    SendValue(m_window, WIN_SET_QUIT_ON_CLOSE, 1);
    // The pages are laid out for this one size.
    SendValue(m_window, WIN_SET_RESIZABLE, 0);
    SendValue(m_window, WIN_SET_COLOR, 0xFFFFEBCF);
    std::wstring title = PkgString(SetupTexts::kStrTitle);
    m_window->Msg(WIN_SET_TITLE, title.data());

    auto* window = reinterpret_cast<IControl*>(m_window);
    m_container = MakeContainer(window, 700);
    SendValue(m_container, CTL_SET_BKCOLOR, 0xFFFFFFFF);
    SendValue(m_window, WIN_SET_SIZE_PARAM2, static_cast<uintptr_t>(-1));
    SendValue(m_window, WIN_SET_SIZE_PARAM1, 2);

    CTRLLOC loc = Loc(1, kYOfs + 25, 271, kYOfs + 436);
    IControl* banner = MakeLabelCtl(m_container, 710, &loc, nullptr, false, true, false);
    SendValue(banner, LABEL_SET_FRAME, 1);
    loc = Loc(10, 10, 260, 315);
    IControl* picture = MakeButtonCtl(banner, 711, &loc, TRAY, 0, L"", L" ", false, false);
    SendMsg(picture, BTN_SET_IMAGE, m_banner.get());
    loc = Loc(20, 325, 260, 375);
    IControl* text = MakeLabelCtl(banner, 712, &loc, nullptr, false, false, false);
    SendValue(text, LABEL_SET_WRAP, 1);
    SendValue(text, CTL_SET_TEXTCOLOR, kWindowBlack);
    SetText(text, m_packageLoaded ? PkgString(301) : std::wstring());
    loc = Loc(20, 380, 260, -1);
    IControl* address = MakeLabelCtl(banner, 713, &loc, L"NETHOST", false, false, false);
    SendValue(address, CTL_SET_TEXTCOLOR, kWindowBlack);
    SetText(address, AddressLine());

    loc = Loc(1, kYOfs + 436, 692, kYOfs + 492);
    IControl* strip = MakeLabelCtl(m_container, 720, &loc, nullptr, false, true, false);
    SendValue(strip, LABEL_SET_FRAME, 1);
    // Install first: Tab follows the order controls were made, here left to right.
    loc = Loc(470, 15, 570, 44);
    m_nextButton = MakeButtonCtl(strip, 721, &loc, BTN3D, 0, L"Install", nullptr, false, false);
    SendMsg(m_nextButton, CTL_SET_NOTIFY, this);
    SendValue(m_nextButton, BTN_SET_KEY_CLICK, 1);
    loc = Loc(580, 15, 680, 44);
    m_cancelButton = MakeButtonCtl(strip, 722, &loc, BTN3D, 0, L"Cancel", nullptr, false, false);
    SendMsg(m_cancelButton, CTL_SET_NOTIFY, this);
    loc = Loc(20, 20, 450, 40);
    m_progressBar = MakeProgBar(strip, 721, &loc, 1000, 0);
    SendValue(m_progressBar, CTL_SHOW, 0);

    for (unsigned int i = 0; i < 9; ++i) {
        loc = Loc(271, kYOfs + 25, 692, kYOfs + 436);
        m_pages[i] = MakeLabelCtl(m_container, 810 + 10 * i, &loc, nullptr, false, false, false);
        SendValue(m_pages[i], LABEL_SET_FRAME, 1);
        SendValue(m_pages[i], CTL_SHOW, 0);
    }
}

IControl* CApplication::Page(uint32_t step) const
{
    return step >= 1 && step <= 9 ? m_pages[step - 1] : nullptr;
}

IControl* CApplication::PageLabel(uint32_t step, unsigned int id, float x1, float y1, float x2,
    float y2, const wchar_t* placeholder, uint32_t stringId, bool wrap)
{
    CTRLLOC loc = Loc(x1, y1, x2, y2);
    IControl* label = MakeLabelCtl(Page(step), id, &loc, placeholder, false, false, wrap);
    SendValue(label, CTL_SET_TEXTCOLOR, kWindowBlack);
    if (stringId)
        SetText(label, PkgString(stringId));
    return label;
}

void CApplication::BuildPages()
{
    if (!m_window)
        return;
    PageLabel(STEP_WELCOME, 811, 10, 10, 400, 390, L"Welcome.", 302, true);

    PageLabel(STEP_PASSWORD, 821, 10, 10, 400, -1, L"Password required.", 320, true);
    PageLabel(STEP_PASSWORD, 822, 10, 40, 130, -1, L"Enter password", 321, true);
    CTRLLOC loc = Loc(140, 40, 390, -1);
    m_passwordEdit = MakeEditCtl(Page(STEP_PASSWORD), 823, &loc, nullptr);
    SendMsg(m_passwordEdit, CTL_SET_NOTIFY, this);
    // Bullets for what is typed; the text compared is the one typed.
    SendValue(m_passwordEdit, ED_SET_PASSWORD, 1);
    m_badPasswordLabel = PageLabel(STEP_PASSWORD, 824, 10, 80, 400, 200, L"badpwd", 366, true);
    SendValue(m_badPasswordLabel, CTL_SHOW, 0);

    PageLabel(STEP_AGREEMENT, 831, 10, 10, 400, 70, L"EULA", 331, true);
    loc = Loc(10, 80, 400, 380);
    m_eulaEdit = MakeMLEdit(Page(STEP_AGREEMENT), 832, &loc, m_eulaText.get());
    // Black on a paper white: this palette's entries 108 and 109 are two light pinks, and a
    // text that cannot be read cannot be agreed to.
    SendValue(m_eulaEdit, CTL_SET_BKCOLOR, kPaper);
    SendValue(m_eulaEdit, CTL_SET_TEXTCOLOR, kWindowBlack);
    SendValue(m_eulaEdit, MLTEXT_4903, 1);

    PageLabel(STEP_OPTIONS, 851, 10, 40, 400, -1, L"Options.", 350, false);
    m_folderLabel = PageLabel(STEP_OPTIONS, 860, kFolderLeft, 10, kFolderRight, -1, L"", 0, false);
    if (!m_installFolderText.empty()) {
        Log(L"Install folder: ", m_installFolderText.c_str());
        SetText(m_folderLabel, FolderLine(m_installFolderText));
    }

    PageLabel(STEP_INSTALLING, 861, 10, 10, 400, 170, L"Now installing", 360, true);
    PageLabel(STEP_FINISHED, 871, 10, 10, 400, 170, L"step7-1", 370, true);
    m_failMessage = PageLabel(STEP_FAILURE, 881, kFailLeft, kFailTop, kFailRight, kFailMinBottom, L"step8-1", 373, true);
    // The detail (why the run stopped, or the package's path) is often longer than the page is
    // wide: it wraps down the page instead of running out of the window.
    m_failDetail = PageLabel(STEP_FAILURE, 882, kFailLeft, kFailMinBottom + 10, kFailRight, kFailFoot, L"", 0, true);
    SendValue(m_failDetail, CTL_SET_TEXTCOLOR, kBlue);
}

void CApplication::LayOutFailurePage()
{
    // The reason names a path and ends with its cause, "(Permission denied)": the label grows
    // to hold all its lines (a word longer than the line, a path without blanks, is broken
    // anywhere), and the detail moves down below it.
    auto* draw = reinterpret_cast<IMObject*>(SendMsg(m_failMessage, CTL_GET_DRAW));
    auto* text = reinterpret_cast<const wchar_t*>(SendMsg(m_failMessage, LABEL_GET_TEXT));
    float bottom = kFailMinBottom;
    if (draw && text && *text) {
        CtlPaint::UsePromptText(m_failMessage);
        // The label writes its lines 2 pixels in from either side, from 5 below its top to 2
        // above its foot.
        MSGS_DrawWrapSize size { static_cast<int32_t>(kFailRight - kFailLeft) - 4, text };
        const auto height = static_cast<float>(draw->Msg(DRAW_WRAP_SIZE, &size));
        bottom = std::clamp(kFailTop + height + 7, kFailMinBottom, kFailMaxBottom);
    }
    CTRLLOC loc = Loc(kFailLeft, kFailTop, kFailRight, bottom);
    SendMsg(m_failMessage, CTL_SET_LOC, &loc);
    loc = Loc(kFailLeft, bottom + 10, kFailRight, kFailFoot);
    SendMsg(m_failDetail, CTL_SET_LOC, &loc);
}

void CApplication::MakeOption(unsigned int digit, bool on)
{
    unsigned int d = digit & 15;
    if (m_engine)
        m_engine->SetOption(d, on);
    CTRLLOC loc = Loc(100, m_optionY, 390, m_optionY + 20);
    m_optionY += 30;
    IControl* box = MakeButtonCtl(Page(STEP_OPTIONS), 900 + d, &loc, CHECKBOX, 0, L"", nullptr, false, false);
    m_optionBoxes[d] = box;
    std::wstring caption = PkgString(310 + d);
    SendMsg(box, BTN_SET_TEXT, caption.data());
    SendValue(box, BTN_SET_STATE, on ? 1 : 0);
    SendMsg(box, CTL_SET_NOTIFY, this);
    SendValue(box, CTL_SET_TEXTCOLOR, kWindowBlack);
}

std::wstring CApplication::FolderLine(const std::wstring& folder)
{
    // Measured in the font the label writes with. A long path keeps its start (where it lies)
    // and its end (the product's folder), joined by an ellipsis.
    auto* draw = reinterpret_cast<IMObject*>(SendMsg(m_folderLabel, CTL_GET_DRAW));
    if (!draw)
        return folder;
    CtlPaint::UsePromptText(m_folderLabel);
    auto width = [draw](const std::wstring& text) {
        int32_t w = 0, h = 0;
        CtlPaint::TextSize(draw, text.c_str(), w, h);
        return w;
    };
    if (width(folder) <= kFolderTextWidth)
        return folder;
    for (size_t keep = folder.size() - 1; keep > 0; --keep) {
        size_t tail = keep / 2;
        std::wstring line = folder.substr(0, keep - tail) + L"\u2026" + folder.substr(folder.size() - tail);
        if (width(line) <= kFolderTextWidth)
            return line;
    }
    return L"\u2026";
}

std::wstring CApplication::AddressLine()
{
    // The host-name part is left empty on this platform; the line reads " = " and the address.
    uint32_t ip = static_cast<uint32_t>(GPSend(GP_SYSTEM, SYSTEM_GET_LOCAL_IP_ADR));
    char text[32];
    std::snprintf(text, sizeof text, " = %u.%u.%u.%u", ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255, ip & 255);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}
