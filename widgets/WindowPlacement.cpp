/*
 * Computes where a window opens beside an editor, in screen coordinates. beside tries a vertically
 * clamped spot on the preferred side, then on the other side. Next it searches candidate spots for
 * the clear one nearest the preferred side, and last it settles for spots that only fit the
 * display horizontally. besideOnDisplay supplies the display area, and shownBounds and
 * overlapsOneOnTop read only windows that are non-null, visible and on the desktop.
 */
#include "widgets/WindowPlacement.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
// Start of a span of the given length inside [low, high), its start preferred when it is longer.
int pulledInside(int start, int length, int low, int high)
{
    // For start 900 and length 200 in [0, 1000): min(900, 800) = 800, so the span ends at 1000.
    // For length 1200, min(900, -200) is -200 and max(0, -200) gives 0, so the low edge wins when
    // the span cannot fit.
    return juce::jmax(low, juce::jmin(start, high - length));
}

bool shown(const juce::Component* window)
{
    return window != nullptr && window->isVisible() && window->isOnDesktop();
}

// Of the spots along the edges of the editor, the other windows and the display, the one nearest
// the target where the window lies on the display and covers none of them.
std::optional<juce::Point<int>> nearestClearSpot(juce::Rectangle<int> editor, int w, int h, juce::Rectangle<int> area,
                                                 const std::vector<juce::Rectangle<int>>& others,
                                                 juce::Point<int> target)
{
    // The editor counts as an obstacle here, so these spots never cover it, unlike the side checks
    // in beside, which test only the other windows.
    std::vector<juce::Rectangle<int>> obstacles{editor};
    obstacles.insert(obstacles.end(), others.begin(), others.end());

    std::vector<int> xs{target.x, area.getX(), area.getRight() - w};
    std::vector<int> ys{target.y, area.getY(), area.getBottom() - h};
    for (const auto& o : obstacles)
    {
        // For each obstacle there are three candidates: just before it with the gap, just after it
        // with the gap, and aligned with its start edge.
        xs.insert(xs.end(), {o.getX() - w - WindowPlacement::gap, o.getRight() + WindowPlacement::gap, o.getX()});
        ys.insert(ys.end(), {o.getY() - h - WindowPlacement::gap, o.getBottom() + WindowPlacement::gap, o.getY()});
    }

    std::optional<juce::Point<int>> best;
    for (const int x : xs)
        for (const int y : ys)
        {
            const juce::Rectangle<int> r{x, y, w, h};
            if (!area.contains(r))
                continue;
            if (std::any_of(obstacles.begin(), obstacles.end(), [&](const auto& o) { return o.intersects(r); }))
                continue;
            const juce::Point<int> p{x, y};
            // The strict comparison keeps the first of equally near spots, and the target itself
            // is tried first.
            if (!best || p.getDistanceSquaredFrom(target) < best->getDistanceSquaredFrom(target))
                best = p;
        }
    return best;
}
} // namespace

juce::Point<int> WindowPlacement::beside(juce::Rectangle<int> editor, int windowWidth, int windowHeight,
                                         juce::Rectangle<int> area, Side preferred,
                                         const std::vector<juce::Rectangle<int>>& others)
{
    const int leftX = editor.getX() - windowWidth - gap;
    const int rightX = editor.getRight() + gap;
    // Editor y 100 and height 400 with a 300-high window gives 100 + 50 = 150.
    const int centredY = editor.getY() + (editor.getHeight() - windowHeight) / 2;
    const int y = pulledInside(centredY, windowHeight, area.getY(), area.getBottom());
    const int own = preferred == Side::left ? leftX : rightX;
    const int other = preferred == Side::left ? rightX : leftX;

    const auto clear = [&](int x)
    {
        const juce::Rectangle<int> r{x, y, windowWidth, windowHeight};
        return area.contains(r) &&
               std::none_of(others.begin(), others.end(), [&](const auto& o) { return o.intersects(r); });
    };
    if (clear(own))
        return {own, y};
    if (clear(other))
        return {other, y};
    if (const auto spot = nearestClearSpot(editor, windowWidth, windowHeight, area, others, {own, y}))
        return *spot;

    // Only the horizontal fit is checked because y was already pulled onto the display, though a
    // window taller than the area still overhangs it.
    const auto fits = [&](int x) { return x >= area.getX() && x + windowWidth <= area.getRight(); };
    if (fits(own))
        return {own, y};
    if (fits(other))
        return {other, y};
    return {pulledInside(rightX, windowWidth, area.getX(), area.getRight()), y};
}

juce::Point<int> WindowPlacement::besideOnDisplay(juce::Rectangle<int> editor, int windowWidth, int windowHeight,
                                                  Side preferred, const std::vector<juce::Rectangle<int>>& others)
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(editor))
        return beside(editor, windowWidth, windowHeight, display->userArea, preferred, others);

    // Without a display, no clamping happens and the other windows are ignored.
    const int centredY = editor.getY() + (editor.getHeight() - windowHeight) / 2;
    return {preferred == Side::left ? editor.getX() - windowWidth - gap : editor.getRight() + gap, centredY};
}

std::vector<juce::Rectangle<int>> WindowPlacement::shownBounds(std::initializer_list<const juce::Component*> windows)
{
    std::vector<juce::Rectangle<int>> bounds;
    for (const auto* w : windows)
        if (shown(w))
            bounds.push_back(w->getScreenBounds());
    return bounds;
}

bool WindowPlacement::overlapsOneOnTop(juce::Rectangle<int> bounds,
                                       std::initializer_list<const juce::Component*> windows)
{
    return std::any_of(windows.begin(), windows.end(),
                       [&](const juce::Component* w)
                       { return shown(w) && w->isAlwaysOnTop() && w->getScreenBounds().intersects(bounds); });
}
