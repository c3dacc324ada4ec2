/*
 * Clamps the stored width to the limits, then, when a work area is known, steps it down one pixel
 * at a time until the editor's screen size plus hostFrame fits. likelyWorkArea picks the display
 * under the mouse, else the primary one.
 */
#include "widgets/EditorOpeningSize.h"

namespace EditorOpeningSize
{
int width(juce::Rectangle<int> workArea, int storedWidth, int minWidth, int maxWidth, const ScreenSize& screenSize)
{
    int w = juce::jlimit(minWidth, maxWidth, storedWidth);
    if (workArea.isEmpty())
        return w;

    const auto fits = [&](int candidate)
    {
        const auto size = screenSize(candidate);
        return size.x <= workArea.getWidth() && size.y + hostFrame <= workArea.getHeight();
    };
    // Stops at minWidth even where that width still does not fit.
    while (w > minWidth && !fits(w))
        --w;
    return w;
}

juce::Rectangle<int> likelyWorkArea()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForPoint(juce::Desktop::getMousePosition());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>{};
}
} // namespace EditorOpeningSize
