// Another X client dragging text and HTML, for the tests of drags over our windows: a drag
// source of the XDND protocol (version 5) driven by commands on standard input, one a line:
//   move X Y   the drag goes to the screen point: the window under it that takes drops is
//              sent a leave (the one it was over), an enter and a position, and its status is
//              awaited; prints "over WINDOW status ACCEPT" (WINDOW 0: none)
//   leave      the window the drag is over is told that it left
//   drop       the window the drag is over gets the drop; the source hands out its data until
//              the window says it finished, then prints "finished ACCEPT" (or "no finish") and
//              hands out nothing more
// It offers four types, so that they are listed on its window (XdndTypeList) rather than in
// the enter message: "text/html" (HTML with a "SourceURL:" header, an image and its title) and
// three plain-text types (the text "dragged words"). Started as "xdndsource files" it offers
// "text/html" and "text/uri-list" (two files, /tmp/one.txt and "/tmp/two words.txt") instead.
// The pointer itself is not moved.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const char* const HTML = "Version:0.9\r\nSourceURL:http://example.com/gallery.html\r\n"
                         "<html><body><img src=\"http://example.com/sea.png\" alt=\"Sea\">"
                         "<span class=\"desc\">Sunset at sea\" by Ann</span></body></html>";
const char* const TEXT = "dragged words";
const char* const FILES = "file:///tmp/one.txt\r\nfile:///tmp/two%20words.txt\r\n";

struct Source {
    Display* dpy = nullptr;
    Window self = 0;
    Window target = 0; // the window the drag is over
    Atom aware, enter, position, status, leave, drop, finished, selection, typeList, copy, targets, html;
    Atom texts[3];
    Atom uriList;
    bool files = false; // offers HTML and two files rather than HTML and text

    Atom Intern(const char* name) { return XInternAtom(dpy, name, False); }

    void Send(Window to, Atom type, long l1, long l2, long l3, long l4)
    {
        XEvent e {};
        e.xclient.type = ClientMessage;
        e.xclient.display = dpy;
        e.xclient.window = to;
        e.xclient.message_type = type;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(self);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(dpy, to, False, NoEventMask, &e);
        XFlush(dpy);
    }

    // The top-level window under the point when it takes drops, else 0.
    Window AwareAt(int x, int y)
    {
        Window root = DefaultRootWindow(dpy), child = 0;
        int wx, wy;
        if (!XTranslateCoordinates(dpy, root, root, x, y, &wx, &wy, &child) || !child)
            return 0;
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        bool ok = XGetWindowProperty(dpy, child, aware, 0, 1, False, XA_ATOM, &type, &format, &n, &after, &data)
                == Success
            && data && n == 1;
        if (data)
            XFree(data);
        return ok ? child : 0;
    }

    void Answer(const XSelectionRequestEvent& r)
    {
        XEvent reply {};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = dpy;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = r.property ? r.property : r.target;
        const bool text = !files && (r.target == texts[0] || r.target == texts[1] || r.target == texts[2]);
        if (r.target == targets) {
            Atom list[] = { targets, html, texts[0], texts[1], texts[2] };
            Atom fileList[] = { targets, html, uriList };
            XChangeProperty(dpy, r.requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                reinterpret_cast<unsigned char*>(files ? fileList : list), files ? 3 : 5);
        } else if (r.target == html || text || (files && r.target == uriList)) {
            const char* data = r.target == html ? HTML : text ? TEXT : FILES;
            XChangeProperty(dpy, r.requestor, reply.xselection.property, r.target, 8, PropModeReplace,
                reinterpret_cast<const unsigned char*>(data), static_cast<int>(std::strlen(data)));
        } else {
            reply.xselection.property = None;
        }
        std::printf("asked %s\n", XGetAtomName(dpy, r.target));
        std::fflush(stdout);
        XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
        XFlush(dpy);
    }

    // Handles events until a client message of the type comes from the target (true; its
    // data in got) or the time runs out.
    bool Await(Atom type, XClientMessageEvent& got, int ms)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
                if (e.type == SelectionRequest)
                    Answer(e.xselectionrequest);
                else if (e.type == ClientMessage && e.xclient.message_type == type) {
                    got = e.xclient;
                    return true;
                }
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd { ConnectionNumber(dpy), POLLIN, 0 };
            poll(&fd, 1, static_cast<int>(left.count()));
        }
    }

    void Move(int x, int y)
    {
        Window under = AwareAt(x, y);
        if (under != target) {
            if (target)
                Send(target, leave, 0, 0, 0, 0);
            target = under;
            // Version 5, more than three types (listed on our window).
            if (target)
                Send(target, enter, (5L << 24) | 1, 0, 0, 0);
        }
        long accept = 0;
        if (target) {
            Send(target, position, 0, (static_cast<long>(x) << 16) | (y & 0xFFFF), CurrentTime, static_cast<long>(copy));
            XClientMessageEvent reply {};
            accept = Await(status, reply, 3000) ? reply.data.l[1] & 1 : -1;
        }
        std::printf("over %lu status %ld\n", static_cast<unsigned long>(target), accept);
        std::fflush(stdout);
    }

    void Leave()
    {
        if (target)
            Send(target, leave, 0, 0, 0, 0);
        target = 0;
    }

    void Drop()
    {
        if (!target) {
            std::printf("no finish\n");
            std::fflush(stdout);
            return;
        }
        Send(target, drop, 0, CurrentTime, 0, 0);
        XClientMessageEvent reply {};
        if (Await(finished, reply, 5000))
            std::printf("finished %ld\n", reply.data.l[1] & 1);
        else
            std::printf("no finish\n");
        std::fflush(stdout);
        // As a strict source does, nothing is handed out after the finish: a window that asks
        // then gets nothing.
        target = 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    Source s;
    s.files = argc > 1 && std::strcmp(argv[1], "files") == 0;
    s.dpy = XOpenDisplay(nullptr);
    if (!s.dpy) {
        std::printf("no display\n");
        return 1;
    }
    s.self = XCreateSimpleWindow(s.dpy, DefaultRootWindow(s.dpy), 0, 0, 1, 1, 0, 0, 0);
    s.aware = s.Intern("XdndAware");
    s.enter = s.Intern("XdndEnter");
    s.position = s.Intern("XdndPosition");
    s.status = s.Intern("XdndStatus");
    s.leave = s.Intern("XdndLeave");
    s.drop = s.Intern("XdndDrop");
    s.finished = s.Intern("XdndFinished");
    s.selection = s.Intern("XdndSelection");
    s.typeList = s.Intern("XdndTypeList");
    s.copy = s.Intern("XdndActionCopy");
    s.targets = s.Intern("TARGETS");
    s.html = s.Intern("text/html");
    s.texts[0] = s.Intern("text/plain;charset=utf-8");
    s.texts[1] = s.Intern("UTF8_STRING");
    s.texts[2] = s.Intern("text/plain");
    s.uriList = s.Intern("text/uri-list");
    Atom types[] = { s.html, s.texts[0], s.texts[1], s.texts[2] };
    Atom fileTypes[] = { s.html, s.uriList };
    XChangeProperty(s.dpy, s.self, s.typeList, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(s.files ? fileTypes : types), s.files ? 2 : 4);
    XSetSelectionOwner(s.dpy, s.selection, s.self, CurrentTime);
    XFlush(s.dpy);
    std::printf("ready\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        int x = 0, y = 0;
        if (word == "move" && in >> x >> y)
            s.Move(x, y);
        else if (word == "leave")
            s.Leave();
        else if (word == "drop")
            s.Drop();
    }
    XCloseDisplay(s.dpy);
    return 0;
}
