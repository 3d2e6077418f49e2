#pragma once
// Runs a test body with LC_NUMERIC set to a locale whose decimal separator is a comma: an
// installed one, or a minimal one compiled into a temporary folder (it defines only its
// numbers). The C locale is back afterwards.

#include "tests/support/TestFiles.h"

#include <clocale>
#include <cstdlib>
#include <string>

class CommaLocale {
public:
    CommaLocale()
    {
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8" })
            if (setlocale(LC_NUMERIC, name)) {
                m_active = true;
                return;
            }
        WriteFileBytes(m_dir.file("comma.src"),
            "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n");
        // localedef warns about the categories left out and exits with 1; setlocale tells.
        std::string command = "localedef -c -i " + m_dir.file("comma.src") + " -f UTF-8 "
            + m_dir.file("comma") + " >/dev/null 2>&1";
        if (std::system(command.c_str()) < 0)
            return;
        setenv("LOCPATH", m_dir.path().c_str(), 1);
        m_active = setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    ~CommaLocale()
    {
        setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // True when the process now prints 2.5 as "2,5".
    bool active() const { return m_active; }

private:
    TempDir m_dir;
    bool m_active = false;
};
