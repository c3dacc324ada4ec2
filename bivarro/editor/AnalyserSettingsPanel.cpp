/*
 * Builds and runs the analyser window's folding settings panel: caption labels, mode and window
 * toggle buttons and eight knobs, placed in fixed design coordinates and then scaled as a group
 * when the panel is resized. Edits go straight into the shared AnalyserSettings, and some values
 * also go into the processor's saved settings at once. The owning window hears of changes through
 * onModeChanged, onReleaseChanged and onAlwaysOnTopChanged. rebuild swaps in new texts for a
 * language switch and restarts the scaling from the new design layout.
 */
#include "bivarro/editor/AnalyserSettingsPanel.h"

#include "bivarro/editor/OCols.h"

#include <algorithm>

namespace OCols = Bivarro::OCols;

namespace
{
juce::Font boldFont(float height)
{
    return juce::Font(juce::FontOptions(height, juce::Font::bold));
}
} // namespace

AnalyserSettingsPanel::AnalyserSettingsPanel(AnalyserSettings& v, BivarroSettings& s) : values(v), saved(s) {}

AnalyserSettingsPanel::~AnalyserSettingsPanel()
{
    // The handlers capture this, so clearing them before the members go means none can run on a
    // panel that is being destroyed.
    for (auto* b : {&dotsButton, &envelopeButton, &snapButton, &onTopButton})
        b->onClick = nullptr;
    // The array owns the labels; passing true deletes them.
    labels.clear(true);
}

void AnalyserSettingsPanel::paint(juce::Graphics& g)
{
    g.fillAll(OCols::settingsPane);
    g.setColour(OCols::border);
    // A one-pixel line down the left edge separates the panel from the scope beside it.
    g.drawLine(0.0f, 0.0f, 0.0f, static_cast<float>(getHeight()), 1.0f);
}

void AnalyserSettingsPanel::resized()
{
    // After a rebuild, the recorded design bounds belong to children that were removed, so they
    // are dropped and captured again from the new children.
    if (panelRebuilt)
    {
        baseBounds.clear();
        baseFontHeights.clear();
        panelRebuilt = false;
        if (getNumChildComponents() > 0)
            capture();
    }
    else if (!captured && getNumChildComponents() > 0)
    {
        capture();
    }

    // A count mismatch means children changed since the capture, and scaling them with stale
    // bounds would misplace them, so nothing moves.
    if (getNumChildComponents() != static_cast<int>(baseBounds.size()))
        return;
    // The smaller ratio keeps the layout's shape: if the design were 200 by 400 and the panel 300
    // by 400, s would be min(1.5, 1.0) = 1.0.
    const float s = std::min(static_cast<float>(getWidth()) / static_cast<float>(designWidth),
                             static_cast<float>(getHeight()) / static_cast<float>(designHeight));
    for (int i = 0; i < getNumChildComponents(); ++i)
    {
        const auto& r = baseBounds[static_cast<size_t>(i)];
        auto* child = getChildComponent(i);
        child->setBounds(juce::roundToInt(s * static_cast<float>(r.getX())),
                         juce::roundToInt(s * static_cast<float>(r.getY())),
                         juce::roundToInt(s * static_cast<float>(r.getWidth())),
                         juce::roundToInt(s * static_cast<float>(r.getHeight())));
        // Only labels get a recorded height above zero, so only their fonts scale; buttons and
        // knobs scale through their bounds alone.
        const float h0 = baseFontHeights[static_cast<size_t>(i)];
        if (auto* label = dynamic_cast<juce::Label*>(child); label != nullptr && h0 > 0.0f)
            label->setFont(label->getFont().withHeight(s * h0));
    }
}

void AnalyserSettingsPanel::capture()
{
    // This must run while the children still hold their design bounds; the entries follow child
    // index order, which resized depends on.
    for (auto* child : getChildren())
    {
        baseBounds.push_back(child->getBounds());
        auto* label = dynamic_cast<juce::Label*>(child);
        baseFontHeights.push_back(label != nullptr ? label->getFont().getHeight() : 0.0f);
    }
    captured = true;
}

void AnalyserSettingsPanel::rebuild(const AnalyserTexts& texts)
{
    // The labels are deleted before removeAllChildren; the buttons and knobs are members, so they
    // survive to be added again.
    labels.clear(true);
    removeAllChildren();
    // Makes the next resized drop the old design bounds and capture the ones buildConfigPanel
    // sets.
    panelRebuilt = true;
    buildConfigPanel(texts);
    // The release range has to match the mode before the knobs are set, so that
    // setKnobsFromMembers shows relScope within its mode's range.
    updateReleaseScopeRange();
    setKnobsFromMembers();
    updateModeBtnState();
    updateWindowBtnStates();
    // Calling resized directly captures and scales the new layout even when the panel's size is
    // unchanged.
    resized();
}

void AnalyserSettingsPanel::buildConfigPanel(const AnalyserTexts& t)
{
    // The caption table refers to t's strings only during this call; each label keeps its own copy
    // of the text.
    labels.clear(true);
    const struct
    {
        const juce::String& text;
        float height;
        juce::Colour colour;
        int x, y, w;
    } captions[] = {{t.heading, 11.0f, OCols::accentHi, 0, 8, 190},
                    {t.scopeSection, 9.5f, OCols::textMid, 8, 29, 182},
                    {t.readingsSection, 9.5f, OCols::textMid, 8, 202, 182},
                    {t.windowSection, 9.5f, OCols::textMid, 8, 363, 182}};
    for (const auto& c : captions)
    {
        auto* label = labels.add(new juce::Label({}, c.text));
        label->setFont(boldFont(c.height));
        label->setColour(juce::Label::textColourId, c.colour);
        label->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label->setBounds(c.x, c.y, c.w, 13);
        addAndMakeVisible(label);
    }

    const struct
    {
        juce::TextButton& button;
        const juce::String& text;
        juce::Rectangle<int> bounds;
    } buttons[] = {{dotsButton, t.dots, {8, 44, 85, 18}},
                   {envelopeButton, t.envelope, {97, 44, 85, 18}},
                   {snapButton, t.snap, {8, 378, 85, 16}},
                   {onTopButton, t.onTop, {97, 378, 85, 16}}};
    for (const auto& b : buttons)
    {
        b.button.setButtonText(b.text);
        // Buttons do not toggle themselves: each click handler changes the value, and
        // setButtonLook then shows the on or off colours.
        b.button.setClickingTogglesState(false);
        b.button.setWantsKeyboardFocus(false);
        b.button.setColour(juce::TextButton::buttonOnColourId, OCols::accent);
        b.button.setColour(juce::TextButton::textColourOnId, juce::Colours::black);
        setButtonLook(b.button, false);
        b.button.setBounds(b.bounds);
        addAndMakeVisible(b.button);
    }
    // Shows which of dots or envelope is active from scopeMode, and fires onModeChanged when it is
    // set.
    updateModeBtnState();
    setButtonLook(snapButton, values.snapToPlugin);
    setButtonLook(onTopButton, values.alwaysOnTop);
    snapButton.setTooltip(t.snapTip);
    onTopButton.setTooltip(t.onTopTip);

    // Each knob edits one value; some save it at once, and a release time changes the coefficients.
    const struct
    {
        OrlintKnob& knob;
        const juce::String& name;
        double min, max, interval, def;
        // A pointer to member lets the single lambda per knob write the AnalyserSettings field
        // that knob edits.
        float AnalyserSettings::*value;
        int x, y;
        // Non-null for values the panel saves itself; zoom and the release times are saved instead
        // by the window's tick through storeInto.
        std::atomic<float>* savedAtOnce;
        bool isRelease;
    } knobs[] = {{zoomKnob, t.zoom, 0.5, 4.0, 0.05, 1.0, &AnalyserSettings::zoom, 7, 66, nullptr, false},
                 {releaseKnob, t.release, 0.05, 1.0, 0.01, 0.15, &AnalyserSettings::relScope, 70, 66, nullptr, true},
                 {densityKnob, t.density, 0.1, 2.0, 0.05, 1.0, &AnalyserSettings::dotDensity, 133, 66,
                  &saved.analyserDotDensity, false},
                 {inBrightKnob, t.inBright, 0.05, 1.0, 0.01, 0.3, &AnalyserSettings::inputBright, 7, 134,
                  &saved.analyserInputBright, false},
                 {outBrightKnob, t.outBright, 0.1, 1.0, 0.01, 0.88, &AnalyserSettings::outputBright, 70, 134,
                  &saved.analyserOutputBright, false},
                 {triangleKnob, t.triangle, 0.0, 0.5, 0.01, 0.15, &AnalyserSettings::triangleAlpha, 133, 134,
                  &saved.analyserTriangleAlpha, false},
                 {relCorrKnob, t.relCorr, 0.05, 2.0, 0.05, 0.15, &AnalyserSettings::relCorr, 23, 217, nullptr, true},
                 {relPanKnob, t.relPan, 0.05, 2.0, 0.05, 0.15, &AnalyserSettings::relPan, 118, 217, nullptr, true}};
    for (const auto& k : knobs)
    {
        k.knob.setParamName(k.name);
        k.knob.setRange(k.min, k.max, k.interval);
        // No notification, so showing the starting value neither writes it back nor saves it.
        k.knob.setValue(values.*k.value, juce::dontSendNotification);
        k.knob.setDoubleClickReturnValue(true, k.def);
        k.knob.fontScale = 1.0f;
        k.knob.continuousDrag = true;
        k.knob.setBounds(k.x, k.y, 48, 64);
        k.knob.setWantsKeyboardFocus(false);
        addAndMakeVisible(k.knob);
        // The knob is captured by reference; the knobs are members, so the reference lasts as long
        // as the panel.
        k.knob.onValueChange =
            [this, &knob = k.knob, value = k.value, savedAtOnce = k.savedAtOnce, isRelease = k.isRelease]
        {
            // The live value is written first, so both the saved copy and onReleaseChanged see the
            // new value.
            values.*value = static_cast<float>(knob.getValue());
            if (savedAtOnce != nullptr)
                savedAtOnce->store(values.*value);
            if (isRelease && onReleaseChanged)
                onReleaseChanged();
        };
    }
    // Density only applies to dots, so the knob is hidden in envelope mode.
    densityKnob.setVisible(values.scopeMode == 0);

    dotsButton.onClick = [this]
    {
        // Changing mode can also move relScope into the new mode's release range, which changes it
        // and sends a notification.
        values.scopeMode = 0;
        updateModeBtnState();
        updateReleaseScopeRange();
    };
    envelopeButton.onClick = [this]
    {
        values.scopeMode = 1;
        updateModeBtnState();
        updateReleaseScopeRange();
    };
    snapButton.onClick = [this]
    {
        // Saved at once, unlike the mode, which reaches the processor only through the window's
        // tick.
        values.snapToPlugin = !values.snapToPlugin;
        saved.analyserSnapToPlugin.store(values.snapToPlugin);
        updateWindowBtnStates();
    };
    onTopButton.onClick = [this]
    {
        values.alwaysOnTop = !values.alwaysOnTop;
        saved.analyserAlwaysOnTop.store(values.alwaysOnTop);
        // The window applies the new always-on-top state at once through this callback.
        if (onAlwaysOnTopChanged)
            onAlwaysOnTopChanged();
        updateWindowBtnStates();
    };
}

void AnalyserSettingsPanel::setButtonLook(juce::TextButton& b, bool on)
{
    b.setColour(juce::TextButton::buttonColourId, on ? OCols::accent : OCols::btnOff);
    b.setColour(juce::TextButton::textColourOffId, on ? juce::Colours::black : OCols::textMid);
}

void AnalyserSettingsPanel::updateModeBtnState()
{
    setButtonLook(dotsButton, values.scopeMode == 0);
    setButtonLook(envelopeButton, values.scopeMode == 1);
    densityKnob.setVisible(values.scopeMode == 0);
    // The window repaints its scope pane through this callback.
    if (onModeChanged)
        onModeChanged();
}

void AnalyserSettingsPanel::updateWindowBtnStates()
{
    setButtonLook(snapButton, values.snapToPlugin);
    setButtonLook(onTopButton, values.alwaysOnTop);
}

// Envelopes need a longer memory than dots, so each mode has its own release range.
void AnalyserSettingsPanel::updateReleaseScopeRange()
{
    if (values.scopeMode == 1)
    {
        // Example: switching to envelopes with relScope at 0.15 sets it to 1.5 with a synchronous
        // notification, so the knob's handler stores it and onReleaseChanged updates the
        // coefficients before this returns.
        releaseKnob.setRange(1.0, 5.0, 0.05);
        releaseKnob.setDoubleClickReturnValue(true, 1.5);
        if (values.relScope < 1.0f)
        {
            values.relScope = 1.5f;
            releaseKnob.setValue(1.5, juce::sendNotificationSync);
        }
        else
        {
            // A value already in range is only shown; with no notification, nothing is saved or
            // recomputed.
            releaseKnob.setValue(values.relScope, juce::dontSendNotification);
        }
    }
    else
    {
        releaseKnob.setRange(0.05, 1.0, 0.01);
        releaseKnob.setDoubleClickReturnValue(true, 0.15);
        // Going back to dots with relScope at 3.0 falls back to 0.15; exactly 1.0 is kept, because
        // it lies in both ranges.
        if (values.relScope > 1.0f)
        {
            values.relScope = 0.15f;
            releaseKnob.setValue(0.15, juce::sendNotificationSync);
        }
        else
        {
            releaseKnob.setValue(values.relScope, juce::dontSendNotification);
        }
    }
}

void AnalyserSettingsPanel::setKnobsFromMembers()
{
    // No notifications are sent, so nothing is saved here and the coefficients are not recomputed;
    // the caller does that when it needs to.
    zoomKnob.setValue(values.zoom, juce::dontSendNotification);
    releaseKnob.setValue(values.relScope, juce::dontSendNotification);
    densityKnob.setValue(values.dotDensity, juce::dontSendNotification);
    inBrightKnob.setValue(values.inputBright, juce::dontSendNotification);
    outBrightKnob.setValue(values.outputBright, juce::dontSendNotification);
    triangleKnob.setValue(values.triangleAlpha, juce::dontSendNotification);
    relCorrKnob.setValue(values.relCorr, juce::dontSendNotification);
    relPanKnob.setValue(values.relPan, juce::dontSendNotification);
}
