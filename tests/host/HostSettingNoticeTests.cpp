// The editor's own settings are saved with the state but are no parameters: a host learns of their
// changes only through the format's own notice (VST3's setDirty, LV2's state:StateChanged event), or
// it closes the project without asking to save it. Through JUCE's hosting, both notices arrive as a
// change of the instance's non-parameter state.
#include "HostCases.h"
#include "NoiseRunner.h"
#include "support/HostNotices.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>

namespace
{
using HostCases::Case;

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

class HostSettingNotices : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        plugin = HostCases::loadPrepared(GetParam(), kRate, kBlock);
        ASSERT_NE(plugin, nullptr);
        ASSERT_TRUE(plugin->hasEditor());
        run = std::make_unique<NoiseRunner>(*plugin, kBlock);
        notices = std::make_unique<HostNotices>(*plugin);
    }

    void TearDown() override
    {
        editor.reset();
        notices.reset();
        run.reset();
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    // The host's message loop and its audio, as both run while an editor is open: LV2 sends its notice
    // on the next block.
    void hostRunsFor(int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 20)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
            run->process(kBlock);
        }
    }

    void openEditor()
    {
        editor.reset(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
        editor->setVisible(true);
        hostRunsFor(400);
    }

    // Hidden first: JUCE's embedding answers the window system asynchronously.
    void closeEditor()
    {
        editor->setVisible(false);
        hostRunsFor(100);
        editor.reset();
        hostRunsFor(100);
    }

    // The user drags the host window's corner: the editor takes the new width. JUCE's LV2 host takes
    // the editor for one of fixed size, so there the plug-in's own window is resized, as embedding LV2
    // hosts do.
    void userResizesEditor(int percent)
    {
        if (!editor->isResizable())
        {
            resizePluginWindow(percent);
            return;
        }
        const auto initial = editor->getBounds();
        auto wanted = initial.withSize(initial.getWidth() * percent / 100, initial.getHeight() * percent / 100);
        if (auto* limits = editor->getConstrainer())
            limits->checkBounds(wanted, initial, juce::Rectangle<int>(0, 0, 4000, 4000), false, false, true, true);
        editor->setBounds(wanted);
        hostRunsFor(400);
    }

    void resizePluginWindow(int percent)
    {
        const auto window = pluginWindow();
        ASSERT_NE(window, 0u);
        const auto size = windowSize(window);
        resizeWindow(window, size.x * percent / 100, size.y * percent / 100);
    }

    // The deepest window under the editor's centre is the plug-in's own.
    Window pluginWindow()
    {
        auto* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return 0;
        auto window = (Window)editor->getPeer()->getNativeHandle();
        for (Window child = window; child != 0;)
        {
            window = child;
            XWindowAttributes a{};
            XGetWindowAttributes(display, window, &a);
            int x = 0, y = 0;
            XTranslateCoordinates(display, window, window, a.width / 2, a.height / 2, &x, &y, &child);
        }
        XCloseDisplay(display);
        return window;
    }

    static juce::Point<int> windowSize(Window window)
    {
        auto* display = XOpenDisplay(nullptr);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        XCloseDisplay(display);
        return {attributes.width, attributes.height};
    }

    void resizeWindow(Window window, int width, int height)
    {
        auto* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XResizeWindow(display, window, (unsigned)width, (unsigned)height);
        XSync(display, False);
        XCloseDisplay(display);
        hostRunsFor(400);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<NoiseRunner> run;
    std::unique_ptr<HostNotices> notices;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST_P(HostSettingNotices, OpeningAndClosingTheEditorTellsTheHostNothing)
{
    for (int opening = 0; opening < 2; ++opening)
    {
        openEditor();
        closeEditor();
    }
    EXPECT_EQ(notices->stateChanges, 0);
}

// A host whose socket embeds the editor's window gives it a passing size of 1 x 1 while it does, and
// one host then widens an editor narrower than its toolbar to 392 px, keeping its height. Neither is
// the user's resize.
TEST_P(HostSettingNotices, AHostEmbeddingAndWideningTheEditorIsToldNothing)
{
    openEditor();
    const auto window = pluginWindow();
    ASSERT_NE(window, 0u);
    const auto size = windowSize(window);
    resizeWindow(window, 1, 1);
    resizeWindow(window, juce::jmax(392, size.x), size.y);
    closeEditor();
    EXPECT_EQ(notices->stateChanges, 0);
}

TEST_P(HostSettingNotices, ResizingTheEditorTellsTheHostOnce)
{
    openEditor();
    ASSERT_EQ(notices->stateChanges, 0);
    userResizesEditor(120);
    EXPECT_EQ(notices->stateChanges, 1);
    closeEditor();
    EXPECT_EQ(notices->stateChanges, 1);

    // The width the editor reopens at is no change of the user's.
    openEditor();
    closeEditor();
    EXPECT_EQ(notices->stateChanges, 1);
}

TEST_P(HostSettingNotices, RestoringTheStateTellsTheHostNothing)
{
    openEditor();
    userResizesEditor(120);
    juce::MemoryBlock changed;
    plugin->getStateInformation(changed);
    closeEditor();

    const auto before = notices->stateChanges;
    auto fresh = HostCases::loadPrepared(GetParam(), kRate, kBlock);
    ASSERT_NE(fresh, nullptr);
    juce::MemoryBlock defaults;
    fresh->getStateInformation(defaults);
    plugin->setStateInformation(defaults.getData(), (int)defaults.getSize());
    hostRunsFor(100);
    openEditor();
    plugin->setStateInformation(changed.getData(), (int)changed.getSize());
    hostRunsFor(200);
    closeEditor();
    EXPECT_EQ(notices->stateChanges, before);
    fresh->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Bundles, HostSettingNotices, ::testing::ValuesIn(HostCases::all()), HostCases::CaseName());
} // namespace
