/*
 * A rotary knob that leaves range, skew, interval and text conversion to juce::Slider but handles
 * the mouse and draws itself. A press opens a drag notification and anchors the screen Y and
 * value. Each drag event then derives a value from the vertical offset, while wheel events share
 * one host gesture that a delayed callback closes once the wheel rests. A 16 ms timer fades the
 * drag trail, the reset flash and the fine-mode glow, and stops itself when nothing moves. A
 * double-click opens a value field that animates in; committing or cancelling animates it out, and
 * after closeMs finishClosing deletes it and applies any typed value as one gesture.
 */
#include "widgets/OrlintKnob.h"

#include "widgets/OrzFonts.h"
#include "widgets/OrzSig.h"

#include <cmath>
#include <utility>

namespace
{
// Accents of a highlighted knob and an inversely linked one, and the typed-value field.
const juce::Colour highlightAccent{0xff9b59b6};
// Fill of the typed-value field, used both by its look-and-feel and as the editor's background
// colour.
const juce::Colour editorBackground{0xff1a1a1a};

// At this period a trail entry fading by 1/120 per tick lasts 120 ticks, about 1.9 s.
constexpr int timerIntervalMs = 16;
// Grow-in time of the value field; the close time below also delays finishClosing, so the field is
// deleted only after its shrink has run.
constexpr int openMs = 200;
constexpr int closeMs = 180;
// The drag trail keeps at most 50 entries; older ones are dropped from the front.
constexpr size_t maxTrailEntries = 50;
// Used both to decide whether the knob sits off its default and whether a typed value counts as
// the default.
constexpr double defaultTolerance = 0.0001;
// Wheel steps closer together than this form one gesture, so a host records one undo step.
constexpr int wheelGestureMs = 300;

// One tick of a fade towards 0. Repeated float steps leave a residue that draws nothing but
// would cost an extra tick, so it counts as 0.
float fadeStep(float v, float step)
{
    // For example, twelve steps of 1/12 from 1.0f can leave a tiny positive residue; anything at
    // or below 1e-4 becomes exactly 0, so the timer sees the fade as finished.
    v -= step;
    return v > 1.0e-4f ? v : 0.0f;
}

// Rounds halves away from zero onto multiples of the step.
double snapToStep(double v, double step)
{
    // Example: v = 2.25 with step 0.5 gives round(4.5) = 5, so 2.5; v = -2.25 gives -2.5. stepSize
    // never returns 0, so the division is defined.
    return step * std::round(v / step);
}
} // namespace

void OrlintKnob::RoundedEditorLAF::fillTextEditorBackground(juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour(editorBackground);
    g.fillRoundedRectangle(0.0f, 0.0f, (float)width, (float)height, 3.0f);
}

void OrlintKnob::RoundedEditorLAF::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    // The outline is inset by half a pixel, so the 1 px stroke falls on whole pixels.
    g.setColour(accentColour.withAlpha((juce::uint8)0xcc));
    g.drawRoundedRectangle(0.5f, 0.5f, (float)width - 1.0f, (float)height - 1.0f, 3.0f, 1.0f);
}

// No text box: paint draws the value text itself, and double-click opens its own field.
OrlintKnob::OrlintKnob() : juce::Slider(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
    setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    // Not opaque, because paint leaves the area outside the circles undrawn.
    setOpaque(false);
}

OrlintKnob::~OrlintKnob()
{
    // The timer stops first, so no tick runs on a knob that is being torn down.
    stopTimer();
    // The owner may be gone already: end what is open without its hooks.
    onDragStart = nullptr;
    onDragEnd = nullptr;
    // Any open wheel, reset or drag notification ends here, so slider listeners get an end for
    // every start.
    finishGestures();
    if (valueEditor != nullptr)
    {
        // The animation is cancelled before the field is deleted, so the animator keeps no task
        // for a dead component; the look-and-feel is detached before it is released.
        juce::Desktop::getInstance().getAnimator().cancelAnimation(valueEditor.get(), false);
        valueEditor->setLookAndFeel(nullptr);
        valueEditor.reset();
        editorLookAndFeel.reset();
    }
}

void OrlintKnob::setParamName(const juce::String& name)
{
    paramName = name;
    const auto lower = name.toLowerCase();
    // Example: "CUTOFF" becomes "Cutoff". An empty name gives an empty label.
    shownName = lower.substring(0, 1).toUpperCase() + lower.substring(1);
    // Title and description are what accessibility clients read.
    setTitle(name);
    setDescription("Knob: " + name);
    repaint();
}

void OrlintKnob::resized()
{
    juce::Slider::resized();
    // The geometry is rebuilt lazily by the next paint.
    geometryValid = false;
}

float OrlintKnob::angleOfValue(double value)
{
    // Proportion 0 gives kStartAngle and 1 gives kStartAngle + kSweepAngle. The proportion
    // includes the slider's skew, so the pointer follows a skewed range.
    return kStartAngle + kSweepAngle * (float)valueToProportionOfLength(value);
}

double OrlintKnob::clampToRange(double v) const
{
    // Written so that NaN, like anything below the range, lands on the minimum.
    return v >= getMinimum() ? juce::jmin(v, getMaximum()) : getMinimum();
}

double OrlintKnob::stepSize(bool shift) const
{
    // Steps are in value units: 0.1 with Shift, otherwise dragStep when positive, else 0.5.
    if (shift)
        return 0.1;
    return dragStep > 0.0 ? dragStep : 0.5;
}

void OrlintKnob::setValueNow(double v)
{
    // Synchronous, so listeners and attachments have the value before this returns.
    setValue(v, juce::sendNotificationSync);
}

void OrlintKnob::setHostGesture(bool open)
{
    // Opening an open gesture or closing a closed one does nothing, so callers may repeat either
    // call.
    if (open == (hostGesture != nullptr))
        return;

    // The drag hooks stand for mouse drags only; keep them out of this notification.
    const auto dragStartHook = std::exchange(onDragStart, nullptr);
    const auto dragEndHook = std::exchange(onDragEnd, nullptr);
    if (open)
        hostGesture = std::make_unique<juce::Slider::ScopedDragNotification>(*this);
    else
        hostGesture.reset();
    // The hooks are restored once the notification has been sent, so later mouse drags still reach
    // the owner.
    onDragStart = dragStartHook;
    onDragEnd = dragEndHook;
}

void OrlintKnob::setValueAsGesture(double v)
{
    // If a wheel gesture is already open, it is reused for this value and then closed here.
    setHostGesture(true);
    setValueNow(v);
    setHostGesture(false);
}

void OrlintKnob::finishGestures()
{
    setHostGesture(false);
    // Drag state is cleared only when a drag notification is open.
    if (dragGesture != nullptr)
    {
        dragging = false;
        fineMode = false;
        dragGesture.reset();
    }
}

void OrlintKnob::startAnimationTimer()
{
    // Restarting a running timer would reset its countdown, so an already running timer is left
    // alone.
    if (!isTimerRunning())
        startTimer(timerIntervalMs);
}

//==============================================================================
void OrlintKnob::mouseDown(const juce::MouseEvent& e)
{
    // The framework delivers mouse events to disabled components too; a disabled knob shows a value
    // and takes no gesture.
    if (!isEnabled() || valueEditor != nullptr || closingEditor)
        return;

    // Alt-click only calls the owner's hook and starts no drag.
    if (e.mods.isAltDown())
    {
        if (onAltClick)
            onAltClick();
        return;
    }

    // Closes a still-open wheel gesture, so the two notifications never overlap.
    setHostGesture(false);
    anchorScreenY = e.getScreenY();
    anchorValue = getValue();
    lastShiftDown = fineMode = e.mods.isShiftDown();
    dragging = true;
    // The sentinel lies far outside the knob's angles (about 3.93 to 8.64), so the first tick of
    // the drag always records a trail entry.
    lastTrailAngle = -999.0f;
    trail.clear();
    startAnimationTimer();

    // Opening this notification raises the drag-start hooks and tells the slider's listeners.
    dragGesture = std::make_unique<juce::Slider::ScopedDragNotification>(*this);
    repaint();
}

void OrlintKnob::mouseDrag(const juce::MouseEvent& e)
{
    if (!dragging || !isEnabled())
        return;

    const bool shift = e.mods.isShiftDown();
    const int screenY = e.getScreenY();
    fineMode = shift;
    if (shift != lastShiftDown)
    {
        // Continue from the value reached, at the new rate, without a jump.
        anchorValue = getValue();
        anchorScreenY = screenY;
        lastShiftDown = shift;
    }

    // Screen coordinates keep the drag working past the knob's edges; moving up gives a positive
    // dy.
    const double dy = anchorScreenY - screenY;
    double v;
    if (proportionalDrag)
    {
        // Proportional mode is incremental. With 0.003 per pixel about 333 px cover the whole
        // travel, and with Shift (0.0008) 1250 px. It re-anchors on every event.
        const double p = valueToProportionOfLength(getValue()) + dy * (shift ? 0.0008 : 0.003);
        v = proportionOfLengthToValue(juce::jlimit(0.0, 1.0, p));
        anchorValue = v;
        anchorScreenY = screenY;
    }
    else
    {
        // The whole range spans 1200 px, or 2600 px with Shift. Example: range 0..100 and 60 px up
        // give a delta of 5, so an anchor of 50 yields 55.
        const double delta = (getMaximum() - getMinimum()) * dy / (shift ? 2600.0 : 1200.0);
        // Stepped mode snaps the anchor plus delta: anchor 10, delta 0.23 and step 0.5 give 10.23,
        // which snaps back to 10.0 until the drag covers a quarter step more.
        v = continuousDrag ? anchorValue + delta : snapToStep(anchorValue + delta, stepSize(shift));
        // The clamp comes after snapping, because snapping can step past either end.
        v = clampToRange(v);
    }

    setValueNow(v);
}

void OrlintKnob::mouseUp(const juce::MouseEvent&)
{
    if (!dragging)
        return;

    dragging = false;
    fineMode = false;
    // Ending the notification raises the drag-end hooks.
    dragGesture.reset();
}

void OrlintKnob::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Events with no vertical movement are ignored, as is any input while the field is open or
    // closing.
    if (!isEnabled() || valueEditor != nullptr || closingEditor || juce::exactlyEqual(wheel.deltaY, 0.0f))
        return;

    // Only the wheel's direction counts, so every event moves one fixed step whatever the device
    // reports.
    const double dir = wheel.deltaY > 0.0f ? 1.0 : -1.0;
    const bool shift = e.mods.isShiftDown();
    const double old = getValue();
    double v;
    if (proportionalDrag)
    {
        // The travel moves by 2% per event, or 0.5% with Shift.
        const double p = valueToProportionOfLength(old) + dir * (shift ? 0.005 : 0.02);
        v = proportionOfLengthToValue(juce::jlimit(0.0, 1.0, p));
    }
    else if (continuousDrag)
    {
        // Continuous mode moves by 1% of the range, or 0.2% with Shift.
        v = clampToRange(old + dir * (getMaximum() - getMinimum()) * (shift ? 0.002 : 0.01));
    }
    else
    {
        const double s = stepSize(shift);
        // Stepped mode snaps the result, so the value stays on the step grid.
        v = clampToRange(snapToStep(old + dir * s, s));
    }

    // A step smaller than half the slider's interval would snap straight back: take one
    // interval instead, so that every wheel event moves the knob.
    const double interval = getInterval();
    // Example: range 0..10, interval 1, continuous mode at 5. The 1% step gives 5.1, which snaps
    // back to 5, so 6 is used instead.
    if (interval > 0.0 && juce::approximatelyEqual(getNormalisableRange().snapToLegalValue(v), old))
        v = clampToRange(old + dir * interval);

    // Only the first event of a burst opens the host gesture; the rest of the burst reuses it.
    setHostGesture(true);
    setValueNow(v);

    // The burst's gesture ends once the wheel has rested; a later step postpones the end.
    const int step = ++wheelSteps;
    // The SafePointer makes a delayed check do nothing if the knob is deleted in the meantime.
    const juce::Component::SafePointer<OrlintKnob> safe(this);
    juce::Timer::callAfterDelay(wheelGestureMs,
                                [safe, step]
                                {
                                    if (safe != nullptr && safe->wheelSteps == step)
                                        safe->setHostGesture(false);
                                });
}

void OrlintKnob::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;

    // A link look flips only when the owner listens, since keeping the pair in step is its job.
    const auto toggleLook = [this](bool& flag, const std::function<void(bool)>& callback)
    {
        // Without a listener the flag stays as it is and the look does not change.
        if (!callback)
            return;
        flag = !flag;
        geometryValid = false;
        repaint();
        // The owner is told the new state after the knob has already redrawn in it.
        callback(flag);
    };

    if (e.mods.isCtrlDown())
    {
        // Ctrl-double-click sets the slider's double-click value as one gesture, then flashes the
        // knob and clears the trail.
        setValueAsGesture(getDoubleClickReturnValue());
        resetFlash = 1.0f;
        trail.clear();
        startAnimationTimer();
        repaint();
        if (onResetToDefault)
            onResetToDefault();
    }
    else if (e.mods.isShiftDown())
    {
        toggleLook(linked, onLinkToggled);
    }
    else if (e.mods.isAltDown())
    {
        toggleLook(invertLinked, onInvertLinkToggled);
    }
    else if (!closingEditor)
    {
        // Double-clicking while the field is open commits it; while it is closing, nothing
        // happens.
        if (valueEditor != nullptr)
            commitTextEditor();
        else
            openTextEditor();
    }
}

//==============================================================================
void OrlintKnob::rebuildGeometry()
{
    const int w = getWidth();
    // Too narrow: geometryValid stays false, and paint draws nothing.
    if (w <= 3)
        return;

    // Everything scales from the width. Width 60 gives c 30, body radius 12.6, arc radius 26.4,
    // pointer start 13.8 and the value text at y 44.6.
    c = (float)w / 2.0f;
    bodyRadius = 0.42f * c;
    arcRadius = 0.88f * c;
    pointerInnerRadius = bodyRadius + 0.04f * c;
    centre = {c, c};
    valueTextY = c + bodyRadius + 2.0f;
    bodyBounds = {c - bodyRadius, c - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius};
    squareBounds = {0.0f, 0.0f, 2.0f * c, 2.0f * c};

    trackPath.clear();
    trackPath.addCentredArc(c, c, arcRadius, arcRadius, 0.0f, kStartAngle, kStartAngle + kSweepAngle, true);
    bodyPath.clear();
    bodyPath.addEllipse(bodyBounds);

    // Points on the body's diagonal: k -0.6 lies towards the upper left, 0.8 towards the lower
    // right.
    const auto at = [this](float k) { return centre + juce::Point<float>(k, k) * bodyRadius; };
    shadeGradient = juce::ColourGradient(juce::Colours::transparentBlack, at(-0.6f),
                                         juce::Colours::black.withAlpha((juce::uint8)0x99), at(0.8f), false);
    shineGradient = juce::ColourGradient(juce::Colours::white.withAlpha((juce::uint8)0x58), at(-0.6f),
                                         juce::Colours::transparentWhite, at(0.1f), false);
    vignetteGradient = juce::ColourGradient(juce::Colours::transparentBlack, centre,
                                            juce::Colours::black.withAlpha((juce::uint8)0x55), at(0.7f), true);

    // Width 60 gives 0.18*60+0.5 = 11.3 pt, inside 10.5..14.5. fontScale applies after the clamp,
    // so it can leave that range.
    valueFont = OrzFonts::font(juce::jlimit(10.5f, 14.5f, 0.18f * (float)w + 0.5f) * fontScale);
    nameFont = OrzFonts::font(juce::jlimit(9.5f, 12.5f, 0.16f * (float)w + 0.5f) * fontScale);
    geometryValid = true;
}

void OrlintKnob::drawPointer(juce::Graphics& g, float angle, juce::Colour colour) const
{
    // Angles run clockwise from straight up: x uses sin, and y uses -cos because screen y grows
    // downwards.
    const juce::Point<float> dir(std::sin(angle), -std::cos(angle));
    const juce::Point<float> across(-dir.y, dir.x);
    const float len = 0.1f * c;
    const auto inner = centre + dir * pointerInnerRadius;
    const auto tip = centre + dir * arcRadius;
    // The arrowhead's base sits 1.5*len behind the tip and is len wide; the shaft runs from just
    // outside the body to the tip.
    const auto base = tip - dir * (1.5f * len);

    g.setColour(colour);
    g.drawLine({inner, tip}, 1.3f);
    juce::Path head;
    head.addTriangle(tip, base + across * (0.5f * len), base - across * (0.5f * len));
    g.fillPath(head);
}

void OrlintKnob::paint(juce::Graphics& g)
{
    // After a rebuild the geometry can still be invalid for a knob 3 px wide or less; then nothing
    // is drawn.
    if (!geometryValid)
        rebuildGeometry();
    if (!geometryValid)
        return;

    const double v = getValue();
    const double d = getDoubleClickReturnValue();
    const float valueAngle = angleOfValue(v);
    const float defaultAngle = angleOfValue(d);
    const bool offDefault = std::abs(v - d) > defaultTolerance;
    const auto accent = highlight ? highlightAccent : kColAccent;
    const juce::PathStrokeType thin(2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour(kColTrackInactive);
    g.strokePath(trackPath, thin);

    // The value arc starts at the default, not at the scale's start. It is skipped when value and
    // default are within tolerance or map to nearly the same angle.
    if (offDefault && std::abs(valueAngle - defaultAngle) > 0.001f)
    {
        juce::Path arc;
        arc.addCentredArc(c, c, arcRadius, arcRadius, 0.0f, defaultAngle, valueAngle, true);
        g.setColour(accent.withAlpha((juce::uint8)0x33));
        g.strokePath(arc, juce::PathStrokeType(5.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour(accent);
        g.strokePath(arc, thin);
    }

    // The inverse-link colour wins over the link colour, which wins over the plain body.
    g.setColour(invertLinked ? kColLinkedAlt : (linked ? kColLinkedTop : kColBodyTop));
    g.fillPath(bodyPath);
    g.setGradientFill(shadeGradient);
    g.fillPath(bodyPath);
    g.setGradientFill(shineGradient);
    g.fillPath(bodyPath);

    // The border is highlight first, then neutral at the default, then an accent that is stronger
    // while linked.
    juce::Colour border;
    if (highlight)
        border = highlightAccent.withAlpha((juce::uint8)0xe6);
    else if (!offDefault)
        border = kColBodyBorder;
    else
        border = (invertLinked ? highlightAccent : kColAccent)
                     .withAlpha((juce::uint8)(linked || invertLinked ? 0xe6 : 0xb2));
    g.setColour(border);
    g.drawEllipse(bodyBounds, 2.5f);

    if (fineGlow > 0.0f)
    {
        const float gl = fineGlow;
        // At full glow the rings sit 3 and 6 px outside the body with a 4 px stroke; both shrink
        // and fade with the glow.
        const float rings[] = {bodyRadius + 3.0f * gl, bodyRadius + 6.0f * gl};
        const float alphas[] = {gl * 0.3764706f, gl * 0.14509805f};
        for (int i = 0; i < 2; ++i)
        {
            g.setColour(kColAccent.withAlpha(OrzSig::alphaOf(alphas[i])));
            g.drawEllipse(juce::Rectangle<float>(2.0f * rings[i], 2.0f * rings[i]).withCentre(centre), 4.0f * gl);
        }
    }

    g.setGradientFill(vignetteGradient);
    g.fillPath(bodyPath);

    if (resetFlash > 0.0f)
    {
        // A radial white flash reaching one radius c from the centre, faded by resetFlash.
        g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(OrzSig::alphaOf(0.7f * resetFlash)),
                                               centre, juce::Colours::transparentWhite, {centre.x + c, centre.y},
                                               true));
        g.fillEllipse(squareBounds);
    }

    for (const auto& entry : trail)
        if (entry.alpha > 0.0f)
            drawPointer(g, entry.angle, accent.withAlpha(OrzSig::alphaOf(juce::jmin(entry.alpha * 0.15f, 1.0f))));

    drawPointer(g, valueAngle, highlight ? highlightAccent : (offDefault ? kColAccent : kColBodyBorder));

    const auto width = (float)getWidth();
    // The value text is hidden while the field is open, since the field covers that place.
    if (valueEditor == nullptr)
    {
        g.setFont(valueFont);
        g.setColour(kColValueText);
        g.drawText(getTextFromValue(v), juce::Rectangle<float>(0.0f, valueTextY, width, 14.0f),
                   juce::Justification::centred, false);
    }

    g.setFont(nameFont);
    g.setColour(kColNameText);
    g.drawText(shownName, juce::Rectangle<float>(0.0f, valueTextY + 14.0f, width, 13.0f), juce::Justification::centred,
               false);
}

void OrlintKnob::timerCallback()
{
    // An invisible knob skips the tick but keeps the timer running, so its animation resumes when
    // shown.
    if (!isVisible())
        return;

    if (dragging)
    {
        const float a = angleOfValue(getValue());
        // A new trail entry is recorded only when the angle has moved, so holding still during a
        // drag adds nothing.
        if (std::abs(a - lastTrailAngle) > 0.001f)
        {
            trail.push_back({a, 1.0f});
            while (trail.size() > maxTrailEntries)
                trail.pop_front();
            lastTrailAngle = a;
        }
    }

    bool animating = false;
    for (auto& entry : trail)
    {
        if (entry.alpha > 0.0f)
        {
            // Entries already at 0 are skipped, so only fading ones keep the timer busy.
            entry.alpha = fadeStep(entry.alpha, 1.0f / 120.0f);
            animating = animating || entry.alpha > 0.0f;
        }
    }

    if (resetFlash > 0.0f)
    {
        // The flash fades over 18 ticks, about 290 ms. While dragging the knob keeps repainting
        // even with nothing fading.
        resetFlash = fadeStep(resetFlash, 1.0f / 18.0f);
        animating = true;
    }
    else if (dragging)
    {
        animating = true;
    }

    if (fineMode && fineGlow < 1.0f)
    {
        // The glow rises in 8 ticks and falls in 12.
        fineGlow = juce::jmin(fineGlow + 0.125f, 1.0f);
        animating = true;
    }
    else if (!fineMode && fineGlow > 0.0f)
    {
        fineGlow = fadeStep(fineGlow, 1.0f / 12.0f);
        animating = true;
    }

    // A host may hand the window the keyboard focus only after the field opened, and the window gives
    // it to its first part that takes it: the field claims it then.
    const bool fieldAwaitsFocus = valueEditor != nullptr && !closingEditor && !valueEditor->hasKeyboardFocus(false);
    if (fieldAwaitsFocus)
        if (auto* peer = getPeer(); peer != nullptr && peer->isFocused())
            valueEditor->grabKeyboardFocus();

    // The timer stops only when nothing fades, no drag runs and the field does not wait for focus.
    if (animating)
        repaint();
    else if (!dragging && !fieldAwaitsFocus)
        stopTimer();
}

//==============================================================================
void OrlintKnob::openTextEditor()
{
    // valueTextY is needed below to place the field.
    if (!geometryValid)
        rebuildGeometry();

    const int w = getWidth();
    // The old field is deleted before its look-and-feel is replaced, so no editor ever outlives
    // the look it uses.
    valueEditor.reset();
    editorLookAndFeel = std::make_unique<RoundedEditorLAF>(kColAccent);
    valueEditor = std::make_unique<juce::TextEditor>(juce::String());
    valueEditor->setLookAndFeel(editorLookAndFeel.get());

    const double v = getValue();
    const bool useTextFunction = !plainTypedEntry && textFromValueFunction != nullptr;
    // Without a change message: a pending one would put this text back over what the user types.
    valueEditor->setText(useTextFunction ? textFromValueFunction(v) : juce::String(v, 2), false);
    // Everything is selected, so the first key typed replaces the text.
    valueEditor->selectAll();
    // The field's font follows the width but ignores fontScale.
    valueEditor->setFont(OrzFonts::font(juce::jlimit(10.0f, 14.0f, 0.18f * (float)w)));

    valueEditor->setColour(juce::TextEditor::backgroundColourId, editorBackground);
    valueEditor->setColour(juce::TextEditor::textColourId, kColAccent);
    valueEditor->setColour(juce::TextEditor::outlineColourId, kColAccent.withAlpha((juce::uint8)0xcc));
    valueEditor->setColour(juce::TextEditor::focusedOutlineColourId, kColAccent);
    valueEditor->setJustification(juce::Justification::centred);
    valueEditor->setIndents(4, 2);

    const juce::Component::SafePointer<OrlintKnob> safe(this);
    const auto commit = [safe]
    {
        if (safe != nullptr)
            safe->commitTextEditor();
    };
    // Return, focus loss and a click elsewhere all commit; commitTextEditor's guard makes the
    // second of two triggers do nothing.
    valueEditor->onReturnKey = commit;
    valueEditor->onFocusLost = commit;
    valueEditor->onEscapeKey = [safe]
    {
        if (safe != nullptr)
            safe->cancelTextEditor();
    };
    outsideClickWatch = std::make_unique<OutsideClickWatch>(*this, commit);

    addAndMakeVisible(*valueEditor);

    // Width 60 gives fullW 30 and x0 15: the field starts at 22, yi+8 with size 15x11 and grows to
    // 15, yi with size 30x22.
    const int fullW = juce::roundToInt((double)w / 2.0);
    const int x0 = (w - fullW) / 2;
    const int yi = juce::roundToInt(valueTextY);
    valueEditor->setBounds(x0 + fullW / 4, yi + 8, fullW / 2, 11);
    juce::Desktop::getInstance().getAnimator().animateComponent(valueEditor.get(), {x0, yi, fullW, 22}, 1.0f, openMs,
                                                                false, 0.0, 0.0);

    valueEditor->grabKeyboardFocus();
    // If the window has no focus yet, the timer keeps retrying in timerCallback.
    if (!valueEditor->hasKeyboardFocus(false))
        startAnimationTimer();
    repaint();
}

void OrlintKnob::commitTextEditor()
{
    if (valueEditor == nullptr || closingEditor)
        return;

    // While this flag is set, the mouse, the wheel and further commits are all ignored until
    // finishClosing clears it.
    closingEditor = true;
    const auto text = valueEditor->getText();
    // Plain text goes through juce::String::getDoubleValue, which reads text that is not a number
    // as 0; finishClosing clamps the result.
    const double typed =
        (!plainTypedEntry && valueFromTextFunction != nullptr) ? valueFromTextFunction(text) : text.getDoubleValue();

    // Typing the default flashes the knob like a reset does.
    if (std::abs(typed - getDoubleClickReturnValue()) <= defaultTolerance)
    {
        resetFlash = 1.0f;
        startAnimationTimer();
    }

    closeTextEditor(typed);
}

void OrlintKnob::cancelTextEditor()
{
    if (valueEditor == nullptr || closingEditor)
        return;

    closingEditor = true;
    closeTextEditor(std::nullopt);
}

void OrlintKnob::closeTextEditor(std::optional<double> typedValue)
{
    // The click watch goes at once, so a click during the shrink cannot commit a second time.
    outsideClickWatch.reset();
    const auto b = valueEditor->getBounds();
    // The field shrinks to half its size, centred horizontally, and fades to alpha 0.
    juce::Desktop::getInstance().getAnimator().animateComponent(
        valueEditor.get(),
        {b.getX() + b.getWidth() / 2 - b.getWidth() / 4, b.getY() + 8, b.getWidth() / 2, b.getHeight() / 2}, 0.0f,
        closeMs, false, 0.0, 0.0);

    const juce::Component::SafePointer<OrlintKnob> safe(this);
    // The lambda holds its own copy of typedValue; nullopt means the field was cancelled.
    juce::Timer::callAfterDelay(closeMs,
                                [safe, typedValue]
                                {
                                    if (safe != nullptr)
                                        safe->finishClosing(typedValue);
                                });
}

void OrlintKnob::finishClosing(std::optional<double> typedValue)
{
    if (valueEditor != nullptr)
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation(valueEditor.get(), false);
        valueEditor->setLookAndFeel(nullptr);
        // closingEditor stays set while the editor dies, so its focus loss commits nothing.
        valueEditor.reset();
    }
    // The look-and-feel is released only after the editor that used it is gone.
    editorLookAndFeel.reset();
    closingEditor = false;

    if (typedValue.has_value())
        setValueAsGesture(clampToRange(*typedValue));
    repaint();
}
