#pragma once

#include <juce_graphics/juce_graphics.h>

// Where Bivarro's editor lays itself out in the space a host gives it: its size limits and aspect
// ratio hold whatever the host does, so a squeezed or stretched window never squeezes the layout.
struct BivarroEditorFit
{
    static constexpr int minWidth = 300;
    static constexpr int maxWidth = 540;
    static constexpr int minHeight = 725;
    static constexpr int maxHeight = 1304;
    static constexpr double aspectRatio = 0.41379310344827586; // 12 / 29

    // The height that goes with a width within the limits.
    static int heightFor(int width);

    // The size an editor opens at for a stored width on a display with this work area: the stored width
    // within the limits where the editor fits, else the largest that fits, else the minimum.
    static juce::Rectangle<int> openingSize(juce::Rectangle<int> workArea, int storedWidth);

    // The largest layout within the limits and aspect ratio that fits w x h, centred; a space
    // smaller than the minimum gets the minimum layout, kept to the top and left where it is cut off.
    // A size the constrainer could have made is laid out whole.
    static juce::Rectangle<int> within(int w, int h);
};
