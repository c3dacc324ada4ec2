/*
 * Registers as a global mouse listener for the watch's whole lifetime and calls back on each press
 * whose component lies outside the watched one.
 */
#include "widgets/OutsideClickWatch.h"

#include <utility>

OutsideClickWatch::OutsideClickWatch(juce::Component& insideIn, std::function<void()> onClickOutside)
    : inside(&insideIn), callback(std::move(onClickOutside))
{
    juce::Desktop::getInstance().addGlobalMouseListener(this);
}

OutsideClickWatch::~OutsideClickWatch()
{
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
}

void OutsideClickWatch::mouseDown(const juce::MouseEvent& e)
{
    auto* clicked = e.originalComponent;
    // Once the watched component is deleted, the SafePointer reads null and every click is
    // ignored.
    if (inside == nullptr || clicked == nullptr || clicked == inside.getComponent() || inside->isParentOf(clicked))
        return;
    // The callback may end this watch.
    const auto call = callback;
    call();
}
