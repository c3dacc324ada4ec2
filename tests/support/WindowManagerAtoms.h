#pragma once

// A bare X server (Xvfb with no window manager) lacks the window-manager atoms that JUCE's window
// creation assumes exist, and the X error would end the run. Creating them first lets a test open
// windows on such a server; without a display this does nothing. The connection stays open for the
// rest of the process: the server forgets its atoms when its last client leaves. Also stops an X
// error about another process's window from ending the program.
void createWindowManagerAtoms();

// What a window manager does to a window it stops managing (one that is hidden): drops the state
// the window asked for, such as staying on top.
void forgetWindowState(unsigned long window);

// Whether the state a window asks for holds the named atom.
bool windowStateHolds(unsigned long window, const char* atomName);

// Without a window manager no window is ever given the focus, and the framework shows tooltips only
// while one of the program's windows has it. Tells a window (by its X id) that it has the focus, as
// the server does when a window manager or host focuses it; the real focus stays where it was, so
// other programs on the display neither take it back nor lose it.
void tellWindowItHasTheFocus(unsigned long window);
