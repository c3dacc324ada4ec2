/*
 * Undrel's editor builds on the shared gain editor, which gets Undrel's help texts, tips and
 * trim-knob settings from it. It lays out a read-only compensation knob beside the trim knob,
 * meter and bypass lamp. On each refresh it reads the processor's atomics to show the received
 * gain, the applied gain and the bypass status. The status label is rewritten only when the pair
 * of bypass flags changes. A violet pulse runs from the left edge to the compensation knob when
 * the received gain moves.
 */
#include "gainpair/undrel/UndrelAudioProcessorEditor.h"

#include "gainpair/ui/GainEditorFrame.h"
#include "gainpair/ui/GainEditorLayout.h"
#include "gainpair/ui/GainEditorTexts.h"
#include "gainpair/ui/OCols.h"

#include <cmath>

namespace
{
namespace Texts = gainpair::GainEditorTexts;
namespace OCols = gainpair::OCols;

const Texts::OwnTips ownTips{"Automatic gain compensation", "Compensacion automatica de ganancia",
                             "Bypasses trim and compensation", "Desactiva trim y compensacion"};

const Texts::HelpLine helpIntroduction[] = {
    {"Receives the gain value from the Ovrel plugin", "Recibe el valor de ganancia del Ovrel y aplica"},
    {"and automatically applies the inverse compensation.", "automaticamente la compensacion inversa."},
    {"The Trim knob adds fine adjustment on top.", "El knob Trim permite un ajuste fino adicional."},
    {"Both plugins must share the same Link ID.", "Ambos plugins deben compartir el mismo Link ID."},
};

const Texts::HelpLine helpControls[] = {
    {"Controls", "Controles"},
    {"Trim: Fine output adjustment (-12 to +12 dB)", "Trim: Ajuste fino de salida (-12 a +12 dB)"},
    {"Bypass: Bypasses trim and compensation", "Bypass: Desactiva trim y compensacion"},
    {"Link ID: Connect with Ovrel plugin", "Link ID: Enlaza plugins con el mismo ID"},
    {"Ovrel: Value being compensated", "Ovrel: Valor que se compensa"},
    {"Compensation: Final gain applied to the signal", "Compensation: Ganancia total aplicada a la senal"},
};
} // namespace

// Built once on first use; the returned reference stays valid for the rest of the program.
const juce::String& UndrelAudioProcessorEditor::helpTextEnglish()
{
    static const juce::String text = Texts::helpText(false, "Undrel", helpIntroduction, helpControls);
    return text;
}

const juce::String& UndrelAudioProcessorEditor::helpTextSpanish()
{
    static const juce::String text = Texts::helpText(true, "Undrel", helpIntroduction, helpControls);
    return text;
}

// The own bypass removes only the trim, so when it is the only one on, the bypassed-colour text
// names just the trim. A received bypass takes away the gain and its compensation together and
// shows in the alert colour. Example: own off and received on gives "Gain + Compensation" on the
// second line.
UndrelAudioProcessorEditor::Status UndrelAudioProcessorEditor::statusFor(bool ownBypass, bool receivedBypass)
{
    if (ownBypass && receivedBypass)
        return {"Bypassed\nGain + Compensation + Trim", OCols::alert};
    if (ownBypass)
        return {"Bypassed\nTrim", OCols::bypassed};
    if (receivedBypass)
        return {"Bypassed\nGain + Compensation", OCols::alert};
    return {};
}

// Running colour when neither bypass is on, bypassed colour when exactly one is, alert colour when
// both are.
juce::Colour UndrelAudioProcessorEditor::lampColourFor(bool ownBypass, bool receivedBypass)
{
    if (ownBypass && receivedBypass)
        return OCols::alert;
    return ownBypass || receivedBypass ? OCols::bypassed : OCols::running;
}

UndrelAudioProcessorEditor::UndrelAudioProcessorEditor(UndrelAudioProcessor& owner,
                                                       juce::AudioProcessorValueTreeState& state)
    : gainpair::GainEditor(owner, state, owner.editorSettings, owner.bypassParam,
                           {"Undrel", helpTextEnglish(), helpTextSpanish(), ownTips, GainPairParameterIds::trim, "Trim",
                            -12.0, 12.0, 0.1, 1}),
      processor(owner)
{
    // Display only: the timer turns it, and a disabled knob refuses every gesture.
    compensationKnob.plainTypedEntry = true;
    // The knob shows the negated received gain, so it needs the same span on both sides of zero.
    compensationKnob.setRange(-48.0, 48.0, 0.01);
    compensationKnob.setParamName("Compensation");
    compensationKnob.setEnabled(false);
    // Disabled yet drawn at full opacity; it takes clicks on itself but none on its children.
    compensationKnob.setAlpha(1.0f);
    compensationKnob.invertLinked = true;
    compensationKnob.setInterceptsMouseClicks(true, false);
    addAndMakeVisible(compensationKnob);

    // The gain already received is no change: nothing runs at opening.
    pulses.startFrom(receivedGain());

    open();
}

bool UndrelAudioProcessorEditor::receivedBypassOn() const
{
    return processor.receivedBypass.load(std::memory_order_acquire);
}

float UndrelAudioProcessorEditor::receivedGain() const
{
    return processor.receivedGainDb.load(std::memory_order_acquire);
}

juce::Colour UndrelAudioProcessorEditor::lampColour() const
{
    return lampColourFor(bypassOn(), receivedBypassOn());
}

bool UndrelAudioProcessorEditor::pulsesInSight() const
{
    return pulses.inSight();
}

void UndrelAudioProcessorEditor::layOut(const gainpair::GainEditorLayout& layout)
{
    const int w = getWidth();
    // The meter sits 4 pixels in from the right edge. The trim knob's height is its side plus two
    // further strips, all scaled by layout.s through R. Its bottom sits 36 pixels above the
    // editor's bottom.
    const int k = layout.bypassSide;
    outputMeter.setBounds(layout.meterAt(w - layout.meterWidth - 4));
    bypassButton.setBounds(12, 38, k, k);
    compensationKnob.setBounds(layout.knob);

    const int trimSide = gainpair::GainEditorLayout::R(54.0f * layout.s);
    const int trimHeight =
        trimSide + gainpair::GainEditorLayout::R(46.0f * layout.s) + gainpair::GainEditorLayout::R(10.0f * layout.s);
    trimKnob.setBounds(10, getHeight() - trimHeight - 36, trimSide, trimHeight);
}

void UndrelAudioProcessorEditor::showProcessorState()
{
    const float g = receivedGain();
    const bool rb = receivedBypassOn();
    const bool own = bypassOn();
    // A received bypass, or a gain that is not finite, shows as 0 dB, and the knob shows the
    // negation of what is shown here. A bypassed Ovrel therefore leaves the knob at zero.
    const float shown = rb || !std::isfinite(g) ? 0.0f : g;

    showValues(shown, processor.appliedGainDb.load(std::memory_order_acquire));
    compensationKnob.setValue(-shown, juce::dontSendNotification);

    // Encodes the two flags as 0 to 3, with the own bypass worth 2, so the label is touched only
    // when the combination changes. With both off the status text is empty and the label's colour
    // is left as it was.
    const int bypasses = (own ? 2 : 0) + (rb ? 1 : 0);
    if (bypasses != statusShownFor)
    {
        statusShownFor = bypasses;
        const auto status = statusFor(own, rb);
        statusLabel.setText(status.text, juce::dontSendNotification);
        if (status.text.isNotEmpty())
            statusLabel.setColour(juce::Label::textColourId, status.colour);
    }

    outputMeter.pushLevels(processor.outputPeakDb.load(std::memory_order_acquire),
                           processor.outputRmsDb.load(std::memory_order_acquire));

    // The pulses follow the raw received gain, not the value shown, and advance one step per
    // refresh.
    pulses.follow(g);
    pulses.step();
}

void UndrelAudioProcessorEditor::paintOverChildren(juce::Graphics& g)
{
    // From the left edge to the knob's centre.
    const auto target = gainpair::GainEditorFrame::pulseTarget(compensationKnob.getBounds());
    gainpair::GainEditorFrame::paintPulses(g, pulses, {0.0f, target.y}, target, OCols::violet);
}

void UndrelAudioProcessorEditor::setLanguageSpanish(bool isSpanish)
{
    gainpair::GainEditor::setLanguageSpanish(isSpanish);
    // The knob named in the language, and its tip (the trim knob took the shared knob tip).
    compensationKnob.setParamName(isSpanish ? "Compensacion" : "Compensation");
    compensationKnob.setTooltip(isSpanish ? "Compensacion inversa aplicada automaticamente"
                                          : "Inverse compensation applied automatically");
}
