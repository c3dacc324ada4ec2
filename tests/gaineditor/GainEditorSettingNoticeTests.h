#pragma once

#include "gaineditor/GainEditorFaceTest.h"
#include "support/HostNotices.h"
#include "widgets/KnobTestKit.h"

#include <functional>

// The settings saved with the state that are no parameters: the host hears of each change the user
// makes to one, so that it counts the project as modified, and of nothing else.
template <typename Traits> class GainEditorSettingNoticeTest : public GainEditorFaceTest<Traits>
{
protected:
    using Editor = typename Traits::Editor;

    struct Case
    {
        const char* setting;
        std::function<void(Editor&)> change;
        std::function<bool(const GainPairEditorSettings&)> changed;
        // Doing it again changes the setting back, rather than setting the same value.
        bool repeatToggles = false;
    };

    static std::vector<Case> cases()
    {
        return {
            {"language", [](Editor& e) { e.helpPanel.espanolToggle.setToggleState(true, juce::sendNotificationSync); },
             [](const GainPairEditorSettings& s) { return s.isSpanish.load(); }},
            {"tooltips", [](Editor& e) { e.helpPanel.tooltipsToggle.setToggleState(true, juce::sendNotificationSync); },
             [](const GainPairEditorSettings& s) { return s.tooltipsOn.load(); }},
            {"meter hold",
             [](Editor& e)
             { e.meter.mouseDown(knobtest::eventAt(e.meter, e.meter.getScreenY() + 5, knobtest::shift)); },
             [](const GainPairEditorSettings& s) { return s.meterHold.load(); }, true},
            {"width", [](Editor& e) { e.setSize(420, 420); },
             [](const GainPairEditorSettings& s) { return s.editorWidth.load() == 420; }},
        };
    }

    // Every setting away from its default, as a project saved after the user changed them all.
    void setEverything()
    {
        auto& s = this->proc->editorSettings;
        s.isSpanish = true;
        s.tooltipsOn = true;
        s.meterHold = true;
        s.editorWidth = 500;
    }
};
TYPED_TEST_SUITE_P(GainEditorSettingNoticeTest);

TYPED_TEST_P(GainEditorSettingNoticeTest, EachChangeFromTheEditorTellsTheHostOnce)
{
    for (const auto& c : this->cases())
    {
        SCOPED_TRACE(c.setting);
        this->freshProcessor();
        auto& e = this->openEditor();
        HostNotices notices(*this->proc);
        c.change(e);
        this->tickEditor(3);
        EXPECT_TRUE(c.changed(this->proc->editorSettings));
        EXPECT_EQ(notices.stateChanges, 1);

        // The same value once more is no change.
        c.change(e);
        this->tickEditor(3);
        EXPECT_EQ(notices.stateChanges, c.repeatToggles ? 2 : 1);
    }
}

TYPED_TEST_P(GainEditorSettingNoticeTest, OpeningTickingAndClosingTheEditorTellsTheHostNothing)
{
    for (const bool everything : {false, true})
    {
        SCOPED_TRACE(everything ? "every setting changed" : "defaults");
        this->freshProcessor();
        if (everything)
            this->setEverything();
        HostNotices notices(*this->proc);
        this->openEditor();
        this->tickEditor(5);
        this->editor.reset();
        this->openEditor();
        this->tickEditor(5);
        this->editor.reset();
        EXPECT_EQ(notices.stateChanges, 0);
    }
}

TYPED_TEST_P(GainEditorSettingNoticeTest, RestoreWhileTheEditorIsOpenTellsTheHostNothing)
{
    this->setEverything();
    juce::MemoryBlock saved;
    this->proc->getStateInformation(saved);
    this->freshProcessor();
    this->openEditor();
    HostNotices notices(*this->proc);
    this->proc->setStateInformation(saved.getData(), (int)saved.getSize());
    this->tickEditor(5);
    EXPECT_TRUE(this->proc->editorSettings.isSpanish.load());
    EXPECT_EQ(notices.stateChanges, 0);
}

REGISTER_TYPED_TEST_SUITE_P(GainEditorSettingNoticeTest, EachChangeFromTheEditorTellsTheHostOnce,
                            OpeningTickingAndClosingTheEditorTellsTheHostNothing,
                            RestoreWhileTheEditorIsOpenTellsTheHostNothing);
