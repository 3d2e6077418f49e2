#pragma once
// The system object (slot 1) of a fuzz target whose input installs files: the memory blocks, the
// folder operations and the named paths that the install engine and the services toolbox ask of
// it, all inside one scratch folder. The current folder is ROOT/cur and every named path, known
// or not, is ROOT/named/NAME (the name without its "%"), so a package's %-names land in the
// scratch tree. Log lines are dropped.

#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class SandboxSystem : public IMObject {
public:
    explicit SandboxSystem(const std::string& root)
        : m_root(root.begin(), root.end())
        , m_cur(m_root + L"/cur")
    {
    }

    MRESULT Msg(unsigned int msg, void* param) override
    {
        switch (msg) {
        case SYSTEM_MEM_ALLOC: {
            size_t bytes = ParamValue(param);
            return reinterpret_cast<MRESULT>(std::malloc(bytes ? bytes : 1));
        }
        case SYSTEM_MEM_RESIZE: {
            auto* rec = static_cast<MSGS_SysMemResize*>(param);
            return reinterpret_cast<MRESULT>(std::realloc(rec->block, rec->byteCount ? rec->byteCount : 1));
        }
        case SYSTEM_MEM_FREE:
            std::free(param);
            return 0;
        case SYSTEM_CUR_DIR:
            return reinterpret_cast<MRESULT>(m_cur.c_str());
        case SYSTEM_MK_DIR:
            return mkdir(SysText::ToOs(static_cast<const wchar_t*>(param)).c_str(), 0777) == 0;
        case SYSTEM_RM_DIR:
            return rmdir(SysText::ToOs(static_cast<const wchar_t*>(param)).c_str()) == 0 ? 0 : errno;
        case SYSTEM_F_DELETE:
            return unlink(SysText::ToOs(static_cast<const wchar_t*>(param)).c_str()) == 0 ? 0 : 1;
        case SYSTEM_IS_DIR: {
            struct stat st {};
            return stat(SysText::ToOs(static_cast<const wchar_t*>(param)).c_str(), &st) == 0
                && S_ISDIR(st.st_mode);
        }
        case SYSTEM_GET_NAMED_PATH:
            return NamedPath(static_cast<MSGS_SysNamedPath*>(param));
        default:
            return 0; // LOG_W and the rest: nothing to do here
        }
    }

private:
    MRESULT NamedPath(MSGS_SysNamedPath* rec)
    {
        if (!rec || !rec->name)
            return 0;
        std::wstring name = rec->name[0] == L'%' ? rec->name + 1 : rec->name;
        for (wchar_t& c : name)
            if (c == L'/' || c == L'\\' || c == L'.' || c < 32)
                c = L'_'; // one folder below ROOT/named, whatever the name holds
        std::wstring& value = m_named[name];
        value = m_root + L"/named/" + name;
        if (rec->dest) {
            std::wcsncpy(rec->dest, value.c_str(), FWK_MAX_PATH - 1);
            rec->dest[FWK_MAX_PATH - 1] = 0;
            return reinterpret_cast<MRESULT>(rec->dest);
        }
        return reinterpret_cast<MRESULT>(value.c_str());
    }

    std::wstring m_root;
    std::wstring m_cur;
    std::map<std::wstring, std::wstring> m_named;
};
