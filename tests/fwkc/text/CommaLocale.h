#pragma once
// Runs a test body with LC_NUMERIC set to a locale whose decimal separator is a comma: an
// installed one, or a minimal one (it defines only its numbers) compiled once per run of the
// tests into a private folder of the user's that every later test process reuses, since
// localedef takes about a second. The C locale and LOCPATH are back as they were afterwards.

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class CommaLocale {
public:
    CommaLocale()
    {
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8" })
            if (setlocale(LC_NUMERIC, name)) {
                m_active = true;
                return;
            }
        std::string folder = CompiledFolder();
        if (folder.empty())
            return;
        if (const char* old = std::getenv("LOCPATH"))
            m_oldLocPath = old;
        m_setLocPath = true;
        setenv("LOCPATH", folder.c_str(), 1);
        m_active = setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    ~CommaLocale()
    {
        setlocale(LC_NUMERIC, "C");
        if (!m_setLocPath)
            return;
        if (m_oldLocPath)
            setenv("LOCPATH", m_oldLocPath->c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // True when the process now prints 2.5 as "2,5".
    bool active() const { return m_active; }

private:
    // The folder holding the compiled locale "comma", made by the first test process that needs
    // it; empty when it cannot be had. Only a folder of this user's, closed to others, is used.
    static std::string CompiledFolder()
    {
        std::string folder = "/tmp/fwktest-comma-locale-" + std::to_string(getuid());
        mkdir(folder.c_str(), 0700);
        struct stat st { };
        if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()
            || (st.st_mode & 077) != 0)
            return {};
        if (access((folder + "/comma/LC_NUMERIC").c_str(), R_OK) == 0)
            return folder;
        // Compiled aside and renamed into place, so that a process running beside this one
        // never sees half a locale.
        TempDir work;
        WriteFileBytes(work.file("comma.src"),
            "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n");
        // localedef warns about the categories left out and exits with 1; the file tells.
        std::string command = "localedef -c -i " + work.file("comma.src") + " -f UTF-8 "
            + work.file("comma") + " >/dev/null 2>&1";
        if (std::system(command.c_str()) < 0)
            return {};
        std::rename(work.file("comma").c_str(), (folder + "/comma").c_str());
        return access((folder + "/comma/LC_NUMERIC").c_str(), R_OK) == 0 ? folder : std::string();
    }

    std::optional<std::string> m_oldLocPath;
    bool m_setLocPath = false;
    bool m_active = false;
};
