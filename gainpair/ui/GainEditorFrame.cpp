#include "gainpair/ui/GainEditorFrame.h"

#include "gainpair/ui/OCols.h"
#include "widgets/OrzFonts.h"
#include "widgets/OrzSig.h"

#include <cmath>

namespace gainpair::GainEditorFrame
{
// Paints the fixed background: a vertical gradient, a radial vignette, the header bar with a 2 px
// accent line at y = 28, the logo plate, the title, and the footer with its texts.
void paint(juce::Graphics& g, int width, int height, const juce::String& title)
{
    const auto w = (float)width;
    const auto h = (float)height;

    g.setGradientFill(juce::ColourGradient(OrzSig::bgTop, w / 2.0f, 0.0f, OrzSig::bgBottom, w / 2.0f, h, false));
    g.fillRect(0.0f, 0.0f, w, h);

    // The last argument makes the gradient radial around (w/2, 0.39h). It is transparent out to
    // the 0.52 stop, then darkens toward the edge.
    juce::ColourGradient vignette(juce::Colours::transparentBlack, w / 2.0f, 0.39f * h,
                                  juce::Colours::black.withAlpha((juce::uint8)0x8c), w / 2.0f, h, true);
    vignette.addColour(0.52, juce::Colours::transparentBlack);
    g.setGradientFill(vignette);
    g.fillRect(0.0f, 0.0f, w, h);

    g.setGradientFill(juce::ColourGradient(OCols::headerDark, 0.0f, 0.0f, OCols::bgDarker, 0.0f, 30.0f, false));
    g.fillRect(0.0f, 0.0f, w, (float)headerHeight);
    g.setColour(OCols::accent);
    g.fillRect(0.0f, 28.0f, w, 2.0f);

    const juce::Rectangle<float> plate(4.0f, 6.0f, 20.0f, 18.0f);
    g.setGradientFill(juce::ColourGradient(OCols::accentHi.brighter(0.3f), 4.0f, 6.0f, OCols::accent.darker(0.4f),
                                           24.0f, 24.0f, false));
    g.fillRoundedRectangle(plate, 3.0f);
    g.setColour(juce::Colours::black.withAlpha((juce::uint8)0x99));
    g.setFont(OrzFonts::font(8.5f, true));
    g.drawText("Orz", plate, juce::Justification::centred, false);

    g.setColour(OCols::textLt);
    g.setFont(OrzFonts::font(11.5f, true));
    g.drawText(title, juce::Rectangle<float>(28.0f, 0.0f, 140.0f, 30.0f), juce::Justification::centredLeft, false);

    g.setColour(OCols::headerDark);
    g.fillRect(0.0f, h - footerHeight, w, (float)footerHeight);
    g.setColour(OCols::accent.withAlpha((juce::uint8)0x59));
    g.fillRect(0.0f, h - footerHeight, w, 1.0f);
    g.setFont(OrzFonts::font(10.5f));
    g.setColour(OCols::textMid.withAlpha((juce::uint8)0xcc));
    g.drawText("v2.0.0", juce::Rectangle<float>(4.0f, h - footerHeight, 40.0f, (float)footerHeight),
               juce::Justification::centredLeft, false);
    g.setColour(OCols::textDim);
    g.drawText("Orlintz Engineer", juce::Rectangle<float>(0.0f, h - 14.0f, w, 13.0f), juce::Justification::centred,
               false);
}

// Builds the power symbol in a 24-unit box centred on (12, 12). An arc of radius 8.1, in
// 0.05-radian steps, stops short of a full turn and leaves an opening around the top. A separate
// vertical stroke from (12, 3) to (12, 11.1) sits in that opening.
juce::Path powerSymbol()
{
    juce::Path p;
    p.startNewSubPath(12.0f + 8.1f * std::sin(0.6f), 12.0f - 8.1f * std::cos(0.6f));
    for (float a = 0.65f; a < 5.6831856f; a += 0.05f)
        p.lineTo(12.0f + 8.1f * std::sin(a), 12.0f - 8.1f * std::cos(a));
    p.lineTo(7.4263983f, 5.314781f);
    p.startNewSubPath(12.0f, 3.0f);
    p.lineTo(12.0f, 11.1f);
    return p;
}

void paintLamp(juce::Graphics& g, juce::Point<int> buttonTopLeft, float s, juce::Colour colour)
{
    const auto bx = (float)buttonTopLeft.x;
    const auto by = (float)buttonTopLeft.y;
    g.setColour(colour);
    // The path is scaled by s and offset by 8·s from the button's top-left. The stroke width also
    // scales as 2.5·s, so the lamp keeps its look at any size.
    g.strokePath(powerSymbol(),
                 juce::PathStrokeType(2.5f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                 juce::AffineTransform::scale(s, s).translated(bx + 8.0f * s, by + 8.0f * s));
}

void paintCards(juce::Graphics& g, juce::Rectangle<int> knobBounds, juce::Rectangle<int> firstCaption, int valueWidth)
{
    const auto knob = knobBounds.toFloat();
    // The knob card reaches 15 px beyond each side of the knob and starts 4 px above it. It stops
    // 22 px short of the knob's bottom.
    OrzSig::drawElevatedCard(
        g, {knob.getX() - 15.0f, knob.getY() - 4.0f, knob.getWidth() + 30.0f, knob.getHeight() - 22.0f}, 0.65f, 0.0f,
        OrzSig::gainPairCard);

    const auto caption = firstCaption.toFloat();
    // The values card spans the caption plus the value's width with margins, and is tall enough
    // for two rows plus 8 px, covering both the gain and compensation lines.
    OrzSig::drawElevatedCard(g,
                             {caption.getX() - 10.0f, caption.getY() - 4.0f,
                              caption.getWidth() + (float)valueWidth + 20.0f, 2.0f * caption.getHeight() + 8.0f},
                             0.35f, 0.0f, OrzSig::gainPairCard);
}

juce::Rectangle<int> pulseStrip(juce::Rectangle<int> knob, int width)
{
    // A 6 px strip centred on the pulse line across the full width. For a knob at (100, 80, 200,
    // 200) the target y is 150, so the strip covers y 147 to 153.
    const float cy = pulseTarget(knob).y;
    return juce::Rectangle<float>(0.0f, cy - 3.0f, (float)width, 6.0f).getSmallestIntegerContainer();
}

juce::Point<float> pulseTarget(juce::Rectangle<int> knob)
{
    const auto k = knob.toFloat();
    // The target is the knob's horizontal centre, 35% of the way down. The knob above gives (200,
    // 150).
    return {k.getX() + k.getWidth() * 0.5f, k.getY() + k.getHeight() * 0.35f};
}

void paintPulse(juce::Graphics& g, float phase, juce::Point<float> from, juce::Point<float> to, juce::Colour colour)
{
    // The head is at the phase fraction of the path and the tail trails 0.06 behind it. For
    // example, phase 0.5 from (0, 0) to (100, 0) gives a head at x 50 and a tail at x 44. Near the
    // start the tail is clamped to the start point.
    const auto head = from + (to - from) * phase;
    const auto tail = from + (to - from) * juce::jmax(phase - 0.06f, 0.0f);
    OrzSig::paintTravellingDot(g, tail, head, colour);
}

void paintPulses(juce::Graphics& g, const PulseSet& pulses, juce::Point<float> from, juce::Point<float> to,
                 juce::Colour colour)
{
    // Slots with a negative phase are skipped as inactive, so only live pulses are drawn.
    for (int i = 0; i < pulses.count(); ++i)
        if (pulses.phase(i) >= 0.0f)
            paintPulse(g, pulses.phase(i), from, to, colour);
}
} // namespace gainpair::GainEditorFrame
