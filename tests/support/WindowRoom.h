#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

// Whether a window of the given size fits anywhere on the area clear of every taken rectangle,
// found by trying every position.
inline bool roomFor(int w, int h, juce::Rectangle<int> area, const std::vector<juce::Rectangle<int>>& taken)
{
    for (int y = area.getY(); y + h <= area.getBottom(); ++y)
        for (int x = area.getX(); x + w <= area.getRight(); ++x)
            if (std::none_of(taken.begin(), taken.end(),
                             [&](const auto& t) { return t.intersects(juce::Rectangle<int>(x, y, w, h)); }))
                return true;
    return false;
}
