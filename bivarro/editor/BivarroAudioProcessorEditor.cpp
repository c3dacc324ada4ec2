/*
 * Builds Bivarro's plug-in editor: knobs, buttons and two meters set up from the control tables,
 * attached to the processor's parameter tree, and laid out on a fixed grid scaled into whatever
 * size the host gives. A 16 ms timer feeds the meters, advances the link helpers and mirrors the
 * switch, all-pass and bypass states from the parameters, repainting only what changed. Interface
 * settings such as language, tooltips, meter hold, editor width and the analyser's open state are
 * stored in the processor as they change, and the editor owns the analyser and help windows. Knobs
 * are configured before they are attached, and their text functions go in after.
 */
#include "bivarro/editor/BivarroAudioProcessorEditor.h"

#include "bivarro/editor/BivarroControlTables.h"
#include "bivarro/editor/BivarroSwitches.h"
#include "bivarro/editor/OCols.h"
#include "bivarro/processor/BivarroParameters.h"
#include "widgets/EditorOpeningSize.h"
#include "widgets/GestureTexts.h"
#include "widgets/WindowPlacement.h"

namespace OCols = Bivarro::OCols;
namespace ID = BivarroParameters::ID;

using Tables = BivarroControlTables;

//==============================================================================
BivarroAudioProcessorEditor::BypassOverlay::~BypassOverlay() = default;

// Any press the overlay does receive is passed to the editor, in the editor's coordinates.
void BivarroAudioProcessorEditor::BypassOverlay::mouseDown(const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDown(e.getEventRelativeTo(parent));
}

bool BivarroAudioProcessorEditor::BypassOverlay::hitTest(int, int)
{
    // Never hit, so clicks reach the controls beneath the veil.
    return false;
}

void BivarroAudioProcessorEditor::BypassOverlay::paint(juce::Graphics& g)
{
    // Painted only while bypassed; mirrorSwitches sets active and repaints when it changes.
    if (active)
        g.fillAll(OCols::bypassVeil);
}

BivarroAudioProcessorEditor::BivarroAudioProcessorEditor(BivarroAudioProcessor& p)
    : juce::AudioProcessorEditor(p), audioProcessor(p), orderLButton("1st", OCols::accentHi),
      orderRButton("1st", OCols::accentHi), linkAllButton("Lnk", OCols::accentHi),
      inverseLinkAllButton("Lnk", OCols::violet), polarityLButton("Polarity L", OCols::accentHi),
      polarityRButton("Polarity R", OCols::accentHi), muteLButton("Mute L", OCols::colL),
      muteMidButton("Mute M", OCols::accentHi), muteSideButton("Mute S", OCols::accentHi),
      muteRButton("Mute R", OCols::colR), monoButton("Mono", OCols::accentHi), bypassButton("Bypass", OCols::accentHi),
      graphicButton("Graphic", OCols::accentHi)
{
    setResizable(true, true);
    setResizeLimits(minWidth, minHeight, maxWidth, maxHeight);
    getConstrainer()->setFixedAspectRatio(aspectRatio);
    // The opening size is worked out once, from the saved width and the likely work area, and
    // applied both before and after the controls are made.
    openingBounds =
        BivarroEditorFit::openingSize(EditorOpeningSize::likelyWorkArea(), audioProcessor.settings.editorWidth.load());
    sizeFromProcessor();

    // Ranges and defaults are set before attachKnobs, which then moves each knob to its
    // parameter's value.
    configureKnobs();

    for (auto* b : {&orderLButton, &orderRButton})
    {
        addAndMakeVisible(*b);
        // The order buttons are always on; mirrorAllpass shows the order through their label and
        // colour.
        b->isOn = true;
    }
    addAndMakeVisible(linkAllButton);
    addAndMakeVisible(inverseLinkAllButton);
    linkAllButton.tooltipText = "Link/Unlink all APF parameters (Freq, Phase, Q, Order)";
    inverseLinkAllButton.tooltipText = "Inverted link all APF parameters (Freq, Phase, Q, Order)";
    orderLButton.tooltipText = "APF order: 1st (shelf) / 2nd (bell)";
    orderRButton.tooltipText = "APF order: 1st (shelf) / 2nd (bell)";

    // Each meter is given the other, so a hold change on one is copied to both.
    setUpMeter(meterL, meterR, 0, "L");
    setUpMeter(meterR, meterL, 1, "R");
    for (auto* m : {&meterL, &meterR})
        m->setHoldEnabled(audioProcessor.settings.meterHold.load());

    const struct
    {
        BivoButton* button;
        const char* tooltip;
    } lowerButtons[] = {{&polarityLButton, "Invert L polarity"},
                        {&polarityRButton, "Invert R polarity"},
                        {&muteLButton, "Mute L"},
                        {&muteRButton, "Mute R"},
                        {&muteMidButton, "Mute Mid"},
                        {&muteSideButton, "Mute Side"},
                        {&monoButton, "Mono (L+R sum)"},
                        {&bypassButton, "Bypass"},
                        {&graphicButton, "Open/close Analyser"}};
    for (const auto& b : lowerButtons)
    {
        addAndMakeVisible(*b.button);
        b.button->tooltipText = b.tooltip;
    }

    setUpHeaderButton(slotAButton, "Slot A");
    setUpHeaderButton(slotBButton, "Slot B");
    setUpHeaderButton(slotCButton, "Slot C");
    setUpHeaderButton(copyToAButton, "Copy current settings to slot A");
    setUpHeaderButton(helpButton, "Help & shortcuts");
    slotAButton.setButtonText("A");
    slotBButton.setButtonText("B");
    slotCButton.setButtonText("C");
    copyToAButton.setButtonText("Copy A");
    helpButton.setButtonText("?");
    slotAButton.setColour(juce::TextButton::buttonColourId, OCols::accentHi);
    slotAButton.setColour(juce::TextButton::textColourOffId, juce::Colours::black);
    slots.updateSlotButtons();
    slots.connectButtons();
    helpButton.onClick = [this] {
        HelpWindow::toggle(helpWindow, helpPanel, *this, tooltipsShown, HelpWindow::Focus::never,
                           {analyserWindow.get()});
    };

    // Mono and bypass are written as parameters, so the host sees and can automate them; the timer
    // mirrors them back onto the buttons.
    monoButton.onToggle = [this](bool on) { BivarroSwitches::write(audioProcessor.apvts, ID::mono, on); };
    bypassButton.onToggle = [this](bool on) { BivarroSwitches::write(audioProcessor.apvts, ID::bypass, on); };
    // The analyser button is not a parameter: it opens or hides the window and stores that choice.
    graphicButton.onToggle = [this](bool on) { setAnalyserOn(on); };

    attachKnobs();
    installTextFunctions();

    startTimer(16);

    helpPanel.onTooltipsToggled = [this](bool on) { setTooltipsShown(on); };
    helpPanel.onLanguageToggled = [this](bool spanish)
    {
        setLanguageSpanish(spanish);
        audioProcessor.storeInterfaceSetting(audioProcessor.settings.languageSpanish, spanish);
    };
    restoreLanguageAndTooltips();

    addAndMakeVisible(bypassOverlay);
    // Kept on top of every control; because it ignores clicks, it never blocks them.
    bypassOverlay.setAlwaysOnTop(true);
    bypassOverlay.setInterceptsMouseClicks(false, false);

    connectLinks();

    widthKeeper.opened(openingBounds.getWidth());
    // Sized again once every control exists, so resized lays them all out.
    sizeFromProcessor();

    // Reopens the analyser if it was showing when the last editor closed; calling onToggle
    // directly takes the same path as a click.
    if (audioProcessor.settings.analyserOpen.load())
    {
        graphicButton.isOn = true;
        graphicButton.repaint();
        graphicButton.onToggle(true);
    }
}

BivarroAudioProcessorEditor::~BivarroAudioProcessorEditor()
{
    // The timer stops first, so no tick reaches parts that are being destroyed.
    stopTimer();
    SmallTooltipLAF::switchWindow(tooltipWindow, *this, tooltipLaf, false, tooltipDelayMs);
    helpPanel.onTooltipsToggled = nullptr;
    helpPanel.onLanguageToggled = nullptr;
    if (helpWindow != nullptr)
    {
        // The window lets go of the panel, which is this editor's.
        helpWindow->setVisible(false);
        helpWindow.reset();
    }

    // Recorded before the reset, because whether the analyser was showing decides whether the next
    // editor reopens it.
    audioProcessor.settings.analyserOpen.store(analyserWindow != nullptr && analyserWindow->isVisible());
    analyserWindow.reset();

    // A gesture still open must reach the host while the attachments exist.
    for (const auto& row : Tables::knobs())
        (this->*row.knob).finishGestures();

    for (auto* b : {&slotAButton, &slotBButton, &slotCButton, &copyToAButton, &helpButton})
        b->onClick = nullptr;
    for (auto* b :
         {&orderLButton, &orderRButton, &linkAllButton, &inverseLinkAllButton, &polarityLButton, &polarityRButton,
          &muteLButton, &muteMidButton, &muteSideButton, &muteRButton, &monoButton, &bypassButton, &graphicButton})
    {
        // The handlers capture this; clearing them means none can run while the members are
        // destroyed.
        b->onToggle = nullptr;
        b->onShiftDoubleClick = nullptr;
        b->onAltDoubleClick = nullptr;
    }
    for (auto* b : {&slotAButton, &slotBButton, &slotCButton, &copyToAButton, &helpButton})
        b->setLookAndFeel(nullptr);

    // Slot and link states are saved last, from the controls' final values.
    slots.storeLiveState();
    links.storeStates();
}

// The links follow the knobs from the values they show once attached.
void BivarroAudioProcessorEditor::connectLinks()
{
    links.onLinksChanged = [this] { repaint(); };
    for (size_t i = 0; i < Tables::knobPairs().size(); ++i)
    {
        const auto& row = Tables::knobPairs()[i];
        // The row index doubles as the Pair value, so knobPairs must list its rows in Pair order.
        links.connectKnobPair((BivarroEditorLinks::Pair)i, this->*row.a, this->*row.b, row.idA, row.idB, row.link,
                              row.lastA);
    }
    links.takeReferences();
    for (const auto& row : Tables::buttonPairs())
        links.connectButtonPair(row.link, this->*row.a, this->*row.b, row.idA, row.idB);
    links.connectLinkAllButtons(linkAllButton, inverseLinkAllButton);
}

//==============================================================================
void BivarroAudioProcessorEditor::sizeFromProcessor()
{
    setSize(openingBounds.getWidth(), openingBounds.getHeight());
}

void BivarroAudioProcessorEditor::configureKnobs()
{
    for (const auto& row : Tables::knobs())
    {
        auto& knob = this->*row.knob;
        knob.setParamName(row.name);
        knob.setRange(row.minimum, row.maximum, row.interval);
        knob.setDoubleClickReturnValue(true, row.defaultValue);
        knob.proportionalDrag = row.proportionalDrag;
        knob.fontScale = row.fontScale;
        knob.dragStep = row.dragStep;
        knob.continuousDrag = false;
        knob.setTooltip(row.tooltip);
    }
    for (auto* k : {&gainLKnob, &gainRKnob})
    {
        // Set here as well as after attachment, so the gain knobs show gain text even before
        // attachKnobs runs.
        k->textFromValueFunction = BivarroEditorTexts::gainTextFromValue;
        k->valueFromTextFunction = BivarroEditorTexts::gainValueFromText;
    }
    for (const auto& row : Tables::knobs())
        addAndMakeVisible(this->*row.knob);
}

void BivarroAudioProcessorEditor::attachKnobs()
{
    // Index i pairs the i-th attachment with the i-th table row; the loop is bounded by the size
    // of the attachment array.
    for (size_t i = 0; i < attachments.size(); ++i)
    {
        const auto& row = Tables::knobs()[i];
        // Creating the attachment moves the knob to the parameter's current value.
        attachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
            audioProcessor.apvts, row.parameterId, this->*row.knob);
    }
}

// An attachment installs the parameter's own text functions, so these go in after it.
void BivarroAudioProcessorEditor::installTextFunctions()
{
    for (auto* k : {&gainLKnob, &gainRKnob})
    {
        k->textFromValueFunction = BivarroEditorTexts::gainTextFromValue;
        k->valueFromTextFunction = BivarroEditorTexts::gainValueFromText;
    }
    for (auto* k : {&apFcLKnob, &apFcRKnob, &monoMakerFreqKnob})
    {
        k->textFromValueFunction = BivarroEditorTexts::freqTextFromValue;
        k->valueFromTextFunction = BivarroEditorTexts::freqValueFromText;
    }
    // The skew is set after attachment: 1000 Hz sits at the midpoint of the all-pass frequency
    // knobs' travel, and 500 Hz at the midpoint of the bass mono crossover knob's.
    apFcLKnob.setSkewFactorFromMidPoint(1000.0);
    apFcRKnob.setSkewFactorFromMidPoint(1000.0);
    monoMakerFreqKnob.setSkewFactorFromMidPoint(500.0);
}

void BivarroAudioProcessorEditor::setUpMeter(OrlintMeter& meter, OrlintMeter& other, int scaleSide,
                                             const juce::String& label)
{
    meter.setScaleSide(scaleSide);
    meter.setChannelLabel(label);
    addAndMakeVisible(meter);

    // SafePointer makes each callback do nothing once the editor has been deleted.
    const juce::Component::SafePointer<BivarroAudioProcessorEditor> safe(this);
    meter.onSettingsChanged = [safe](float attackMs, float releaseMs, float rmsWindowMs, float brightness)
    {
        if (safe != nullptr)
            safe->syncMeterParams(attackMs, releaseMs, rmsWindowMs, brightness);
    };
    meter.onHoldChanged = [safe, &other](bool on)
    {
        if (safe == nullptr)
            return;
        safe->audioProcessor.storeInterfaceSetting(safe->audioProcessor.settings.meterHold, on);
        // Only a differing state is copied, so if the other meter's own handler fires, it finds
        // nothing to change and the copying stops.
        if (other.isHoldEnabled() != on)
            other.setHoldEnabled(on);
    };
}

void BivarroAudioProcessorEditor::setUpHeaderButton(juce::TextButton& button, const juce::String& tooltip)
{
    addAndMakeVisible(button);
    button.setLookAndFeel(&headerButtonLaf);
    button.setColour(juce::TextButton::buttonColourId, OCols::btnOff);
    button.setColour(juce::TextButton::textColourOffId, OCols::btnOffTxt);
    button.setColour(juce::TextButton::textColourOnId, juce::Colours::black);
    button.setColour(juce::TextButton::buttonOnColourId, OCols::accentHi);
    button.setTooltip(tooltip);
}

void BivarroAudioProcessorEditor::reattachKnobs()
{
    // A wheel gesture still open must end while its attachment exists.
    for (const auto& row : Tables::knobs())
        (this->*row.knob).finishGestures();
    for (auto& a : attachments)
        a.reset();
    attachKnobs();
    // The new attachments replaced the text functions, so they are installed again.
    installTextFunctions();
}

void BivarroAudioProcessorEditor::syncMeterParams(float attackMs, float releaseMs, float rmsWindowMs, float brightness)
{
    // Both meters get the same settings, whichever one was edited.
    meterL.applySettings(attackMs, releaseMs, rmsWindowMs, brightness);
    meterR.applySettings(attackMs, releaseMs, rmsWindowMs, brightness);
}

//==============================================================================
void BivarroAudioProcessorEditor::timerCallback()
{
    // Levels are read from atomics that the audio side writes.
    meterL.pushLevels(audioProcessor.peakDbL.load(), audioProcessor.rmsDbL.load());
    meterR.pushLevels(audioProcessor.peakDbR.load(), audioProcessor.rmsDbR.load());

    links.storeStates();
    links.settleRestores();
    // advanceParticles reports whether anything moved, and only then is the editor repainted.
    if (links.advanceParticles())
        repaint();
    // Stored every tick and again in the destructor, so the saved state follows the window however
    // it was shown or hidden.
    audioProcessor.settings.analyserOpen.store(analyserWindow != nullptr && analyserWindow->isVisible());

    links.mirrorKnobLooks();
    mirrorAllpass();
    // Bass mono counts as active from an intensity above 0.5 %.
    monoMakerFreqKnob.setAlpha(BivarroSwitches::isOn(audioProcessor.apvts, ID::monoMakerInt) ? 1.0f : 0.3f);
    links.mirrorButtonLooks();
    mirrorSwitches();
}

void BivarroAudioProcessorEditor::mirrorAllpass()
{
    const struct
    {
        BivoButton* order;
        OrlintKnob* q;
        OrlintKnob* freq;
        const char* orderId;
        const char* phaseId;
    } channels[] = {{&orderLButton, &apQLKnob, &apFcLKnob, ID::apOrder2L, ID::apPhaseL},
                    {&orderRButton, &apQRKnob, &apFcRKnob, ID::apOrder2R, ID::apPhaseR}};
    for (const auto& c : channels)
    {
        const bool second = BivarroSwitches::isOn(audioProcessor.apvts, c.orderId);
        const auto* phase = audioProcessor.apvts.getRawParameterValue(c.phaseId);
        // A phase at or below 0.1 counts as off: the order button dims, and the frequency and Q
        // knobs fade to 0.3.
        const bool active = phase != nullptr && phase->load() > 0.1f;
        // Dim when inactive, violet for second order, accent for first order.
        const auto accent = !active ? OCols::textDim : (second ? OCols::violet : OCols::accentHi);
        const juce::String label(second ? "2nd" : "1st");
        // All three are compared first, since assigning and repainting on every tick would redraw
        // the button about 60 times a second.
        if (!c.order->isOn || c.order->labelText != label || c.order->accentColour != accent)
        {
            c.order->isOn = true;
            c.order->labelText = label;
            c.order->accentColour = accent;
            c.order->repaint();
        }
        // Q only matters for an active second-order filter, so otherwise the knob is disabled as
        // well as faded.
        c.q->setEnabled(second && active);
        c.q->setAlpha(second && active ? 1.0f : 0.3f);
        // The highlight is the knob's own look, so the knob shows it only when repainted.
        if (c.q->highlight != second)
        {
            c.q->highlight = second;
            c.q->repaint();
        }
        c.freq->setAlpha(active ? 1.0f : 0.3f);
    }
}

// The switches follow their parameters (host automation, restored states); a control is repainted
// only when its look changed, so an idle editor draws nothing.
void BivarroAudioProcessorEditor::mirrorSwitches()
{
    const auto isOn = [this](const char* parameterId)
    { return BivarroSwitches::isOn(audioProcessor.apvts, parameterId); };
    const auto setOn = [](BivoButton& b, bool on)
    {
        if (b.isOn == on)
            return;
        b.isOn = on;
        b.repaint();
    };

    const struct
    {
        BivoButton* button;
        const char* parameterId;
    } switches[] = {{&polarityLButton, ID::polarityL}, {&polarityRButton, ID::polarityR},
                    {&muteLButton, ID::muteL},         {&muteRButton, ID::muteR},
                    {&muteMidButton, ID::muteMid},     {&muteSideButton, ID::muteSide},
                    {&monoButton, ID::mono},           {&bypassButton, ID::bypass}};
    for (const auto& s : switches)
        setOn(*s.button, isOn(s.parameterId));

    const bool bypassed = isOn(ID::bypass);
    if (bypassOverlay.active != bypassed)
    {
        bypassOverlay.active = bypassed;
        bypassOverlay.repaint();
    }
}

//==============================================================================
void BivarroAudioProcessorEditor::resized()
{
    // A host may give any size; the layout keeps its shape inside it, and a width laid out other than
    // the opening one is the one the next editor opens with.
    layoutArea = BivarroEditorFit::within(getWidth(), getHeight());
    const int x0 = layoutArea.getX();
    const int y0 = layoutArea.getY();
    const int W = layoutArea.getWidth();
    const int H = layoutArea.getHeight();

    // withinLimits goes to the width keeper, which decides whether W is stored as the width for
    // the next editor.
    const bool withinLimits =
        getWidth() >= minWidth && getWidth() <= maxWidth && getHeight() >= minHeight && getHeight() <= maxHeight;
    if (widthKeeper.keeps(W, withinLimits))
        audioProcessor.storeInterfaceSetting(audioProcessor.settings.editorWidth, W);

    headerHeight = headerPx;
    footerHeight = footerPx;

    // The header buttons are placed around slot B: with W at 440, b is 210, so A is at 187, C at
    // 233 and Copy A at 256, each offset by x0.
    const int b = (W - 20) / 2;
    helpButton.setBounds(x0 + W - 22, y0 + 7, 18, 16);
    slotBButton.setBounds(x0 + b, y0 + 7, 20, 16);
    slotAButton.setBounds(x0 + b - 23, y0 + 7, 20, 16);
    slotCButton.setBounds(x0 + b + 23, y0 + 7, 20, 16);
    copyToAButton.setBounds(x0 + b + 46, y0 + 7, 40, 16);

    // Separate horizontal and vertical scales map grid units to pixels; the header and footer keep
    // fixed pixel heights outside the grid.
    const float e = (float)W / (float)gridWidth;
    const float h = (float)(H - headerPx - footerPx) / (float)gridHeight;
    // For example, with e at 2.0, a cell at grid x 8 lands 16 pixels in from x0.
    const auto ex = [e](float k) { return juce::roundToInt(e * k); };
    const auto ey = [h](float k) { return juce::roundToInt(h * k); };

    const struct
    {
        juce::Component* component;
        float x, y, w, h;
    } cells[] = {
        {&gainLKnob, 8, 14, 46, 62},
        {&panLKnob, 8, 64, 46, 62},
        {&delayLKnob, 8, 114, 46, 62},
        {&apFcLKnob, 16, 168, 28, 38},
        {&orderLButton, 8, 214, 16, 12},
        {&linkAllButton, 8, 228, 16, 12},
        {&apQLKnob, 26, 206, 28, 38},
        {&apPhaseLKnob, 16, 244, 28, 38},
        {&polarityLButton, 8, 292, 46, 14},
        {&muteLButton, 8, 307, 46, 14},
        {&gainRKnob, 162, 14, 46, 62},
        {&panRKnob, 162, 64, 46, 62},
        {&delayRKnob, 162, 114, 46, 62},
        {&apFcRKnob, 170, 168, 28, 38},
        {&orderRButton, 162, 214, 16, 12},
        {&inverseLinkAllButton, 162, 228, 16, 12},
        {&apQRKnob, 180, 206, 28, 38},
        {&apPhaseRKnob, 170, 244, 28, 38},
        {&polarityRButton, 162, 292, 46, 14},
        {&muteRButton, 162, 307, 46, 14},
        {&meterL, 64, 2, 42, 320},
        {&meterR, 110, 2, 42, 320},
        {&bypassButton, 8, 328, 96, 14},
        {&graphicButton, 112, 328, 96, 14},
        {&monoMakerFreqKnob, 8, 344, 38, 62},
        {&widthKnob, 62, 344, 38, 62},
        {&asymmetryKnob, 116, 344, 38, 62},
        {&rotationKnob, 170, 344, 38, 62},
        {&monoMakerIntKnob, 8, 394, 38, 62},
        {&midGainKnob, 62, 394, 38, 62},
        {&sideGainKnob, 116, 394, 38, 62},
        {&trimOutKnob, 170, 394, 38, 62},
        {&muteMidButton, 8, 446, 61.3f, 14},
        {&monoButton, 77.3f, 446, 61.3f, 14},
        {&muteSideButton, 146.6f, 446, 61.3f, 14},
    };
    for (const auto& c : cells)
    {
        c.component->setBounds(x0 + ex(c.x), y0 + headerPx + ey(c.y), ex(c.w), ey(c.h));

        // The Q knob overlaps the phase knob's square: the phase knob stays inside its bounds and
        // the Q knob is drawn above it.
        if (c.component == &apPhaseLKnob || c.component == &apPhaseRKnob)
        {
            c.component->setPaintingIsUnclipped(false);
            (c.component == &apPhaseLKnob ? apQLKnob : apQRKnob).toFront(false);
        }
    }

    // The divider sits at grid row 325, just below the meters, which end at row 322.
    sectionDividerY = headerPx + ey(325.0f);
    // The veil covers only the grid area, leaving the header and footer buttons uncovered.
    bypassOverlay.setBounds(x0, y0 + headerPx, W, H - headerPx - footerPx);
    painter.invalidate();
}

//==============================================================================
void BivarroAudioProcessorEditor::mouseDown(const juce::MouseEvent& e)
{
    // logoBounds is refreshed in paint, so a click is tested against where the logo was last
    // drawn; nothing happens if no handler is set.
    if (logoBounds.contains(e.getPosition()) && openProductPage)
        openProductPage(juce::URL(productPageUrl));
}

void BivarroAudioProcessorEditor::paint(juce::Graphics& g)
{
    // The badge is placed relative to the layout area, which is inset when the host's size does
    // not match the aspect ratio.
    logoBounds = BivarroEditorPainter::logoBadge(headerHeight) + layoutArea.getPosition();
    painter.paint(g, {getWidth(), getHeight(), layoutArea, headerHeight, footerHeight, sectionDividerY,
                      (float)layoutArea.getWidth() / (float)gridWidth});
}

void BivarroAudioProcessorEditor::setAnalyserOn(bool on)
{
    // Turning the analyser off only hides the window, so it and its measurement stay for the next
    // opening.
    if (!on)
    {
        if (analyserWindow != nullptr)
            analyserWindow->setVisible(false);
        audioProcessor.storeInterfaceSetting(audioProcessor.settings.analyserOpen, false);
        return;
    }

    if (analyserWindow == nullptr)
    {
        // Created on the first opening only; later openings reuse it.
        analyserWindow = std::make_unique<AnalyserWindow>(audioProcessor);
        // The close button only mirrors the window's state; it must not run the toggle handler.
        analyserWindow->onClose = [this]
        {
            graphicButton.isOn = false;
            graphicButton.repaint();
            audioProcessor.storeInterfaceSetting(audioProcessor.settings.analyserOpen, false);
        };
        // The language is applied after creation, because the window's constructor always builds
        // English texts.
        analyserWindow->setAnalyserSpanish(audioProcessor.settings.languageSpanish.load());
    }
    // Placed beside the editor's top-level window, clear of the help window's bounds where there
    // is room.
    analyserWindow->showBeside(getTopLevelComponent()->getScreenBounds(),
                               WindowPlacement::shownBounds({helpWindow.get()}));
    audioProcessor.storeInterfaceSetting(audioProcessor.settings.analyserOpen, true);
}

// An editor opening in Spanish shows the longer caption on its tooltip switch until the language
// is next switched from the panel.
void BivarroAudioProcessorEditor::restoreLanguageAndTooltips()
{
    if (audioProcessor.settings.languageSpanish.load())
    {
        helpPanel.setSpanish(true);
        helpPanel.tooltipsToggle.setButtonText("Mostrar Tooltips");
        setLanguageSpanish(true);
    }
    if (audioProcessor.settings.tooltipsEnabled.load())
    {
        // Set without notification, so restoring runs no toggle handler.
        helpPanel.tooltipsToggle.setToggleState(true, juce::dontSendNotification);
        tooltipsShown = true;
        SmallTooltipLAF::switchWindow(tooltipWindow, *this, tooltipLaf, true, tooltipDelayMs);
    }
}

void BivarroAudioProcessorEditor::setTooltipsShown(bool on)
{
    tooltipsShown = on;
    SmallTooltipLAF::switchWindow(tooltipWindow, *this, tooltipLaf, on, tooltipDelayMs);
    audioProcessor.storeInterfaceSetting(audioProcessor.settings.tooltipsEnabled, on);
}

void BivarroAudioProcessorEditor::setLanguageSpanish(bool spanish)
{
    spanishShown = spanish;
    helpPanel.espanolToggle.setToggleState(spanish, juce::dontSendNotification);
    helpPanel.textView.setText(BivarroEditorTexts::helpText(spanish), false);
    if (helpWindow != nullptr)
        helpWindow->setName(HelpWindow::titleFor(spanish));
    if (analyserWindow != nullptr)
        analyserWindow->setAnalyserSpanish(spanish);

    // Both languages go through fromUTF8, so the table texts are read as UTF-8.
    const auto pick = [spanish](const char* english, const char* spanishText)
    { return juce::String::fromUTF8(spanish ? spanishText : english); };

    for (const auto& n : Tables::knobNames())
        (this->*n.control).setParamName(pick(n.english, n.spanish));

    for (const auto& l : Tables::buttonLabels())
    {
        auto& button = this->*l.control;
        button.labelText = pick(l.english, l.spanish);
        button.repaint();
    }

    const auto& knobHelp = GestureTexts::knob(spanish);
    const auto& linkHelp = BivarroEditorTexts::linkHelp(spanish);
    const auto knobAndLink = knobHelp + "\n" + linkHelp;
    for (auto* k :
         {&gainLKnob, &gainRKnob, &panLKnob, &panRKnob, &delayLKnob, &delayRKnob, &apFcLKnob, &apFcRKnob, &apPhaseLKnob,
          &apPhaseRKnob, &apQLKnob, &apQRKnob, &midGainKnob, &sideGainKnob, &asymmetryKnob, &rotationKnob})
        k->setTooltip(knobAndLink);
    widthKnob.setTooltip(knobHelp);
    trimOutKnob.setTooltip(knobHelp);
    monoMakerFreqKnob.setTooltip(
        pick("Bass Mono: crossover frequency (10-4000 Hz)\n", "Bass Mono: frecuencia de cruce (10-4000 Hz)\n") +
        knobHelp);
    monoMakerIntKnob.setTooltip(pick("Bass Mono: intensity (0%=off, 100%=full mono below freq)\n",
                                     "Bass Mono: intensidad (0%=off, 100%=mono total bajo freq)\n") +
                                knobHelp);

    for (const auto& t : Tables::buttonTips())
        (this->*t.button).tooltipText = pick(t.english, t.spanish) + (t.withLinkHelp ? linkHelp : juce::String());

    meterL.tooltipText = GestureTexts::meter(spanish);
    meterR.tooltipText = GestureTexts::meter(spanish);

    // The slot captions are the same in both languages.
    slotAButton.setTooltip("Slot A");
    slotBButton.setTooltip("Slot B");
    slotCButton.setTooltip("Slot C");
    copyToAButton.setTooltip(pick("Copy current settings to slot A", "Copiar configuracion actual al slot A"));
    helpButton.setTooltip(pick("Open help panel", "Abrir panel de ayuda"));
}
