#include "support/WindowManagerAtoms.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <initializer_list>

namespace
{
// Test programs share one X server, and the framework asks about windows of other processes (the
// focused one, the stacking order) that may be gone by the time the request arrives. A plug-in's
// framework build installs no error handler of its own, and Xlib's default ends the process.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

Display* connection()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}
} // namespace

void createWindowManagerAtoms()
{
    XSetErrorHandler(ignoreXError);
    Display* display = connection();
    if (display == nullptr)
        return;
    for (const char* name :
         {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING",
          "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_ABOVE"})
        XInternAtom(display, name, False);
}

void forgetWindowState(unsigned long window)
{
    if (Display* display = connection())
    {
        XDeleteProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False));
        XSync(display, False);
    }
}

bool windowStateHolds(unsigned long window, const char* atomName)
{
    Display* display = connection();
    if (display == nullptr)
        return false;
    XSync(display, False);
    const Atom wanted = XInternAtom(display, atomName, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &left, &data) != Success)
        return false;
    bool found = false;
    if (data != nullptr && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            found = found || reinterpret_cast<const Atom*>(data)[i] == wanted;
    if (data != nullptr)
        XFree(data);
    return found;
}

void tellWindowItHasTheFocus(unsigned long window)
{
    auto* display = connection();
    if (display == nullptr)
        return;
    XEvent event{};
    event.xfocus.type = FocusIn;
    event.xfocus.display = display;
    event.xfocus.window = window;
    event.xfocus.mode = NotifyNormal;
    event.xfocus.detail = NotifyNonlinear;
    XSendEvent(display, window, False, FocusChangeMask, &event);
    XFlush(display);
}
