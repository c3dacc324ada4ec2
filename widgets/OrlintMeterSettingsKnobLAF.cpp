/*
 * Draws the rotary knobs of the meter's settings panel and styles their value boxes in the meter's
 * colours. drawRotarySlider paints four things in order: a full-range track arc, the value arc
 * from the start angle to the current position, a shaded round body, and a pointer from the body's
 * edge out to the arc. createSliderTextBox takes the V4 look-and-feel's label and recolours it.
 */
#include "widgets/OrlintMeterSettingsKnobLAF.h"

#include <cmath>

namespace
{
// The knob's body, lit from the top left, and its rim.
const juce::Colour bodyLight{0xff3c3c3c};
const juce::Colour bodyRim{0xff505050};
} // namespace

void OrlintMeter::SettingsKnobLAF::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                                    float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                                    juce::Slider&)
{
    const float cx = (float)x + (float)width / 2.0f;
    const float cy = (float)y + (float)height / 2.0f;
    // The radius leaves 2 px inside the smaller side, so the 4 px glow stroke just reaches the
    // edge; a 40 by 54 knob gives r = 18.
    const float r = (float)juce::jmin(width, height) / 2.0f - 2.0f;
    const auto stroke = [](float thickness)
    { return juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };

    juce::Path track;
    track.addCentredArc(cx, cy, r, r, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour(kColBorder);
    g.strokePath(track, stroke(1.8f));

    // sliderPos runs from 0 to 1 across the rotary range, so 0.5 puts the pointer halfway between
    // the two angles.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    juce::Path value;
    value.addCentredArc(cx, cy, r, r, 0.0f, rotaryStartAngle, angle, true);
    // A wide, faint stroke under the thin one gives the value arc a soft glow.
    g.setColour(kColAccent.withAlpha((juce::uint8)0x33));
    g.strokePath(value, stroke(4.0f));
    g.setColour(kColAccent);
    g.strokePath(value, stroke(1.8f));

    // The body's radius is 0.42 of the arc's (7.56 px for r = 18), and its gradient runs from the
    // upper left to the lower right.
    const float t = 0.42f * r;
    g.setGradientFill(
        juce::ColourGradient(bodyLight, cx - 0.4f * t, cy - 0.4f * t, kColBg, cx + 0.5f * t, cy + 0.5f * t, false));
    g.fillEllipse(cx - t, cy - t, 2.0f * t, 2.0f * t);
    g.setColour(bodyRim);
    g.drawEllipse(cx - t, cy - t, 2.0f * t, 2.0f * t, 0.8f);

    // Angles count clockwise from twelve o'clock, hence sin for x and minus cos for y; the pointer
    // starts 2 px outside the body.
    const float sn = std::sin(angle);
    const float cs = std::cos(angle);
    g.setColour(kColAccent);
    g.drawLine(cx + (t + 2.0f) * sn, cy - (t + 2.0f) * cs, cx + r * sn, cy - r * cs, 1.2f);
}

juce::Label* OrlintMeter::SettingsKnobLAF::createSliderTextBox(juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox(slider);
    label->setFont(juce::FontOptions(9.0f));
    label->setColour(juce::Label::textColourId, kColTextMid);
    label->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    // The label hands these on to the editor that opens for a typed value.
    label->setColour(juce::TextEditor::textColourId, kColAccent);
    label->setColour(juce::TextEditor::backgroundColourId, kColBg);
    return label;
}
