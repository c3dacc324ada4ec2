/*
 * Draws the vectorscope pane: a half-disc grid, the input and output point clouds, and a wedge
 * built from the width, rotation and asymmetry parameters. gridCache renders the grid once per
 * size and display scale, and each paint reuses it. With settings.scopeMode 0 the clouds are dots
 * put into dotLayer over a copy of the grid, and the result is drawn as one image. With mode 1
 * each cloud becomes a filled outline drawn directly. Settings and parameters are held by
 * reference and read on every paint.
 */
#include "bivarro/editor/Vectorscope.h"

#include "bivarro/editor/OCols.h"
#include "bivarro/editor/VectorscopeMapping.h"
#include "bivarro/processor/BivarroParameters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ID = BivarroParameters::ID;
namespace OCols = Bivarro::OCols;

namespace
{
juce::Font boldFont(float height)
{
    return juce::Font(juce::FontOptions(height, juce::Font::bold));
}

juce::Font plainFont(float height)
{
    return juce::Font(juce::FontOptions(height));
}

void drawText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification j)
{
    g.drawText(text, area, j, true);
}
} // namespace

Vectorscope::Vectorscope(const AnalyserSettings& s, const juce::AudioProcessorValueTreeState& p)
    : settings(s), parameters(p)
{
}

void Vectorscope::drawGrid(juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour(OCols::pane);
    g.fillRect(area);

    const auto X = static_cast<float>(area.getX()), Y = static_cast<float>(area.getY());
    const auto W = static_cast<float>(area.getWidth()), H = static_cast<float>(area.getHeight());
    // The disc's centre sits 4 above the bottom, and R leaves 14 on each side for the L and R
    // labels. drawVectorscope repeats these formulas, and the two must stay equal.
    const float cx = X + W / 2.0f, R = W / 2.0f - 14.0f, cy = Y + H - 4.0f;
    const auto trunc = [](float v) { return static_cast<float>(static_cast<int>(v)); };

    g.setColour(OCols::grid);
    for (const auto& [k, stroke] : {std::pair{0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {1.0f, 1.0f}})
    {
        const float r = k * R;
        juce::Path arc;
        arc.startNewSubPath(cx - r, cy);
        for (int i = 1; i <= 64; ++i)
        {
            // As i goes from 1 to 64 the angle sweeps from about -87.2 to +90 degrees, with 0
            // pointing straight up, so each arc runs from the subpath's start at cx - r to cx + r
            // on the base.
            const float a = juce::degreesToRadians((2.0f * static_cast<float>(i) / 64.0f - 1.0f) * 90.0f);
            arc.lineTo(cx + r * std::sin(a), cy - r * std::cos(a));
        }
        g.strokePath(arc, juce::PathStrokeType(stroke));
    }

    g.setFont(plainFont(8.5f));
    g.setColour(OCols::accentHi.withAlpha((juce::uint8)0x73));
    // Each ring's label sits just right of the vertical axis, at the top of its ring.
    for (const auto& [k, text] : {std::pair{0.25f, "-45"}, {0.5f, "-30"}, {0.75f, "-15"}, {1.0f, "0"}})
        drawText(g, text, {trunc(cx + 2.0f), trunc(cy - k * R - 1.0f), 22.0f, 10.0f}, juce::Justification::centredLeft);

    // About 1/√2, so the diagonals meet the outer ring 45 degrees either side of up.
    constexpr float diagonal = 0.70710677f;
    g.setColour(OCols::grid);
    g.drawLine(cx, cy, cx - R, cy, 0.9f);
    g.drawLine(cx, cy, cx, cy - R, 0.9f);
    g.drawLine(cx, cy, cx + R, cy, 0.9f);
    g.drawLine(cx, cy, cx - diagonal * R, cy - diagonal * R, 0.4f);
    g.drawLine(cx, cy, cx + diagonal * R, cy - diagonal * R, 0.4f);
    g.setColour(OCols::gridBase);
    // The base line is drawn last, in a lighter grey, over the two horizontal radii.
    g.drawLine(cx - R, cy, cx + R, cy, 0.9f);

    g.setFont(boldFont(11.0f));
    g.setColour(OCols::accentHi.withAlpha((juce::uint8)0xbf));
    drawText(g, "L", {trunc(cx - R - 14.0f), trunc(cy - R / 2.0f), 13.0f, 13.0f}, juce::Justification::centredRight);
    drawText(g, "R", {trunc(cx + R + 1.0f), trunc(cy - R / 2.0f), 13.0f, 13.0f}, juce::Justification::centredLeft);
    drawText(g, "C", {trunc(cx - 6.0f), trunc(Y + 1.0f), 13.0f, 13.0f}, juce::Justification::centred);

    g.setColour(OCols::paneOutline);
    g.drawRect(area, 1);
}

void Vectorscope::drawVectorscope(juce::Graphics& g, juce::Rectangle<int> area, const PointCloud& input,
                                  const PointCloud& output)
{
    if (area.isEmpty())
        return;
    // The grid changes only with the pane's size and the display's scale; the clouds over it
    // change every tick.
    const float scale = SurfaceCache::pixelScale(g);
    // The grid is drawn into the cache at a zero origin and placed at the area's position when
    // drawn.
    const auto& grid = gridCache.imageAt(scale, area.getWidth(), area.getHeight(),
                                         [&](juce::Graphics& cg) { drawGrid(cg, area.withZeroOrigin()); });

    const auto X = static_cast<float>(area.getX()), Y = static_cast<float>(area.getY());
    const auto W = static_cast<float>(area.getWidth()), H = static_cast<float>(area.getHeight());
    const float cx = X + W / 2.0f, R = W / 2.0f - 14.0f, cy = Y + H - 4.0f;

    juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(area);
    if (settings.scopeMode == 0)
    {
        // Dots land in a copy of the grid, which then reaches the pane as one opaque image.
        dotLayer.begin(grid, {X, Y}, scale);
        drawCloud(g, input, cx, cy, R, OCols::inputCloud, settings.inputBright);
        drawCloud(g, output, cx, cy, R, OCols::accentHi, settings.outputBright);
        SurfaceCache::drawImage(g, dotLayer.end(), scale, area.getPosition().toFloat());
    }
    else
    {
        SurfaceCache::drawImage(g, grid, scale, area.getPosition().toFloat());
        drawCloud(g, input, cx, cy, R, OCols::inputCloud, settings.inputBright);
        drawCloud(g, output, cx, cy, R, OCols::accentHi, settings.outputBright);
    }
    drawWedge(g, cx, cy, R);
}

void Vectorscope::drawCloud(juce::Graphics& g, const PointCloud& cloud, float cx, float cy, float radius,
                            juce::Colour colour, float brightness)
{
    // clear keeps each vector's capacity, so once grown they are refilled without allocating.
    drawLs.clear();
    drawRs.clear();
    drawAlphas.clear();
    for (const auto& p : cloud.points())
    {
        drawLs.push_back(p.l);
        drawRs.push_back(p.r);
        drawAlphas.push_back(p.alpha);
    }
    drawScopePoints(g, drawLs, drawRs, drawAlphas, cx, cy, radius, settings.zoom, colour, brightness);
}

void Vectorscope::drawScopePoints(juce::Graphics& g, const std::vector<float>& ls, const std::vector<float>& rs,
                                  const std::vector<float>& alphas, float cx, float cy, float radius, float zoomFactor,
                                  juce::Colour colour, float brightness)
{
    // Nothing is drawn for an empty cloud, for fewer right than left samples, or for a mode other
    // than 0 or 1. Alphas are used only when there is one per point.
    if (ls.empty() || rs.size() < ls.size() || (settings.scopeMode != 0 && settings.scopeMode != 1))
        return;
    const bool useAlphas = alphas.size() == ls.size();

    if (settings.scopeMode == 0)
    {
        drawXs.resize(ls.size());
        drawYs.resize(ls.size());
        VectorscopeMapping::placeAll(ls.data(), rs.data(), static_cast<int>(ls.size()), zoomFactor, cx, cy, radius,
                                     drawXs.data(), drawYs.data());
        for (size_t i = 0; i < ls.size(); ++i)
        {
            const float m = (ls[i] + rs[i]) * 0.5f, s = (rs[i] - ls[i]) * 0.5f;
            // Brightness follows the mid/side magnitude; points below 1e-6 are skipped, and so is
            // NaN, which fails the comparison.
            const float g0 = std::sqrt(m * m + s * s);
            if (!(g0 >= 1.0e-6f) || !std::isfinite(g0))
                continue;
            const juce::Point<float> pos{drawXs[i], drawYs[i]};
            // For example, g0 0.1, brightness 0.8 and alpha 1 give (0.4 + 0.25) × 0.8 = 0.52,
            // while g0 0.5 gives 1.8, capped at 0.8; anything below 0.03 is raised to 0.03.
            float a = (4.0f * g0 + 0.25f) * brightness * (useAlphas ? alphas[i] : 1.0f);
            a = a < 0.03f ? 0.03f : std::min(a, brightness);
            // dotLayer is begun in drawVectorscope's mode-0 path; otherwise a 1.8 square centred
            // on the point is filled directly.
            if (dotLayer.isOpen())
            {
                dotLayer.add(pos.x, pos.y, 1.8f, colour, a);
            }
            else
            {
                g.setColour(colour.withAlpha(a));
                g.fillRect(pos.x - 0.9f, pos.y - 0.9f, 1.8f, 1.8f);
            }
        }
        return;
    }

    // In mode 1 each bin keeps the farthest distance from the centre reached in its direction,
    // scaled by the point's alpha. Points that land below the base are left out.
    std::array<float, 180> bins{};
    for (size_t i = 0; i < ls.size(); ++i)
    {
        const float mag = std::sqrt(ls[i] * ls[i] + rs[i] * rs[i]);
        if (!(mag >= 1.0e-6f) || !std::isfinite(mag))
            continue;
        const auto pos = VectorscopeMapping::place(ls[i], rs[i], zoomFactor, cx, cy, radius);
        const float v = cy - pos.y;
        const float u = pos.x - cx;
        if (v < 0.0f)
            continue;
        const int bin = VectorscopeMapping::envelopeBin(u, v);
        bins[static_cast<size_t>(bin)] =
            std::max(bins[static_cast<size_t>(bin)], std::sqrt(u * u + v * v) * (useAlphas ? alphas[i] : 1.0f));
    }

    juce::Path envelope;
    envelope.startNewSubPath(cx - radius, cy);
    for (int i = 0; i < 180; ++i)
    {
        // Bin i is drawn at i + 0.5 - 90 degrees, from -89.5 to +89.5, using the grid's convention
        // of zero pointing up.
        const float a = juce::degreesToRadians((static_cast<float>(i) + 0.5f) / 180.0f * 180.0f - 90.0f);
        // Empty bins get radius 2, so there the outline passes 2 from the centre.
        const float q = bins[static_cast<size_t>(i)] > 0.0f ? bins[static_cast<size_t>(i)] : 2.0f;
        envelope.lineTo(cx + q * std::sin(a), cy - q * std::cos(a));
    }
    // Starting and ending at the base's two ends closes the shape along the base.
    envelope.lineTo(cx + radius, cy);
    envelope.closeSubPath();
    g.setColour(colour.withAlpha(brightness * 0.15f));
    g.fillPath(envelope);
    g.setColour(colour.withAlpha(brightness * 0.72f));
    g.strokePath(envelope, juce::PathStrokeType(1.2f));
}

void Vectorscope::drawWedge(juce::Graphics& g, float cx, float cy, float radius)
{
    // getRawParameterValue gives an atomic, which is read with load on each paint.
    const auto raw = [this](const char* id) { return parameters.getRawParameterValue(id)->load(); };
    const float rotation = raw(ID::rotation);
    const auto wedge = VectorscopeMapping::wedge(raw(ID::width), rotation, raw(ID::asymmetry));
    const float r = 0.85f * radius;
    // Angle 0 points straight up and positive angles lean right: 90 degrees with length 1 lands at
    // (cx + r, cy), where r is 0.85 of the grid's radius.
    const auto edge = [&](float degrees, float length)
    {
        const float phi = juce::degreesToRadians(degrees);
        return juce::Point<float>{cx + length * r * std::sin(phi), cy - length * r * std::cos(phi)};
    };

    juce::Path triangle;
    triangle.addTriangle({cx, cy}, edge(wedge.leftAngle, wedge.leftLength), edge(wedge.rightAngle, wedge.rightLength));
    g.setColour(OCols::wedge.withAlpha(settings.triangleAlpha));
    g.fillPath(triangle);

    const float s = VectorscopeMapping::outlineAlpha(settings.triangleAlpha);
    g.setColour(OCols::accentHi.withAlpha(s));
    g.strokePath(triangle, juce::PathStrokeType(1.3f));
    // A violet line marks the rotation itself at full length, separate from the wedge's two edges.
    const auto tip = edge(rotation, 1.0f);
    g.setColour(OCols::violet.withAlpha(s));
    g.drawLine(cx, cy, tip.x, tip.y, 1.3f);
}
