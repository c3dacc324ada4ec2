/*
 * Gives editor tests a processor with its editor, a probe that reads the editor's private members,
 * and a listener that counts what a host would hear from each parameter. EditorFixture builds the
 * editor in SetUp through open() and destroys it in TearDown through close(). The probe holds a
 * reference to the editor, so it is created after the editor and reset before it. The editor's
 * openProductPage hook is replaced so product page requests are recorded in openedPages. Tests
 * attach a GestureLog to parameters themselves, and it keys its counts by parameter index.
 */
#pragma once

#include "bivarro/editor/BivarroAudioProcessorEditor.h"
#include "bivarro/editor/BivarroControlTables.h"
#include "bivarro/processor/BivarroAudioProcessor.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

// Read access to the editor's controls and layout values, for tests only.
struct BivarroEditorProbe
{
    explicit BivarroEditorProbe(BivarroAudioProcessorEditor& e) : ed(e) {}

    // Finds the knob through the shared control table, whose rows hold pointers to editor members.
    // An unknown id records a non-fatal failure and still returns gainLKnob, so the caller gets a
    // valid reference.
    OrlintKnob& knob(const juce::String& parameterId) const
    {
        for (const auto& row : BivarroControlTables::knobs())
            if (parameterId == row.parameterId)
                return ed.*row.knob;
        ADD_FAILURE() << "no knob for " << parameterId;
        return ed.gainLKnob;
    }

    // The ids come in the table's row order.
    std::vector<juce::String> knobIdsInOrder() const
    {
        std::vector<juce::String> ids;
        for (const auto& row : BivarroControlTables::knobs())
            ids.emplace_back(row.parameterId);
        return ids;
    }

    BivoButton& button(const juce::String& name) const
    {
        // The map is rebuilt on each call. std::map::at throws std::out_of_range for a name that
        // is not listed.
        const std::map<juce::String, BivoButton*> buttons{
            {"orderL", &ed.orderLButton},       {"orderR", &ed.orderRButton},
            {"linkAll", &ed.linkAllButton},     {"inverseLinkAll", &ed.inverseLinkAllButton},
            {"polarityL", &ed.polarityLButton}, {"polarityR", &ed.polarityRButton},
            {"muteL", &ed.muteLButton},         {"muteMid", &ed.muteMidButton},
            {"muteSide", &ed.muteSideButton},   {"muteR", &ed.muteRButton},
            {"mono", &ed.monoButton},           {"bypass", &ed.bypassButton},
            {"graphic", &ed.graphicButton}};
        return *buttons.at(name);
    }

    juce::TextButton& header(const juce::String& name) const
    {
        const std::map<juce::String, juce::TextButton*> buttons{{"A", &ed.slotAButton},
                                                                {"B", &ed.slotBButton},
                                                                {"C", &ed.slotCButton},
                                                                {"copyA", &ed.copyToAButton},
                                                                {"help", &ed.helpButton}};
        return *buttons.at(name);
    }

    // Any of the editor's children by the member's name.
    juce::Component& component(const juce::String& name) const
    {
        // A name ending in "Knob" is matched against each row's parameterId plus "Knob", so
        // "widthKnob" finds the "width" row. A name with no matching row falls through to the
        // checks below.
        if (name.endsWith("Knob"))
        {
            for (const auto& row : BivarroControlTables::knobs())
                if (name == juce::String(row.parameterId) + "Knob")
                    return ed.*row.knob;
        }
        if (name == "meterL")
            return ed.meterL;
        if (name == "meterR")
            return ed.meterR;
        if (name == "bypassOverlay")
            return ed.bypassOverlay;
        if (name.endsWith("Button"))
        {
            // Strips the six characters of "Button". "slotBButton" becomes "slotB", which becomes
            // header("B"), and "copyToAButton" becomes header("copyA"). Any other stem, such as
            // "muteL" from "muteLButton", goes to button().
            const auto stem = name.dropLastCharacters(6);
            if (stem.startsWith("slot"))
                return header(stem.getLastCharacters(1));
            if (stem == "copyToA")
                return header("copyA");
            if (stem == "help")
                return header("help");
            return button(stem);
        }
        // After the failure it returns the editor itself, so callers still get a usable component.
        ADD_FAILURE() << "no component " << name;
        return ed;
    }

    OrlintMeter& meter(bool left) const { return left ? ed.meterL : ed.meterR; }
    juce::Rectangle<int> layoutArea() const { return ed.layoutArea; }
    int sectionDividerY() const { return ed.sectionDividerY; }
    int headerHeight() const { return ed.headerHeight; }
    int footerHeight() const { return ed.footerHeight; }
    bool fullyBuilt() const { return ed.widthKeeper.hasOpened(); }
    juce::Rectangle<int> logoBounds() const { return ed.logoBounds; }
    // Returns a mutable reference, so tests can set link states directly.
    std::array<int, BivarroEditorLinks::numLinks>& linkStates() const { return ed.links.linkStates; }
    LinkPair& pair(int index) const { return ed.links.linkPairs[(size_t)index]; }
    bool overlayActive() const { return ed.bypassOverlay.active; }
    // Runs the editor's timer work synchronously, so tests need not wait for the timer to fire.
    void tick() const { ed.timerCallback(); }
    BivarroAudioProcessorEditor::HelpPanel& helpPanel() const { return ed.helpPanel; }
    BivarroAudioProcessorEditor::HelpWindow* helpWindow() const { return ed.helpWindow.get(); }
    juce::TooltipWindow* tooltipWindow() const { return ed.tooltipWindow.get(); }
    juce::LookAndFeel& tooltipLaf() const { return ed.tooltipLaf; }
    bool tooltipsShown() const { return ed.tooltipsShown; }
    bool spanishShown() const { return ed.spanishShown; }
    AnalyserWindow* analyserWindow() const { return ed.analyserWindow.get(); }

    BivarroAudioProcessorEditor& ed;
};

// What a host hears: per parameter, gesture begins and ends, and value changes made while no
// gesture of that parameter was open.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    // open is the number of gestures that have begun and not yet ended. An end without a begin
    // drives it below zero.
    struct Counts
    {
        int begins = 0;
        int ends = 0;
        int changes = 0;
        int changesOutsideGestures = 0;
        int open = 0;
    };

    // A change counts as outside gestures when no gesture on that index is open at the moment it
    // arrives.
    void parameterValueChanged(int index, float) override
    {
        auto& c = counts[index];
        ++c.changes;
        if (c.open == 0)
            ++c.changesOutsideGestures;
    }

    void parameterGestureChanged(int index, bool starting) override
    {
        auto& c = counts[index];
        if (starting)
        {
            ++c.begins;
            ++c.open;
        }
        else
        {
            ++c.ends;
            --c.open;
        }
    }

    // operator[] adds zeroed counts on an index's first event, so only parameters that reported
    // something appear.
    std::map<int, Counts> counts;
};

// A processor with its editor, which never opens a browser.
struct EditorFixture : ::testing::Test
{
    void SetUp() override { open(); }

    void open()
    {
        editor = std::make_unique<BivarroAudioProcessorEditor>(processor);
        // Set before any test acts, so no request reaches a real browser.
        editor->openProductPage = [this](const juce::URL& url) { openedPages.push_back(url.toString(false)); };
        probe = std::make_unique<BivarroEditorProbe>(*editor);
    }

    // The probe goes first because it refers to the editor.
    void close()
    {
        probe.reset();
        editor.reset();
    }

    void TearDown() override { close(); }

    // Reads the atomic value in the parameter's own units, not the normalised 0 to 1 range.
    float raw(const juce::String& id) const { return processor.apvts.getRawParameterValue(id)->load(); }

    void setParameter(const juce::String& id, float value)
    {
        auto* p = processor.apvts.getParameter(id);
        // Converts the real value to 0 to 1 and notifies the host. No gesture is opened, so a
        // GestureLog counts this as a change outside gestures.
        p->setValueNotifyingHost(p->convertTo0to1(value));
    }

    // Snapshots the whole editor at scale 1, children included.
    juce::Image render() const { return editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f); }

    BivarroAudioProcessor processor;
    std::unique_ptr<BivarroAudioProcessorEditor> editor;
    std::unique_ptr<BivarroEditorProbe> probe;
    std::vector<juce::String> openedPages;
};
