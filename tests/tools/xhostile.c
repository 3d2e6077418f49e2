/* A hostile X client, for the tests that our programs outlive other programs' bad messages.
 * One attack per run, named by the arguments:
 *   enter NAME         an XdndEnter to the top-level window titled NAME whose source window
 *                      does not exist and whose types are listed on that window
 *   drop NAME          an XdndEnter that offers text/html, then an XdndDrop whose window field
 *                      names a window that does not exist
 *   request TARGET     a CLIPBOARD request for TARGET naming the clipboard's owner (ours) as
 *                      the requestor; when the answer comes in pieces (INCR), every piece is
 *                      deleted as it comes, so that the transfer runs to its end. Prints
 *                      "pieces N" (0: refused or unanswered within 3 s)
 *   trickle            owns CLIPBOARD, offers image/png and sends it in pieces of one byte,
 *                      one every 2 s
 *   targets N          owns CLIPBOARD and answers TARGETS with N atoms that do not exist
 * The owners print "owner" once they own the selection and end when they lose it (or are
 * killed). Exit status 0; 1 on a wrong command line or no X server; 2 when NAME is not found.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Display* dpy;
static Window self;

static Atom Intern(const char* name)
{
    return XInternAtom(dpy, name, False);
}

static int IgnoreErrors(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

/* A window id that names no window: one of ours, made and destroyed. */
static Window Gone(void)
{
    Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(dpy, w);
    XSync(dpy, False);
    return w;
}

static Window Named(const char* name)
{
    Window root, parent, *children = NULL, found = 0;
    unsigned int n = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n))
        return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        char* title = NULL;
        if (XFetchName(dpy, children[i], &title) && title && strcmp(title, name) == 0)
            found = children[i];
        if (title)
            XFree(title);
    }
    if (children)
        XFree(children);
    return found;
}

static void Send(Window to, Window field, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = field;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(dpy, to, False, NoEventMask, &e);
    XSync(dpy, False);
}

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* The next event, waiting at most until the deadline; 0 at the deadline. */
static int Next(XEvent* e, double deadline)
{
    while (!XPending(dpy)) {
        double left = deadline - Now();
        if (left <= 0)
            return 0;
        struct pollfd p = { ConnectionNumber(dpy), POLLIN, 0 };
        poll(&p, 1, (int)(left * 1000) + 1);
    }
    XNextEvent(dpy, e);
    return 1;
}

static int Request(const char* target)
{
    Atom clipboard = Intern("CLIPBOARD"), property = Intern("XHOSTILE_IN"), incr = Intern("INCR");
    Window owner = XGetSelectionOwner(dpy, clipboard);
    if (owner == None) {
        printf("pieces 0\n");
        return 0;
    }
    XSelectInput(dpy, owner, PropertyChangeMask);
    XConvertSelection(dpy, clipboard, Intern(target), property, owner, CurrentTime);
    XFlush(dpy);
    int pieces = 0, incremental = 0;
    double deadline = Now() + 3;
    XEvent e;
    while (Next(&e, deadline)) {
        if (e.type != PropertyNotify || e.xproperty.atom != property || e.xproperty.state != PropertyNewValue)
            continue;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = NULL;
        XGetWindowProperty(dpy, owner, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data);
        if (data)
            XFree(data);
        XDeleteProperty(dpy, owner, property);
        XFlush(dpy);
        if (type == incr) {
            incremental = 1;
        } else if (!incremental || after == 0) {
            break; /* the whole answer, or the empty piece that ends it */
        } else {
            ++pieces;
        }
        deadline = Now() + 3;
    }
    XSelectInput(dpy, owner, NoEventMask);
    XSync(dpy, False);
    printf("pieces %d\n", pieces);
    return 0;
}

/* Owns CLIPBOARD and answers with answer(request) until the selection is lost. */
static int Own(long count, int trickle)
{
    Atom clipboard = Intern("CLIPBOARD"), targets = Intern("TARGETS"), png = Intern("image/png");
    Atom incr = Intern("INCR");
    XSetSelectionOwner(dpy, clipboard, self, CurrentTime);
    if (XGetSelectionOwner(dpy, clipboard) != self)
        return 1;
    printf("owner\n");
    fflush(stdout);
    long* list = NULL;
    if (count > 0) {
        list = calloc((size_t)count, sizeof *list);
        /* Atoms far above any the server has made. */
        for (long i = 0; i < count; ++i)
            list[i] = 0x10000000L + i;
    }
    Window reader = 0;
    Atom readerProperty = None;
    XEvent e;
    for (;;) {
        if (!Next(&e, Now() + 3600))
            break;
        if (e.type == SelectionClear)
            break;
        if (e.type == PropertyNotify && reader && e.xproperty.window == reader
            && e.xproperty.atom == readerProperty && e.xproperty.state == PropertyDelete) {
            sleep(2);
            unsigned char byte = 0x89;
            XChangeProperty(dpy, reader, readerProperty, png, 8, PropModeReplace, &byte, 1);
            XFlush(dpy);
            continue;
        }
        if (e.type != SelectionRequest)
            continue;
        XSelectionRequestEvent* r = &e.xselectionrequest;
        XEvent reply;
        memset(&reply, 0, sizeof reply);
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r->requestor;
        reply.xselection.selection = r->selection;
        reply.xselection.target = r->target;
        reply.xselection.time = r->time;
        reply.xselection.property = r->property;
        if (r->target == targets && list) {
            XChangeProperty(dpy, r->requestor, r->property, XA_ATOM, 32, PropModeReplace, (unsigned char*)list,
                (int)count);
        } else if (r->target == targets) {
            long offered[2] = { (long)targets, (long)png };
            XChangeProperty(dpy, r->requestor, r->property, XA_ATOM, 32, PropModeReplace, (unsigned char*)offered, 2);
        } else if (r->target == png && trickle) {
            long size = 1 << 20;
            reader = r->requestor;
            readerProperty = r->property;
            XSelectInput(dpy, reader, PropertyChangeMask);
            XChangeProperty(dpy, reader, readerProperty, incr, 32, PropModeReplace, (unsigned char*)&size, 1);
        } else {
            reply.xselection.property = None;
        }
        XSendEvent(dpy, r->requestor, False, NoEventMask, &reply);
        XFlush(dpy);
    }
    free(list);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: xhostile enter NAME | drop NAME | request TARGET | trickle | targets N\n");
        return 1;
    }
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "xhostile: no X server\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    self = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    const char* what = argv[1];
    const char* operand = argc > 2 ? argv[2] : "";
    int status = 0;
    if (strcmp(what, "enter") == 0 || strcmp(what, "drop") == 0) {
        Window to = Named(operand);
        if (!to) {
            fprintf(stderr, "xhostile: no window %s\n", operand);
            return 2;
        }
        Atom enter = Intern("XdndEnter"), html = Intern("text/html");
        if (strcmp(what, "enter") == 0) {
            /* Version 5, more than three types: they are to be read from the source. */
            Send(to, to, enter, (long)Gone(), (5L << 24) | 1, (long)html, 0, 0);
        } else {
            Send(to, to, enter, (long)self, 5L << 24, (long)html, 0, 0);
            Send(to, Gone(), Intern("XdndDrop"), (long)self, 0, CurrentTime, 0, 0);
        }
    } else if (strcmp(what, "request") == 0 && *operand) {
        status = Request(operand);
    } else if (strcmp(what, "trickle") == 0) {
        status = Own(0, 1);
    } else if (strcmp(what, "targets") == 0 && *operand) {
        status = Own(atol(operand), 0);
    } else {
        fprintf(stderr, "xhostile: unknown attack %s\n", what);
        status = 1;
    }
    XCloseDisplay(dpy);
    return status;
}
