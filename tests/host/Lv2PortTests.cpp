// Drives the LV2 bundles as an LV2 host does, through the reference loader rather than JUCE's
// hosting: the parameters are control ports the host writes, and the editor, given access to the
// instance, writes every change the plug-in made itself back to those ports and hands the instance
// what the host tells it the ports hold.
#include "Lv2Rig.h"
#include "PluginHost.h"
#include "support/StateHelpers.h"

#include <gtest/gtest.h>

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include "support/SentClick.h"

#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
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
// parameter as it was: the sound, what the plug-in tells the host and the state it saves keep the
// last good value.
TEST_F(BivarroLv2Ports, APortThatIsNotFiniteLeavesItsParameterAlone)
{
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(bad);
        rig.control("gainL") = kSixDb;
        ASSERT_NEAR(rig.gains(20).first, 2.0f, 0.01f);
        rig.forgetAnnouncements();
        rig.control("gainL") = bad;
        EXPECT_NEAR(rig.gains(20).first, 2.0f, 0.01f);
        for (const float announced : rig.announced("gainL"))
            EXPECT_FLOAT_EQ(announced, kSixDb);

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

// Hosts show a port marked toggled, and enumeration with its two scale points, as a switch; without
// the marks they show a slider. The plug-ins' other ports are plain numbers.
struct PortKinds
{
    const char* name;
    const char* bundle;
    const char* uri;
    std::vector<const char*> switches, numbers;
};

void PrintTo(const PortKinds& c, std::ostream* os)
{
    *os << c.name;
}

class Lv2PortKinds : public ::testing::TestWithParam<PortKinds>
{
};

TEST_P(Lv2PortKinds, SwitchesAreMarkedOnTheirPorts)
{
    const auto& c = GetParam();
    PluginHost::useEmptyHome();
    Lv2Rig rig(c.bundle, c.uri);
    ASSERT_TRUE(rig.ready());
    auto* toggled = lilv_new_uri(rig.world, LV2_CORE__toggled);
    auto* enumeration = lilv_new_uri(rig.world, LV2_CORE__enumeration);
    const auto marks = [&](const char* symbol)
    {
        const auto* port = lilv_plugin_get_port_by_index(rig.plugin, rig.port(symbol));
        EXPECT_NE(port, nullptr) << symbol;
        return std::pair{port != nullptr && lilv_port_has_property(rig.plugin, port, toggled),
                         port != nullptr && lilv_port_has_property(rig.plugin, port, enumeration)};
    };
    for (const auto* symbol : c.switches)
        EXPECT_EQ(marks(symbol), std::pair(true, true)) << symbol;
    for (const auto* symbol : c.numbers)
        EXPECT_EQ(marks(symbol), std::pair(false, false)) << symbol;
    lilv_node_free(enumeration);
    lilv_node_free(toggled);
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, Lv2PortKinds,
    ::testing::Values(PortKinds{"Bivarro",
                                ORZ_BIVARRO_LV2,
                                kUri,
                                {"apOrder2L", "polarityL", "apOrder2R", "polarityR", "muteL", "muteR", "muteMid",
                                 "muteSide", "mono", "bypass"},
                                {"gainL", "width", "monoMakerInt"}},
                      PortKinds{"Ovrel", ORZ_OVREL_LV2, "urn:orlintz:ovrel", {"bypass"}, {"gain", "linkID"}},
                      PortKinds{"Undrel", ORZ_UNDREL_LV2, "urn:orlintz:undrel", {"bypass"}, {"trim", "linkID"}}),
    [](const auto& test) { return std::string(test.param.name); });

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

    // A host that keeps the instance without running it (an offline effect's dialog) sets its port
    // and tells the editor; only the editor hears of it.
    void hostHolds(const char* symbol, float value)
    {
        rig->control(symbol) = value;
        descriptor->port_event(handle, rig->port(symbol), sizeof(float), 0, &value);
    }

    // What the plug-in's parameters hold, which its editor shows: read from the state it saves.
    std::map<std::string, float> parametersHeld()
    {
        juce::MemoryBlock block;
        block.fromBase64Encoding(rig->savedText(rig->uri + ":StateString"));
        std::map<std::string, float> values;
        if (const auto xml = xmlOf(block))
            for (const auto* param : xml->getChildWithTagNameIterator("PARAM"))
                values[param->getStringAttribute("id").toStdString()] =
                    static_cast<float>(param->getDoubleAttribute("value"));
        return values;
    }

    // A click (Button4: one notch of the wheel) over the editor's window.
    void clickAt(int x, int y, unsigned int button)
    {
        sendClick(display, (Window)widget, x, y, button);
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
    // What a host that does not run the instance holds in its ports, the knob's value among them, and
    // the knob's value one notch of the wheel up from there.
    std::vector<HostValue> heldValues;
    float knobAfterWheel;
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
    rig->forgetAnnouncements();
    ASSERT_TRUE(paintedAt(c.knobX, c.knobY));
    clickAt(c.knobX, c.knobY, Button4);
    for (int waited = 0; waited < 5000 && touches.size() < 2; waited += 50)
        idleFor(std::chrono::milliseconds(50));
    idleFor(std::chrono::milliseconds(100));
    rig->run(1);
    const auto port = rig->port(c.knobSymbol);
    const auto announced = rig->announced(c.knobSymbol);
    ASSERT_EQ(writes.size(), 1u) << "the wheel over " << c.knobSymbol;
    EXPECT_EQ(writes[0].port, port);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(writes[0].value, announced[0]) << "the parameter's own value";
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].port, port);
    EXPECT_EQ(touches[0].value, 1.0f);
    EXPECT_EQ(touches[1].value, 0.0f);

    // The value coming back through the host's port changes nothing and is not reported again.
    hostSets(c.knobSymbol, writes[0].value);
    idleFor(std::chrono::milliseconds(150));
    EXPECT_EQ(writes.size(), 1u);

    // The gesture's report done, a later value of the host's for that parameter stays the host's.
    hostSets(c.knobSymbol, c.hostValues[0].value);
    idleFor(std::chrono::milliseconds(300));
    for (size_t i = 1; i < writes.size(); ++i)
        ADD_FAILURE() << "after the host set " << c.hostValues[0].value << ", port " << writes[i].port
                      << " written with " << writes[i].value;
}

// An offline host's effect dialog keeps an instance of its own and runs it only once the effect is
// applied: the editor hears the host's ports only through the UI, and must show what they hold or the
// user sees one setting and gets another. Those values are still the host's, never written back.
TEST_P(Lv2EditorHostValues, AnInstanceThatDoesNotRunShowsWhatTheHostsPortsHold)
{
    const auto& c = GetParam();
    idleFor(std::chrono::milliseconds(200));
    for (const auto& v : c.heldValues)
        hostHolds(v.symbol, v.value);
    for (const auto& v : c.heldValues)
        hostHolds(v.symbol, v.value); // hosts tell the same value again
    idleFor(std::chrono::milliseconds(300));
    for (const auto& w : writes)
        ADD_FAILURE() << "port " << w.port << " written with " << w.value;

    const auto held = parametersHeld();
    for (const auto& v : c.heldValues)
    {
        ASSERT_EQ(held.count(v.symbol), 1u) << v.symbol;
        EXPECT_NEAR(held.at(v.symbol), v.value, 1e-3f) << v.symbol;
    }

    // The user's gesture starts from the value shown: one write, of the value the parameter holds.
    ASSERT_TRUE(paintedAt(c.knobX, c.knobY));
    clickAt(c.knobX, c.knobY, Button4);
    for (int waited = 0; waited < 5000 && touches.size() < 2; waited += 50)
        idleFor(std::chrono::milliseconds(50));
    idleFor(std::chrono::milliseconds(100));
    ASSERT_EQ(writes.size(), 1u) << "the wheel over " << c.knobSymbol;
    EXPECT_EQ(writes[0].port, rig->port(c.knobSymbol));
    EXPECT_NEAR(writes[0].value, c.knobAfterWheel, 1e-4f);

    // The host keeps the write in its port and applies the effect.
    rig->control(c.knobSymbol) = writes[0].value;
    rig->forgetAnnouncements();
    rig->run(1);
    const auto announced = rig->announced(c.knobSymbol);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(writes[0].value, announced[0]) << "the parameter's own value";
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
                                 "gainL",
                                 {{"gainL", -7.3f}, {"width", 0.0f}, {"polarityR", 1.0f}, {"apFcL", 1234.5f}},
                                 -7.0f},
                      EditorCase{"Ovrel",
                                 ORZ_OVREL_LV2,
                                 "urn:orlintz:ovrel",
                                 {{"gain", 5.55f}},
                                 150,
                                 175,
                                 "gain",
                                 {{"gain", 6.05f}, {"bypass", 1.0f}},
                                 6.5f},
                      EditorCase{"Undrel",
                                 ORZ_UNDREL_LV2,
                                 "urn:orlintz:undrel",
                                 {{"trim", -3.3f}},
                                 37,
                                 180,
                                 "trim",
                                 {{"trim", -3.3f}, {"bypass", 1.0f}},
                                 -3.0f}),
    [](const auto& test) { return std::string(test.param.name); });

// A second Ovrel chooses link ID 2 for itself, while the host's port still holds the default it
// declares, 1: an editor told what the ports hold leaves the plug-in's own choice, as its run does.
class OvrelLv2Editor : public Lv2EditorFixture
{
protected:
    void SetUp() override
    {
        PluginHost::useEmptyHome();
        first = std::make_unique<Lv2Rig>(ORZ_OVREL_LV2, "urn:orlintz:ovrel");
        ASSERT_TRUE(first->ready());
        load(ORZ_OVREL_LV2, "urn:orlintz:ovrel");
    }

    std::unique_ptr<Lv2Rig> first;
};

TEST_F(OvrelLv2Editor, APortAtItsDefaultLeavesTheLinkIdThePlugInChose)
{
    ASSERT_EQ(rig->control("linkID"), 1.0f);
    hostHolds("linkID", 1.0f);
    idleFor(std::chrono::milliseconds(300));
    EXPECT_EQ(parametersHeld()["linkID"], 2.0f);
    // The plug-in tells the host its choice through the editor, as any change of its own.
    for (const auto& w : writes)
    {
        EXPECT_EQ(w.port, rig->port("linkID"));
        EXPECT_EQ(w.value, 2.0f);
    }

    // A value the host sets is the host's, and stays with it.
    const auto told = writes.size();
    hostHolds("linkID", 3.0f);
    idleFor(std::chrono::milliseconds(300));
    EXPECT_EQ(parametersHeld()["linkID"], 3.0f);
    EXPECT_EQ(writes.size(), told);
}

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

// The host's own switch moves the bypass parameter inside the plug-in; written back to the bypass
// port, it would move the host's bypass control by itself.
TEST_F(BivarroLv2EditorPorts, TheHostsEnabledSwitchIsNotWrittenToTheBypassPort)
{
    idleFor(std::chrono::milliseconds(300));
    hostSets("gainL", kSixDb);
    for (const float enabled : {0.0f, 1.0f})
    {
        rig->control("enabled") = enabled;
        EXPECT_NEAR(rig->gains(20).first, enabled > 0.5f ? 2.0f : 1.0f, 0.01f) << "enabled " << enabled;
        idleFor(std::chrono::milliseconds(300));
    }
    for (const auto& w : writes)
        ADD_FAILURE() << "port " << w.port << " written with " << w.value << " (bypass is " << rig->port("bypass")
                      << ")";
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
