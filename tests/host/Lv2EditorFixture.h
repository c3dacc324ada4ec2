#pragma once

#include "Lv2Rig.h"

#include <gtest/gtest.h>

#include <lv2/ui/ui.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

// The editor's side: the UI binary loaded next to the instance, embedded in a bare X window. The host
// tells the editor what every control port holds as it opens, as hosts do.
class Lv2EditorFixture : public ::testing::Test
{
protected:
    struct UiWrite
    {
        uint32_t port;
        float value;
    };

    // Opens the editor: its window exists and is shown, but its event loop has not run yet.
    void load(const char* bundlePath, const char* uri);
    // Closes the editor and unloads the plug-in, as TearDown does; load opens them again.
    void close();
    void TearDown() override { close(); }

    // Gives the editor's event loop the host's idle calls for a while.
    void idleFor(std::chrono::milliseconds time);

    // The editor paints on its own message loop, which on a busy machine can take a while.
    bool paintedAt(int x, int y, std::chrono::milliseconds patience = std::chrono::seconds(10));

    // The host sets its port, runs the plug-in on it and tells the editor.
    void hostSets(const char* symbol, float value);

    // A host that keeps the instance without running it (an offline effect's dialog) sets its port
    // and tells the editor; only the editor hears of it.
    void hostHolds(const char* symbol, float value);

    // A press and release of a mouse button (Button4: one notch of the wheel) over the editor's
    // window, as the window system delivers them.
    void clickAt(int x, int y, unsigned int button);

    std::vector<UiWrite> writesTo(uint32_t port) const;

    // The colour at a point of a window, 0 where nothing was painted.
    static unsigned long pixelAt(Display* display, Window window, int x, int y);

    std::unique_ptr<Lv2Rig> rig;
    Display* display = nullptr;
    Window parent = 0;
    LV2UI_Widget widget = nullptr;
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle handle = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
    LV2UI_Touch touchFeature{};
    std::vector<UiWrite> writes, touches;
};
