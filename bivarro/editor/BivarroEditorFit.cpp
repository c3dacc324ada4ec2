/*
 * Turns a width into its height by the 12:29 ratio within the size limits. It also turns a stored
 * width, or the space a host gives, into the rectangle the layout fills.
 */
#include "bivarro/editor/BivarroEditorFit.h"

#include "widgets/EditorOpeningSize.h"

int BivarroEditorFit::heightFor(int width)
{
    // The height is the width divided by the ratio, rounded, then clamped. 300 gives 725, and 540
    // gives 1305, which the clamp brings down to 1304.
    return juce::jlimit(minHeight, maxHeight, juce::roundToInt((double)width / aspectRatio));
}

juce::Rectangle<int> BivarroEditorFit::openingSize(juce::Rectangle<int> workArea, int storedWidth)
{
    const int w = EditorOpeningSize::width(workArea, storedWidth, minWidth, maxWidth,
                                           [](int width) { return juce::Point<int>(width, heightFor(width)); });
    return {0, 0, w, heightFor(w)};
}

juce::Rectangle<int> BivarroEditorFit::within(int w, int h)
{
    const bool inLimits = w >= minWidth && w <= maxWidth && h >= minHeight && h <= maxHeight;
    // The constrainer rounds the height from the width or the width from the height.
    if (inLimits && (heightFor(w) == h || juce::roundToInt((double)h * aspectRatio) == w))
        return {0, 0, w, h};

    int fitW = juce::jlimit(minWidth, maxWidth, w);
    // Steps the width down until its height fits. For within(400, 800) this stops at 331, whose
    // height rounds to 800.
    while (fitW > minWidth && heightFor(fitW) > h)
        --fitW;
    const int fitH = heightFor(fitW);
    // Halving the spare space centres the layout; in that example it sits at x 34, y 0. A space
    // smaller than the layout gives a negative offset, which becomes 0.
    return {juce::jmax(0, (w - fitW) / 2), juce::jmax(0, (h - fitH) / 2), fitW, fitH};
}
