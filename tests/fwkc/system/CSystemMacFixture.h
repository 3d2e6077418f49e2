#pragma once
// A real system object for the length of each test, started with the home folder in a private
// temporary folder and no XDG variables, so that no test touches the real user's folders.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"
#include "tests/support/GPFixture.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

// Sets environment variables and puts every one back as it was when the object goes away.
class ScopedEnv {
public:
    ~ScopedEnv()
    {
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // A null value removes the variable.
    void Set(const std::string& name, const char* value)
    {
        if (!m_saved.count(name)) {
            const char* old = getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

class SystemTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        ASSERT_FALSE(tmp.path().empty());
        home = tmp.file("home");
        mkdir(home.c_str(), 0700);
        env.Set("HOME", home.c_str());
        env.Set("XDG_CONFIG_HOME", nullptr);
        env.Set("XDG_DATA_HOME", nullptr);
        StartSystem({ "prog" });
    }

    void TearDown() override
    {
        StopSystem();
        GPFixture::TearDown();
    }

    void StartSystem(std::vector<std::string> args)
    {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        sys = static_cast<CSystemMac*>(MakeCSystemMac(static_cast<int>(args.size()), argv.data()));
    }

    // Shuts the system down when it still runs, then releases the object database and the main
    // message queue, which shutdown leaves to the end of the process.
    void StopSystem()
    {
        if (GPObj(GP_SYSTEM))
            GPSend(GP_SYSTEM, SYSTEM_SHUTDOWN);
        for (unsigned int slot : { GP_DB_ROOT, GP_MAIN_QUEUE }) {
            if (IMObject* obj = GPObj(slot)) {
                ClearSlot(slot);
                obj->Release();
            }
        }
        sys = nullptr;
    }

    // Swaps obj into a slot and returns what was there.
    IMObject* SwapSlot(unsigned int slot, IMObject* obj)
    {
        IMObject* old = GPObj(slot);
        SetSlot(slot, obj);
        return old;
    }

    MRESULT Send(unsigned int msg, const void* param = nullptr)
    {
        return GPSend(GP_SYSTEM, msg, const_cast<void*>(param));
    }
    MRESULT SendValue(unsigned int msg, uintptr_t value) { return Send(msg, MsgParam(value)); }

    std::wstring NamedPath(const wchar_t* name)
    {
        MSGS_SysNamedPath rec { name, nullptr };
        return reinterpret_cast<const wchar_t*>(Send(SYSTEM_GET_NAMED_PATH, &rec));
    }

    TempDir tmp;
    ScopedEnv env;
    std::string home;
    CSystemMac* sys = nullptr;
};

// The text of a string object that a message returned, and the string released.
inline std::wstring TakeText(MRESULT str)
{
    auto* s = reinterpret_cast<IStr*>(str);
    if (!s)
        return L"<null>";
    std::wstring text = reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
    s->Release();
    return text;
}
