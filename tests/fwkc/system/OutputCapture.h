/*
 * Redirects the descriptor itself with dup2, so output that bypasses stdio is caught too. The
 * stdio buffer is flushed before each switch, or buffered text would land on the wrong side.
 */
#pragma once
// Sends standard output or standard error to a file while it lives; Text() gives what was
// written so far.

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

class OutputCapture {
public:
    explicit OutputCapture(const std::string& file, int fd = STDOUT_FILENO)
        : m_file(file)
        , m_fd(fd)
    {
        Flush();
        m_saved = dup(m_fd);
        int to = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(to, m_fd);
        close(to);
    }
    ~OutputCapture() { Stop(); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    void Stop()
    {
        // A negative value marks the capture as ended, so the destructor does nothing after an
        // explicit Stop.
        if (m_saved < 0)
            return;
        Flush();
        dup2(m_saved, m_fd);
        close(m_saved);
        m_saved = -1;
    }
    std::string Text()
    {
        Flush();
        // Read by name, so this also works after Stop.
        return ReadFileBytes(m_file);
    }

private:
    void Flush() { std::fflush(m_fd == STDERR_FILENO ? stderr : stdout); }

    std::string m_file;
    int m_fd;
    int m_saved = -1;
};
