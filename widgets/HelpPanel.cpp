/*
 * Shows help text in English or Spanish in a read-only text view above two toggles. The tooltips
 * toggle only reports its state through onTooltipsToggled. The language toggle swaps the text and
 * reports through onLanguageToggled. setSpanish changes the language without firing either
 * callback.
 */
#include "widgets/HelpPanel.h"

#include "widgets/OrzFonts.h"
#include "widgets/OrzSig.h"

namespace
{
const juce::Colour textColour{0xffdddddd};
} // namespace

const juce::Colour HelpPanel::background{0xff1a1a1a};

HelpPanel::HelpPanel(juce::String englishText, juce::String spanishText)
    : helpTextEnglish(std::move(englishText)), helpTextSpanish(std::move(spanishText))
{
    textView.setMultiLine(true, true);
    textView.setReadOnly(true);
    textView.setColour(juce::TextEditor::backgroundColourId, background);
    textView.setColour(juce::TextEditor::textColourId, textColour);
    textView.setFont(OrzFonts::font(14.0f));
    addAndMakeVisible(textView);

    for (auto* toggle : {&tooltipsToggle, &espanolToggle})
    {
        toggle->setColour(juce::ToggleButton::textColourId, textColour);
        toggle->setColour(juce::ToggleButton::tickColourId, OrzSig::accentHi);
        addAndMakeVisible(*toggle);
    }

    tooltipsToggle.onClick = [this]
    {
        // Both callbacks are optional; an empty one is skipped.
        if (onTooltipsToggled)
            onTooltipsToggled(tooltipsToggle.getToggleState());
    };
    espanolToggle.onClick = [this]
    {
        spanish = espanolToggle.getToggleState();
        textView.setText(helpText(), false);
        tooltipsToggle.setButtonText("Tooltips");
        espanolToggle.setButtonText("Espanol");
        if (onLanguageToggled)
            onLanguageToggled(spanish);
    };

    // Laid out before the text goes in: a text view without a width wraps after every character,
    // which made each editor take tens of milliseconds to open.
    setSize(preferredWidth, preferredHeight);
    textView.setText(helpTextEnglish, false);

    // Shown by the owning editor's help button.
    setVisible(false);
}

HelpPanel::~HelpPanel()
{
    // The click handlers capture this, so they are cleared before the panel's members are
    // destroyed.
    tooltipsToggle.onClick = nullptr;
    espanolToggle.onClick = nullptr;
}

void HelpPanel::setSpanish(bool on)
{
    spanish = on;
    // dontSendNotification leaves onClick unfired, so onLanguageToggled is not called back for the
    // owner's own change.
    espanolToggle.setToggleState(on, juce::dontSendNotification);
    textView.setText(helpText(), false);
}

void HelpPanel::paint(juce::Graphics& g)
{
    g.fillAll(background);
}

void HelpPanel::resized()
{
    // Worked example: at 500 px high, h is 484, strip is 84 and text is 400. Tooltips go at y 408
    // for 24 px, then a 4 px gap, then Espanol at 436 for 24 px, and the text view is 396 high. At
    // 50 px high, h is 34 and all of it is strip: tooltips 24, gap 4, Espanol 6, text view 0.
    const int w = juce::jmax(getWidth() - 16, 0);
    const int h = juce::jmax(getHeight() - 16, 0);
    const int strip = juce::jmin(h, 84);
    const int textHeight = h - strip;

    int y = 8 + textHeight;
    int left = strip;
    const int tooltipsHeight = juce::jmin(left, 24);
    tooltipsToggle.setBounds(8, y, w, tooltipsHeight);
    y += tooltipsHeight;
    left -= tooltipsHeight;
    const int gap = juce::jmin(left, 4);
    y += gap;
    left -= gap;
    espanolToggle.setBounds(8, y, w, juce::jmin(left, 24));

    textView.setBounds(8, 8, w, textHeight - juce::jmin(textHeight, 4));
}
