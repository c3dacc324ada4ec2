#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The width an editor opens at. Its stored width, within its limits, wherever the editor and the
// window a host puts around it fit the work area of the display it opens on; otherwise the largest
// width within its limits that does, its height following from its aspect ratio; its minimum where
// none does.
namespace EditorOpeningSize
{
// What a host's window adds above and below an editor: title bar, toolbar, buttons. The most seen
// was 64 px (the Standalone window's).
inline constexpr int hostFrame = 64;

// The size an editor of the given width takes on the screen.
using ScreenSize = std::function<juce::Point<int>(int width)>;

// An empty work area, where no display is known, leaves the stored width within the limits.
int width(juce::Rectangle<int> workArea, int storedWidth, int minWidth, int maxWidth, const ScreenSize& screenSize);

// The work area of the display an editor being built is likely to open on: the one under the mouse
// pointer, which has just asked the host for the editor, else the main display; empty without one.
juce::Rectangle<int> likelyWorkArea();
} // namespace EditorOpeningSize
