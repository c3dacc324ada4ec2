#include "support/WindowManagerAtoms.h"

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
    auto* display = connection();
    if (display == nullptr)
        return;
    for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                             "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"})
        XInternAtom(display, name, False);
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
