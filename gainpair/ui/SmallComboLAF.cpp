/*
 * Draws the link-ID combo box as a rounded field in the box's own background and outline colours,
 * with its text centred in the accent colour. The box's label is shrunk to nothing and the
 * nothing-selected text is left undrawn, so only drawComboBox puts text on screen. smallComboLAF
 * hands out one shared instance.
 */
#include "gainpair/ui/SmallComboLAF.h"

#include "gainpair/ui/OCols.h"
#include "widgets/OrzFonts.h"

namespace gainpair
{
void SmallComboLAF::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                 juce::ComboBox& box)
{
    const auto w = (float)width;
    const auto h = (float)height;
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 2.0f);
    g.setColour(box.findColour(juce::ComboBox::outlineColourId));
    // The half-pixel inset keeps the thin outline inside the component's bounds.
    g.drawRoundedRectangle(0.5f, 0.5f, w - 1.0f, h - 1.0f, 2.0f, 0.8f);

    g.setColour(OCols::accentHi);
    g.setFont(getComboBoxFont(box));
    // Four pixels of margin on each side; the text is fitted onto a single line.
    g.drawFittedText(box.getText(), 4, 0, width - 8, height, juce::Justification::centred, 1);
}

juce::Font SmallComboLAF::getComboBoxFont(juce::ComboBox&)
{
    return OrzFonts::font(10.0f, true);
}

void SmallComboLAF::positionComboBoxText(juce::ComboBox&, juce::Label& label)
{
    // drawComboBox shows the text itself; the box's own label stays out of sight.
    label.setBounds(0, 0, 0, 0);
}

void SmallComboLAF::drawComboBoxTextWhenNothingSelected(juce::Graphics&, juce::ComboBox&, juce::Label&) {}

SmallComboLAF& smallComboLAF()
{
    static SmallComboLAF instance;
    return instance;
}
} // namespace gainpair
