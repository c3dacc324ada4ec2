/*
 * Builds Ovrel's editor on top of gainpair::GainEditor by filling in its Face (title, bilingual
 * help, tips and a gain knob from -48 to 48 dB), laying out its meter, bypass button, role badge
 * and instance letter, and supplying the per-tick refresh. Each 16 ms tick, showProcessorState
 * reads the processor's atomics for levels, gain, compensation and link role, then updates labels
 * and pulse trains. It repaints the badge only when its visibility or role changes. Clicks on the
 * badge or on the transparent zone over it end in mouseDown, which asks the processor to make this
 * instance Master. paint and paintOverChildren draw the badge and the travelling pulses over the
 * shared surface.
 */
#include "gainpair/ovrel/OvrelAudioProcessorEditor.h"

#include "gainpair/ui/GainEditorFrame.h"
#include "gainpair/ui/GainEditorLayout.h"
#include "gainpair/ui/GainEditorTexts.h"
#include "gainpair/ui/OCols.h"
#include "widgets/OrzFonts.h"

namespace
{
namespace Texts = gainpair::GainEditorTexts;
namespace OCols = gainpair::OCols;

const juce::String bypassedText{"Bypassed\nGain + Compensation"};

const Texts::OwnTips ownTips{"Input gain with automatic compensation",
                             "Ganancia de entrada con compensacion automatica", "Bypasses gain and compensation",
                             "Desactiva la ganancia y la compensacion"};

const Texts::HelpLine helpIntroduction[] = {
    {"Place Ovrel before and Undrel after", "Coloca Ovrel antes y Undrel despues"},
    {"any plugin in your chain.", "de cualquier plugin en tu cadena."},
    {"Ovrel adjusts the input signal and Undrel", "Ovrel ajusta la senal de entrada y Undrel"},
    {"automatically compensates the original level.", "compensa el nivel original automaticamente."},
    {"Both plugins must share the same Link ID.", "Ambos plugins deben compartir el mismo Link ID."},
};

const Texts::HelpLine helpControls[] = {
    {"Controls", "Controles"},
    {"Bypass: Bypasses gain and compensation", "Bypass: Desactiva ganancia y compensacion"},
    {"Link ID: Connect with Undrel plugin", "Link ID: Enlaza plugins con el mismo ID"},
    {"Master M/S: Controls all instances with same ID", "Maestro M/S: Controla todos del mismo ID"},
    {"Green slave: Receives values from Master", "Esclavo verde: Recibe valores del Maestro"},
    {"Red slave: Waiting for Master", "Esclavo rojo: En espera del Maestro"},
};
} // namespace

const juce::String& OvrelAudioProcessorEditor::helpTextEnglish()
{
    // A function-local static is built once, on the first call. The reference it returns stays
    // valid for the program's lifetime, which matters because Face keeps only a const reference to
    // each help text.
    static const juce::String text = Texts::helpText(false, "Ovrel", helpIntroduction, helpControls);
    return text;
}

const juce::String& OvrelAudioProcessorEditor::helpTextSpanish()
{
    static const juce::String text = Texts::helpText(true, "Ovrel", helpIntroduction, helpControls);
    return text;
}

// Maps a role to the badge's outline, fill and letter. Waiting and Slave share the letter "S" and
// differ only in colour.
OvrelAudioProcessorEditor::BadgeColours OvrelAudioProcessorEditor::badgeFor(LinkRole role)
{
    switch (role)
    {
    case LinkRole::Master:
        return {OCols::master, OCols::masterFill, "M"};
    case LinkRole::Slave:
        return {OCols::slave, OCols::slaveFill, "S"};
    case LinkRole::Waiting:
        return {OCols::waiting, OCols::waitingFill, "S"};
    case LinkRole::Alone:
        // Alone falls through to a value-initialised result whose letter is empty, so
        // drawRoleBadge returns before drawing anything.
        break;
    }
    return {};
}

// The Face is, in order: title, both help texts, tips, the gain parameter, the knob's name "Gain",
// range -48 to 48 dB in 0.01 steps, and meter scale side 0 (the scale on the meter's left).
OvrelAudioProcessorEditor::OvrelAudioProcessorEditor(OvrelAudioProcessor& owner,
                                                     juce::AudioProcessorValueTreeState& state)
    : gainpair::GainEditor(owner, state, owner.editorSettings, owner.bypassParam,
                           {"Ovrel", helpTextEnglish(), helpTextSpanish(), ownTips, GainPairParameterIds::gain, "Gain",
                            -48.0, 48.0, 0.01, 0}),
      processor(owner)
{
    gainKnob.linked = true;

    instanceLetterLabel.setFont(OrzFonts::font(9.0f, true));
    instanceLetterLabel.setJustificationType(juce::Justification::centred);
    instanceLetterLabel.setColour(juce::Label::textColourId, OCols::letter);
    instanceLetterLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(instanceLetterLabel);

    roleTipZone.addMouseListener(this, false);
    addChildComponent(roleTipZone);

    // Both pulse trains start from the current gain, so the first tick does not read the initial
    // value as a change.
    outPulses.startFrom(gainDb());
    inPulses.startFrom(gainDb());

    // Called last, so the base can lay out through this class's layOut. A virtual call made from
    // the base constructor would not reach the derived override.
    open();
}

float OvrelAudioProcessorEditor::gainDb() const
{
    // With no gain parameter the editor shows 0 dB.
    return processor.gainParam != nullptr ? processor.gainParam->load(std::memory_order_acquire) : 0.0f;
}

LinkRole OvrelAudioProcessorEditor::role() const
{
    const int r = processor.linkRole.load(std::memory_order_acquire);
    // Any stored value outside 0..3, such as -1 or 4, reads as Alone rather than being cast to an
    // undefined enumerator.
    return r >= 0 && r <= 3 ? static_cast<LinkRole>(r) : LinkRole::Alone;
}

juce::Colour OvrelAudioProcessorEditor::lampColour() const
{
    return bypassOn() ? OCols::bypassed : OCols::running;
}

bool OvrelAudioProcessorEditor::pulsesInSight() const
{
    return outPulses.inSight() || inPulses.inSight();
}

void OvrelAudioProcessorEditor::layOut(const gainpair::GainEditorLayout& layout)
{
    const int w = getWidth();
    const int k = layout.bypassSide;
    // The badge side scales with the layout. At s = 1 it is 32 px wide and 26 px tall.
    const int badgeSide = gainpair::GainEditorLayout::R(32.0f * layout.s);
    inputMeter.setBounds(layout.meterAt(4));
    // The bypass button is a k-by-k square 16 px from the right edge at y = 38.
    bypassButton.setBounds(w - k - 16, 38, k, k);
    // The badge is right-aligned with the same 16 px margin. Its top is at k + 42, which is 4 px
    // below the bypass button's bottom edge at 38 + k.
    roleBadgeBounds = {(float)(w - badgeSide - 16), (float)(k + 42), (float)badgeSide,
                       (float)gainpair::GainEditorLayout::R(26.0f * layout.s)};
    // The letter sits under the badge. At s = 1 the badge spans k+42 to k+68 and the letter starts
    // at k+72.
    instanceLetterLabel.setBounds(w - badgeSide - 16, k + gainpair::GainEditorLayout::R(42.0f * layout.s) + 30,
                                  badgeSide + 4, 14);
    // The tooltip zone covers the badge and the letter together, so one tip shows over either.
    roleTipZone.setBounds(roleBadgeBounds.getSmallestIntegerContainer().getUnion(instanceLetterLabel.getBounds()));
    gainKnob.setBounds(layout.knob);
}

void OvrelAudioProcessorEditor::mouseDown(const juce::MouseEvent& e)
{
    // Presses also come from the role's tip zone.
    const auto pos = e.getEventRelativeTo(this).getPosition().toFloat();
    // Only a multi-instance link can change roles, and a Master has nothing to request. The click
    // position is converted to editor coordinates first, because presses forwarded from
    // roleTipZone arrive relative to that child.
    if (processor.multiInstance.load(std::memory_order_acquire) && roleBadgeBounds.contains(pos) &&
        role() != LinkRole::Master)
        processor.requestMaster.store(true, std::memory_order_relaxed);
}

void OvrelAudioProcessorEditor::updateInstanceLetter(LinkRole current)
{
    // The snapshot combines multi-instance mode, role and letter. Returning early when it equals
    // the last one keeps the label from being reset on every 16 ms tick.
    const LetterState now{processor.multiInstance.load(std::memory_order_acquire), current,
                          processor.instanceLetter.load(std::memory_order_acquire)};
    if (letterShown == now)
        return;
    letterShown = now;

    if (!now.multi)
    {
        // Outside multi-instance mode both the letter and its tip zone are hidden, so there is
        // nothing to hover or click.
        instanceLetterLabel.setVisible(false);
        roleTipZone.setVisible(false);
        return;
    }

    juce::Colour colour = OCols::letter;
    const char* tip = "";
    switch (current)
    {
    case LinkRole::Waiting:
        colour = OCols::waiting;
        tip = "Esclavo en espera del Maestro";
        break;
    case LinkRole::Slave:
        colour = OCols::slave;
        tip = "Este plugin recibe los valores del plugin Maestro";
        break;
    case LinkRole::Master:
        colour = OCols::master;
        tip = "Este plugin es el Maestro de todos los que tengan el mismo ID";
        break;
    case LinkRole::Alone:
        break;
    }

    // The letter is cast through uint8 so a byte above 127 becomes code points 128 to 255 rather
    // than a negative value. A zero letter shows as empty text.
    instanceLetterLabel.setText(now.letter != 0 ? juce::String::charToString((juce::juce_wchar)(juce::uint8)now.letter)
                                                : juce::String(),
                                juce::dontSendNotification);
    instanceLetterLabel.setColour(juce::Label::textColourId, colour);
    instanceLetterLabel.setTooltip(tip);
    instanceLetterLabel.setVisible(true);
    roleTipZone.setTooltip(tip);
    roleTipZone.setVisible(true);
}

void OvrelAudioProcessorEditor::showProcessorState()
{
    inputMeter.pushLevels(processor.inputPeakDb.load(std::memory_order_acquire),
                          processor.inputRmsDb.load(std::memory_order_acquire));

    const float gain = gainDb();
    float comp = 0.0f;
    // Without a shared link block the compensation reads 0 dB.
    if (auto* block = processor.gainLink.getBlock())
        comp = block->compensationDb.load(std::memory_order_acquire);
    showValues(gain, comp);

    const auto current = role();
    const bool slave = current == LinkRole::Slave;
    // A Slave takes its gain from the Master, so its knob ignores the mouse and is faded to 45%
    // opacity.
    gainKnob.setInterceptsMouseClicks(!slave, !slave);
    gainKnob.setAlpha(slave ? 0.45f : 1.0f);

    statusLabel.setText(bypassOn() ? bypassedText : juce::String(), juce::dontSendNotification);
    updateInstanceLetter(current);
    repaintBadgeIfChanged(current);

    outPulses.follow(gain);
    // Incoming pulses follow the gain received from the Master only while this instance is a
    // Slave. In any other role they are cleared, so no stale pulses keep travelling.
    if (slave)
        inPulses.follow(processor.shownGain.load(std::memory_order_acquire));
    else
        inPulses.clear();
    // Both trains advance one step per tick, after follow has had a chance to add a new pulse.
    outPulses.step();
    inPulses.step();
}

void OvrelAudioProcessorEditor::repaintBadgeIfChanged(LinkRole current)
{
    const bool shown = processor.multiInstance.load(std::memory_order_acquire) && current != LinkRole::Alone;
    // A repaint is needed when the badge appears or disappears, or when the role changes while it
    // is shown. The 2 px margin covers the 1.5 px outline, which is stroked centred on the badge's
    // edge.
    if (shown != badgePainted.shown || (shown && current != badgePainted.role))
        repaint(roleBadgeBounds.getSmallestIntegerContainer().expanded(2));
    badgePainted = {shown, current};
}

void OvrelAudioProcessorEditor::paint(juce::Graphics& g)
{
    gainpair::GainEditor::paint(g);
    // The badge is drawn only when its expanded rectangle is inside the clip, so repaints of other
    // regions skip it.
    if (processor.multiInstance.load(std::memory_order_acquire) &&
        g.clipRegionIntersects(roleBadgeBounds.getSmallestIntegerContainer().expanded(2)))
        drawRoleBadge(g, role());
}

void OvrelAudioProcessorEditor::drawRoleBadge(juce::Graphics& g, LinkRole current)
{
    const auto badge = badgeFor(current);
    if (badge.letter.isEmpty())
        return;

    const float s = gainpair::GainEditorLayout::scaleFor(getWidth(), getHeight());
    const auto r = roleBadgeBounds;
    g.setColour(badge.fill);
    g.fillRoundedRectangle(r, 4.0f);
    g.setColour(badge.outline);
    g.drawRoundedRectangle(r, 4.0f, 1.5f);

    float ty = r.getY();
    if (current == LinkRole::Master)
    {
        const float cx = r.getX() + r.getWidth() / 2.0f;
        // The crown is drawn in badge units scaled by s: 10·s wide, with its centre point rising s
        // above the top line.
        const float top = r.getY() + 3.0f * s;
        juce::Path crown;
        crown.startNewSubPath(cx - 5.0f * s, top + 5.0f * s);
        crown.lineTo(cx - 5.0f * s, top);
        crown.lineTo(cx - 1.5f * s, top + 2.5f * s);
        crown.lineTo(cx, top - s);
        crown.lineTo(cx + 1.5f * s, top + 2.5f * s);
        crown.lineTo(cx + 5.0f * s, top);
        crown.lineTo(cx + 5.0f * s, top + 5.0f * s);
        crown.closeSubPath();
        g.setColour(badge.outline.withAlpha((juce::uint8)0xe6));
        g.fillPath(crown);
        // With a crown present, the letter moves down 7·s into the space below it.
        ty = r.getY() + 7.0f * s;
    }

    g.setColour(badge.outline);
    // The font never goes below 9 pt, however small the editor is scaled.
    g.setFont(OrzFonts::font(juce::jmax(11.0f * s, 9.0f), true));
    // The text height is clamped at zero, so a badge shorter than the crown offset cannot produce
    // a negative rectangle.
    g.drawText(badge.letter, juce::Rectangle<float>(r.getX(), ty, r.getWidth(), juce::jmax(r.getBottom() - ty, 0.0f)),
               juce::Justification::centred, true);
}

// This runs after the children are painted, so the pulses are drawn over the knob instead of being
// hidden behind it.
void OvrelAudioProcessorEditor::paintOverChildren(juce::Graphics& g)
{
    // Out from the knob's centre to the right edge, and in from the left edge to it.
    const auto target = gainpair::GainEditorFrame::pulseTarget(gainKnob.getBounds());
    gainpair::GainEditorFrame::paintPulses(g, outPulses, target, {(float)getWidth(), target.y}, OCols::accentHi);
    gainpair::GainEditorFrame::paintPulses(g, inPulses, {0.0f, target.y}, target, OCols::accentHi);
}
