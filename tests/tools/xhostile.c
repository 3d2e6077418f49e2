/* A hostile X client, for the tests that our programs outlive other programs' bad messages.
 * One attack per run, named by the arguments:
 *   enter NAME         an XdndEnter to the top-level window titled NAME whose source window
 *                      does not exist and whose types are listed on that window
 *   drop NAME          an XdndEnter that offers text/html, then an XdndDrop whose window field
 *                      names a window that does not exist
 *   position NAME      an XdndPosition, with no enter before it, whose source window does not
 *                      exist
 *   enter-atom NAME    an XdndEnter whose message offers an atom that does not exist
 *   list-atom NAME     an XdndEnter whose source lists types on its window, one of them an atom
 *                      that does not exist
 *   html NAME          a drag source that offers text/html and drops it, and answers the
 *                      request for it with a property atom that does not exist. Prints "html
 *                      asked" (or "html not asked within 5 s"), then "drop finished" (or "drop
 *                      not finished within 5 s")
 *   types NAME N       an XdndEnter whose source lists N types (atoms that exist, none of them a
 *                      type a drop is taken as)
 *   big-drop NAME N    a drag source that drops text/uri-list and answers with N MiB of file
 *                      URLs. Prints "drop finished after MS ms" (or that it was not, or that the
 *                      list was not asked for)
 *   incr-drop NAME N   a drag source that drops text/uri-list and answers with N file URLs
 *                      ("file:///tmp/hostile/N") in INCR pieces of 64 KiB, each once the last
 *                      was taken. Prints "pieces K", then as big-drop
 *   refused NAME       a drag source that drops text/uri-list and refuses the request for it
 *                      (property None). Prints "drop finished" (or that it was not)
 *   positions NAME N   an XdndEnter offering text/uri-list, then N XdndPositions sent without
 *                      waiting, then an XdndLeave. Prints "statuses N after MS ms" (counted from
 *                      the first position to the last answer), or "statuses K of N within 30 s"
 *   every NAME         each of the drag attacks above, one after the other (types with 300,000,
 *                      big-drop with 17 MiB, incr-drop with 12,000, positions with 1,000), each
 *                      named on a line before its own lines
 * After enter-atom, list-atom, html, types and big-drop an XdndPosition follows from the same source,
 * and its answer (XdndStatus) is awaited: prints "status after MS ms", or "no status within
 * 5 s" (10 s after types). Each drop that is finished is followed by the line "finished accepted
 * A action NAME": what the XdndFinished said (A 1 or 0; NAME the action's atom or None).
 *   request TARGET     a CLIPBOARD request for TARGET naming the clipboard's owner (ours) as
 *                      the requestor; when the answer comes in pieces (INCR), every piece is
 *                      deleted as it comes, so that the transfer runs to its end. Prints
 *                      "pieces N" (0: refused or unanswered within 3 s)
 *   trickle            owns CLIPBOARD, offers image/png and sends it in pieces of one byte,
 *                      one every 2 s
 *   targets N          owns CLIPBOARD and answers TARGETS with N atoms that do not exist
 *   clear              sends the owner of CLIPBOARD a SelectionClear, as the server would when
 *                      another client takes the selection (which none does). Prints "cleared"
 *                      (or "no owner")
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

/* Queues the message; Send also waits until the server has handled it. */
static void Queue(Window to, Window field, Atom type, long l0, long l1, long l2, long l3, long l4)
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
}

static void Send(Window to, Window field, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    Queue(to, field, type, l0, l1, l2, l3, l4);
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

/* An atom far above any the server has made. */
static const long NO_ATOM = 0x10000000L;

/* An XdndPosition from our window to window to; prints how long its answer took. */
static void Position(Window to, double wait)
{
    Atom status = Intern("XdndStatus");
    double start = Now(), deadline = start + wait;
    Send(to, to, Intern("XdndPosition"), (long)self, 0, (100L << 16) | 100, CurrentTime,
        (long)Intern("XdndActionCopy"));
    XEvent e;
    while (Next(&e, deadline)) {
        if (e.type == ClientMessage && e.xclient.message_type == status) {
            printf("status after %d ms\n", (int)((Now() - start) * 1000));
            return;
        }
    }
    printf("no status within %d s\n", (int)wait);
}

/* Lists count types on our window, the drag's source. */
static void ListTypes(const long* types, long count)
{
    XChangeProperty(dpy, self, Intern("XdndTypeList"), XA_ATOM, 32, PropModeReplace, (const unsigned char*)types,
        (int)count);
    XSync(dpy, False);
}

/* The answer to a selection request, naming property (None: refused); sent by the caller. */
static XEvent Answer(const XSelectionRequestEvent* r, Atom property)
{
    XEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r->requestor;
    reply.xselection.selection = r->selection;
    reply.xselection.target = r->target;
    reply.xselection.time = r->time;
    reply.xselection.property = property;
    return reply;
}

/* What an XdndFinished said, on a line. */
static void SayFinished(const XEvent* e)
{
    Atom action = (Atom)e->xclient.data.l[2];
    char* name = action != None ? XGetAtomName(dpy, action) : NULL;
    printf("finished accepted %ld action %s\n", e->xclient.data.l[1] & 1, name ? name : "None");
    if (name)
        XFree(name);
}

/* Drops text/html on to, and answers the request for it with a property that does not exist.
 * Ends once the drop is finished (XdndFinished): a source that went before would draw an error
 * on the message that says so, which is not what this attack tries. */
static void DropHtml(Window to)
{
    Atom selection = Intern("XdndSelection"), html = Intern("text/html"), finished = Intern("XdndFinished");
    XSetSelectionOwner(dpy, selection, self, CurrentTime);
    Send(to, to, Intern("XdndEnter"), (long)self, 5L << 24, (long)html, 0, 0);
    Position(to, 5);
    Send(to, to, Intern("XdndDrop"), (long)self, 0, CurrentTime, 0, 0);
    int asked = 0, done = 0;
    double deadline = Now() + 5;
    XEvent e;
    while ((!asked || !done) && Next(&e, deadline)) {
        if (e.type == ClientMessage && e.xclient.message_type == finished) {
            done = 1;
            SayFinished(&e);
        }
        if (e.type != SelectionRequest || e.xselectionrequest.target != html)
            continue;
        XSelectionRequestEvent* r = &e.xselectionrequest;
        XEvent reply = Answer(r, (Atom)NO_ATOM);
        XSendEvent(dpy, r->requestor, False, NoEventMask, &reply);
        XSync(dpy, False);
        asked = 1;
    }
    printf(asked ? "html asked\n" : "html not asked within 5 s\n");
    printf(done ? "drop finished\n" : "drop not finished within 5 s\n");
}

/* Drops text/uri-list on to and answers the request for it with mib MiB of the shortest file
 * URLs ("file:///a" lines), written to the property asked for in pieces of 1 MiB. Prints when
 * the drop was finished, then times the answer to a position that follows. */
static void DropBig(Window to, long mib)
{
    Atom selection = Intern("XdndSelection"), list = Intern("text/uri-list"), finished = Intern("XdndFinished");
    XSetSelectionOwner(dpy, selection, self, CurrentTime);
    Send(to, to, Intern("XdndEnter"), (long)self, 5L << 24, (long)list, 0, 0);
    Position(to, 5);
    Send(to, to, Intern("XdndDrop"), (long)self, 0, CurrentTime, 0, 0);
    enum { PIECE = 1 << 20 };
    static const char line[] = "file:///a\r\n";
    unsigned char* piece = malloc(PIECE);
    for (size_t i = 0; i < PIECE; ++i)
        piece[i] = (unsigned char)line[i % (sizeof line - 1)];
    double start = 0, deadline = Now() + 5;
    XEvent e;
    while (Next(&e, deadline)) {
        if (start == 0 && e.type == SelectionRequest && e.xselectionrequest.target == list) {
            XSelectionRequestEvent* r = &e.xselectionrequest;
            for (long i = 0; i < mib; ++i)
                XChangeProperty(dpy, r->requestor, r->property, list, 8, i ? PropModeAppend : PropModeReplace, piece,
                    PIECE);
            XEvent reply = Answer(r, r->property);
            XSendEvent(dpy, r->requestor, False, NoEventMask, &reply);
            XSync(dpy, False);
            start = Now();
            deadline = start + 30;
        } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
            break;
        }
    }
    free(piece);
    if (start == 0)
        printf("uri-list not asked within 5 s\n");
    else if (Now() < deadline)
        printf("drop finished after %d ms\n", (int)((Now() - start) * 1000));
    else
        printf("drop not finished within 30 s\n");
    if (start != 0 && Now() < deadline)
        SayFinished(&e);
    Position(to, 5);
}

/* Drops text/uri-list on to and answers with count file URLs in INCR pieces of 64 KiB; with
 * count 0, refuses. Prints how many pieces went and when the drop was finished. */
static void DropInPieces(Window to, long count)
{
    Atom selection = Intern("XdndSelection"), list = Intern("text/uri-list"), finished = Intern("XdndFinished");
    XSetSelectionOwner(dpy, selection, self, CurrentTime);
    Send(to, to, Intern("XdndEnter"), (long)self, 5L << 24, (long)list, 0, 0);
    Position(to, 5);
    Send(to, to, Intern("XdndDrop"), (long)self, 0, CurrentTime, 0, 0);
    size_t size = 0, sent = 0;
    char* data = malloc((size_t)count * 40 + 1);
    for (long i = 0; i < count; ++i)
        size += (size_t)sprintf(data + size, "file:///tmp/hostile/%ld\r\n", i);
    enum { PIECE = 64 << 10 };
    Window requestor = 0;
    Atom property = None;
    int pieces = 0, ended = 0;
    double start = 0, deadline = Now() + 5;
    XEvent e;
    while (Next(&e, deadline)) {
        if (start == 0 && e.type == SelectionRequest && e.xselectionrequest.target == list) {
            XSelectionRequestEvent* r = &e.xselectionrequest;
            XEvent reply = Answer(r, count ? r->property : None);
            if (count) {
                requestor = r->requestor;
                property = r->property;
                long announced = (long)size;
                XSelectInput(dpy, requestor, PropertyChangeMask);
                XChangeProperty(dpy, requestor, property, Intern("INCR"), 32, PropModeReplace,
                    (unsigned char*)&announced, 1);
            }
            XSendEvent(dpy, r->requestor, False, NoEventMask, &reply);
            XSync(dpy, False);
            start = Now();
            deadline = start + 30;
        } else if (requestor && !ended && e.type == PropertyNotify && e.xproperty.window == requestor
            && e.xproperty.atom == property && e.xproperty.state == PropertyDelete) {
            /* The last piece was taken: the next, or the empty one that ends. */
            size_t n = size - sent < PIECE ? size - sent : PIECE;
            XChangeProperty(dpy, requestor, property, list, 8, PropModeReplace, (unsigned char*)data + sent, (int)n);
            XFlush(dpy);
            sent += n;
            pieces += n > 0;
            ended = n == 0;
        } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
            break;
        }
    }
    free(data);
    if (requestor) {
        XSelectInput(dpy, requestor, NoEventMask);
        printf("pieces %d\n", pieces);
    }
    if (start == 0) {
        printf("uri-list not asked within 5 s\n");
    } else if (Now() < deadline) {
        printf("drop finished after %d ms\n", (int)((Now() - start) * 1000));
        SayFinished(&e);
    } else {
        printf("drop not finished within 30 s\n");
    }
}

/* An enter, then count positions sent as fast as they go, answers read meanwhile; then a leave.
 * Prints how long it took until every position was answered. */
static void Positions(Window to, long count)
{
    Atom status = Intern("XdndStatus"), position = Intern("XdndPosition"), copy = Intern("XdndActionCopy");
    Send(to, to, Intern("XdndEnter"), (long)self, 5L << 24, (long)Intern("text/uri-list"), 0, 0);
    long answered = 0;
    double start = Now(), deadline = start + 30;
    XEvent e;
    for (long i = 0; i < count && Now() < deadline; ++i) {
        long x = 60 + i % 100, y = 60 + (i / 100) % 100;
        Queue(to, to, position, (long)self, 0, (x << 16) | y, CurrentTime, (long)copy);
        if (i % 256 == 255) {
            XFlush(dpy);
            while (XPending(dpy)) {
                XNextEvent(dpy, &e);
                answered += e.type == ClientMessage && e.xclient.message_type == status;
            }
        }
    }
    XFlush(dpy);
    while (answered < count && Next(&e, deadline))
        answered += e.type == ClientMessage && e.xclient.message_type == status;
    if (answered == count)
        printf("statuses %ld after %d ms\n", count, (int)((Now() - start) * 1000));
    else
        printf("statuses %ld of %ld within 30 s\n", answered, count);
    Send(to, to, Intern("XdndLeave"), (long)self, 0, 0, 0, 0);
}

/* A drag attack on the window titled name. */
static int Drag(const char* what, const char* name, long count)
{
    Window to = Named(name);
    if (!to) {
        fprintf(stderr, "xhostile: no window %s\n", name);
        return 2;
    }
    Atom enter = Intern("XdndEnter"), html = Intern("text/html"), plain = Intern("text/plain");
    if (strcmp(what, "enter") == 0) {
        /* Version 5, more than three types: they are to be read from the source. */
        Send(to, to, enter, (long)Gone(), (5L << 24) | 1, (long)html, 0, 0);
    } else if (strcmp(what, "drop") == 0) {
        Send(to, to, enter, (long)self, 5L << 24, (long)html, 0, 0);
        Send(to, Gone(), Intern("XdndDrop"), (long)self, 0, CurrentTime, 0, 0);
    } else if (strcmp(what, "position") == 0) {
        Send(to, to, Intern("XdndPosition"), (long)Gone(), 0, (100L << 16) | 100, CurrentTime, 0);
    } else if (strcmp(what, "enter-atom") == 0) {
        /* First: SDL looks no further than the first type it takes. */
        Send(to, to, enter, (long)self, 5L << 24, NO_ATOM, (long)plain, 0);
        Position(to, 5);
    } else if (strcmp(what, "list-atom") == 0) {
        long types[4] = { NO_ATOM, (long)plain, (long)html, (long)Intern("text/uri-list") };
        ListTypes(types, 4);
        Send(to, to, enter, (long)self, (5L << 24) | 1, (long)plain, (long)html, 0);
        Position(to, 5);
    } else if (strcmp(what, "html") == 0) {
        DropHtml(to);
    } else if (strcmp(what, "big-drop") == 0) {
        DropBig(to, count);
    } else if (strcmp(what, "incr-drop") == 0 || strcmp(what, "refused") == 0) {
        DropInPieces(to, count);
    } else if (strcmp(what, "positions") == 0) {
        Positions(to, count);
    } else {
        long* types = calloc((size_t)count, sizeof *types);
        /* The predefined atoms, 1 (PRIMARY) to 68 (WM_TRANSIENT_FOR). */
        for (long i = 0; i < count; ++i)
            types[i] = 1 + i % 68;
        ListTypes(types, count);
        free(types);
        Send(to, to, enter, (long)self, (5L << 24) | 1, XA_STRING, 0, 0);
        Position(to, 10);
    }
    return 0;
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
        XEvent reply = Answer(r, r->property);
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

/* A SelectionClear for CLIPBOARD, sent to its owner by us. */
static int Clear(void)
{
    Atom clipboard = Intern("CLIPBOARD");
    Window owner = XGetSelectionOwner(dpy, clipboard);
    if (owner == None) {
        printf("no owner\n");
        return 0;
    }
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xselectionclear.type = SelectionClear;
    e.xselectionclear.window = owner;
    e.xselectionclear.selection = clipboard;
    e.xselectionclear.time = CurrentTime;
    XSendEvent(dpy, owner, False, NoEventMask, &e);
    XSync(dpy, False);
    printf("cleared\n");
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: xhostile enter|drop|position|enter-atom|list-atom|html|refused|every NAME |"
                        " types|big-drop|incr-drop|positions NAME N | request TARGET | trickle | targets N | clear\n");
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
    /* The drag attacks, with the count that every gives them (0: they take none). */
    static const struct {
        const char* name;
        long count;
    } drags[] = { { "enter", 0 }, { "drop", 0 }, { "position", 0 }, { "enter-atom", 0 }, { "list-atom", 0 },
        { "html", 0 }, { "types", 300000 }, { "big-drop", 17 }, { "incr-drop", 12000 }, { "refused", 0 },
        { "positions", 1000 } };
    const size_t dragCount = sizeof drags / sizeof *drags;
    int drag = -1;
    for (size_t i = 0; i < dragCount; ++i)
        drag = strcmp(what, drags[i].name) == 0 ? (int)i : drag;
    if (drag >= 0 && !drags[drag].count && argc == 3) {
        status = Drag(what, operand, 0);
    } else if (drag >= 0 && drags[drag].count && argc == 4 && atol(argv[3]) > 0) {
        status = Drag(what, operand, atol(argv[3]));
    } else if (strcmp(what, "every") == 0 && argc == 3) {
        for (size_t i = 0; i < dragCount && status == 0; ++i) {
            printf("%s\n", drags[i].name);
            fflush(stdout);
            status = Drag(drags[i].name, operand, drags[i].count);
        }
    } else if (strcmp(what, "request") == 0 && *operand) {
        status = Request(operand);
    } else if (strcmp(what, "trickle") == 0) {
        status = Own(0, 1);
    } else if (strcmp(what, "targets") == 0 && *operand) {
        status = Own(atol(operand), 0);
    } else if (strcmp(what, "clear") == 0 && argc == 2) {
        status = Clear();
    } else {
        fprintf(stderr, "xhostile: unknown attack %s\n", what);
        status = 1;
    }
    XCloseDisplay(dpy);
    return status;
}
