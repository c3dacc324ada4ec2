/*
 * A level meter fed peak and RMS levels in dB through pushLevels. It smooths them with one-pole
 * attack and release coefficients and keeps a held peak. In hold mode the held peak latches the
 * maximum; otherwise it shows the latest maximum for 3 s, then fades. A 16 ms timer lets the bars
 * fall once feeding stops and runs the fade; it stops when tickCanChangeAnything finds nothing to
 * move, and feeds or gestures restart it. Repaints compare BarLook, MarkerLook and ReadoutLook
 * snapshots with those last shown and redraw only the parts that changed. Alt-right-click opens a
 * settings panel placed in the parent, optionally over an overlay that closes it on an outside
 * click.
 */
#include "widgets/OrlintMeter.h"

#include "widgets/OrlintMeterSettingsOverlay.h"
#include "widgets/OrlintMeterSettingsPanel.h"
#include "widgets/OrzFonts.h"
#include "widgets/OrzSig.h"

#include <cmath>

namespace
{
// The rule under the over-range zone, and the readout's outline while it shows no held peak.
const juce::Colour dimRule{0xff2a2a2a};
// Fill of the RMS column drawn behind the peak column.
const juce::Colour rmsColumn{0xff454545};
// Tick marks beside the scale numbers.
const juce::Colour scaleTick{0xff555555};
// The readout's held peak outside hold mode.
const juce::Colour heldText{0xffe0e0e0};

// The same period as the owner's tick; startTicksIfNeeded keeps the two in step.
constexpr int kTickMs = 16;
constexpr float kSilenceDb = -99.0f;
// Outside hold mode, the held peak stays lit this long after its last new maximum.
constexpr double kHoldMs = 3000.0;
// The fade takes 30 ticks, about 480 ms.
constexpr float kFadeStep = 1.0f / 30.0f;
constexpr int kPanelSize = 160;
// 160 plus 2, which keeps the panel 2 px clear of the parent's right and bottom edges.
constexpr int kPanelMargin = 162;
// Drawn as absolute values, without the minus sign.
constexpr int kMarks[] = {-36, -24, -18, -12, -6, 0};

// Silence (and anything that is not a finite number) is -99; the bar starts at -98, so nothing
// between the two is drawn, and the top of the range is +3.
float clampLevel(float db)
{
    // NaN and infinities fail isfinite and count as silence.
    if (!std::isfinite(db) || db <= kSilenceDb)
        return kSilenceDb;
    // Example: -200 gives -99, -98.5 gives -98, +6 gives +3.
    return juce::jlimit(-98.0f, 3.0f, db);
}

// Like jlimit, but a value that is not a number takes the lower bound instead of passing through.
float clampSetting(float v, float lo, float hi)
{
    // Example: clampSetting(NaN, 50, 1000) gives 50 and clampSetting(2000, 50, 1000) gives 1000.
    return v >= lo ? juce::jmin(v, hi) : lo;
}

float fraction(float v)
{
    return juce::jlimit(0.0f, 1.0f, v);
}
} // namespace

//==============================================================================
OrlintMeter::OrlintMeter()
{
    setOpaque(false);
    // The timer starts right away; the first idle tick stops it.
    startTimer(kTickMs);
}

OrlintMeter::~OrlintMeter()
{
    stopTimer();
    // The panel and overlay are children of the parent, so they are detached from it before
    // deletion.
    if ((settingsPanel != nullptr || settingsOverlay != nullptr) && getParentComponent() != nullptr)
    {
        getParentComponent()->removeChildComponent(settingsOverlay.get());
        getParentComponent()->removeChildComponent(settingsPanel.get());
    }
    settingsOverlay.reset();
    settingsPanel.reset();
}

float OrlintMeter::coefFromMs(float ms)
{
    // Written as "not above 0" so that NaN also counts as instant instead of poisoning the levels.
    if (!(ms > 0.0f))
        return 1.0f;
    // The per-tick coefficient assumes 60 updates a second. 10 ms gives 1 - exp(-1.667), about
    // 0.81; 300 ms gives about 0.054.
    return 1.0f - std::exp(-1.0f / (ms * 0.001f * 60.0f));
}

void OrlintMeter::setClock(std::function<double()> newClock)
{
    // Hold timing reads this clock in milliseconds and compares the difference with kHoldMs.
    clock = std::move(newClock);
}

//==============================================================================
void OrlintMeter::pushLevels(float newPeakDb, float newRmsDb)
{
    const float p = clampLevel(newPeakDb);
    const float r = clampLevel(newRmsDb);
    // Snapshots of what is shown, used below to decide whether anything visible moved.
    const float shownPeak = peakDb, shownRms = rmsDb, shownHeld = heldPeakDb, shownHoldAlpha = holdAlpha;

    // Rising levels use the attack coefficient, falling ones the release. Peak -20 with input -10
    // and a coefficient of 0.81 gives -11.9.
    peakDb += (p - peakDb) * (p > peakDb ? attackCoef : releaseCoef);
    rmsDb += (r - rmsDb) * (r > rmsDb ? rmsRiseCoef : rmsFallCoef);
    hasNewLevels = true;

    // The hold follows the raw input so that short peaks the ballistics smooth away still show.
    if (holdEnabled)
    {
        // In hold mode the value only climbs, until a readout click or leaving hold mode.
        if (p > heldPeakDb)
            heldPeakDb = p;
    }
    else if (p > heldPeakDb || heldPeakDb <= kSilenceDb)
    {
        // A new maximum, or anything after the held value has cleared, restarts the 3 s window at
        // full alpha; it also cancels a running fade.
        heldPeakDb = p;
        holdTimeMs = clock();
        holdAlpha = 1.0f;
        holdFading = false;
    }

    // Repaint only when something shown moved: a meter fed steady silence draws nothing, which
    // keeps an idle editor cheap.
    if (!juce::exactlyEqual(peakDb, shownPeak) || !juce::exactlyEqual(rmsDb, shownRms) ||
        !juce::exactlyEqual(heldPeakDb, shownHeld) || !juce::exactlyEqual(holdAlpha, shownHoldAlpha))
        needsRepaint = true;

    // Started as fed, so a timer not yet in step is restarted from within the owner's tick.
    startTicksIfNeeded(true);
}

// Mirrors what timerCallback can do: fall, repaint, start the fade, fade. Levels above silence keep
// the timer going even while fed, because only a tick notices that the feed has stopped.
bool OrlintMeter::tickCanChangeAnything() const
{
    // Mirrors the fade-start test in timerCallback, minus the clock check.
    const bool fadeCanStart = !holdEnabled && heldPeakDb > kSilenceDb && !holdFading && holdTimeMs > 0.0;
    const bool fadeRuns = !holdEnabled && holdFading && holdAlpha > 0.0f;
    return needsRepaint || peakDb > kSilenceDb || rmsDb > kSilenceDb || fadeCanStart || fadeRuns;
}

void OrlintMeter::startTicksIfNeeded(bool fed)
{
    // Two timers of the same period started at different moments wake the process separately for
    // ever. Started (or restarted) from inside the owner's tick, the meter's countdown equals the
    // owner's, and both ticks come with the same timer message.
    if (isTimerRunning() ? fed && !tickingInStep : tickCanChangeAnything())
    {
        startTimer(kTickMs);
        tickingInStep = fed;
    }
}

void OrlintMeter::timerCallback()
{
    // An invisible meter skips the tick but keeps the timer running.
    if (!isVisible())
        return;

    bool changed = needsRepaint;
    // The flag is consumed here, so each change requested by a feed repaints once.
    needsRepaint = false;

    // The owner stopped feeding levels: let the bars fall on their own.
    if (!hasNewLevels)
    {
        // The bars fall by 5% of their coefficient per tick towards -99 and snap to silence below
        // -98.5. Peak -20 with a release of 0.054 drops about 0.21 dB per tick.
        const auto fall = [&changed](float& db, float coef)
        {
            if (db <= kSilenceDb)
                return;
            db += (kSilenceDb - db) * coef * 0.05f;
            if (db < -98.5f)
                db = kSilenceDb;
            changed = true;
        };
        fall(peakDb, releaseCoef);
        fall(rmsDb, rmsFallCoef);
    }
    // Cleared every tick, so the next tick can tell whether pushLevels ran in between.
    hasNewLevels = false;

    // holdTimeMs is 0 in hold mode and after a readout reset, so the fade never starts from those
    // states.
    if (!holdEnabled && heldPeakDb > kSilenceDb && !holdFading && holdTimeMs > 0.0 && clock() - holdTimeMs >= kHoldMs)
    {
        holdFading = true;
        changed = true;
    }

    if (!holdEnabled && holdFading && holdAlpha > 0.0f)
    {
        holdAlpha -= kFadeStep;
        if (holdAlpha <= 0.0f)
        {
            holdAlpha = 0.0f;
            holdFading = false;
            // When the fade ends, the held value clears, and the next peak starts a new hold.
            heldPeakDb = kSilenceDb;
        }
        changed = true;
    }

    if (changed)
        repaintChangedParts();

    // Nothing left that a tick could move: sleep until a feed or a gesture brings work.
    if (!tickCanChangeAnything())
        stopTimer();
}

// Rows of the bar in whole pixels: the scale rows lit from rowTop down, the tail rows from tailRowTop.
int OrlintMeter::rowTop(float db) const
{
    // Lit scale rows run from -48 dB at base to 0 dB at base - span. Inner y 18 and height 116
    // give span 100 and base 125, so -12 dB lands on row 50.
    const int span = (int)innerRect.getHeight() - 16;
    const int base = (int)innerRect.getY() + 7 + span;
    return base - (int)(fraction((db + 48.0f) / 48.0f) * (float)span);
}

int OrlintMeter::tailRowTop(float db) const
{
    const int base = (int)innerRect.getY() + 7 + (int)innerRect.getHeight() - 16;
    // The tail maps -98..-48 dB onto 8 px below base: -98 gives base+9, -73 gives base+5, -48
    // gives base+1.
    return base + 9 - (int)(8.0f * fraction((db + 98.0f) / 50.0f));
}

OrlintMeter::BarLook OrlintMeter::barLook() const
{
    // Whole-pixel rows, so level changes smaller than a row trigger no repaint.
    return {rowTop(peakDb), tailRowTop(peakDb), rowTop(rmsDb), tailRowTop(rmsDb), peakDb > 0.0f, rmsDb > 0.0f};
}

OrlintMeter::MarkerLook OrlintMeter::markerLook() const
{
    // A snapshot with alpha 0 yields an empty marker area.
    if (heldPeakDb <= kSilenceDb || holdAlpha <= 0.0f)
        return {0.0f, 0.0f, false};
    return {dbToY(heldPeakDb), holdAlpha, holdEnabled};
}

OrlintMeter::ReadoutLook OrlintMeter::readoutLook() const
{
    return {heldPeakDb, holdEnabled, heldPeakDb > kSilenceDb && holdAlpha > 0.0f};
}

juce::Rectangle<int> OrlintMeter::markerArea(const MarkerLook& look) const
{
    if (look.alpha <= 0.0f)
        return {};
    // The marker is drawn 4 px tall around its y, across the bar's width.
    return juce::Rectangle<float>(barRect.getX(), look.y - 2.0f, barRect.getWidth(), 4.0f)
        .getSmallestIntegerContainer();
}

void OrlintMeter::repaintAll()
{
    // Snapshots are refreshed after a full repaint, so the next tick compares against what is
    // drawn.
    repaint();
    shownBar = barLook();
    shownMarker = markerLook();
    shownReadout = readoutLook();
}

void OrlintMeter::repaintChangedParts()
{
    const auto bar = barLook();
    const auto marker = markerLook();
    const auto readout = readoutLook();
    // A stale layout has no reliable rectangles, so everything is repainted.
    if (!layoutValid)
        repaint();
    else
    {
        if (!(bar == shownBar))
            repaint(barRect.getSmallestIntegerContainer());
        else if (!(marker == shownMarker))
            repaint(markerArea(marker).getUnion(markerArea(shownMarker)));
        if (!(readout == shownReadout))
            repaint(readoutRect.getSmallestIntegerContainer());
    }
    shownBar = bar;
    shownMarker = marker;
    shownReadout = readout;
}

//==============================================================================
void OrlintMeter::mouseDown(const juce::MouseEvent& e)
{
    const auto& mods = e.mods;

    // Alt-right-click toggles the settings panel and does nothing else.
    if (mods.isAltDown() && mods.isRightButtonDown())
    {
        toggleSettingsPanel();
        return;
    }

    if (mods.isShiftDown())
    {
        if (holdEnabled)
        {
            // Leaving hold keeps the value lit for the usual hold time before it fades.
            holdEnabled = false;
            holdTimeMs = clock();
        }
        else
        {
            holdEnabled = true;
            // Entering hold latches the smoothed peak, not the raw one, and holdTimeMs 0 keeps the
            // timed fade from starting.
            heldPeakDb = peakDb;
            holdTimeMs = 0.0;
        }
        holdAlpha = 1.0f;
        holdFading = false;

        if (onHoldChanged)
            onHoldChanged(holdEnabled);
        repaintAll();
        // Started as not fed: a gesture has no owner tick to fall in step with.
        startTicksIfNeeded(false);
        return;
    }

    const auto pos = e.position;
    // A half-open hit test on the readout: a click there clears the held value at once, without a
    // fade.
    if (pos.x >= readoutRect.getX() && pos.y >= readoutRect.getY() && pos.x < readoutRect.getRight() &&
        pos.y < readoutRect.getBottom())
    {
        heldPeakDb = kSilenceDb;
        holdAlpha = 0.0f;
        holdTimeMs = 0.0;
        holdFading = false;
        repaintAll();
    }
}

//==============================================================================
void OrlintMeter::applySettings(float newAttackMs, float newReleaseMs, float newRmsWindowMs, float newBrightness)
{
    // Attack and release are not clamped; coefFromMs turns zero, negative or NaN times into an
    // instant response.
    attackMs = newAttackMs;
    attackCoef = coefFromMs(newAttackMs);
    releaseMs = newReleaseMs;
    releaseCoef = coefFromMs(newReleaseMs);
    setRmsWindow(newRmsWindowMs);
    // Brightness stays within 1..100, and NaN becomes 1.
    brightness = clampSetting(newBrightness, 1.0f, 100.0f);
    repaintAll();
}

void OrlintMeter::setRmsWindow(float windowMs)
{
    rmsWindowMs = clampSetting(windowMs, 50.0f, 1000.0f);
    // The RMS rises about six times faster than it falls.
    rmsRiseCoef = coefFromMs(0.167f * rmsWindowMs);
    rmsFallCoef = coefFromMs(rmsWindowMs);
}

void OrlintMeter::setHoldEnabled(bool on)
{
    holdEnabled = on;
    // Unlike a Shift-click, turning hold off here hides the held value at once instead of holding
    // it for 3 s.
    holdAlpha = on ? 1.0f : 0.0f;
    holdFading = false;
    if (on)
        holdTimeMs = 0.0;
    repaintAll();
    startTicksIfNeeded(false);
}

void OrlintMeter::setScaleSide(int side)
{
    // In updateLayout, 0 puts the scale on the left, 2 drops it, and 1 puts it right of the bar.
    scaleSide = side;
    updateLayout();
    repaintAll();
}

void OrlintMeter::setChannelLabel(const juce::String& text)
{
    channelLabel = text;
    repaintAll();
}

void OrlintMeter::resized()
{
    updateLayout();
    repaintAll();
    // The panel follows the meter, since it is placed from the meter's position.
    if (settingsPanel != nullptr)
        placeSettingsPanel();
}

juce::String OrlintMeter::getTooltip()
{
    return tooltipText;
}

//==============================================================================
void OrlintMeter::toggleSettingsPanel()
{
    if (settingsPanel != nullptr)
        closeSettingsPanel();
    else
        openSettingsPanel();
}

void OrlintMeter::openSettingsPanel()
{
    settingsPanel = std::make_unique<SettingsPanel>(*this);
    placeSettingsPanel();

    auto* parent = getParentComponent();
    // Without a parent the panel becomes the meter's own child, to the right of the meter's width.
    if (parent == nullptr)
    {
        addAndMakeVisible(*settingsPanel);
        return;
    }

    if (closeOnOutsideClick)
    {
        // The overlay covers the whole parent under the panel; the panel is added after it and
        // raised, so it stays on top.
        settingsOverlay = std::make_unique<SettingsOverlay>(*this);
        settingsOverlay->setBounds(0, 0, parent->getWidth(), parent->getHeight());
        parent->addAndMakeVisible(*settingsOverlay);
        parent->addAndMakeVisible(*settingsPanel);
        settingsPanel->toFront(false);
    }
    else
    {
        parent->addAndMakeVisible(*settingsPanel);
    }
}

void OrlintMeter::closeSettingsPanel()
{
    if (settingsPanel == nullptr)
        return;

    if (auto* parent = getParentComponent())
    {
        if (settingsOverlay != nullptr)
        {
            parent->removeChildComponent(settingsOverlay.get());
            settingsOverlay.reset();
        }
        parent->removeChildComponent(settingsPanel.get());
    }
    else
    {
        removeChildComponent(settingsPanel.get());
    }
    settingsPanel.reset();
}

void OrlintMeter::placeSettingsPanel()
{
    if (auto* parent = getParentComponent())
    {
        // Parent 400 wide and meter right at 300 give min(238, 304) = 238, so the panel shifts
        // left to fit the parent.
        const int x = juce::jmin(parent->getWidth() - kPanelMargin, getRight() + 4);
        // y follows the meter's top but stays between 2 and the parent's height minus 162.
        const int y = juce::jmax(2, juce::jmin(parent->getHeight() - kPanelMargin, getY()));
        settingsPanel->setBounds(x, y, kPanelSize, kPanelSize);
    }
    else
    {
        settingsPanel->setBounds(getWidth() + 4, 0, kPanelSize, kPanelSize);
    }
}

//==============================================================================
// From the top: label strip, bar, readout; the scale strip beside the bar. A meter too small for a bar
// keeps its previous rectangles, marked stale.
void OrlintMeter::updateLayout()
{
    // The layout counts as stale until every rectangle has been set.
    layoutValid = false;
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 3 || h <= 19)
        return;

    // A 20 px scale strip, unless the scale is off.
    const float sw = scaleSide != 2 ? 20.0f : 0.0f;
    const float bw = (float)w - sw - 4.0f;
    // 39 px go to the 14 px label, gaps of 2 px, the 19 px readout and 2 px spare. w 40, h 200 on
    // side 0 give a bar at 22,16 sized 16x161 and a readout at y 179.
    const float bh = (float)h - 39.0f;
    const float bx = scaleSide == 0 ? 22.0f : 2.0f;
    if (bw <= 0.0f || bh <= 0.0f)
        return;

    labelRect = {bx, 0.0f, bw, 14.0f};
    barRect = {bx, 16.0f, bw, bh};
    readoutRect = {bx, 16.0f + bh + 2.0f, bw, 19.0f};
    // The scale sits at x 0 on the left, or 2 px right of the bar.
    scaleRect = {scaleSide == 0 ? 0.0f : bx + bw + 2.0f, 16.0f, sw, bh};
    innerRect = {bx + 2.0f, 18.0f, bw - 4.0f, bh - 4.0f};
    layoutValid = true;
}

float OrlintMeter::dbToY(float db) const
{
    // Without a layout, markers go to the middle of the bar.
    if (!layoutValid)
        return barRect.getY() + barRect.getHeight() / 2.0f;

    const float zeroY = innerRect.getY() + 7.0f;
    const float span = innerRect.getHeight() - 16.0f;
    // Above 0 dB each dB is 2 px, so +3 lands 6 px up, inside the over-range zone.
    if (db >= 0.0f)
        return zeroY - 2.0f * db;
    // Linear from 0 down to -48 dB; anything lower sits at the scale's bottom, and the tail rows
    // are not mapped here.
    if (db > -48.0f)
        return zeroY - span * db / 48.0f;
    // Example: span 100, -12 dB gives zeroY + 25.
    return zeroY + span;
}

void OrlintMeter::paint(juce::Graphics& g)
{
    // A tick repaints only the part that changed: the parts outside it are not drawn at all.
    const auto shows = [&g, this](juce::Rectangle<float> area)
    { return !layoutValid || g.clipRegionIntersects(area.getSmallestIntegerContainer()); };

    if (channelLabel.isNotEmpty() && shows(labelRect))
    {
        g.setFont(OrzFonts::font(9.0f));
        g.setColour(kColTextDim);
        g.drawText(channelLabel, labelRect, juce::Justification::centred, false);
    }

    if (shows(barRect))
        paintBar(g);

    // The marker is drawn without a clip test.
    if (heldPeakDb > kSilenceDb && holdAlpha > 0.0f)
    {
        const float y = dbToY(heldPeakDb);
        const auto colour = holdEnabled ? kColAccent : juce::Colours::white;
        g.setColour(colour.withAlpha(holdEnabled ? holdAlpha : 0.85f * holdAlpha));
        g.fillRect(juce::Rectangle<float>(barRect.getX() + 1.0f, y - 1.0f, barRect.getWidth() - 2.0f, 2.0f));
        g.setColour(colour.withAlpha(0.25f * holdAlpha));
        g.fillRect(juce::Rectangle<float>(barRect.getX() + 1.0f, y - 2.0f, barRect.getWidth() - 2.0f, 4.0f));
    }

    if (scaleSide != 2 &&
        shows(scaleRect.withLeft(juce::jmin(scaleRect.getX(), barRect.getRight())).expanded(0.0f, 1.0f)))
        drawScale(g);

    if (shows(readoutRect))
        drawReadout(g);
}

void OrlintMeter::paintBar(juce::Graphics& g)
{
    g.setColour(kColBg);
    g.fillRoundedRectangle(barRect, 3.0f);
    g.setColour(kColBorder);
    // A half-pixel inset puts the 1 px outline on whole pixels; jmax keeps a tiny bar from getting
    // a negative size.
    g.drawRoundedRectangle(barRect.getX() + 0.5f, barRect.getY() + 0.5f, juce::jmax(barRect.getWidth() - 1.0f, 0.0f),
                           juce::jmax(barRect.getHeight() - 1.0f, 0.0f), 3.0f, 1.0f);

    {
        // Scoped so the state is restored however short the meter is; only the drawing is conditional.
        const juce::Graphics::ScopedSaveState saved(g);
        // The clip keeps the glow rows, which are wider than the inner column, inside the bar.
        g.reduceClipRegion(barRect.toNearestInt());

        const int ix = (int)innerRect.getX();
        const int iy = (int)innerRect.getY();
        const int iw = (int)innerRect.getWidth();
        const int ih = (int)innerRect.getHeight();

        // The inner area must be taller than 16 px for the scale to have a positive span.
        if (ih > 16)
        {
            const int span = ih - 16;
            const int zeroY = iy + 7;
            const int base = zeroY + span;
            // Three tail rows below base, lit from the bottom one up as the tail level rises.
            const int tailRows[] = {base + 7, base + 4, base + 1};

            const auto zoneColour = [zeroY, span](int y)
            {
                // f is the row's height on the scale, from 0 at -48 dB to 1 at 0 dB: green up to
                // -18 dB, yellow up to -6, orange above.
                const float f = 1.0f - (float)(y - zeroY) / (float)span;
                if (f <= 0.625f)
                    return kColGreen;
                if (f <= 0.875f)
                    return kColYellow;
                return kColOrange;
            };
            const auto forRowsFrom = [base, zeroY](int top, auto&& fn)
            {
                // Rows step every 3 px up from base-2, 2 px lit and 1 px dark, and stop at zeroY
                // or at the level's row.
                for (int y = base - 2; y >= zeroY && y >= top; y -= 3)
                    fn(y);
            };
            const auto forTailRowsFrom = [&tailRows](int top, auto&& fn)
            {
                for (int y : tailRows)
                    if (y >= top)
                        fn(y);
            };
            const auto scaleTop = [this](float db) { return rowTop(db); };
            const auto tailTop = [this](float db) { return tailRowTop(db); };

            g.setColour(kColBg.darker(0.4f));
            g.fillRect(ix, iy, iw, ih);
            g.setColour(kColRed.withAlpha((juce::uint8)0x14));
            g.fillRect(ix, iy, iw, 6);
            g.setColour(dimRule);
            g.fillRect(ix, iy + 6, iw, 1);

            // Every row first gets a faint unlit tint of its zone colour.
            forRowsFrom(zeroY,
                        [&](int y)
                        {
                            g.setColour(zoneColour(y).withAlpha((juce::uint8)0x12));
                            g.fillRect(ix, y, iw, 2);
                        });
            g.setColour(kColGreen.withAlpha((juce::uint8)0x12));
            for (int y : tailRows)
                g.fillRect(ix, y, iw, 2);

            // The RMS value: a grey column across the whole inner width.
            g.setColour(rmsColumn);
            forRowsFrom(scaleTop(rmsDb), [&](int y) { g.fillRect(ix, y, iw, 2); });
            forTailRowsFrom(tailTop(rmsDb), [&](int y) { g.fillRect(ix, y, iw, 2); });
            if (rmsDb > 0.0f)
                g.fillRect(ix, iy, iw, 6);

            // The peak: a narrower coloured column over it.
            int inset = 5;
            if (adaptivePeakInset)
                inset = iw < 8 ? 1 : juce::jmin(iw / 8, 3);
            const int px = ix + inset;
            const int pw = iw - 2 * inset;
            // Brightness 85 gives alpha 0.85.
            const float a = brightness / 100.0f;

            const auto drawLit = [&](auto&& forEachRow, auto&& colourOf)
            {
                bool any = false;
                // A first pass only checks whether any row is lit, so an empty column draws no
                // glow.
                forEachRow([&any](int) { any = true; });
                if (a > 0.7f && any)
                {
                    // Glow starts above 70% brightness: at 85 the glow is 0.5 and s is 2, so the
                    // halo is pw+8 wide and the inner band pw+4.
                    const float glow = (a - 0.7f) / 0.3f;
                    const int s = (int)(4.0f * glow);
                    forEachRow(
                        [&](int y)
                        {
                            g.setColour(colourOf(y).withAlpha(0.22f * glow));
                            g.fillRect(px - 2 * s, y - 1, pw + 4 * s, 4);
                            g.setColour(colourOf(y).withAlpha(0.55f * glow));
                            g.fillRect(px - s, y, pw + 2 * s, 2);
                        });
                }
                forEachRow(
                    [&](int y)
                    {
                        g.setColour(colourOf(y).withAlpha(a));
                        g.fillRect(px, y, pw, 2);
                    });
            };

            const int peakTop = scaleTop(peakDb);
            drawLit([&](auto&& fn) { forRowsFrom(peakTop, fn); }, zoneColour);
            const int peakTailTop = tailTop(peakDb);
            drawLit([&](auto&& fn) { forTailRowsFrom(peakTailTop, fn); }, [](int) { return kColGreen; });

            // Above 0 dB the peak also fills the over-range zone in red.
            if (peakDb > 0.0f)
            {
                g.setColour(kColRed.withAlpha(a));
                g.fillRect(px, iy, pw, 6);
            }
        }
    }
}

void OrlintMeter::drawScale(juce::Graphics& g)
{
    g.setFont(OrzFonts::font(9.0f));
    for (int mark : kMarks)
    {
        const float y = dbToY((float)mark);

        // On side 1 the ticks sit just right of the bar; otherwise they sit at the scale strip's
        // right edge.
        const float tickX = scaleSide == 1 ? barRect.getRight() + 1.0f : scaleRect.getRight() - 3.0f;
        g.setColour(scaleTick);
        g.fillRect(juce::Rectangle<float>(tickX, y, 3.0f, 0.8f));

        const float textX = scaleSide == 1 ? barRect.getRight() + 4.0f : scaleRect.getX();
        const auto just = scaleSide == 1 ? juce::Justification::centredLeft : juce::Justification::centredRight;
        g.setColour(kColTextMid);
        g.drawText(juce::String(std::abs(mark)),
                   juce::Rectangle<float>(textX, y - 5.0f, scaleRect.getWidth() - 4.0f, 10.0f), just, false);
    }
}

juce::String OrlintMeter::readoutText(float heldDb)
{
    // Silence (-99) and anything at or below -98.95 show -inf. Otherwise one decimal with an
    // explicit plus from 0 up: 0 shows +0.0 and -6.04 shows -6.0.
    if (heldDb <= -98.95f)
        return "-inf";
    return (heldDb >= 0.0f ? "+" : "") + juce::String(heldDb, 1);
}

void OrlintMeter::drawReadout(juce::Graphics& g)
{
    g.setColour(kColBg);
    g.fillRoundedRectangle(readoutRect, 3.0f);

    const bool noHeld = heldPeakDb <= kSilenceDb;
    // Outline: accent in hold mode, dim when nothing is held or the value has faded, the border
    // colour otherwise.
    if (holdEnabled)
        g.setColour(kColAccent.withAlpha((juce::uint8)0x99));
    else
        g.setColour(noHeld || holdAlpha <= 0.0f ? dimRule : kColBorder);
    g.drawRoundedRectangle(readoutRect.getX() + 0.5f, readoutRect.getY() + 0.5f,
                           juce::jmax(readoutRect.getWidth() - 1.0f, 0.0f),
                           juce::jmax(readoutRect.getHeight() - 1.0f, 0.0f), 3.0f, 1.0f);

    // At or above 0 dB the text is red, even in hold mode.
    if (heldPeakDb >= 0.0f)
        g.setColour(kColRed);
    else if (holdEnabled)
        g.setColour(kColAccent);
    else
        g.setColour(noHeld ? kColTextDim : heldText);
    g.setFont(juce::FontOptions(9.5f));
    g.drawText(readoutText(heldPeakDb), readoutRect, juce::Justification::centred, false);
}
