/*
 * Typed tests for a gain editor's texts and the windows that carry them: language switching, help
 * text lines, the help and tooltip windows, tooltip timing, meter hold, the link ID box and the
 * logo link. Each test opens an editor through the fixture's openEditor and reaches its parts
 * directly. Per-editor differences come from Traits, which supplies its own text rows, help lines
 * and knob name, plus a fallback for part names the shared lookup does not know. Shared and Traits
 * rows are read through the same shownText lookup and compared row by row in both languages.
 */
#pragma once

#include "gaineditor/GainEditorFaceTest.h"
#include "gainpair/ui/ProductLinks.h"
#include "gainpair/ui/SmallComboLAF.h"
#include "support/HelpPanelLayout.h"
#include "support/TooltipLookup.h"
#include "support/WindowManagerAtoms.h"
#include "widgets/KnobTestKit.h"
#include "widgets/OrlintMeterProbe.h"

template <typename Traits> class GainEditorTextTest : public GainEditorFaceTest<Traits>
{
protected:
    using Editor = typename Traits::Editor;

    // Named parts are read through their tooltip, so each must be a TooltipClient, or the
    // reference dynamic_cast throws std::bad_cast. compCaption is read by its label text instead,
    // and any other name goes to Traits::ownText.
    static juce::String shownText(Editor& e, const juce::String& name)
    {
        if (auto* part = GainEditorFaceTest<Traits>::partNamed(e, name))
            return dynamic_cast<juce::TooltipClient&>(*part).getTooltip();
        if (name == "compCaption")
            return e.compensationCaption.getText();
        return Traits::ownText(e, name);
    }

    // Besides the translated rows, this checks the help text and the toggle against the language,
    // plus three texts that must read the same in both languages.
    static void expectLanguage(Editor& e, bool spanish)
    {
        const auto check = [&](const auto& table)
        {
            for (const auto& row : table)
                EXPECT_EQ(shownText(e, row.name), spanish ? row.spanish : row.english) << row.name;
        };
        check(Traits::ownTexts);
        check(sharedGainEditorTexts);
        EXPECT_EQ(e.helpPanel.textView.getText(), spanish ? Editor::helpTextSpanish() : Editor::helpTextEnglish());
        EXPECT_EQ(e.helpPanel.espanolToggle.getToggleState(), spanish);
        EXPECT_EQ(e.gainCaption.getText(), "Ovrel:");
        EXPECT_EQ(e.linkIdLabel.getText(), "Link ID");
        EXPECT_EQ(OrlintKnobProbe(e.knob).shownName(), Traits::knobName);
    }
};
TYPED_TEST_SUITE_P(GainEditorTextTest);

// The help panel's "Espanol" switch brings every text and the help window's title into Spanish and
// back, and the processor keeps the choice.
TYPED_TEST_P(GainEditorTextTest, EspanolToggleSwitchesEveryTextAndTheHelpTitle)
{
    auto& e = this->openEditor();
    this->expectLanguage(e, false);
    // The first click creates the help window with the help panel as its content; the title then
    // follows the language.
    e.helpButton.onClick();
    ASSERT_NE(e.helpWindow, nullptr);
    EXPECT_EQ(e.helpWindow->getName(), "Help");
    EXPECT_EQ(e.helpWindow->getContentComponent(), &e.helpPanel);

    for (bool spanish : {true, false})
    {
        // With synchronous notification, the toggle updates every text, the window title and the
        // stored setting before the checks run. The second pass checks that switching back
        // restores English.
        e.helpPanel.espanolToggle.setToggleState(spanish, juce::sendNotificationSync);
        this->expectLanguage(e, spanish);
        EXPECT_EQ(e.helpWindow->getName(), spanish ? "Ayuda" : "Help");
        EXPECT_EQ(this->proc->editorSettings.isSpanish.load(), spanish);
    }
}

TYPED_TEST_P(GainEditorTextTest, EditorOpensInTheSavedLanguage)
{
    this->proc->editorSettings.isSpanish.store(true);
    // The language comes from the processor's settings when the editor opens, with no toggle
    // click.
    this->expectLanguage(this->openEditor(), true);
}

TYPED_TEST_P(GainEditorTextTest, HelpTextsHaveTheirLines)
{
    for (bool spanish : {false, true})
    {
        SCOPED_TRACE(spanish ? "Spanish" : "English");
        const auto& text = spanish ? TestFixture::Editor::helpTextSpanish() : TestFixture::Editor::helpTextEnglish();
        // Trailing newlines are trimmed before splitting so an empty last line is not counted
        // against helpLineCount.
        EXPECT_TRUE(text.endsWith("v2.0.0\n"));
        const auto lines = juce::StringArray::fromLines(text.trimCharactersAtEnd("\n"));
        ASSERT_EQ(lines.size(), TypeParam::helpLineCount);
        for (const auto& line : TypeParam::helpLines)
            EXPECT_EQ(lines[line.index], spanish ? line.spanish : line.english) << line.index;
        // Both languages share the same list of blank lines, so the two texts keep the same shape
        // line for line.
        for (int empty : TypeParam::helpEmptyLines)
            EXPECT_TRUE(lines[empty].isEmpty()) << empty;
    }
}

TYPED_TEST_P(GainEditorTextTest, HelpPanelLayout)
{
    expectHelpPanelLayout(this->openEditor().helpPanel);
}

TYPED_TEST_P(GainEditorTextTest, HelpButtonShowsHidesAndShowsTheWindowLeftOfTheEditor)
{
    auto& e = this->openEditor();
    // The 340 × 426 window is placed 344 px left of the editor, a 4 px gap, and centred on it
    // vertically. For a 300 px high editor at y = 200 that gives 200 + (300 - 426) / 2 = 137.
    e.setTopLeftPosition(600, 200);
    e.helpButton.onClick();
    ASSERT_NE(e.helpWindow, nullptr);
    auto* window = e.helpWindow.get();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(e.helpPanel.isVisible());
    EXPECT_EQ(window->getWidth(), 340);
    EXPECT_EQ(window->getHeight(), 426);
    EXPECT_EQ(window->getContentComponent(), &e.helpPanel);
    const auto r = e.getScreenBounds();
    EXPECT_EQ(window->getX(), r.getX() - 344);
    EXPECT_EQ(window->getY(), r.getY() + (r.getHeight() - 426) / 2);

    // A second click hides the window. The third reuses the same object and places it again from
    // the editor's new position: 700 - 344 = 356.
    e.helpButton.onClick();
    EXPECT_FALSE(window->isVisible());

    e.setTopLeftPosition(700, 100);
    e.helpButton.onClick();
    EXPECT_EQ(e.helpWindow.get(), window) << "the window is made once";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getX(), 700 - 344);

    // The close button only hides the window, so helpWindow still points at it and the help button
    // can show it again.
    window->closeButtonPressed();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(e.helpWindow.get(), window);
}

// The help button's window holds the panel at its full size and opens wholly on the display.
TYPED_TEST_P(GainEditorTextTest, HelpWindowHoldsThePanelAtFullSizeAndStaysOnTheDisplay)
{
    auto& e = this->openEditor();
    e.helpButton.onClick();
    ASSERT_NE(e.helpWindow, nullptr);
    expectPanelFillsHelpWindow(*e.helpWindow, e.helpPanel);
    e.helpButton.onClick();
    expectHelpWindowStaysOnDisplay(
        e, [&] { e.helpButton.onClick(); }, [&] { return e.helpWindow.get(); });
}

// With the editor on screen, in both languages, each tooltip of the rows (the editor's own and the
// shared ones) and the logo's shows where the pointer rests on its part.
TYPED_TEST_P(GainEditorTextTest, EveryTipShowsWhereThePointerRests)
{
    auto& e = this->openEditor();
    // The editor is put on the desktop so tips can be read at a part's centre. Rows whose part
    // partNamed cannot find are skipped rather than failed.
    OnDesktop shown(e, {200, 150});
    e.setTooltipsEnabled(true);
    for (bool spanish : {false, true})
    {
        e.setLanguageSpanish(spanish);
        const auto check = [&](const auto& table)
        {
            for (const auto& row : table)
            {
                if (auto* part = this->partNamed(e, row.name))
                {
                    EXPECT_EQ(tipAtCentreOf(*part), spanish ? row.spanish : row.english) << row.name;
                }
            }
        };
        check(TypeParam::ownTexts);
        check(sharedGainEditorTexts);
        // The logo's tip is expected from ProductLinks for this editor's name in both languages.
        EXPECT_EQ(tipAtCentreOf(e.logoButton), gainpair::ProductLinks::logoTooltip(TypeParam::name));
    }
}

TYPED_TEST_P(GainEditorTextTest, TooltipWindowLivesExactlyWhileTooltipsAreOn)
{
    auto& e = this->openEditor();
    EXPECT_EQ(e.tooltipWindow, nullptr);

    // Turning tooltips on creates a window parented to the editor and drawn with its tooltipLaf,
    // and stores the choice in the processor's settings.
    e.helpPanel.tooltipsToggle.setToggleState(true, juce::sendNotificationSync);
    ASSERT_NE(e.tooltipWindow, nullptr);
    EXPECT_EQ(e.tooltipWindow->getParentComponent(), &e);
    EXPECT_EQ(&e.tooltipWindow->getLookAndFeel(), &e.tooltipLaf);
    EXPECT_TRUE(this->proc->editorSettings.tooltipsOn.load());

    // Two enables followed by one disable are enough to destroy the window and store the setting
    // as off.
    e.setTooltipsEnabled(true);
    e.setTooltipsEnabled(false);
    EXPECT_EQ(e.tooltipWindow, nullptr);
    EXPECT_FALSE(this->proc->editorSettings.tooltipsOn.load());

    e.setTooltipsEnabled(true);
    // Tooltips left on when the editor closes come back in the next editor, both as a live window
    // and as the toggle's state.
    this->editor.reset();
    auto& next = this->openEditor();
    EXPECT_NE(next.tooltipWindow, nullptr) << "the next editor opens with tooltips on";
    next.helpButton.onClick();
    EXPECT_TRUE(next.helpPanel.tooltipsToggle.getToggleState());
}

// A tip shows once the pointer has rested on its control for 1600 ms, and not before. The tooltip
// window looks every 123 ms, so the tip comes at most two looks after the delay.
TYPED_TEST_P(GainEditorTextTest, ATipWaitsForThePointerToRest)
{
    auto& e = this->openEditor();
    OnDesktop shown(e, {200, 150});
    e.setTooltipsEnabled(true);
    ASSERT_NE(e.tooltipWindow, nullptr);
    // Tips show only while the program has the focus, which a host's window gives its editor.
    tellWindowItHasTheFocus((unsigned long)(juce::pointer_sized_uint)e.getWindowHandle());
    for (int i = 0; i < 200 && !juce::Process::isForegroundProcess(); ++i)
        knobtest::runMessageLoop(10);
    ASSERT_TRUE(juce::Process::isForegroundProcess());

    // The pointer is moved onto the knob's centre without a press, and the rest is timed from
    // here.
    sendThroughDesktop(e.knob, e.knob.getLocalBounds().toFloat().getCentre(), false);
    const auto rested = juce::Time::getMillisecondCounter();
    // Runs the message loop until ms have passed since rested and returns the time actually
    // passed. The now < rested + ms guard keeps the unsigned difference from wrapping when the
    // loop is already late.
    const auto runUntil = [rested](juce::uint32 ms)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now < rested + ms)
            knobtest::runMessageLoop((int)(rested + ms - now));
        return juce::Time::getMillisecondCounter() - rested;
    };

    // Checked only if the loop was not held up past the delay on the way.
    if (const auto early = runUntil(1300); early < 1550)
    {
        // 1550 leaves a margin below the 1600 ms delay. A run held up past it skips this check
        // rather than failing.
        EXPECT_FALSE(e.tooltipWindow->isVisible()) << "shown after " << early << " ms";
    }
    // The tip must show by 2300 ms, since the delay plus two looks is 1600 + 2 × 123 = 1846 ms.
    runUntil(2300);
    EXPECT_TRUE(e.tooltipWindow->isVisible());
}

TYPED_TEST_P(GainEditorTextTest, MeterHoldIsStoredAndRestoredAndSettingsReachTheMeter)
{
    auto& e = this->openEditor();
    ASSERT_TRUE(e.meter.onHoldChanged);
    // Calling the editor's hold callback stores the hold in the processor's settings, which the
    // next editor reads when it opens.
    e.meter.onHoldChanged(true);
    EXPECT_TRUE(this->proc->editorSettings.meterHold.load());
    this->editor.reset();

    auto& next = this->openEditor();
    OrlintMeterProbe probe(next.meter);
    EXPECT_TRUE(probe.holdEnabled());
    EXPECT_FALSE(next.meter.closeOnOutsideClick);
    EXPECT_TRUE(next.meter.adaptivePeakInset);

    int raised = 0;
    auto forward = next.meter.onSettingsChanged;
    // Wraps the editor's handler to count calls while still forwarding to it. A count of one shows
    // that applying the settings does not fire the callback again.
    next.meter.onSettingsChanged = [&](float a, float r, float w, float b)
    {
        ++raised;
        forward(a, r, w, b);
    };
    next.meter.onSettingsChanged(5.0f, 400.0f, 2000.0f, 0.0f);
    EXPECT_EQ(raised, 1) << "applying the settings raises no further change";
    EXPECT_FLOAT_EQ(probe.attackMs(), 5.0f);
    EXPECT_FLOAT_EQ(probe.releaseMs(), 400.0f);
    // The RMS window and brightness read back as 1000 ms and 1.0, not the 2000 ms and 0 that were
    // sent.
    EXPECT_FLOAT_EQ(probe.rmsWindowMs(), 1000.0f);
    EXPECT_FLOAT_EQ(probe.brightness(), 1.0f);
}

TYPED_TEST_P(GainEditorTextTest, LinkIdBoxLooksLikeTheGainPairs)
{
    auto& e = this->openEditor();
    EXPECT_EQ(&e.linkIdBox.getLookAndFeel(), &gainpair::smallComboLAF());
    // Fifty items, with the last, at index 49, carrying ID 50.
    EXPECT_EQ(e.linkIdBox.getNumItems(), 50);
    EXPECT_EQ(e.linkIdBox.getItemId(49), 50);
    this->editor.reset();
}

TYPED_TEST_P(GainEditorTextTest, LogoOpensTheProductPageThroughTheLauncher)
{
    auto& e = this->openEditor();
    e.logoButton.onClick();
    // launched records each URL handed to the launcher, so one click must produce exactly one
    // launch, to this editor's product page.
    ASSERT_EQ(this->launched->size(), 1u);
    const auto page = this->launched->front().toString(false);
    EXPECT_EQ(page, gainpair::ProductLinks::productPage(TypeParam::name).toString(false));
    EXPECT_TRUE(page.endsWith("/" + juce::String(TypeParam::name).toLowerCase()));
    EXPECT_EQ(e.logoButton.getTooltip(), gainpair::ProductLinks::logoTooltip(TypeParam::name));
    // The logo tooltip spans more than one line.
    EXPECT_TRUE(e.logoButton.getTooltip().contains("\n"));
}

// Pictures of the help window in both languages.
TYPED_TEST_P(GainEditorTextTest, SnapshotsOfTheHelpWindow)
{
    for (bool spanish : {false, true})
    {
        // The language is stored before each editor opens, so each snapshot shows the help window
        // as it opens in that language.
        this->proc->editorSettings.isSpanish.store(spanish);
        auto& e = this->openEditor();
        e.helpButton.onClick();
        ASSERT_NE(e.helpWindow, nullptr);
        writeHelpWindowSnapshots(*e.helpWindow,
                                 juce::String(TypeParam::name) + "HelpWindow_" + (spanish ? "es" : "en"));
    }
}

REGISTER_TYPED_TEST_SUITE_P(GainEditorTextTest, EspanolToggleSwitchesEveryTextAndTheHelpTitle,
                            EditorOpensInTheSavedLanguage, HelpTextsHaveTheirLines, HelpPanelLayout,
                            HelpButtonShowsHidesAndShowsTheWindowLeftOfTheEditor,
                            HelpWindowHoldsThePanelAtFullSizeAndStaysOnTheDisplay, EveryTipShowsWhereThePointerRests,
                            TooltipWindowLivesExactlyWhileTooltipsAreOn, ATipWaitsForThePointerToRest,
                            MeterHoldIsStoredAndRestoredAndSettingsReachTheMeter, LinkIdBoxLooksLikeTheGainPairs,
                            LogoOpensTheProductPageThroughTheLauncher, SnapshotsOfTheHelpWindow);
