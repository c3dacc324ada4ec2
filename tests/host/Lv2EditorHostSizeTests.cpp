// Hosts size the window they embed an editor in as they see fit: right after opening it, and several
// times before the editor's event loop next runs. Whatever the editor was about to draw meanwhile,
// the last size the host gave is the one the window keeps and the editor fills.
#include "Lv2EditorFixture.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Size
{
    int w, h;
};

struct SizeCase
{
    const char* name;
    const char* bundle;
    const char* uri;
    // What the host gives one after the other, within the editor's limits.
    std::vector<Size> given;
    // The editor's limits, which the window's size hints carry.
    Size smallest, largest;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fresh editors opened one after the other, each meeting the same order of events.
constexpr int kOpenings = 5;

class Lv2EditorHostSizes : public Lv2EditorFixture, public ::testing::WithParamInterface<SizeCase>
{
protected:
    // The editor has a repaint due, the host resizes its window several times, and the editor's loop
    // next runs once its own timers are due: it serves its messages, the repaint among them, before
    // it reads the window system's notices of the new sizes.
    void hostResizesWhileARepaintIsDue()
    {
        for (const auto& s : GetParam().given)
            XResizeWindow(display, (Window)widget, (unsigned)s.w, (unsigned)s.h);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        idleFor(std::chrono::milliseconds(200));
    }

    // The window keeps the last size and its place, the editor paints all of it, and the limits
    // stay published.
    void expectLastSizeKeptAndFilled()
    {
        const auto last = GetParam().given.back();
        const auto window = (Window)widget;
        XWindowAttributes attributes{};
        ASSERT_NE(XGetWindowAttributes(display, window, &attributes), 0);
        ASSERT_TRUE(attributes.width == last.w && attributes.height == last.h)
            << "the window is " << attributes.width << " x " << attributes.height << ", the host gave " << last.w
            << " x " << last.h;
        EXPECT_EQ(attributes.x, 0);
        EXPECT_EQ(attributes.y, 0);

        const std::pair<int, int> probes[]{
            {last.w - 4, 4}, {last.w - 4, last.h - 4}, {4, last.h - 4}, {last.w / 2, last.h / 2}};
        for (const auto& [x, y] : probes)
            EXPECT_TRUE(paintedAt(x, y)) << "black at " << x << ", " << y;

        XSizeHints hints{};
        long supplied = 0;
        ASSERT_NE(XGetWMNormalHints(display, window, &hints, &supplied), 0);
        ASSERT_TRUE((hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0) << hints.flags;
        EXPECT_EQ(hints.min_width, GetParam().smallest.w);
        EXPECT_EQ(hints.min_height, GetParam().smallest.h);
        EXPECT_EQ(hints.max_width, GetParam().largest.w);
        EXPECT_EQ(hints.max_height, GetParam().largest.h);
    }
};

// A new editor's first paint is due from the start.
TEST_P(Lv2EditorHostSizes, SizesGivenRightAfterOpeningAreKept)
{
    for (int opening = 0; opening < kOpenings; ++opening)
    {
        SCOPED_TRACE("opening " + std::to_string(opening));
        load(GetParam().bundle, GetParam().uri);
        hostResizesWhileARepaintIsDue();
        expectLastSizeKeptAndFilled();
        close();
    }
}

// An editor that has drawn nothing for a few seconds lets its window's back buffer go, and its next
// paint starts without one, as its first did.
TEST_P(Lv2EditorHostSizes, SizesGivenAfterTheEditorRestedAreKept)
{
    load(GetParam().bundle, GetParam().uri);
    ASSERT_TRUE(paintedAt(4, 4));
    // Longer than the three seconds after which it lets the buffer go. The host runs the plug-in on
    // silence meanwhile, so that its meters come to rest.
    for (int tick = 0; tick < 65; ++tick)
    {
        rig->run(1);
        idleFor(std::chrono::milliseconds(100));
    }

    // The window system asks for a repaint, which the editor takes in before the host's sizes come.
    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.display = display;
    expose.xexpose.window = (Window)widget;
    expose.xexpose.width = 40;
    expose.xexpose.height = 40;
    XSendEvent(display, (Window)widget, False, ExposureMask, &expose);
    XSync(display, False);
    idle->idle(handle);

    hostResizesWhileARepaintIsDue();
    expectLastSizeKeptAndFilled();
}

INSTANTIATE_TEST_SUITE_P(Plugins, Lv2EditorHostSizes,
                         ::testing::Values(SizeCase{"Ovrel",
                                                    ORZ_OVREL_LV2,
                                                    "urn:orlintz:ovrel",
                                                    {{700, 700}, {450, 450}, {620, 620}, {520, 520}},
                                                    {300, 300},
                                                    {700, 700}},
                                           SizeCase{"Undrel",
                                                    ORZ_UNDREL_LV2,
                                                    "urn:orlintz:undrel",
                                                    {{700, 700}, {450, 450}, {620, 620}, {520, 520}},
                                                    {300, 300},
                                                    {700, 700}},
                                           SizeCase{"Bivarro",
                                                    ORZ_BIVARRO_LV2,
                                                    "urn:orlintz:bivarro",
                                                    {{460, 1000}, {330, 800}, {500, 980}, {400, 967}},
                                                    {300, 725},
                                                    {540, 1304}}),
                         [](const auto& test) { return std::string(test.param.name); });
} // namespace
