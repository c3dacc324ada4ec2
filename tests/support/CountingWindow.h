#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce::detail
{
// The framework's own step of its Linux message loop: one message or window event, if any waits.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce::detail

// A plain window that counts its paints and its wheel steps.
struct CountingWindow : juce::Component
{
    void paint(juce::Graphics& g) override
    {
        ++paints;
        g.fillAll(juce::Colours::darkgrey);
    }

    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheelSteps; }

    int paints = 0;
    int wheelSteps = 0;
};
