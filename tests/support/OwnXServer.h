#pragma once
// An X server of the test's own (Xvfb, on a display number it chooses itself), named by DISPLAY
// while the object lives and stopped with it, so that tests of the X11 code can act as other
// programs on it. A test calls FWK_NEED_PROGRAM("Xvfb") first.

#include <string>
#include <sys/types.h>

class OwnXServer {
public:
    OwnXServer();
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // False when the server did not start within 30 s.
    bool Started() const { return !m_display.empty(); }
    // Ends the server at once, as a crash would: its clients lose their connections. (Its lock
    // file stays; the next server on that display number takes it over.)
    void Kill();

private:
    void Stop(int signal);

    pid_t m_server = -1;
    std::string m_display;
    std::string m_oldDisplay;
    bool m_hadDisplay = false;
};
