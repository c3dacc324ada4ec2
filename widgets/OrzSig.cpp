/*
 * Paints shared decorations: a raised card with a soft drop shadow, a gradient body, a top
 * highlight and an accent outline, and a small dot that trails a faint streak.
 */
#include "widgets/OrzSig.h"

namespace
{
constexpr juce::uint8 fixedOutlineAlpha = 0x73;

// Grows the rectangle by the amount on every side, or shrinks it when the amount is negative,
// never letting width or height fall below zero.
juce::Rectangle<float> grown(juce::Rectangle<float> r, float by)
{
    return {r.getX() - by, r.getY() - by, juce::jmax(0.0f, r.getWidth() + 2.0f * by),
            juce::jmax(0.0f, r.getHeight() + 2.0f * by)};
}
} // namespace

namespace OrzSig
{
void drawElevatedCard(juce::Graphics& g, juce::Rectangle<float> bounds, float outlineAlpha, float,
                      const CardStyle& style)
{
    const float radius = style.cornerRadius;

    g.setColour(juce::Colours::black.withAlpha((juce::uint8)0x21));
    // The shadow is five translucent layers, each larger and lower than the last, painted
    // outermost first; overlapping alpha makes it darkest near the card. With k = 5 a layer grows
    // 3.5 px and drops 4.5 px.
    for (int k = 5; k >= 1; --k)
        g.fillRoundedRectangle(grown(bounds, 0.7f * (float)k).translated(0.0f, 0.9f * (float)k), radius + (float)k);

    g.setGradientFill(juce::ColourGradient(style.top(), bounds.getX(), bounds.getY(), cardBottom, bounds.getX(),
                                           bounds.getBottom(), false));
    g.fillRoundedRectangle(bounds, radius);

    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(style.highlightAlpha), bounds.getX(),
                                           bounds.getY(), juce::Colours::transparentBlack, bounds.getX(),
                                           bounds.getY() + bounds.getHeight() / 2.0f, false));
    // The highlight fades out by half height and is inset 1 px to stay inside the outline.
    g.fillRoundedRectangle(grown(bounds, -1.0f), radius);

    // The caller's outlineAlpha counts only when the style says so; otherwise a fixed alpha is
    // used.
    const auto alpha = style.outlineAlphaFromCaller ? alphaOf(outlineAlpha) : fixedOutlineAlpha;
    g.setColour(accentHi.withAlpha(alpha));
    g.drawRoundedRectangle(grown(bounds, -0.6f), radius, 1.2f);
}

void paintTravellingDot(juce::Graphics& g, juce::Point<float> tail, juce::Point<float> head, juce::Colour colour)
{
    juce::Path streak;
    streak.startNewSubPath(tail);
    streak.lineTo(head);
    g.setColour(colour.withAlpha((juce::uint8)0x4c));
    g.strokePath(streak, juce::PathStrokeType(0.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour(colour.withAlpha((juce::uint8)0xe6));
    // A 2 px dot at the head, with a smaller, brighter centre.
    g.fillEllipse(head.x - 1.0f, head.y - 1.0f, 2.0f, 2.0f);
    g.setColour(juce::Colours::white.withAlpha((juce::uint8)0x8c));
    g.fillEllipse(head.x - 0.45f, head.y - 0.45f, 0.9f, 0.9f);
}
} // namespace OrzSig
