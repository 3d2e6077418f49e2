/*
 * Forks an Xvfb child, learns its display number through a pipe and points DISPLAY at it; an empty
 * m_display marks a failed start, and the destructor then leaves DISPLAY alone.
 */
#include "tests/support/OwnXServer.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

OwnXServer::OwnXServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    m_server = fork();
    if (m_server == 0) {
        close(fds[0]);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "64x64x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end still open, a child that dies early would give no end of file,
    // and poll would wait its full 30 s.
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    char c;
    pollfd p { fds[0], POLLIN, 0 };
    while (m_server > 0 && poll(&p, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        return;
    if (const char* old = std::getenv("DISPLAY")) {
        m_hadDisplay = true;
        m_oldDisplay = old;
    }
    m_display = ":" + number;
    setenv("DISPLAY", m_display.c_str(), 1);
}

OwnXServer::~OwnXServer()
{
    Stop(SIGTERM);
    if (!m_display.empty()) {
        if (m_hadDisplay)
            setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
}

void OwnXServer::Kill()
{
    Stop(SIGKILL);
}

void OwnXServer::Stop(int signal)
{
    if (m_server <= 0)
        return;
    kill(m_server, signal);
    waitpid(m_server, nullptr, 0);
    // The child is reaped by now; -1 makes the destructor's Stop after Kill do nothing, so no
    // reused pid is signalled.
    m_server = -1;
}
