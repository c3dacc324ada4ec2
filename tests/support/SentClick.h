#pragma once

// Include after JUCE's and gtest's headers, which Xlib's macros (None, Status) would break.

#include <X11/Xlib.h>

// A press and release of a mouse button (Button4: one notch of the wheel up) at a point of a window,
// sent through the given connection as the server delivers the pointer's own. The caller flushes.
inline void sendClick(Display* display, Window window, int x, int y, unsigned int button)
{
    Window child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    for (const auto type : {ButtonPress, ButtonRelease})
    {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.time = CurrentTime;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.x_root = rootX;
        event.xbutton.y_root = rootY;
        event.xbutton.button = button;
        event.xbutton.same_screen = True;
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
}
