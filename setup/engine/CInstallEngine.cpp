// The install engine: the check of the whole package, the prescan, the run's item loop,
// progress and done posts, and the failure record.

#include "setup/engine/CInstallEngine.h"

#include "fwkc/data/PackReader.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"
#include "setup/engine/InflateAhead.h"
#include "setup/engine/ScriptRules.h"

#include <string>
#include <sys/stat.h>

namespace {

// The package's texts stand in these when there is no resource manager to ask.
const wchar_t* FallbackText(uint32_t id)
{
    switch (id) {
    case CInstallEngine::kStrNoCommands:
        return L"The install script holds no command.";
    case CInstallEngine::kStrNoEnd:
        return L"The install script ended without its end command.";
    case CInstallEngine::kStrBadCommand:
        return L"The install script holds an unknown command: ";
    default:
        return L"";
    }
}

// A zlib stream begins with a deflate method byte and a check of the first two bytes, and a
// package's items carry no preset dictionary.
bool ZlibHeaderOk(const pack::Entry& e)
{
    if (e.storedSize < 2)
        return false;
    unsigned cmf = e.lead[0], flg = e.lead[1];
    return (cmf & 0x0f) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 && !(flg & 0x20);
}

} // namespace

CInstallEngine::CInstallEngine(const unsigned char* script, uint32_t size, IMObject* reportTo)
    : m_scriptStart(script)
    , m_scriptSize(size)
    , m_reportTo(reportTo)
{
    // Made on the main thread before the worker starts, so reading the mask this way (the
    // call that reads it also sets it) races with no file being created.
    mode_t mask = umask(022);
    umask(mask);
    m_umask = mask;
}

CInstallEngine::~CInstallEngine()
{
    ForgetFolder();
}

MRESULT CInstallEngine::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SETUP_INSTALL:
        return OnInstall(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

MRESULT CInstallEngine::OnInstall(void*)
{
    DoInstall();
    return 0;
}

void CInstallEngine::FailWith(uint32_t stringId, std::wstring text)
{
    m_aborted = true;
    m_failString = stringId;
    m_failText = std::move(text);
    SysLogW(L"Install failed: ", (FallbackText(stringId) + m_failText).c_str());
}

std::wstring CInstallEngine::FailureMessage() const
{
    if (!m_failString)
        return m_failItem + m_failText;
    auto* text = reinterpret_cast<const wchar_t*>(
        GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(m_failString)));
    return m_failItem + (text ? text : FallbackText(m_failString)) + m_failText;
}

bool CInstallEngine::Validate()
{
    // Every item is checked before the first one is looked at: a damaged package installs
    // nothing.
    size_t at = 0;
    pack::Fault fault = pack::Fault::TooShort;
    if (m_scriptStart && m_scriptSize >= pack::kMagicSize + 4) {
        pack::Walker walk(m_scriptStart, m_scriptSize - pack::kMagicSize);
        pack::Entry e;
        wchar_t name[pack::kNameChars];
        fault = pack::Fault::None;
        while (fault == pack::Fault::None && walk.Next(e)) {
            at = static_cast<size_t>(e.start - m_scriptStart) + pack::kMagicSize;
            if (!pack::DecodeName(e, name))
                fault = pack::Fault::NameTooLong;
            else if (e.storedSize != e.unpackedSize && !ZlibHeaderOk(e))
                fault = pack::Fault::DataSize;
        }
        if (fault == pack::Fault::None && walk.Failed() != pack::Fault::None) {
            fault = walk.Failed();
            at = static_cast<size_t>(walk.Here() - m_scriptStart) + pack::kMagicSize;
        }
    }
    if (fault == pack::Fault::None)
        return true;
    std::string what = pack::FaultText(fault);
    FailWith(0,
        L"The install package is damaged: " + std::wstring(what.begin(), what.end())
            + L" at offset " + std::to_wstring(at));
    return false;
}

bool CInstallEngine::Begin(const unsigned char* item, pack::Entry& entry)
{
    // The package was checked whole, so the walk from any item ends at the end word.
    size_t done = static_cast<size_t>(item - m_scriptStart);
    pack::Walker walk(item, m_scriptSize - pack::kMagicSize - done);
    m_curItem = item;
    m_arg[0] = 0;
    if (!walk.Next(entry))
        return false;
    wchar_t name[pack::kNameChars];
    pack::DecodeName(entry, name);
    m_name = name;
    if (!SysText::CopyPath(m_arg, name)) {
        // Kept cut, for the message that refuses it.
        std::copy(name, name + FWK_MAX_PATH - 1, m_arg);
        m_arg[FWK_MAX_PATH - 1] = 0;
    }
    return true;
}

bool CInstallEngine::PreScanScript()
{
    if (m_prescanned)
        return !m_aborted;
    m_prescanned = true;
    if (!Validate())
        return false;
    const unsigned char* item = m_scriptStart;
    ScriptRules::OptionBoxes boxes;
    // Items are numbered from 1 at the package's first, as packls lists them.
    for (size_t index = 1;; ++index) {
        pack::Entry e;
        if (!Begin(item, e)) {
            FailWith(kStrNoCommands, L"");
            return false;
        }
        switch (e.command) {
        case 0:
            break;
        case 'A':
            m_password = m_arg;
            for (wchar_t& c : m_password)
                c ^= SETUP_PASSWORD_MASK;
            break;
        case 'I': {
            wchar_t full[FWK_MAX_PATH];
            MSGS_SvcFullFileName rec { full, m_arg };
            m_installFolder = GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec) ? full : L"";
            break;
        }
        case 'X':
        case 'Y': {
            if (!ScriptRules::IsOptionDigit(e.option)) {
                Refuse(ScriptRules::Fault::BadOptionDigit, m_arg);
                return false;
            }
            unsigned int digit = e.option - '0';
            // A second box for a digit would show two boxes of which only the last decides.
            if (size_t first = boxes.Add(digit, index)) {
                m_failItem = ItemLabel(index, m_name);
                Refuse(ScriptRules::Fault::SecondOptionBox,
                    std::wstring(1, static_cast<wchar_t>(e.option)) + L" (item "
                        + std::to_wstring(first) + L" made the first)");
                return false;
            }
            m_optionFlags[digit] = e.command == 'X';
            m_options.push_back({ digit, e.command == 'X' });
            break;
        }
        default:
            m_curItem = item; // the run begins here
            return true;
        }
        item += e.entryLength;
    }
}

void CInstallEngine::SetOption(unsigned int digit, bool on)
{
    if (digit < 16)
        m_optionFlags[digit] = on ? 1 : 0;
}

bool CInstallEngine::IsOptionOn(const pack::Entry& entry)
{
    if (!ScriptRules::IsOptionDigit(entry.option)) {
        Refuse(ScriptRules::Fault::BadOptionDigit, m_arg);
        return false;
    }
    return m_optionFlags[entry.option - '0'] != 0;
}

void CInstallEngine::Post(unsigned int msg, uintptr_t value)
{
    MSGS_MsgQueuePost post { m_reportTo, msg, 0, MsgParam(value) };
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
}

void CInstallEngine::PostProgress(const unsigned char* item)
{
    float done = static_cast<float>(item - m_scriptStart);
    auto permille
        = static_cast<int>(static_cast<double>(done / static_cast<float>(m_scriptSize)) * 1000.0);
    // One message per visible step, and at most one a frame: a package of many small files
    // would otherwise flood the main queue with repeats, and have the window repainted and
    // presented a thousand times in a second on the processors the install needs.
    constexpr auto kFrame = std::chrono::milliseconds(16);
    if (permille == m_lastPermille)
        return;
    auto now = std::chrono::steady_clock::now();
    if (m_lastPermille >= 0 && now - m_lastProgress < kFrame)
        return;
    m_lastPermille = permille;
    m_lastProgress = now;
    Post(SETUP_PROGRESS, static_cast<uintptr_t>(permille));
}

void CInstallEngine::DoInstall()
{
    // Every item is looked at before the first one writes anything.
    if (CheckScript()) {
        m_curDir.clear(); // until an M or C item gives the run a folder
        const unsigned char* item = m_curItem;
        StartInflateAhead(item);
        for (;;) {
            if (m_stop.load()) {
                FailWith(0, L"The install was stopped.");
                break;
            }
            pack::Entry e;
            if (!Begin(item, e)) {
                FailWith(kStrNoEnd, L"");
                break;
            }
            PostProgress(item);
            wchar_t data[FWK_MAX_PATH] = {};
            MSGS_SysNamedPath rec { L"%UserAppData", data };
            GPSend(GP_SYSTEM, SYSTEM_GET_NAMED_PATH, &rec);
            SysLogW(L"Install using %UserAppData: ", data);
            if (RunItem(e) != Step::Next)
                break;
            item += e.entryLength;
        }
        ForgetFolder();
        // Stops the pool and waits for it before the run is reported over.
        m_ahead.reset();
    }
    Post(SETUP_DONE, 0);
}
