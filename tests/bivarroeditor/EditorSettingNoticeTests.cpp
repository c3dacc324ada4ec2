// The settings saved with the state that are no parameters: the host hears of each change the user
// makes to one, so that it counts the project as modified, and of nothing else.
#include "bivarroeditor/EditorFixture.h"
#include "support/HostNotices.h"
#include "widgets/KnobTestKit.h"

#include <functional>
#include <memory>

namespace
{
// Adds whole clicks, repeated ticks and a fresh start for each case, so that no case's settings
// carry over into the next.
struct EditorSettingNotices : EditorFixture
{
    // A press and then a release at the same point make one whole click.
    void click(BivoButton& b)
    {
        b.mouseDown(knobtest::eventAt(b, 0, knobtest::none));
        b.mouseUp(knobtest::eventAt(b, 0, knobtest::none));
    }

    void tick(int times)
    {
        for (int i = 0; i < times; ++i)
            probe->tick();
    }

    void clickGraphic() { click(probe->button("graphic")); }

    // Opens the editor anew on a fresh project and does what the user did first; what the host
    // hears from then on is counted.
    std::unique_ptr<HostNotices> freshStartAfter(const std::function<void(EditorSettingNotices&)>& before)
    {
        // The editor is closed before the restore and opened again afterwards, so it starts from
        // the restored defaults.
        close();
        // A new processor's saved state serves as the defaults. Restoring it into the fixture's
        // processor undoes whatever an earlier case changed.
        BivarroAudioProcessor fresh;
        juce::MemoryBlock defaults;
        fresh.getStateInformation(defaults);
        processor.setStateInformation(defaults.getData(), (int)defaults.getSize());
        open();
        before(*this);
        // Two ticks let anything the first step tells the host go out. The counter is created only
        // after them, so only later notices are counted.
        tick(2);
        return std::make_unique<HostNotices>(processor);
    }
};

// One setting: what the user did first, the change under study, and a check on the processor that
// the change took effect.
struct Case
{
    const char* setting;
    // What the user did before, which may tell the host of its own.
    std::function<void(EditorSettingNotices&)> before;
    std::function<void(EditorSettingNotices&)> change;
    std::function<bool(const BivarroAudioProcessor&)> changed;
};

// The empty first step, for cases that start from the defaults.
void nothing(EditorSettingNotices&) {}

const std::vector<Case>& cases()
{
    // Built on the first call and kept for the rest of the run.
    static const std::vector<Case> table{
        {"language", nothing,
         [](EditorSettingNotices& f)
         { f.probe->helpPanel().espanolToggle.setToggleState(true, juce::sendNotificationSync); },
         [](const BivarroAudioProcessor& p) { return p.settings.languageSpanish.load(); }},
        {"tooltips", nothing,
         [](EditorSettingNotices& f)
         { f.probe->helpPanel().tooltipsToggle.setToggleState(true, juce::sendNotificationSync); },
         [](const BivarroAudioProcessor& p) { return p.settings.tooltipsEnabled.load(); }},
        {"meter hold", nothing,
         [](EditorSettingNotices& f)
         {
             auto& meter = f.probe->meter(true);
             // A shift-click on the meter the probe returns for true.
             meter.mouseDown(knobtest::eventAt(meter, meter.getScreenY() + 5, knobtest::shift));
         },
         [](const BivarroAudioProcessor& p) { return p.settings.meterHold.load(); }},
        {"width", nothing, [](EditorSettingNotices& f) { f.editor->setSize(460, f.editor->getHeight() * 460 / 380); },
         [](const BivarroAudioProcessor& p) { return p.settings.editorWidth.load() == 460; }},
        {"a knob pair's link", nothing, [](EditorSettingNotices& f) { f.probe->knob("gainL").onLinkToggled(true); },
         [](const BivarroAudioProcessor& p) { return p.settings.linkGain.load() == 1; }},
        {"every all-pass link at once", nothing, [](EditorSettingNotices& f) { f.click(f.probe->button("linkAll")); },
         [](const BivarroAudioProcessor& p)
         { return p.settings.linkFreq.load() == 1 && p.settings.linkQ.load() == 1; }},
        {"active slot", nothing, [](EditorSettingNotices& f) { f.probe->header("B").onClick(); },
         [](const BivarroAudioProcessor& p) { return p.settings.activeSlot.load() == 1; }},
        {"slot A's contents",
         [](EditorSettingNotices& f)
         {
             // Switching to slot B and moving its gain makes slot A's copy differ from what A held
             // before.
             f.probe->header("B").onClick();
             f.setParameter("gainL", -6.0f);
         },
         [](EditorSettingNotices& f) { f.probe->header("copyA").onClick(); },
         [](const BivarroAudioProcessor& p)
         { return juce::exactlyEqual((float)p.slots[0].getChildWithProperty("id", "gainL")["value"], -6.0f); }},
        {"analyser opened", nothing, [](EditorSettingNotices& f) { f.clickGraphic(); },
         [](const BivarroAudioProcessor& p) { return p.settings.analyserOpen.load(); }},
        {"analyser closed by its button", [](EditorSettingNotices& f) { f.clickGraphic(); },
         [](EditorSettingNotices& f) { f.clickGraphic(); },
         [](const BivarroAudioProcessor& p) { return !p.settings.analyserOpen.load(); }},
        {"analyser closed by its window", [](EditorSettingNotices& f) { f.clickGraphic(); },
         [](EditorSettingNotices& f) { f.probe->analyserWindow()->closeButtonPressed(); },
         [](const BivarroAudioProcessor& p) { return !p.settings.analyserOpen.load(); }},
    };
    return table;
}

// Every setting away from its default, the analyser open, as a project saved after the user changed
// them all.
void setEverything(BivarroSettings& s)
{
    // These are written straight into the settings, as a restored project would hold them, and not
    // through the editor.
    s.editorWidth = 460;
    s.tooltipsEnabled = true;
    s.languageSpanish = true;
    s.meterHold = true;
    s.linkGain = 1;
    s.linkPan = -1;
    s.linkQ = 1;
    s.analyserCfgOpen = true;
    s.analyserOpen = true;
    s.analyserZoom = 2.0f;
    s.analyserWinX = 40;
    s.analyserWinY = 60;
    s.activeSlot = 2;
}
} // namespace

TEST_F(EditorSettingNotices, EachChangeFromTheEditorTellsTheHostOnce)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE(c.setting);
        const auto notices = freshStartAfter(c.before);
        // The change is made only after the fresh start, so the counter sees it alone.
        c.change(*this);
        tick(3);
        EXPECT_TRUE(c.changed(processor));
        // Exactly one notice: neither none nor a repeat from later ticks.
        EXPECT_EQ(notices->stateChanges, 1);
        close();
        EXPECT_EQ(notices->stateChanges, 1) << "closing the editor is no change";
    }
}

// Clicks that leave every saved setting as it was tell the host nothing, or it would ask to save a
// project nobody changed.
TEST_F(EditorSettingNotices, ClicksThatChangeNoSettingTellTheHostNothing)
{
    const struct
    {
        const char* click;
        std::function<void(EditorSettingNotices&)> before, change;
    } cases[] = {
        {"the lit slot A", nothing, [](EditorSettingNotices& f) { f.probe->header("A").onClick(); }},
        {"the lit slot B", [](EditorSettingNotices& f) { f.probe->header("B").onClick(); },
         [](EditorSettingNotices& f) { f.probe->header("B").onClick(); }},
        {"copy to slot A twice",
         [](EditorSettingNotices& f)
         {
             f.probe->header("B").onClick();
             f.probe->header("copyA").onClick();
         },
         [](EditorSettingNotices& f) { f.probe->header("copyA").onClick(); }},
    };
    // Each click either picks the slot already lit or copies the same contents again, and none of
    // them may reach the host.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.click);
        const auto notices = freshStartAfter(c.before);
        c.change(*this);
        tick(3);
        EXPECT_EQ(notices->stateChanges, 0);
    }
}

TEST_F(EditorSettingNotices, OpeningTickingAndClosingTheEditorTellsTheHostNothing)
{
    // Runs once from the defaults and once with every setting changed, so an editor that takes up
    // non-default stored values while opening is covered too.
    for (const bool everything : {false, true})
    {
        SCOPED_TRACE(everything ? "every setting changed" : "defaults");
        close();
        if (everything)
            setEverything(processor.settings);
        // Counting starts after the settings are written, so only the openings, ticks and closings
        // are counted.
        HostNotices notices(processor);
        // Two openings, so the second also opens over whatever the first editor left behind.
        for (int opening = 0; opening < 2; ++opening)
        {
            open();
            tick(5);
            close();
        }
        EXPECT_EQ(notices.stateChanges, 0);
    }
}

TEST_F(EditorSettingNotices, RestoreWhileTheEditorIsOpenTellsTheHostNothing)
{
    // The editor keeps its own link states over a restore's, but that is none of the user's doing.
    BivarroAudioProcessor other;
    // Another processor's state serves as a project saved with everything changed.
    setEverything(other.settings);
    other.settings.analyserOpen = false;
    juce::MemoryBlock saved;
    other.getStateInformation(saved);

    HostNotices notices(processor);
    // Restored while the fixture's editor is still open.
    processor.setStateInformation(saved.getData(), (int)saved.getSize());
    tick(5);
    // Shows that the restore took effect, so the zero count below cannot come from a failed
    // restore.
    EXPECT_TRUE(processor.settings.languageSpanish.load());
    EXPECT_EQ(notices.stateChanges, 0);
}
