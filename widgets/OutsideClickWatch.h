#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Calls back when the mouse is pressed on any of the process's windows outside one component, for
// as long as it lives. Focus cannot tell: a click on a part that takes no keyboard focus leaves the
// focus where it was, and a window embedded in a host's may never get the focus at all.
class OutsideClickWatch : private juce::MouseListener
{
public:
    OutsideClickWatch(juce::Component& inside, std::function<void()> onClickOutside);
    ~OutsideClickWatch() override;

private:
    void mouseDown(const juce::MouseEvent& e) override;

    juce::Component::SafePointer<juce::Component> inside;
    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutsideClickWatch)
};
