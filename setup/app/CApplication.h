#pragma once
// CApplication: the installer (gp slot 0). It opens the package "setup.dat" beside the program,
// builds the 702x473 wizard window out of framework controls and leads the user through the
// wizard's steps: welcome, install password, agreement, options, installing, finished or
// failure. The install script itself runs in CInstallEngine on a worker queue; the application
// only follows its progress and done messages on the main thread.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IWindow.h"
#include "setup/engine/CInstallEngine.h"

#include <cstdint>
#include <string>

class CApplication : public IMObject {
public:
    // Wizard steps; the page of step s is page label 800 + 10 s.
    enum Step : uint32_t {
        STEP_NONE = 0,
        STEP_WELCOME = 1,
        STEP_PASSWORD = 2,
        STEP_AGREEMENT = 3,
        STEP_OPTIONS = 5,
        STEP_INSTALLING = 6,
        STEP_FINISHED = 7,
        STEP_FAILURE = 8,
        STEP_EXIT = 9,
    };

    // package: the package file; null takes "setup.dat" in the program's own folder.
    explicit CApplication(const wchar_t* package = nullptr);
    ~CApplication() override;

    MRESULT Msg(unsigned int msg, void* param) override;

    // The program's exit status: 0 once the finished page was reached, 1 otherwise (failed,
    // cancelled or closed early). Kept past the application's release, which shutdown does.
    static int ExitStatus() { return s_exitStatus; }

    // The package file it opened, or tried to, as a full name: a file the program reads.
    const std::wstring& PackageFile() const { return m_packageFile; }

    // Moves the wizard on from the current step (validating it first).
    void NextStep();
    // Opens the failure page with message and detail (either may be null).
    void AbortSetup(const wchar_t* message, const wchar_t* detail);
    // Adds the check box of an option digit to the options page.
    void MakeOption(unsigned int digit, bool on);

private:
    // Loading (CApplication.cpp).
    void PackageFileName(wchar_t (&buffer)[FWK_MAX_PATH]);
    bool LoadPackage(const wchar_t* package);
    void LoadBanner();
    void LoadAgreement();
    void ApplySession();
    void StopWorker();
    void Log(const wchar_t* text1, const wchar_t* text2);

    // The window and its pages (CApplicationWindow.cpp).
    void BuildWindow();
    void BuildPages();
    IControl* Page(uint32_t step) const;
    IControl* PageLabel(uint32_t page, unsigned int id, float x1, float y1, float x2, float y2,
        const wchar_t* placeholder, uint32_t stringId, bool wrap);
    std::wstring AddressLine();
    // The install folder as one line that fits the options page, cut in the middle when long.
    std::wstring FolderLine(const std::wstring& folder);
    // Sizes the failure page's reason to its text and puts the detail below it.
    void LayOutFailurePage();

    // Steps and notifications (CApplicationSteps.cpp).
    MRESULT OnBtnSelectChange(void* param);
    MRESULT OnEdDelim(void* param);
    MRESULT OnEdTab(void* param);
    MRESULT OnKey(void* param);
    // What the Install and Cancel buttons do, clicked or pressed from the keyboard.
    void PressInstall();
    void PressCancel();
    MRESULT OnProgress(void* param);
    MRESULT OnDone(void* param);
    MRESULT OnShutdownNotice(void* param);
    bool ValidateStep();
    void EnterStep();
    void StartInstall();
    // Names %AppData and %UserAppData after the package's data folder (string 387); make: the
    // folders are made too.
    void UseDataFolder(bool make);
    void SetCaptions();
    void FocusFirst();

    // A package string, cut to the path-sized buffer that it passes through.
    std::wstring PkgString(uint32_t id) const;
    // The failure of the prescan or of the run, its package string looked up as above.
    std::wstring EngineFailure() const;

    static int s_exitStatus;

    IWindow* m_window = nullptr;
    Ref<CInstallEngine> m_engine;
    Ref<IImage> m_banner;
    Ref<IStr> m_eulaText;
    const unsigned char* m_scriptStart = nullptr;
    uint32_t m_scriptSize = 0;
    bool m_packageLoaded = false; // the package's pack and its SETUP block were found
    std::wstring m_packageFile;
    std::wstring m_loadError;     // a built-in message when the package cannot be used
    std::wstring m_loadDetail;

    bool m_aborted = false;
    bool m_eulaAccepted = false;
    uint32_t m_step = STEP_NONE;
    // True while the first page is entered, before the window's first draw: that draw lays
    // the window out and paints all of it, so the page is not painted ahead of it.
    bool m_beforeFirstDraw = false;
    std::wstring m_password;
    std::wstring m_installFolderText;

    IControl* m_container = nullptr;
    IControl* m_nextButton = nullptr;
    IControl* m_cancelButton = nullptr;
    IControl* m_progressBar = nullptr;
    IControl* m_pages[9] = {};
    IControl* m_failMessage = nullptr;
    IControl* m_failDetail = nullptr;
    IControl* m_passwordEdit = nullptr;
    IControl* m_badPasswordLabel = nullptr;
    IControl* m_eulaEdit = nullptr;
    IControl* m_folderLabel = nullptr;
    IControl* m_optionBoxes[16] = {};
    float m_optionY = 80; // where the next option box goes

    IMsgQueue* m_installQueue = nullptr;
};

// Names the application to the window manager and makes the application object (slot 0).
CApplication* MakeApplication();
