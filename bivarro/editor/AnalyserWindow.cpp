/*
 * Runs the analyser as a free-standing desktop window. A root component lays out the scope pane,
 * the gear button and the settings panel, which folds out to the right and widens the window. The
 * constructor restores settings and bounds from the processor. After that, a 16 ms timer measures
 * from the processor's scopes, repaints, and writes settings back, telling the host only of
 * changes it has not yet heard of. Moves and resizes are saved as they happen, while constructed
 * and placing keep the window's own placements from reaching the host as user changes.
 */
#include "bivarro/editor/AnalyserWindow.h"

#include "bivarro/editor/OCols.h"
#include "widgets/WindowPlacement.h"

#include <algorithm>

namespace OCols = Bivarro::OCols;

namespace
{
juce::Font boldFont(float height)
{
    return juce::Font(juce::FontOptions(height, juce::Font::bold));
}

void drawText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification j)
{
    g.drawText(text, area, j, true);
}

// The design width at scale 1: the scope alone when the panel is folded, the scope plus the panel
// when it is open.
int minWidthFor(bool open)
{
    return open ? AnalyserWindow::openDesignWidth : AnalyserWindow::mainDesignWidth;
}

// The title bar is added so that the content keeps its design height at the minimum size.
constexpr int minHeight = AnalyserWindow::titleBarHeight + AnalyserWindow::designHeight;

} // namespace

//==============================================================================
class AnalyserWindow::RootComp : public juce::Component
{
public:
    explicit RootComp(AnalyserWindow& w) : window(w) {}

    void paint(juce::Graphics& g) override { g.fillAll(OCols::pane); }

    void resized() override
    {
        const int w = getWidth(), h = getHeight();
        // The scale comes from the width alone; the window's fixed aspect ratio keeps the height
        // in step with it.
        const float s = static_cast<float>(w) / static_cast<float>(minWidthFor(window.cfgOpen));
        // Folded, s is w / 600, so the scope fills the whole width; open, the scope keeps 600 * s
        // and the panel takes what is left.
        const int mainW = juce::roundToInt(static_cast<float>(mainDesignWidth) * s);
        window.scopePane.setBounds(0, 0, mainW, h);
        if (window.cfgOpen)
            window.panel.setBounds(mainW, 0, w - mainW, h);
        else
            window.panel.setBounds(w, 0, juce::roundToInt(static_cast<float>(panelDesignWidth) * s), h);
        const int gearW = juce::roundToInt(24.0f * s);
        // The gear sits 4 design pixels in from the scope's top-right corner and scales with it.
        window.gearButton.setBounds(mainW - gearW - juce::roundToInt(4.0f * s), juce::roundToInt(4.0f * s), gearW,
                                    juce::roundToInt(20.0f * s));
    }

private:
    AnalyserWindow& window;
};

//==============================================================================
AnalyserWindow::AnalyserWindow(BivarroAudioProcessor& p)
    : juce::DocumentWindow({}, OCols::bg, juce::DocumentWindow::closeButton, true), processor(p)
{
    // Everything saved is read before the window changes its own size or position.
    auto& s = processor.settings;
    settings.restoreFrom(s);
    const bool savedCfgOpen = s.analyserCfgOpen.load();
    const int savedX = s.analyserWinX.load(), savedY = s.analyserWinY.load();
    const int savedW = s.analyserWinW.load(), savedH = s.analyserWinH.load();

    setUsingNativeTitleBar(false);
    setTitleBarHeight(titleBarHeight);
    setResizable(true, true);
    applyResizeLimits();

    buildContent();

    // The panel was built from the restored values; these calls bring its buttons, release range
    // and knob positions into line, and the coefficients follow relScope as it may have been
    // corrected.
    panel.updateModeBtnState();
    panel.updateReleaseScopeRange();
    panel.setKnobsFromMembers();
    updateCoefficients();
    panel.updateWindowBtnStates();

    // Opening the panel widens the window first, so the saved size that follows is clamped to the
    // limits for the open layout.
    if (savedCfgOpen)
        toggleConfigPanel();

    placeFromSavedBounds(savedX, savedY, savedW, savedH);

    setVisible(true);
    setAlwaysOnTop(settings.alwaysOnTop);

    measurement.start(processor.outputScope(), processor.inputScope());
    startTimer(16);

    // From here on, moves and resizes are stored; the explicit calls under placing save the bounds
    // reached above without telling the host.
    constructed = true;
    {
        const juce::ScopedValueSetter<bool> ownPlacing(placing, true);
        moved();
        resized();
    }
    // Treating the restored state as already told means the first tick tells the host nothing
    // unless something has changed.
    toldSettings = settings;
    toldCfgOpen = cfgOpen;
}

AnalyserWindow::~AnalyserWindow()
{
    // The timer stops first, so no tick runs while the content is being torn down.
    stopTimer();
    gearButton.onClick = nullptr;
    // The window owns the content; this deletes RootComp while the members it refers to still
    // exist.
    clearContentComponent();
}

void AnalyserWindow::buildContent()
{
    auto root = std::make_unique<RootComp>(*this);

    // The callbacks are set before the panel is built, because building it calls
    // updateModeBtnState, which fires onModeChanged.
    panel.onModeChanged = [this] { scopePane.repaint(); };
    panel.onReleaseChanged = [this] { updateCoefficients(); };
    panel.onAlwaysOnTopChanged = [this] { setAlwaysOnTop(settings.alwaysOnTop); };
    panel.buildConfigPanel(texts());

    gearButton.setButtonText(juce::String::fromUTF8("\xe2\x9a\x99"));
    gearButton.setColour(juce::TextButton::buttonColourId, OCols::btnOff);
    gearButton.setColour(juce::TextButton::buttonOnColourId, OCols::accentHi);
    gearButton.setColour(juce::TextButton::textColourOffId, OCols::accentHi);
    gearButton.setColour(juce::TextButton::textColourOnId, juce::Colours::black);
    gearButton.onClick = [this] { toggleConfigPanel(); };

    root->addAndMakeVisible(scopePane);
    root->addAndMakeVisible(gearButton);
    root->addChildComponent(panel);
    // No part takes keyboard focus, and the style flags ignore key presses, so keys are not taken
    // by this window.
    for (juce::Component* c : {static_cast<juce::Component*>(&scopePane), static_cast<juce::Component*>(&panel),
                               static_cast<juce::Component*>(&gearButton), static_cast<juce::Component*>(root.get())})
        c->setWantsKeyboardFocus(false);
    setWantsKeyboardFocus(false);

    // The root starts at the folded design size; setContentOwned with true resizes the window to
    // fit it.
    root->setSize(mainDesignWidth, designHeight);
    setContentOwned(root.release(), true);
}

void AnalyserWindow::updateCoefficients()
{
    settings.updateCoefficients();
    // The correlation and panorama coefficients go to the meter; the scope coefficient is read by
    // each tick instead.
    measurement.meter.setCoefficients(settings.coefCorr, settings.coefPan);
}

void AnalyserWindow::applyResizeLimits()
{
    const int minW = minWidthFor(cfgOpen);
    // The window can grow to 1.5 times the design size: folded at 600 wide, up to 900.
    setResizeLimits(minW, minHeight, juce::roundToInt(1.5f * static_cast<float>(minW)),
                    juce::roundToInt(1.5f * static_cast<float>(minHeight)));
    // Fixing the ratio to the design size keeps RootComp's width-only scale right for the height
    // too.
    getConstrainer()->setFixedAspectRatio(static_cast<double>(minW) / static_cast<double>(minHeight));
}

// Saved bounds are never trusted: a size outside the limits is brought within them, and a
// position whose title bar lies on no display is dropped.
void AnalyserWindow::placeFromSavedBounds(int savedX, int savedY, int savedW, int savedH)
{
    const int minW = minWidthFor(cfgOpen);
    // A saved size of zero or less centres the window at its minimum size.
    if (savedW >= 1 && savedH >= 1)
        setSize(std::clamp(savedW, minW, juce::roundToInt(1.5f * static_cast<float>(minW))),
                std::clamp(savedH, minHeight, juce::roundToInt(1.5f * static_cast<float>(minHeight))));
    else
        centreWithSize(minW, minHeight);

    // A negative saved coordinate leaves the window where it was put above.
    if (savedX < 0 || savedY < 0)
        return;
    // The test point lies inside the title bar near its left end: a saved position of (100, 50)
    // tests (126, 63).
    const juce::Point<int> grip{savedX + titleBarHeight, savedY + titleBarHeight / 2};
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        if (display.totalArea.contains(grip))
        {
            setTopLeftPosition(savedX, savedY);
            return;
        }
}

void AnalyserWindow::showBeside(juce::Rectangle<int> pluginScreenBounds,
                                const std::vector<juce::Rectangle<int>>& others)
{
    // Snapping beside the plug-in is one of the window's own placements, saved without telling the
    // host.
    const juce::ScopedValueSetter<bool> ownPlacing(placing, true);
    if (settings.snapToPlugin)
        setTopLeftPosition(WindowPlacement::besideOnDisplay(pluginScreenBounds, getWidth(), getHeight(),
                                                            WindowPlacement::Side::right, others));
    setVisible(true);
    // Passing false brings the window forward without taking keyboard focus.
    toFront(false);
}

void AnalyserWindow::toggleConfigPanel()
{
    const juce::ScopedValueSetter<bool> ownPlacing(placing, true);
    cfgOpen = !cfgOpen;
    panel.setVisible(cfgOpen);

    const float oldW = static_cast<float>(getWidth());
    applyResizeLimits();
    const int minW = minWidthFor(cfgOpen);
    // The width keeps its scale across the fold: folded at 900 (scale 1.5), opening gives 1.5
    // times openDesignWidth.
    const int newW = juce::roundToInt(oldW / static_cast<float>(minWidthFor(!cfgOpen)) * static_cast<float>(minW));
    const int newH =
        juce::roundToInt(static_cast<float>(minHeight) * static_cast<float>(newW) / static_cast<float>(minW));
    setSize(newW, newH);

    gearButton.setColour(juce::TextButton::buttonColourId, cfgOpen ? OCols::accentHi : OCols::btnOff);
    gearButton.setColour(juce::TextButton::textColourOffId, cfgOpen ? juce::Colours::black : OCols::accentHi);
    repaint();
}

void AnalyserWindow::setAnalyserSpanish(bool spanish)
{
    inSpanish = spanish;
    setName(texts().windowName);
    // The panel is rebuilt with the new texts, and that also lays it out again.
    panel.rebuild(texts());
    repaint();
}

//==============================================================================
void AnalyserWindow::resized()
{
    juce::DocumentWindow::resized();
    // Bounds are stored only once the window is built and while it has content.
    if (constructed && getContentComponent() != nullptr)
        storeBounds(processor.settings.analyserWinW, getWidth(), processor.settings.analyserWinH, getHeight());
}

void AnalyserWindow::moved()
{
    juce::DocumentWindow::moved();
    if (constructed)
        storeBounds(processor.settings.analyserWinX, getX(), processor.settings.analyserWinY, getY());
}

void AnalyserWindow::storeBounds(std::atomic<int>& first, int firstValue, std::atomic<int>& second, int secondValue)
{
    // Each exchange both stores and reports a change; they are separate statements, so both values
    // are always stored.
    const bool firstChanged = first.exchange(firstValue) != firstValue;
    const bool secondChanged = second.exchange(secondValue) != secondValue;
    // Only a change outside the window's own placements marks the project as modified.
    if ((firstChanged || secondChanged) && !placing)
        processor.interfaceSettingChanged();
}

void AnalyserWindow::activeWindowStatusChanged() {}

int AnalyserWindow::getDesktopWindowStyleFlags() const
{
    return juce::DocumentWindow::getDesktopWindowStyleFlags() | juce::ComponentPeer::windowIgnoresKeyPresses;
}

void AnalyserWindow::closeButtonPressed()
{
    // The window is hidden, not deleted, so its timer and measurement keep running.
    setVisible(false);
    if (onClose)
        onClose();
}

void AnalyserWindow::timerCallback()
{
    measurement.tick(processor.outputScope(), processor.inputScope(), settings.coefScope, settings.dotDensity);
    scopePane.repaintChangedParts();
    // Written every tick; the host is told only when the values differ from those it was last told
    // of.
    settings.storeInto(processor.settings);
    processor.settings.analyserCfgOpen.store(cfgOpen);
    // Comparing with the told copy rather than the saved values also catches changes the panel
    // already stored itself, such as triangle alpha.
    if (!settings.savesAs(toldSettings) || cfgOpen != toldCfgOpen)
    {
        toldSettings = settings;
        toldCfgOpen = cfgOpen;
        processor.interfaceSettingChanged();
    }
}

//==============================================================================
void AnalyserWindow::paint(juce::Graphics& g)
{
    const int th = getTitleBarHeight();
    const auto w = static_cast<float>(getWidth());
    const auto thf = static_cast<float>(th);

    const auto darkened = [](juce::Colour c, float by)
    {
        // Dividing each channel darkens the colour: by 1.5, a channel of 0.6 becomes 0.4.
        return juce::Colour::fromFloatRGBA(c.getFloatRed() / by, c.getFloatGreen() / by, c.getFloatBlue() / by,
                                           c.getFloatAlpha());
    };
    g.setGradientFill(
        juce::ColourGradient(darkened(OCols::bg, 1.5f), 0.0f, 0.0f, darkened(OCols::bg, 1.2f), 0.0f, thf, false));
    g.fillRect(0.0f, 0.0f, w, thf);
    g.setColour(OCols::accent);
    g.fillRect(0.0f, thf - 1.0f, w, 1.0f);

    // Centres the 18-pixel badge vertically: with the 26-pixel title bar, y0 is 4.
    const int y0 = (th - 18) / 2;
    const juce::Rectangle<float> badge{8.0f, static_cast<float>(y0), 20.0f, 18.0f};
    g.setGradientFill(juce::ColourGradient(OCols::badgeTop, 8.0f, static_cast<float>(y0), OCols::badgeBottom, 28.0f,
                                           static_cast<float>(y0 + 18), false));
    g.fillRoundedRectangle(badge, 3.0f);
    g.setColour(juce::Colours::black.withAlpha((juce::uint8)0x99));
    g.setFont(boldFont(8.5f));
    drawText(g, "Orz", badge, juce::Justification::centred);

    g.setColour(OCols::textLt);
    g.setFont(boldFont(12.0f));
    // The title starts to the right of the badge and leaves the last 44 pixels of the bar free.
    drawText(g, texts().title, {34.0f, 0.0f, w - 78.0f, thf}, juce::Justification::centredLeft);
}
