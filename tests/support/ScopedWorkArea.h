#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// While it lives, JUCE sees a single display with the given work area, the one an editor being built
// opens on; the real displays come back afterwards.
class ScopedWorkArea
{
public:
    explicit ScopedWorkArea(juce::Rectangle<int> workArea)
    {
        auto& list = displays().displays;
        auto display = list.getFirst();
        display.totalArea = workArea;
        display.userArea = workArea;
        display.isMain = true;
        list.clearQuick();
        list.add(display);
    }

    ~ScopedWorkArea() { displays().refresh(); }

    // A display with room for every editor at every width it stores, with a host's window around it.
    static inline const juce::Rectangle<int> roomForEverySize{0, 0, 2560, 1440};

private:
    static juce::Displays& displays()
    {
        // Desktop owns its displays and changes them itself when the system's change.
        return const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays());
    }

    JUCE_DECLARE_NON_COPYABLE(ScopedWorkArea)
};
