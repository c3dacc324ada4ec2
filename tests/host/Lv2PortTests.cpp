// Drives the LV2 bundles as an LV2 host does, through the reference loader rather than JUCE's
// hosting: the parameters are control ports the host writes, and the editor, given access to the
// instance, writes every change the plug-in made itself back to those ports.
#include "Lv2Rig.h"
#include "Lv2SavedParameters.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr const char* kUri = "urn:orlintz:bivarro";

struct UiWrite
{
    uint32_t port;
    float value;
};

class BivarroLv2Ports : public ::testing::Test
{
protected:
    BivarroLv2Ports() : rig(ORZ_BIVARRO_LV2, kUri) {}

    void SetUp() override
    {
        if (!rig.ready())
            GTEST_FAIL() << "Bivarro's LV2 bundle did not load through lilv";
    }

    Lv2Rig rig;
};

constexpr float kSixDb = 6.0206f; // twice the amplitude

TEST_F(BivarroLv2Ports, EveryParameterHasAControlPortWithItsDefault)
{
    // Hosts that show only ports read these; a port missing or at 0 was what they showed.
    const struct
    {
        const char* symbol;
        float defaultValue;
    } cases[] = {{"gainL", 0.0f}, {"panL", 0.0f}, {"width", 100.0f}, {"apFcL", 1000.0f},
                 {"apQR", 1.0f},  {"mono", 0.0f}, {"bypass", 0.0f},  {"monoMakerFreq", 10.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.symbol);
        ASSERT_NE(rig.port(c.symbol), UINT32_MAX);
        EXPECT_FLOAT_EQ(rig.control(c.symbol), c.defaultValue);
    }
}

TEST_F(BivarroLv2Ports, HostPortMovesItsParameter)
{
    rig.control("gainL") = kSixDb;
    const auto [left, right] = rig.gains(100);
    EXPECT_NEAR(left, 2.0f, 0.01f);
    EXPECT_NEAR(right, 1.0f, 0.01f);
}

TEST_F(BivarroLv2Ports, ParameterSetElsewhereIsNotUndoneByAPortThatDidNotChange)
{
    // A patch message and a restored state both move the parameter while the port keeps its value.
    rig.sendPatchSet("gainL", kSixDb);
    EXPECT_NEAR(rig.gains(100).first, 2.0f, 0.01f);

    auto* saved = rig.saveState();
    ASSERT_NE(saved, nullptr);
    rig.sendPatchSet("gainL", 0.0f);
    EXPECT_NEAR(rig.gains(100).first, 1.0f, 0.01f);
    rig.restore(saved);
    EXPECT_NEAR(rig.gains(100).first, 2.0f, 0.01f);
    lilv_state_free(saved);

    // The port still moves it once the host changes the port.
    rig.control("gainL") = -kSixDb;
    EXPECT_NEAR(rig.gains(100).first, 0.5f, 0.01f);
}

// A port that holds no number (a damaged automation lane, a script's division by zero) leaves its
// parameter as it was: the sound and the state the plug-in saves keep the last good value.
TEST_F(BivarroLv2Ports, APortThatIsNotFiniteLeavesItsParameterAlone)
{
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(bad);
        rig.control("gainL") = kSixDb;
        ASSERT_NEAR(rig.gains(20).first, 2.0f, 0.01f);
        const auto good = savedParameters(rig).at("gainL");
        rig.control("gainL") = bad;
        EXPECT_NEAR(rig.gains(20).first, 2.0f, 0.01f);
        EXPECT_EQ(savedParameters(rig).at("gainL"), good);

        auto* saved = rig.saveState();
        ASSERT_NE(saved, nullptr);
        Lv2Rig fresh(ORZ_BIVARRO_LV2, kUri);
        ASSERT_TRUE(fresh.ready());
        fresh.restore(saved);
        lilv_state_free(saved);
        EXPECT_NEAR(fresh.gains(20).first, 2.0f, 0.01f) << "the saved state holds the last good value";
        rig.control("gainL") = 0.0f;
        rig.run(1);
    }
}

unsigned long pixelAt(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    const auto pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel & 0xffffff;
}

// The editor's side: the UI binary loaded next to the instance, embedded in a bare X window. The host
// tells the editor what every control port holds as it opens, as hosts do.
class Lv2EditorFixture : public ::testing::Test
{
protected:
    void load(const char* bundlePath, const char* uri)
    {
        PluginHost::useEmptyHome();
        rig = std::make_unique<Lv2Rig>(bundlePath, uri);
        ASSERT_TRUE(rig->ready()) << uri << " did not load through lilv";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "the editor needs an X display";
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 760, 1010, 0, 0, 0);
        XMapWindow(display, parent);
        XFlush(display);

        const auto* uis = lilv_plugin_get_uis(rig->plugin);
        const auto* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
        ASSERT_NE(ui, nullptr);
        auto* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
        auto* bundle = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_bundle_uri(ui)), nullptr);
        library = dlopen(path, RTLD_NOW);
        lilv_free(path);
        ASSERT_NE(library, nullptr);
        const auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
        ASSERT_NE(entry, nullptr);
        descriptor = entry(0);
        ASSERT_NE(descriptor, nullptr);

        touchFeature = {this, [](LV2UI_Feature_Handle h, uint32_t port, bool grabbed) {
                            static_cast<Lv2EditorFixture*>(h)->touches.push_back({port, grabbed ? 1.0f : 0.0f});
                        }};
        LV2_Feature map{LV2_URID__map, &rig->mapFeature};
        LV2_Feature access{LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(rig->instance)};
        LV2_Feature parentFeature{LV2_UI__parent, (void*)parent};
        LV2_Feature touch{LV2_UI__touch, &touchFeature};
        const LV2_Feature* features[] = {&map, &access, &parentFeature, &touch, nullptr};
        handle = descriptor->instantiate(
            descriptor, uri, bundle,
            [](LV2UI_Controller c, uint32_t port, uint32_t size, uint32_t protocol, const void* data)
            {
                if (protocol == 0 && size == sizeof(float))
                    static_cast<Lv2EditorFixture*>(c)->writes.push_back({port, *static_cast<const float*>(data)});
            },
            this, &widget, features);
        lilv_free(bundle);
        ASSERT_NE(handle, nullptr);
        idle = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));

        auto* controlClass = lilv_new_uri(rig->world, LV2_CORE__ControlPort);
        for (uint32_t i = 0; i < lilv_plugin_get_num_ports(rig->plugin); ++i)
            if (lilv_port_is_a(rig->plugin, lilv_plugin_get_port_by_index(rig->plugin, i), controlClass))
                descriptor->port_event(handle, i, sizeof(float), 0, &rig->controlAt(i));
        lilv_node_free(controlClass);
    }

    void TearDown() override
    {
        if (handle != nullptr)
            descriptor->cleanup(handle);
        if (library != nullptr)
            dlclose(library);
        if (display != nullptr)
        {
            XDestroyWindow(display, parent);
            XCloseDisplay(display);
        }
    }

    // Gives the editor's event loop the host's idle calls for a while.
    void idleFor(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end)
        {
            if (idle != nullptr)
                idle->idle(handle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The editor paints on its own message loop, which on a busy machine can take a while.
    bool paintedAt(int x, int y, std::chrono::milliseconds patience = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (pixelAt(display, (Window)widget, x, y) == 0u && std::chrono::steady_clock::now() < end)
            idleFor(std::chrono::milliseconds(50));
        return pixelAt(display, (Window)widget, x, y) != 0u;
    }

    // The host sets its port, runs the plug-in on it and tells the editor.
    void hostSets(const char* symbol, float value)
    {
        rig->control(symbol) = value;
        rig->run(2);
        descriptor->port_event(handle, rig->port(symbol), sizeof(float), 0, &value);
    }

    // A press and release of a mouse button (Button4: one notch of the wheel) over the editor's
    // window, as the window system delivers them.
    void clickAt(int x, int y, unsigned int button)
    {
        const auto window = (Window)widget;
        Window child = 0;
        int rootX = 0, rootY = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
        for (const auto type : {ButtonPress, ButtonRelease})
        {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.display = display;
            event.xbutton.window = window;
            event.xbutton.root = DefaultRootWindow(display);
            event.xbutton.time = CurrentTime;
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.x_root = rootX;
            event.xbutton.y_root = rootY;
            event.xbutton.button = button;
            event.xbutton.same_screen = True;
            XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }
        XFlush(display);
    }

    std::vector<UiWrite> writesTo(uint32_t port) const
    {
        std::vector<UiWrite> result;
        for (const auto& w : writes)
            if (w.port == port)
                result.push_back(w);
        return result;
    }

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

// The editor writes to the host's ports what the plug-in changed, never a value the host gave it:
// values that do not survive the round trip through the normalised range would come back a float
// step off, and the host would keep them in place of its own.
struct HostValue
{
    const char* symbol;
    float value;
};

struct EditorCase
{
    const char* name;
    const char* bundle;
    const char* uri;
    std::vector<HostValue> hostValues;
    // A knob of the editor at its opening size, and the parameter it moves.
    int knobX, knobY;
    const char* knobSymbol;
};

void PrintTo(const EditorCase& c, std::ostream* os)
{
    *os << c.name;
}

class Lv2EditorHostValues : public Lv2EditorFixture, public ::testing::WithParamInterface<EditorCase>
{
protected:
    void SetUp() override { load(GetParam().bundle, GetParam().uri); }
};

TEST_P(Lv2EditorHostValues, OnlyThePlugInsOwnChangesAreWrittenExactlyAsTheParameterHoldsThem)
{
    const auto& c = GetParam();
    idleFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(writes.empty()) << "opening the editor on the host's values";

    for (const auto& v : c.hostValues)
        hostSets(v.symbol, v.value);
    rig->sendPatchSet(c.knobSymbol, 0.25f * c.hostValues[0].value);
    idleFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(writes.empty()) << "the host's own values";

    // A restored state moves the parameters while the ports keep what they held.
    auto* saved = rig->saveState();
    ASSERT_NE(saved, nullptr);
    for (const auto& v : c.hostValues)
        hostSets(v.symbol, 0.5f * v.value);
    idleFor(std::chrono::milliseconds(100));
    rig->restore(saved);
    lilv_state_free(saved);
    idleFor(std::chrono::milliseconds(300));
    for (const auto& w : writes)
        ADD_FAILURE() << "after a restored state, port " << w.port << " written with " << w.value;

    // The user's gesture: one write, of the value the parameter holds, inside the host's touch.
    writes.clear();
    ASSERT_TRUE(paintedAt(c.knobX, c.knobY));
    clickAt(c.knobX, c.knobY, Button4);
    for (int waited = 0; waited < 5000 && touches.size() < 2; waited += 50)
        idleFor(std::chrono::milliseconds(50));
    idleFor(std::chrono::milliseconds(100));
    rig->run(1);
    const auto port = rig->port(c.knobSymbol);
    ASSERT_EQ(writes.size(), 1u) << "the wheel over " << c.knobSymbol;
    EXPECT_EQ(writes[0].port, port);
    EXPECT_EQ(writes[0].value, savedParameters(*rig).at(c.knobSymbol)) << "the parameter's own value";
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].port, port);
    EXPECT_EQ(touches[0].value, 1.0f);
    EXPECT_EQ(touches[1].value, 0.0f);

    // The value coming back through the host's port changes nothing and is not reported again.
    hostSets(c.knobSymbol, writes[0].value);
    idleFor(std::chrono::milliseconds(150));
    EXPECT_EQ(writes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, Lv2EditorHostValues,
    ::testing::Values(EditorCase{"Bivarro",
                                 ORZ_BIVARRO_LV2,
                                 kUri,
                                 {{"gainL", -7.3f}, {"apFcL", 1234.5f}, {"width", 137.3f}, {"apQR", 1.7f}},
                                 54,
                                 96,
                                 "gainL"},
                      EditorCase{"Ovrel", ORZ_OVREL_LV2, "urn:orlintz:ovrel", {{"gain", 5.55f}}, 150, 175, "gain"},
                      EditorCase{"Undrel", ORZ_UNDREL_LV2, "urn:orlintz:undrel", {{"trim", -3.3f}}, 37, 180, "trim"}),
    [](const auto& test) { return std::string(test.param.name); });

class BivarroLv2EditorPorts : public Lv2EditorFixture
{
protected:
    void SetUp() override { load(ORZ_BIVARRO_LV2, kUri); }
};

TEST_F(BivarroLv2EditorPorts, LoadingASettingSlotWritesTheValuesItChanges)
{
    idleFor(std::chrono::milliseconds(300));
    hostSets("gainL", -7.3f);
    idleFor(std::chrono::milliseconds(150));
    ASSERT_TRUE(writes.empty());

    ASSERT_TRUE(paintedAt(189, 15));
    clickAt(189, 15, Button1); // slot "B", which holds the defaults
    for (int waited = 0; waited < 5000 && writes.empty(); waited += 50)
        idleFor(std::chrono::milliseconds(50));
    idleFor(std::chrono::milliseconds(200));
    const auto gain = writesTo(rig->port("gainL"));
    ASSERT_EQ(gain.size(), 1u);
    EXPECT_EQ(gain[0].value, 0.0f);
    EXPECT_EQ(writes.size(), 1u) << "values the slot shares with the live ones stay untouched";
}

TEST_F(BivarroLv2EditorPorts, EditorsWidthChangedByTheUserIsAnnouncedOnce)
{
    idleFor(std::chrono::milliseconds(200));
    rig->run(4);
    EXPECT_EQ(rig->stateChangedNotices, 0) << "an editor that opens at its saved width changes nothing";

    // The user drags the embedding window wider: the width is saved with the state, not in a port.
    XResizeWindow(display, (Window)widget, 460, 1109);
    XSync(display, False);
    for (int waited = 0; waited < 10000 && rig->stateChangedNotices == 0; waited += 50)
    {
        idleFor(std::chrono::milliseconds(50));
        rig->run(1);
    }
    rig->run(4);
    EXPECT_EQ(rig->stateChangedNotices, 1);
}

TEST_F(BivarroLv2EditorPorts, WindowCarriesTheEditorsLimitsAndIsFilledAtTheHostsSize)
{
    idleFor(std::chrono::milliseconds(200));
    const auto window = (Window)widget;

    // Embedding hosts take these as their own window's limits.
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_NE(XGetWMNormalHints(display, window, &hints, &supplied), 0);
    ASSERT_TRUE((hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0) << hints.flags;
    EXPECT_EQ(hints.min_width, 300);
    EXPECT_EQ(hints.min_height, 725);
    EXPECT_EQ(hints.max_width, 540);
    EXPECT_EQ(hints.max_height, 1304);

    // A host that sizes the window as it likes: the editor fills it, no unpainted strip beside it.
    XResizeWindow(display, window, 700, 1000);
    XSync(display, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    ASSERT_EQ(attributes.width, 700);
    ASSERT_EQ(attributes.height, 1000);

    // The editor paints on its own message loop: on a busy machine that can take a while, so wait
    // for the paint rather than for a fixed time, and fail only when it never comes.
    const std::pair<int, int> probes[]{{690, 15}, {690, 500}, {650, 990}, {10, 990}};
    const auto allPainted = [&]
    {
        for (const auto& [x, y] : probes)
            if (pixelAt(display, window, x, y) == 0u)
                return false;
        return true;
    };
    for (int waited = 0; waited < 10000 && !allPainted(); waited += 100)
        idleFor(std::chrono::milliseconds(100));
    for (const auto& [x, y] : probes)
        EXPECT_NE(pixelAt(display, window, x, y), 0u) << "black at " << x << ", " << y;

    ASSERT_NE(XGetWMNormalHints(display, window, &hints, &supplied), 0);
    EXPECT_EQ(hints.min_width, 300) << "the limits hold after a resize";
}
} // namespace
