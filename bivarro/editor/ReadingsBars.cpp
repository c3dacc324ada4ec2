/*
 * Paints the correlation and panorama bars in the pane below the vectorscope and reports which
 * pixels a new reading changes. paint keeps the boxes, tracks and labels in a cached background
 * and draws only the value segments, markers and correlation number over it. paintDirect draws
 * everything without the cache. Geometry gives the positions to painting and to addChangedParts
 * alike, so the repaint rectangles match what is drawn.
 */
#include "bivarro/editor/ReadingsBars.h"

#include "bivarro/editor/OCols.h"

#include <algorithm>
#include <cmath>

namespace OCols = Bivarro::OCols;

namespace
{
const juce::Colour scaleColour = OCols::accentHi.withAlpha((juce::uint8)0xa6);

// Casting through int drops the fraction toward zero, so 12.7 becomes 12 and text boxes start on
// whole pixels.
float trunc(float v) noexcept
{
    return static_cast<float>(static_cast<int>(v));
}

void drawText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification j)
{
    g.drawText(text, area, j, true);
}

juce::Rectangle<float> markerBounds(float x, float y)
{
    return {x - 1.5f, y - 3.0f, 3.0f, 15.6f};
}

void drawCentreLabel(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box)
{
    g.setFont(juce::FontOptions(10.0f));
    g.setColour(scaleColour);
    drawText(g, text, box, juce::Justification::centred);
}
} // namespace

// Where the bars' parts lie in a pane of the given width, below a vectorscope scopeH high.
struct ReadingsBars::Geometry
{
    // The tracks leave 30 on each side: for a width of 300, trackW is 240 and the centre xc is
    // 150.
    Geometry(int width, int scopeH)
        : W(static_cast<float>(width)), top(static_cast<float>(scopeH)), trackW(W - 60.0f), xc(30.0f + trackW / 2.0f)
    {
    }

    // Maps -1 to 30, 0 to xc and +1 to 30 + trackW; with trackW 240, a value of 0.5 lands at 210.
    // Values are not clamped.
    float valueX(float v) const noexcept { return 30.0f + (v + 1.0f) / 2.0f * trackW; }
    // Each box is 32 high, so the correlation box spans 4..36 below top and the panorama box
    // 40..72; each track lies 16 below its box's top.
    float trackY(bool correlation) const noexcept { return top + (correlation ? 20.0f : 56.0f); }
    float boxY(bool correlation) const noexcept { return top + (correlation ? 4.0f : 40.0f); }

    // The box of the centre label ("0" or "C") above a track at y.
    juce::Rectangle<float> centreLabel(float y) const noexcept
    {
        return {trunc(xc) - 7.0f, trunc(y - 13.0f), 14.0f, 12.0f};
    }
    // Right-hand end of the correlation box's caption row, the row CORR is in, 4 from the pane's
    // edge.
    juce::Rectangle<float> correlationText() const noexcept { return {trunc(W - 34.0f), top + 6.0f, 30.0f, 11.0f}; }

    const float W, top, trackW, xc;
};

void ReadingsBars::paint(juce::Graphics& g, int width, int height, int scopeH, Readings shown)
{
    // A negative scopeH counts as 0; a scope as tall as the pane or taller leaves nothing to
    // paint.
    const juce::Rectangle<int> area{0, std::max(0, scopeH), width, height - std::max(0, scopeH)};
    if (area.isEmpty())
        return;
    const Geometry geo(width, scopeH);
    // The cached image depends on where the pane starts, so a change in scope height discards it.
    if (backgroundTop != scopeH)
        background.invalidate();
    backgroundTop = scopeH;
    background.draw(g, area,
                    [&](juce::Graphics& bg)
                    {
                        // The cached image starts at the area's top; shifting the origin lets
                        // drawBackground keep using the pane's coordinates.
                        bg.setOrigin(0, -area.getY());
                        drawBackground(bg, geo, height);
                    });

    for (const bool correlation : {true, false})
    {
        const float value = correlation ? shown.correlation : shown.panorama;
        drawValue(g, geo, correlation, value);

        // The centre label lies over the marker where the two meet; the rest of it is in the cached
        // background already, so it is drawn again only inside the marker.
        const float y = geo.trackY(correlation);
        const auto marker = markerBounds(geo.valueX(value), y);
        const auto label = geo.centreLabel(y);
        if (marker.intersects(label))
        {
            juce::Graphics::ScopedSaveState saved(g);
            g.reduceClipRegion(marker.getSmallestIntegerContainer());
            drawCentreLabel(g, correlation ? "0" : "C", label);
        }
        if (correlation)
            drawCorrelationText(g, geo, value);
    }
}

// Per bar the order is track, value, scale, so the labels lie over the marker without the clipped
// redraw that paint needs.
void ReadingsBars::paintDirect(juce::Graphics& g, int width, int height, int scopeH, Readings shown)
{
    const Geometry geo(width, scopeH);
    g.setColour(OCols::pane);
    g.fillRect(0, scopeH, width, height - scopeH);
    for (const bool correlation : {true, false})
    {
        drawTrack(g, geo, correlation);
        drawValue(g, geo, correlation, correlation ? shown.correlation : shown.panorama);
        drawScale(g, geo, correlation);
        if (correlation)
            drawCorrelationText(g, geo, shown.correlation);
    }
}

void ReadingsBars::drawBackground(juce::Graphics& g, const Geometry& geo, int height)
{
    g.setColour(OCols::pane);
    g.fillRect(0.0f, geo.top, geo.W, static_cast<float>(height) - geo.top);
    for (const bool correlation : {true, false})
    {
        drawTrack(g, geo, correlation);
        drawScale(g, geo, correlation);
    }
}

// A bar's box and its empty track.
void ReadingsBars::drawTrack(juce::Graphics& g, const Geometry& geo, bool correlation)
{
    const float boxY = geo.boxY(correlation);
    g.setColour(OCols::pane);
    g.fillRect(0.0f, boxY, geo.W, 32.0f);
    g.setColour(OCols::paneOutline);
    g.drawRect(juce::Rectangle<float>(0.0f, boxY, geo.W, 32.0f), 1.0f);

    const float y = geo.trackY(correlation);
    if (correlation)
    {
        // The gradient runs from red at the track's left end through accentHi at its centre to
        // green at its right end. A translucent black is then laid over the same rectangle, so the
        // track is dimmer than the value segment drawn later.
        juce::ColourGradient track(OCols::outOfPhase, 30.0f, y, OCols::inPhase, geo.W - 30.0f, y, false);
        track.addColour(0.5, OCols::accentHi.withAlpha((juce::uint8)0x99));
        g.setGradientFill(track);
        g.fillRect(30.0f, y, geo.trackW, 9.6f);
        g.setColour(juce::Colours::black.withAlpha((juce::uint8)0xaa));
    }
    else
    {
        g.setColour(OCols::panTrack);
    }
    g.fillRect(30.0f, y, geo.trackW, 9.6f);
}

// The segment from the centre to the value, and the marker at the value.
void ReadingsBars::drawValue(juce::Graphics& g, const Geometry& geo, bool correlation, float value)
{
    const float y = geo.trackY(correlation);
    const float x = geo.valueX(value);
    // The correlation segment's colour moves from accentHi at 0 toward green at +1 or red at -1:
    // at -0.5 it lies halfway between accentHi and outOfPhase.
    if (correlation)
        g.setColour((value >= 0.0f ? OCols::inPhase.interpolatedWith(OCols::accentHi, 1.0f - value)
                                   : OCols::outOfPhase.interpolatedWith(OCols::accentHi, 1.0f + value))
                        .withAlpha(static_cast<juce::uint8>(0xcc)));
    else
        g.setColour(OCols::accentHi.withAlpha((juce::uint8)0xb8));
    // The segment runs from the centre to the value on either side: with xc 150, an x of 210
    // covers 150..210 and an x of 90 covers 90..150.
    g.fillRect(std::min(x, geo.xc), y, std::abs(x - geo.xc), 9.6f);
    g.setColour(OCols::accentHi);
    g.fillRect(markerBounds(x, y));
}

// The labels along a track and the bar's caption.
void ReadingsBars::drawScale(juce::Graphics& g, const Geometry& geo, bool correlation)
{
    const float y = geo.trackY(correlation);
    g.setFont(juce::FontOptions(10.0f));
    g.setColour(scaleColour);
    if (correlation)
    {
        drawText(g, "-1", {8.0f, trunc(y), 20.0f, 9.0f}, juce::Justification::centredRight);
        drawCentreLabel(g, "0", geo.centreLabel(y));
        drawText(g, "+1", {trunc(geo.W - 28.0f), trunc(y), 20.0f, 9.0f}, juce::Justification::centredLeft);
    }
    else
    {
        drawText(g, "L", {14.0f, trunc(y), 14.0f, 9.0f}, juce::Justification::centredRight);
        drawCentreLabel(g, "C", geo.centreLabel(y));
        drawText(g, "R", {trunc(geo.W - 28.0f), trunc(y), 14.0f, 9.0f}, juce::Justification::centredLeft);
    }
    g.setFont(juce::FontOptions(9.0f));
    g.setColour(OCols::accentHi.withAlpha((juce::uint8)0x8c));
    if (correlation)
        drawText(g, "CORR", {3.0f, geo.top + 6.0f, 32.0f, 11.0f}, juce::Justification::centredLeft);
    else
        drawText(g, "PAN", {3.0f, geo.top + 42.0f, 28.0f, 11.0f}, juce::Justification::centredLeft);
}

void ReadingsBars::drawCorrelationText(juce::Graphics& g, const Geometry& geo, float correlation)
{
    g.setFont(juce::FontOptions(9.0f));
    g.setColour(OCols::accentHi);
    drawText(g, juce::String(correlation, 2), geo.correlationText(), juce::Justification::centredRight);
}

// A reading's segment runs from the centre to its marker: the span between the old and the new
// marker, with the marker's width, covers every pixel that changed; the value text too.
void ReadingsBars::addChangedParts(juce::RectangleList<int>& parts, int width, int scopeH, Readings before,
                                   Readings now)
{
    const Geometry geo(width, scopeH);
    // The rectangle includes the centre, not only the two markers, because a correlation segment's
    // colour follows the value, so its pixels back to the centre can change too.
    const auto track = [&](float was, float is, float y)
    {
        if (juce::exactlyEqual(was, is))
            return;
        const float x0 = std::min({geo.valueX(was), geo.valueX(is), geo.xc});
        const float x1 = std::max({geo.valueX(was), geo.valueX(is), geo.xc});
        // A padding of 3 covers the marker's half width of 1.5, and y - 4 with height 18 covers
        // its 15.6 starting at y - 3. With trackW 240, a move from 0.5 (x 210) to -0.25 (x 120)
        // gives 117..213.
        parts.addWithoutMerging(
            juce::Rectangle<float>(x0 - 3.0f, y - 4.0f, x1 - x0 + 6.0f, 18.0f).getSmallestIntegerContainer());
    };
    track(before.correlation, now.correlation, geo.trackY(true));
    track(before.panorama, now.panorama, geo.trackY(false));
    // The two readings are compared at two decimals, as drawn, so a change from 0.501 to 0.504
    // repaints no text.
    if (juce::String(before.correlation, 2) != juce::String(now.correlation, 2))
        parts.addWithoutMerging(geo.correlationText().getSmallestIntegerContainer());
}
