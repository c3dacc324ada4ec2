/*
 * Hosts a plug-in's LV2 editor the way an embedding LV2 host does, so that tests can drive it and
 * watch it. load brings the plug-in up through an Lv2Rig and then instantiates the first UI lilv
 * lists inside a mapped X window. It records the control writes and touch gestures the UI sends
 * back in writes and touches. hostSets and hostHolds play the host's side of a control change,
 * idleFor and paintedAt pump the UI until it draws, and close tears everything down in the reverse
 * order of load.
 */
#include "Lv2EditorFixture.h"

#include "PluginHost.h"

#include <lv2/instance-access/instance-access.h>

#include <X11/Xutil.h>
#include <dlfcn.h>

#include "support/SentClick.h"

#include <thread>

void Lv2EditorFixture::load(const char* bundlePath, const char* uri)
{
    PluginHost::useEmptyHome();
    rig = std::make_unique<Lv2Rig>(bundlePath, uri);
    ASSERT_TRUE(rig->ready()) << uri << " did not load through lilv";
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "the editor needs an X display";
    // The background pixel is 0, the value pixelAt reads as unpainted, so paintedAt waits until
    // the editor has drawn over it.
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

    // Each grab or release is stored as a pair of port and 1 or 0.
    touchFeature = {this, [](LV2UI_Feature_Handle h, uint32_t port, bool grabbed) {
                        static_cast<Lv2EditorFixture*>(h)->touches.push_back({port, grabbed ? 1.0f : 0.0f});
                    }};
    LV2_Feature map{LV2_URID__map, &rig->mapFeature};
    // Instance access hands the UI the plug-in instance owned by rig, so rig must outlive the UI
    // handle.
    LV2_Feature access{LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(rig->instance)};
    LV2_Feature parentFeature{LV2_UI__parent, (void*)parent};
    LV2_Feature touch{LV2_UI__touch, &touchFeature};
    const LV2_Feature* features[] = {&map, &access, &parentFeature, &touch, nullptr};
    handle = descriptor->instantiate(
        descriptor, uri, bundle,
        [](LV2UI_Controller c, uint32_t port, uint32_t size, uint32_t protocol, const void* data)
        {
            // Only float control writes (protocol 0, four bytes) are recorded, and events in any
            // other protocol are dropped.
            if (protocol == 0 && size == sizeof(float))
                static_cast<Lv2EditorFixture*>(c)->writes.push_back({port, *static_cast<const float*>(data)});
        },
        this, &widget, features);
    lilv_free(bundle);
    ASSERT_NE(handle, nullptr);
    // This may be null, and idleFor then only sleeps.
    idle = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));

    // Like a host after instantiation, this sends every control port's current value to the UI so
    // that it starts in step with the plug-in.
    auto* controlClass = lilv_new_uri(rig->world, LV2_CORE__ControlPort);
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports(rig->plugin); ++i)
        if (lilv_port_is_a(rig->plugin, lilv_plugin_get_port_by_index(rig->plugin, i), controlClass))
            descriptor->port_event(handle, i, sizeof(float), 0, &rig->controlAt(i));
    lilv_node_free(controlClass);
}

void Lv2EditorFixture::close()
{
    // cleanup runs code from the UI library, so it must come before dlclose.
    if (handle != nullptr)
        descriptor->cleanup(handle);
    if (library != nullptr)
        dlclose(library);
    if (display != nullptr)
    {
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
    }
    handle = nullptr;
    library = nullptr;
    display = nullptr;
    widget = nullptr;
    idle = nullptr;
    // The rig is reset only after the UI is gone, because the UI holds its instance.
    rig.reset();
    writes.clear();
    touches.clear();
}

void Lv2EditorFixture::idleFor(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end)
    {
        if (idle != nullptr)
            idle->idle(handle);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Polls every 50 ms until the pixel is non-zero or patience runs out. A genuinely black pixel
// therefore counts as unpainted.
bool Lv2EditorFixture::paintedAt(int x, int y, std::chrono::milliseconds patience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    while (pixelAt(display, (Window)widget, x, y) == 0u && std::chrono::steady_clock::now() < end)
        idleFor(std::chrono::milliseconds(50));
    return pixelAt(display, (Window)widget, x, y) != 0u;
}

void Lv2EditorFixture::hostSets(const char* symbol, float value)
{
    rig->control(symbol) = value;
    // Two blocks run so that the plug-in has taken the value before the editor hears of it.
    // hostHolds skips this step.
    rig->run(2);
    descriptor->port_event(handle, rig->port(symbol), sizeof(float), 0, &value);
}

void Lv2EditorFixture::hostHolds(const char* symbol, float value)
{
    rig->control(symbol) = value;
    descriptor->port_event(handle, rig->port(symbol), sizeof(float), 0, &value);
}

void Lv2EditorFixture::clickAt(int x, int y, unsigned int button)
{
    sendClick(display, (Window)widget, x, y, button);
    XFlush(display);
}

std::vector<Lv2EditorFixture::UiWrite> Lv2EditorFixture::writesTo(uint32_t port) const
{
    std::vector<UiWrite> result;
    for (const auto& w : writes)
        if (w.port == port)
            result.push_back(w);
    return result;
}

unsigned long Lv2EditorFixture::pixelAt(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    const auto pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Only the low 24 bits of colour are kept. A read that fails, such as one outside the window,
    // also gives 0.
    return pixel & 0xffffff;
}
