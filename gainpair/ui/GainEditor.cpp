/*
 * Implements the shell that both gain editors share. It builds and styles the header, knob,
 * bypass, value labels, meter, help and tooltips, then waits for the derived editor's open()
 * before any layout or timer runs. resized lays out the shared parts through GainEditorLayout,
 * saves in-range widths, and hands the rest to the derived layOut. Every 16 ms, timerCallback runs
 * the derived showProcessorState, follows the stored UI scale, and repaints only the lamp or pulse
 * strip when they changed. paint draws a cached background and cards, plus the bypass lamp when it
 * is inside the clip.
 */
#include "gainpair/ui/GainEditor.h"

#include "gainpair/common/GainPairParameters.h"
#include "gainpair/ui/EditorScale.h"
#include "gainpair/ui/GainEditorFrame.h"
#include "gainpair/ui/OCols.h"
#include "gainpair/ui/SmallComboLAF.h"
#include "widgets/EditorOpeningSize.h"
#include "widgets/OrzFonts.h"

#include <initializer_list>

namespace gainpair
{
namespace
{
// How long the pointer rests on a control before its tip shows.
constexpr int tooltipDelayMs = 1600;

// Names the link ID selector and fills it with items 1 to 50, each item ID equal to the number it
// shows.
void dressLinkId(juce::Label& label, juce::ComboBox& box)
{
    label.setText("Link ID", juce::dontSendNotification);
    label.setFont(OrzFonts::font(10.0f, true));
    label.setColour(juce::Label::textColourId, OCols::linkIdCaption);

    for (int id = 1; id <= 50; ++id)
        box.addItem(juce::String(id), id);
    box.setLookAndFeel(&smallComboLAF());
    box.setColour(juce::ComboBox::backgroundColourId, OCols::field);
    box.setColour(juce::ComboBox::outlineColourId, OCols::border);
}

// The "?" button and the transparent zones over the painted logo and captions.
void dressHeaderButtons(juce::TextButton& help, std::initializer_list<juce::TextButton*> zones, juce::LookAndFeel& look)
{
    help.setLookAndFeel(&look);
    help.setColour(juce::TextButton::buttonColourId, OCols::btnOff);
    help.setColour(juce::TextButton::textColourOffId, OCols::btnOffTxt);
    help.setColour(juce::TextButton::textColourOnId, juce::Colours::black);
    help.setColour(juce::TextButton::buttonOnColourId, OCols::accentHi);
    for (auto* zone : zones)
    {
        zone->setButtonText({});
        zone->setLookAndFeel(&look);
        zone->setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        zone->setColour(juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    }
}

// "Ovrel:" with its value in gold, and the compensation caption with its value in violet.
void dressValueLabels(juce::Label& gainCaption, juce::Label& gainValue, juce::Label& compensationCaption,
                      juce::Label& compensationValue)
{
    gainCaption.setText("Ovrel:", juce::dontSendNotification);
    for (auto* caption : {&gainCaption, &compensationCaption})
    {
        caption->setFont(OrzFonts::font(11.0f, true));
        caption->setColour(juce::Label::textColourId, OCols::valueCaption);
    }
    for (auto* value : {&gainValue, &compensationValue})
    {
        value->setText("0.0 dB", juce::dontSendNotification);
        value->setFont(OrzFonts::font(16.0f, true));
        value->setJustificationType(juce::Justification::centredRight);
    }
    gainValue.setColour(juce::Label::textColourId, OCols::accentHi);
    compensationValue.setColour(juce::Label::textColourId, OCols::violet);
}

// The red bypass text near the bottom; clicks pass through it.
void dressStatusLabel(juce::Label& label)
{
    label.setFont(OrzFonts::font(11.0f, true));
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, OCols::alert);
    label.setInterceptsMouseClicks(false, false);
}
} // namespace

// Only the parts that can be built before the derived editor exists are set up here. Layout,
// restoring settings, sizing and the timer wait for open(), since readyToLayOut stays false until
// then.
GainEditor::GainEditor(OrzAudioProcessor& owner, juce::AudioProcessorValueTreeState& state,
                       GainPairEditorSettings& editorSettings, const std::atomic<float>* bypassParameter,
                       const Face& faceShown)
    : juce::AudioProcessorEditor(owner), apvts(state), helpPanel(faceShown.helpEnglish, faceShown.helpSpanish),
      settingsOwner(owner), settings(editorSettings), bypassParam(bypassParameter), face(faceShown)
{
    setResizable(true, true);
    // Together with the 1:1 ratio, the editor stays square, between 300 and 700 px a side.
    setResizeLimits(minSide, minSide, maxSide, maxSide);
    getConstrainer()->setFixedAspectRatio(1.0);

    dressLinkId(linkIdLabel, linkIdBox);
    // Each attachment is created only if the state has that parameter. A missing parameter leaves
    // the control unbound rather than failing.
    if (auto* p = apvts.getParameter(GainPairParameterIds::linkId))
        linkIdAttachment = std::make_unique<juce::ComboBoxParameterAttachment>(*p, linkIdBox, apvts.undoManager);

    knob.plainTypedEntry = true;
    knob.setRange(face.knobMinimum, face.knobMaximum, face.knobInterval);
    // A double-click sets the knob back to 0.
    knob.setDoubleClickReturnValue(true, 0.0);
    knob.setParamName(face.knobName);
    if (auto* p = apvts.getParameter(face.knobParameter))
        knobAttachment = std::make_unique<juce::SliderParameterAttachment>(*p, knob, apvts.undoManager);

    bypassButton.setShape(GainEditorFrame::powerSymbol(), false, true, true);
    bypassButton.setClickingTogglesState(true);
    if (auto* p = apvts.getParameter(GainPairParameterIds::bypass))
        bypassAttachment = std::make_unique<juce::ButtonParameterAttachment>(*p, bypassButton, apvts.undoManager);

    dressStatusLabel(statusLabel);

    meter.closeOnOutsideClick = false;
    meter.adaptivePeakInset = true;
    meter.setScaleSide(face.meterScaleSide);
    meter.setHoldEnabled(settings.meterHold.load(std::memory_order_acquire));
    // Meter settings and hold changes flow back through these callbacks, which the destructor
    // clears before teardown.
    meter.onSettingsChanged = [this](float attack, float release, float rmsWindow, float brightness)
    { syncMeterParams(attack, release, rmsWindow, brightness); };
    meter.onHoldChanged = [this](bool on) { settingsOwner.storeInterfaceSetting(settings.meterHold, on); };

    helpButton.onClick = [this]
    { HelpWindow::toggle(helpWindow, helpPanel, *this, tooltipsShown, HelpWindow::Focus::takes); };
    logoButton.onClick = [this]
    {
        // openUrl can be emptied or replaced, so the click does nothing when it holds no launcher.
        if (openUrl)
            openUrl(ProductLinks::productPage(face.name));
    };
    dressHeaderButtons(helpButton, {&logoButton, &titleTipZone, &linkTipZone}, headerButtonLaf);

    helpPanel.onTooltipsToggled = [this](bool on) { setTooltipsEnabled(on); };
    helpPanel.onLanguageToggled = [this](bool on) { setLanguageSpanish(on); };

    dressValueLabels(gainCaption, gainValueLabel, compensationCaption, compensationValueLabel);

    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &linkIdLabel, &linkIdBox, &knob, &bypassButton, &statusLabel, &meter, &helpButton, &logoButton,
             &titleTipZone, &linkTipZone, &gainCaption, &gainValueLabel, &compensationCaption, &compensationValueLabel})
        addAndMakeVisible(*c);
}

GainEditor::~GainEditor()
{
    // The timer stops first, so no tick reaches the processor state or repaints during teardown.
    stopTimer();
    // A gesture still open must reach the host while the attachment exists.
    knob.finishGestures();

    if (helpWindow != nullptr)
    {
        helpWindow->setVisible(false);
        helpWindow.reset();
    }
    // Passing false takes the tooltip window down before the editor that owns it.
    SmallTooltipLAF::switchWindow(tooltipWindow, *this, tooltipLaf, false, tooltipDelayMs);

    // The callbacks capture this, so they are cleared so that nothing can call back into a
    // half-destroyed editor.
    helpButton.onClick = nullptr;
    meter.onSettingsChanged = nullptr;
    meter.onHoldChanged = nullptr;
    helpPanel.onTooltipsToggled = nullptr;
    helpPanel.onLanguageToggled = nullptr;
    // The looks go before the controls that use them.
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&linkIdBox, &logoButton, &titleTipZone, &linkTipZone, &helpButton})
        c->setLookAndFeel(nullptr);
}

void GainEditor::open()
{
    // Laid out once at the size the resize limits gave, as the width stored may be that size.
    readyToLayOut = true;
    // resized runs once here at whatever size the constructor produced, now that the derived parts
    // exist and can be laid out.
    resized();

    // Restoring tooltips and language goes through the same setters the help panel uses, which
    // also write the values back to the settings.
    setTooltipsEnabled(settings.tooltipsOn.load(std::memory_order_acquire));
    setLanguageSpanish(settings.isSpanish.load(std::memory_order_acquire));

    const float scale = storedScale();
    // exactlyEqual skips the scaler entirely at the default scale of 1.
    if (!juce::exactlyEqual(scale, 1.0f))
        scaler.apply(scale);

    const int side =
        openingSide(EditorOpeningSize::likelyWorkArea(), settings.editorWidth.load(std::memory_order_acquire), scale);
    // The keeper is told the opening side before setBounds, because setBounds triggers resized,
    // which asks the keeper whether to store the width.
    widthKeeper.opened(side);
    setBounds(getX(), getY(), side, side);

    // Seeding the lamp colour keeps the first tick from repainting a lamp that is already correct.
    painted.lamp = lampColour();
    startTimer(timerIntervalMs);
}

int GainEditor::openingSide(juce::Rectangle<int> workArea, int storedWidth, float uiScale)
{
    return EditorOpeningSize::width(workArea, storedWidth, minSide, maxSide,
                                    [uiScale](int side)
                                    {
                                        // Reports how large a side would appear on screen at
                                        // uiScale. For example, side 400 at 1.25 gives 500 by 500,
                                        // which EditorOpeningSize checks against the work area.
                                        const int shown = juce::roundToInt((float)side * uiScale);
                                        return juce::Point<int>(shown, shown);
                                    });
}

bool GainEditor::bypassOn() const
{
    // A missing bypass parameter counts as off. Otherwise any value above 0.5 is on.
    return bypassParam != nullptr && bypassParam->load(std::memory_order_acquire) > 0.5f;
}

float GainEditor::storedScale() const
{
    return EditorScale::usable(settings.uiScale.load(std::memory_order_acquire));
}

void GainEditor::showValues(float gainDb, float compensationDb)
{
    gainReadout.show(gainDb);
    compensationReadout.show(compensationDb);
}

void GainEditor::setScaleFactor(float newScale)
{
    // The host's factor goes through the scaler, then the stored uiScale is applied again on top
    // of it.
    juce::AudioProcessorEditor::setScaleFactor(scaler.takeHostScale(newScale));
    scaler.reapply(storedScale());
}

void GainEditor::resized()
{
    // The cached background is invalidated even before layout is ready, so the next paint redraws
    // at the new size.
    surface.invalidate();
    if (!readyToLayOut)
        return;

    const int w = getWidth();
    // A side outside the limits is no size of the user's: a host's socket passes through 1 x 1 while it
    // embeds the window.
    const int side = GainEditorLayout::sideFor(w, getHeight());
    // Only a side within 300 to 700 can be stored, so passing sizes such as 1 by 1 are never
    // saved.
    if (widthKeeper.keeps(side, side >= minSide && side <= maxSide))
        settingsOwner.storeInterfaceSetting(settings.editorWidth, side);

    const GainEditorLayout layout(w, getHeight());
    layout.placeHeader(helpButton, linkIdLabel, linkIdBox, logoButton, titleTipZone, linkTipZone);
    layout.placeValues(gainCaption, gainValueLabel, compensationCaption, compensationValueLabel);
    statusLabel.setBounds(layout.status);
    // knobBounds is set before layOut, and the cards and pulse strip later read it.
    knobBounds = layout.knob;
    layOut(layout);
}

void GainEditor::timerCallback()
{
    showProcessorState();
    scaler.follow(storedScale());
    // Repainting comes last, after the derived editor has updated the state it compares against.
    repaintWhatChanged();
}

void GainEditor::repaintWhatChanged()
{
    // Labels, knobs and meter repaint themselves when their contents change; the editor repaints only
    // the parts it paints itself.
    const auto lamp = lampColour();
    if (lamp != painted.lamp)
        repaint(bypassButton.getBounds().expanded(4));

    const bool pulsesShown = pulsesInSight();
    // The strip is also repainted on the first tick after the pulses leave sight, so their last
    // frame is erased.
    if (pulsesShown || painted.pulsesShown)
        repaint(GainEditorFrame::pulseStrip(knobBounds, getWidth()));

    // The snapshot is always refreshed, so the next tick compares against what was just painted.
    painted = {lamp, pulsesShown};
}

void GainEditor::paint(juce::Graphics& g)
{
    // Surface and cards change only with the layout; the meter asks for its part on every tick.
    surface.draw(g, getWidth(), getHeight(),
                 [this](juce::Graphics& sg)
                 {
                     GainEditorFrame::paint(sg, getWidth(), getHeight(), face.name);
                     GainEditorFrame::paintCards(sg, knobBounds, gainCaption.getBounds(), gainValueLabel.getWidth());
                 });
    // Stroking the symbol costs even where it is clipped away, as when only the meter is repainted.
    if (g.clipRegionIntersects(bypassButton.getBounds().expanded(4)))
        GainEditorFrame::paintLamp(g, bypassButton.getPosition(), GainEditorLayout::scaleFor(getWidth(), getHeight()),
                                   lampColour());
}

void GainEditor::setTooltipsEnabled(bool on)
{
    tooltipsShown = on;
    settingsOwner.storeInterfaceSetting(settings.tooltipsOn, on);
    SmallTooltipLAF::switchWindow(tooltipWindow, *this, tooltipLaf, on, tooltipDelayMs);
}

void GainEditor::setLanguageSpanish(bool isSpanish)
{
    // helpWindow.get() is null until the help window has been opened, and the text update receives
    // it that way.
    settingsOwner.storeInterfaceSetting(settings.isSpanish, isSpanish);
    GainEditorTexts::apply(isSpanish, face.name, face.tips,
                           {helpPanel, helpWindow.get(), logoButton, compensationCaption, titleTipZone, linkTipZone,
                            knob, bypassButton, linkIdBox, meter, helpButton});
}

void GainEditor::syncMeterParams(float attackMs, float releaseMs, float rmsWindowMs, float brightness)
{
    meter.applySettings(attackMs, releaseMs, rmsWindowMs, brightness);
}
} // namespace gainpair
