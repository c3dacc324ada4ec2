#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <vector>

// Where a desktop window opens beside an editor: on its own side of the editor, 4 px away and
// vertically centred on it, for as long as the whole window then lies on the editor's display and
// covers none of our other open windows; otherwise on the other side; otherwise at the spot nearest
// its own side that covers neither the editor nor those windows. Only where the display has no such
// spot may it overlap them: then on its own side, else the other, else right of the editor, pulled
// onto the display. Near the display's top or bottom it is moved up or down onto it.
class WindowPlacement
{
public:
    enum class Side
    {
        left,
        right
    };

    // The window's top-left corner for an editor, a display's usable area and the bounds of our
    // other open windows, all in screen coordinates.
    static juce::Point<int> beside(juce::Rectangle<int> editor, int windowWidth, int windowHeight,
                                   juce::Rectangle<int> area, Side preferred,
                                   const std::vector<juce::Rectangle<int>>& others = {});

    // The same on the display that shows most of the editor; without one, on the preferred side.
    static juce::Point<int> besideOnDisplay(juce::Rectangle<int> editor, int windowWidth, int windowHeight,
                                            Side preferred, const std::vector<juce::Rectangle<int>>& others = {});

    // The screen bounds of those of the given windows that exist and are shown.
    static std::vector<juce::Rectangle<int>> shownBounds(std::initializer_list<const juce::Component*> windows);

    // Whether the rectangle overlaps one of the given windows that is shown and stays on top.
    static bool overlapsOneOnTop(juce::Rectangle<int> bounds, std::initializer_list<const juce::Component*> windows);

    static constexpr int gap = 4;
};
