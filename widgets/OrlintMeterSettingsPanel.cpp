/*
 * Builds the floating panel of four knobs that edits the owning meter's attack, release, RMS
 * window and brightness. Each knob's change handler writes straight into the meter, then reports
 * all four values through the meter's onSettingsChanged. The panel keeps a reference to its meter,
 * so it must not outlive it, and its close button hands closing back to the meter.
 */
#include "widgets/OrlintMeterSettingsPanel.h"

namespace
{
// The knobs' captions and the close button's cross; the close button's fill.
const juce::Colour captionText{0xff888888};
const juce::Colour closeFill{0xff2a2a2a};
} // namespace

OrlintMeter::SettingsPanel::SettingsPanel(OrlintMeter& owner) : meter(owner)
{
    setOpaque(false);

    // Each knob opens on the meter's current value, with its range and default given in turn
    // (attack: 0.1 to 50 ms, default 1 ms).
    setupKnob(attackKnob, attackLabel, "Attack", 0.1, 50.0, meter.attackMs, 1.0, " ms");
    setupKnob(releaseKnob, releaseLabel, "Release", 50.0, 2000.0, meter.releaseMs, 200.0, " ms");
    setupKnob(rmsKnob, rmsLabel, "RMS Win", 50.0, 1000.0, meter.rmsWindowMs, 300.0, " ms");
    setupKnob(brightKnob, brightLabel, "Bright", 1.0, 100.0, meter.brightness, 84.0, "%");

    attackKnob.onValueChange = [this]
    {
        meter.attackMs = (float)attackKnob.getValue();
        // The coefficient is recomputed along with the time, so the two stay in step.
        meter.attackCoef = coefFromMs(meter.attackMs);
        settingsChanged();
    };
    releaseKnob.onValueChange = [this]
    {
        meter.releaseMs = (float)releaseKnob.getValue();
        meter.releaseCoef = coefFromMs(meter.releaseMs);
        settingsChanged();
    };
    rmsKnob.onValueChange = [this]
    {
        // A change of RMS window goes through the meter's setRmsWindow instead of a direct field
        // write.
        meter.setRmsWindow((float)rmsKnob.getValue());
        settingsChanged();
    };
    brightKnob.onValueChange = [this]
    {
        meter.brightness = (float)brightKnob.getValue();
        // Brightness has no coefficient, so the meter is only asked to repaint.
        meter.repaint();
        settingsChanged();
    };

    closeButton.setButtonText("x");
    closeButton.setColour(juce::TextButton::buttonColourId, closeFill);
    closeButton.setColour(juce::TextButton::textColourOffId, captionText);
    // The V4 look-and-feel draws a text button's outline in the ComboBox outline colour.
    closeButton.setColour(juce::ComboBox::outlineColourId, kColBorder);
    // Closing deletes this panel from inside the click; the button touches nothing afterwards.
    closeButton.onClick = [&m = meter] { m.closeSettingsPanel(); };
    addAndMakeVisible(closeButton);
}

OrlintMeter::SettingsPanel::~SettingsPanel()
{
    // Each knob is detached from knobLAF before teardown, so no slider keeps referring to a
    // look-and-feel that is being destroyed; JUCE asserts when a LookAndFeel is deleted while
    // still in use.
    for (auto* knob : {&attackKnob, &releaseKnob, &rmsKnob, &brightKnob})
        knob->setLookAndFeel(nullptr);
}

void OrlintMeter::SettingsPanel::setupKnob(ResetSlider& knob, juce::Label& caption, const juce::String& name,
                                           double minimum, double maximum, double initial, double defaultVal,
                                           const juce::String& suffix)
{
    knob.defaultValue = defaultVal;
    knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 50, 14);
    // Values snap to steps of 0.1, so a typed 12.34 ms becomes 12.3 ms.
    knob.setRange(minimum, maximum, 0.1);
    // dontSendNotification keeps the starting value from firing a change, so opening the panel
    // reports nothing.
    knob.setValue(initial, juce::dontSendNotification);
    knob.setTextValueSuffix(suffix);
    knob.setLookAndFeel(&knobLAF);
    knob.setColour(juce::Slider::textBoxTextColourId, kColTextMid);
    knob.setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    knob.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible(knob);

    caption.setText(name, juce::dontSendNotification);
    caption.setJustificationType(juce::Justification::centred);
    caption.setFont(juce::FontOptions(9.0f));
    caption.setColour(juce::Label::textColourId, captionText);
    caption.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible(caption);
}

void OrlintMeter::SettingsPanel::settingsChanged()
{
    // Does nothing when the owner set no callback; otherwise it reports all four current values,
    // not just the one that changed.
    if (meter.onSettingsChanged)
        meter.onSettingsChanged(meter.attackMs, meter.releaseMs, meter.rmsWindowMs, meter.brightness);
}

void OrlintMeter::SettingsPanel::paint(juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    // The fill is slightly translucent and its corners are rounded, which is why the panel is not
    // opaque.
    g.setColour(kColBg.withAlpha((juce::uint8)0xf0));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 5.0f);
    g.setColour(kColAccent.withAlpha((juce::uint8)0x99));
    // The half-pixel inset puts the 1 px outline on whole pixels; jmax keeps the size from going
    // negative on a tiny panel.
    g.drawRoundedRectangle(0.5f, 0.5f, juce::jmax(w - 1.0f, 0.0f), juce::jmax(h - 1.0f, 0.0f), 5.0f, 1.0f);

    g.setColour(kColAccent);
    g.setFont(juce::FontOptions(9.5f, juce::Font::bold));
    g.drawText("Meter Settings", juce::Rectangle<float>(0.0f, 4.0f, w, 14.0f), juce::Justification::centred, true);
}

void OrlintMeter::SettingsPanel::resized()
{
    const int w = getWidth();
    // The panel is laid out as two columns of width w/2, and b centres a 40 px knob in the left
    // one. With w = 120, b = 10 and e = 60, so the knobs span 10 to 50 and 70 to 110, centred on
    // 30 and 90.
    const int b = w / 4 - 20;
    const int e = w / 2;

    // The rows start at 22 and 92, just below the title strip, and each caption sits right under
    // its 54 px knob (22 + 54 = 76, caption at 77).
    attackKnob.setBounds(b, 22, 40, 54);
    attackLabel.setBounds(0, 77, e, 12);
    releaseKnob.setBounds(b + e, 22, 40, 54);
    releaseLabel.setBounds(e, 77, e, 12);
    rmsKnob.setBounds(b, 92, 40, 54);
    rmsLabel.setBounds(0, 147, e, 12);
    brightKnob.setBounds(b + e, 92, 40, 54);
    brightLabel.setBounds(e, 147, e, 12);
    closeButton.setBounds(w - 16, 2, 14, 14);
}
