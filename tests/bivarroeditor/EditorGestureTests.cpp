/*
 * Checks that each way the editor changes a parameter reaches the host as exactly one begin/end
 * gesture pair around its changes, with nothing on any other parameter. The ways tested are a knob
 * drag, a wheel burst, a modifier double-click reset, a typed value and a switch click.
 * EditorGestures attaches one GestureLog to every processor parameter after the fixture opens the
 * editor. Each case clears the log before acting.
 */
#include "bivarroeditor/EditorFixture.h"
#include "widgets/KnobTestKit.h"

namespace
{
struct EditorGestures : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        for (auto* p : processor.getParameters())
            p->addListener(&log);
    }

    void TearDown() override
    {
        // The editor is closed before the listeners are removed, so gesture ends sent while the
        // editor is destroyed still reach the log.
        EditorFixture::TearDown();
        for (auto* p : processor.getParameters())
            p->removeListener(&log);
    }

    int indexOf(const juce::String& id) { return processor.apvts.getParameter(id)->getParameterIndex(); }

    // Exactly one balanced gesture on the parameter, every change inside it, and nothing on any other.
    void expectOneGestureOn(const juce::String& id, const std::string& what)
    {
        const int index = indexOf(id);
        // Only parameters that logged something are visited. Every other parameter must have no
        // changes and balanced begins and ends.
        for (const auto& [i, c] : log.counts)
        {
            if (i == index)
            {
                EXPECT_EQ(c.begins, 1) << what;
                EXPECT_EQ(c.ends, 1) << what;
                EXPECT_GE(c.changes, 1) << what;
                EXPECT_EQ(c.changesOutsideGestures, 0) << what;
            }
            else
            {
                EXPECT_EQ(c.changes, 0) << what << ": parameter " << i << " moved too";
                EXPECT_EQ(c.begins, c.ends) << what << ": parameter " << i;
            }
        }
        // Without this check, a target that logged nothing would pass the loop above without any
        // failure.
        EXPECT_TRUE(log.counts.count(index) == 1) << what << ": no gesture at all";
    }

    // Upwards, or downwards from a knob that stands at its maximum.
    void drag(OrlintKnob& knob, int pixels)
    {
        // Moving up lowers y, since y is 500 - dir * step. With 120 pixels the loop sends 13
        // drags, at steps 0, 10, and so on up to 120.
        const int dir = knob.getValue() >= knob.getMaximum() ? -1 : 1;
        knob.mouseDown(knobtest::eventAt(knob, 500, knobtest::none));
        for (int step = 0; step <= pixels; step += 10)
            knob.mouseDrag(knobtest::eventAt(knob, 500 - dir * step, knobtest::none));
        knob.mouseUp(knobtest::eventAt(knob, 500 - dir * pixels, knobtest::none));
    }

    GestureLog log;
};
} // namespace

TEST_F(EditorGestures, DraggingAnyKnobIsOneGesture)
{
    for (const auto& id : probe->knobIdsInOrder())
    {
        log.counts.clear();
        int dragHooks = 0;
        auto& knob = probe->knob(id);
        // Both hooks add to one counter, so a drag that calls each once gives 2.
        knob.onDragStart = [&dragHooks] { ++dragHooks; };
        knob.onDragEnd = [&dragHooks] { ++dragHooks; };
        drag(knob, 120);
        expectOneGestureOn(id, id.toStdString());
        EXPECT_EQ(dragHooks, 2) << id << ": the owner's drag hooks still run";
        // The hooks are cleared because they capture dragHooks, a local that ends with this
        // iteration.
        knob.onDragStart = nullptr;
        knob.onDragEnd = nullptr;
    }
}

TEST_F(EditorGestures, AWheelBurstIsOneGestureEndingWhenTheWheelRests)
{
    auto& knob = probe->knob("width");
    int dragHooks = 0;
    knob.onDragStart = [&dragHooks] { ++dragHooks; };
    // Steps back to back: the burst ends on a timer, and a busy machine may hold up a message loop
    // between steps for longer than the wheel's rest.
    for (int i = 0; i < 6; ++i)
        knobtest::wheel(knob, 0.1f);
    // This reference into the map is used only before the later clear() removes the entry.
    const auto& c = log.counts[indexOf("width")];
    EXPECT_EQ(c.begins, 1);
    EXPECT_EQ(c.ends, 0) << "still open while the wheel turns";
    // Gives the wheel's rest timer time to end the burst.
    knobtest::runMessageLoop(500);
    expectOneGestureOn("width", "wheel");
    EXPECT_EQ(dragHooks, 0) << "the wheel is no drag";

    // A drag after a burst closes the burst first.
    log.counts.clear();
    knobtest::wheel(knob, -0.1f);
    drag(knob, 50);
    // The wheel opens a burst and the drag must close it before opening its own, which gives two
    // pairs.
    EXPECT_EQ(log.counts[indexOf("width")].begins, 2);
    EXPECT_EQ(log.counts[indexOf("width")].ends, 2);
    EXPECT_EQ(log.counts[indexOf("width")].changesOutsideGestures, 0);
}

TEST_F(EditorGestures, ResetAndTypedValuesAreOneGestureEach)
{
    auto& gain = probe->knob("gainL");
    // Sets -12 first so the reset has a move to make; it then counts exactly one change, from -12
    // to 0.
    gain.setValue(-12.0, juce::sendNotificationSync);
    log.counts.clear();
    knobtest::doubleClick(gain, knobtest::ctrl);
    EXPECT_EQ(raw("gainL"), 0.0f);
    const auto& c = log.counts[indexOf("gainL")];
    // The two clicks before the double-click are drags that move nothing.
    EXPECT_EQ(c.begins, c.ends);
    EXPECT_EQ(c.changesOutsideGestures, 0);
    EXPECT_EQ(c.changes, 1);

    log.counts.clear();
    auto& freq = probe->knob("apFcR");
    OrlintKnobProbe kp(freq);
    freq.openTextEditor();
    ASSERT_NE(kp.editor(), nullptr);
    kp.editor()->setText("2k");
    freq.commitTextEditor();
    // Lets any asynchronous part of the commit finish before the value is read.
    knobtest::runMessageLoop(400);
    EXPECT_NEAR(raw("apFcR"), 2000.0f, 0.5f);
    expectOneGestureOn("apFcR", "typed value");
}

TEST_F(EditorGestures, EverySwitchClickIsOneGesture)
{
    // Each pair is a button name and the parameter it drives; the order buttons set apOrder2L and
    // apOrder2R.
    const std::pair<const char*, const char*> cases[] = {
        {"polarityL", "polarityL"}, {"polarityR", "polarityR"}, {"muteL", "muteL"}, {"muteR", "muteR"},
        {"muteMid", "muteMid"},     {"muteSide", "muteSide"},   {"mono", "mono"},   {"bypass", "bypass"},
        {"orderL", "apOrder2L"},    {"orderR", "apOrder2R"}};
    for (const auto& [button, id] : cases)
    {
        log.counts.clear();
        auto& b = probe->button(button);
        b.mouseDown(knobtest::eventAt(b, 0, knobtest::none));
        b.mouseUp(knobtest::eventAt(b, 0, knobtest::none));
        expectOneGestureOn(id, button);
    }
}

TEST_F(EditorGestures, ClosingTheEditorMidBurstStillEndsTheGesture)
{
    knobtest::wheel(probe->knob("trimOut"), 0.1f);
    // Closes while the burst is still open, so its rest timer never fires. The end must still be
    // sent, and the log, a fixture member, is still there to count it.
    close();
    const auto& c = log.counts[indexOf("trimOut")];
    EXPECT_EQ(c.begins, 1);
    EXPECT_EQ(c.ends, 1);
}
