/*
 * Paints tooltips as a small dark rounded box with light 11-point text inset from its edges, and
 * creates or destroys a tooltip window that uses this look when asked.
 */
#include "widgets/SmallTooltipLAF.h"

namespace
{
const juce::Colour tipFill{0xf0222222};
const juce::Colour tipOutline{0xff555555};
const juce::Colour tipText{0xffcccccc};
} // namespace

void SmallTooltipLAF::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour(tipFill);
    g.fillRoundedRectangle(0.0f, 0.0f, (float)width, (float)height, 3.0f);
    g.setColour(tipOutline);
    // The half-pixel inset keeps the 0.5-wide stroke inside the tooltip's bounds.
    g.drawRoundedRectangle(0.5f, 0.5f, (float)width - 1.0f, (float)height - 1.0f, 3.0f, 0.5f);

    g.setColour(tipText);
    g.setFont(juce::FontOptions(11.0f));
    g.drawFittedText(text, 6, 3, width - 12, height - 6, juce::Justification::centredLeft, 3, 0.0f);
}

void SmallTooltipLAF::switchWindow(std::unique_ptr<juce::TooltipWindow>& window, juce::Component& parent,
                                   juce::LookAndFeel& look, bool on, int delayMs)
{
    // Switching on while a window exists, or off while none does, leaves the window as it is.
    if (on && window == nullptr)
    {
        window = std::make_unique<juce::TooltipWindow>(&parent, delayMs);
        window->setLookAndFeel(&look);
    }
    else if (!on && window != nullptr)
    {
        window->setLookAndFeel(nullptr);
        window.reset();
    }
}
