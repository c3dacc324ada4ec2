// Xlib reads every event that arrives before a reply it waits for into a queue of its own, where a
// poll of the display connection no longer sees it. The message thread waits for replies all the
// time (a tooltip's or a global mouse listener's timer asks where the pointer is), so a click that
// arrives just then must still be handled, by the framework's own loop and by a host's alike.
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_EventLoopInternal_linux.h>

#include <gtest/gtest.h>

#include "support/CountingWindow.h"

#include <poll.h>

#include "support/SentClick.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// One notch of the wheel over the window from another client; returns once the server has queued
// it for the window's program.
void sendWheelStep(Display* sender, Window window)
{
    sendClick(sender, window, 20, 20, Button4);
    XSync(sender, False);
}

// JUCE's own loop, which a plug-in's message thread and an LV2 host's idle calls also run.
void ownLoopRound()
{
    if (!juce::detail::dispatchNextMessageOnSystemQueue(true))
        juce::Thread::sleep(1);
}

// A host that watches the framework's file descriptors itself (a VST3 host's run loop) and calls
// back for those it finds readable.
void hostLoopRound()
{
    std::vector<pollfd> fds;
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        fds.push_back({fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), 5) <= 0)
        return;
    for (const auto& fd : fds)
        if (fd.revents != 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd.fd);
}

struct EventLoop
{
    const char* name;
    void (*round)();
};

void PrintTo(const EventLoop& loop, std::ostream* os)
{
    *os << loop.name;
}

class QueuedWindowInput : public ::testing::TestWithParam<EventLoop>
{
protected:
    void SetUp() override
    {
        sender = XOpenDisplay(nullptr);
        ASSERT_NE(sender, nullptr) << "the test needs an X display";
        window.setBounds(100, 100, 200, 150);
        window.addToDesktop(0);
        window.setVisible(true);
        ASSERT_TRUE(runUntil([this] { return window.paints > 0; }));
        // Whatever showing the window brought is handled, so that nothing more arrives on its own.
        runFor(300);
    }

    void TearDown() override
    {
        if (sender != nullptr)
            XCloseDisplay(sender);
    }

    bool runUntil(const std::function<bool()>& done, int timeoutMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (!done() && juce::Time::getMillisecondCounterHiRes() < end)
            GetParam().round();
        return done();
    }

    void runFor(int ms)
    {
        runUntil([] { return false; }, ms);
    }

    Display* sender = nullptr;
    CountingWindow window;
};

TEST_P(QueuedWindowInput, AWheelStepThatArrivesWhileTheMessageThreadWaitsForAReplyIsHandled)
{
    const auto handle = (Window)window.getWindowHandle();
    juce::MessageManager::callAsync(
        [this, handle]
        {
            sendWheelStep(sender, handle);
            juce::Desktop::getMousePosition(); // a reply from the server, read after the wheel step
        });
    EXPECT_TRUE(runUntil([this] { return window.wheelSteps > 0; })) << "no other event follows to wake the loop";
    EXPECT_EQ(window.wheelSteps, 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, QueuedWindowInput,
                         ::testing::Values(EventLoop{"FrameworksOwnLoop", ownLoopRound},
                                           EventLoop{"HostWatchingTheDescriptors", hostLoopRound}),
                         [](const auto& test) { return std::string(test.param.name); });
} // namespace
