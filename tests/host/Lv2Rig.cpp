/*
 * Loads one LV2 bundle with lilv, instantiates the named plugin with the host features an Offer
 * enables, and connects every port to a buffer the rig owns. Control ports get floats seeded with
 * their declared defaults, audio ports get one-block buffers, and every other port gets an atom
 * buffer. run drives the plugin block by block: it prepares the output atom buffer before each
 * call, then parses patch:Set announcements after it. Presets and saved state go through lilv.
 * UridMap is shared by the map feature, the forge and the output parser, so an id means the same
 * URI everywhere; other methods use the instance unchecked, so ready() is checked first.
 */
#include "Lv2Rig.h"

// The LV2 headers' atom helpers declare a variable in needless parentheses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#pragma GCC diagnostic pop
#include <lv2/buf-size/buf-size.h>
#include <lv2/patch/patch.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Ids start at 1, leaving 0 free, and names[id - 1] turns an id back into its URI. A repeated URI
// returns its first id without growing names: "a" gives 1, "b" gives 2, then "a" gives 1 again.
LV2_URID Lv2Rig::UridMap::map(const char* uri)
{
    const auto [it, added] = ids.emplace(uri, (LV2_URID)names.size() + 1);
    if (added)
        names.emplace_back(uri);
    return it->second;
}

// Lists the URI of each feature the offer enables; boundedBlockLength is only announced and
// carries no data.
std::vector<const char*> Lv2Rig::Offer::featureUris() const
{
    std::vector<const char*> uris;
    if (uridMap)
        uris.push_back(LV2_URID__map);
    if (optionsFeature)
        uris.push_back(LV2_OPTIONS__options);
    if (boundedBlockLength)
        uris.push_back(LV2_BUF_SIZE__boundedBlockLength);
    if (log)
        uris.push_back(LV2_LOG__log);
    return uris;
}

Lv2Rig::Lv2Rig(const std::string& bundlePath, const std::string& pluginUri) : Lv2Rig(bundlePath, pluginUri, Offer{}) {}

Lv2Rig::Lv2Rig(const std::string& bundlePath, const std::string& pluginUri, const Offer& offer) : uri(pluginUri)
{
    world = lilv_world_new();
    auto* bundle = lilv_new_file_uri(world, nullptr, (bundlePath + "/").c_str());
    lilv_world_load_bundle(world, bundle);
    lilv_node_free(bundle);
    auto* uriNode = lilv_new_uri(world, uri.c_str());
    plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uriNode);
    lilv_node_free(uriNode);
    if (plugin == nullptr)
        return;

    // The handle is the rig's own UridMap, so URIs the plugin maps and URIs the rig maps share one
    // numbering.
    mapFeature = {&urids, [](LV2_URID_Map_Handle h, const char* u) { return static_cast<UridMap*>(h)->map(u); }};

    // Each value in the width the host gives it, as it lies in memory.
    optionValues.resize(offer.options.size());
    for (size_t i = 0; i < offer.options.size(); ++i)
    {
        const auto& o = offer.options[i];
        // A four-byte option is stored as the narrowed int32 so the plugin reads a real int32; any
        // other size copies the raw bytes of o.value, capped at eight.
        const auto narrow = static_cast<int32_t>(o.value);
        std::memcpy(optionValues[i].data(), o.size == sizeof(int32_t) ? (const void*)&narrow : &o.value,
                    std::min<size_t>(o.size, 8));
        options.push_back(
            {LV2_OPTIONS_INSTANCE, 0, urids.map(o.key), o.size, urids.map(o.type), optionValues[i].data()});
    }
    // The options feature is an array ended by an all-zero entry, which the plugin scans for.
    options.push_back({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});

    logFeature = {this, logPrintf, logVprintf};

    for (const char* featureUri : offer.featureUris())
    {
        const std::string u = featureUri;
        // Any feature not matched here, boundedBlockLength among them, is passed with null data.
        void* data = u == LV2_URID__map          ? static_cast<void*>(&mapFeature)
                     : u == LV2_OPTIONS__options ? static_cast<void*>(options.data())
                     : u == LV2_LOG__log         ? static_cast<void*>(&logFeature)
                                                 : nullptr;
        features.push_back({featureUri, data});
    }
    // lilv expects a null-terminated array of feature pointers; features is complete before its
    // addresses are taken, so they stay valid.
    std::vector<const LV2_Feature*> list;
    for (const auto& f : features)
        list.push_back(&f);
    list.push_back(nullptr);

    // On failure instance stays null and the port buffers stay empty, which ready() reports.
    instance = lilv_plugin_instantiate(plugin, rate, list.data());
    if (instance == nullptr)
        return;

    const auto n = lilv_plugin_get_num_ports(plugin);
    controls.assign(n, 0.0f);
    audio.assign(n, std::vector<float>(block, 0.0f));
    // 8192 uint64 words give each atom port 65536 bytes, aligned to eight bytes as atoms require.
    atoms.assign(n, std::vector<uint64_t>(8192, 0));
    auto* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
    auto* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
    auto* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
    for (uint32_t i = 0; i < n; ++i)
    {
        const auto* p = lilv_plugin_get_port_by_index(plugin, i);
        if (lilv_port_is_a(plugin, p, controlClass))
        {
            LilvNode* def = nullptr;
            lilv_port_get_range(plugin, p, &def, nullptr, nullptr);
            // A control port with no declared default starts at 0.
            controls[i] = def != nullptr ? lilv_node_as_float(def) : 0.0f;
            lilv_node_free(def);
            lilv_instance_connect_port(instance, i, &controls[i]);
        }
        else if (lilv_port_is_a(plugin, p, audioClass))
        {
            lilv_instance_connect_port(instance, i, audio[i].data());
            (lilv_port_is_a(plugin, p, inputClass) ? audioIn : audioOut).push_back(i);
        }
        else
        {
            // Ports that are neither control nor audio are treated as atom ports; if several
            // exist, the last input and last output win.
            lilv_instance_connect_port(instance, i, atoms[i].data());
            if (lilv_port_is_a(plugin, p, inputClass))
                atomIn = i;
            else
                atomOut = i;
        }
    }
    lilv_node_free(controlClass);
    lilv_node_free(audioClass);
    lilv_node_free(inputClass);
    // The first run must see a well-formed empty sequence rather than zeroed memory.
    clearInput();
    lilv_instance_activate(instance);
}

Lv2Rig::~Lv2Rig()
{
    if (instance != nullptr)
    {
        lilv_instance_deactivate(instance);
        lilv_instance_free(instance);
    }
    lilv_world_free(world);
}

bool Lv2Rig::ready() const
{
    // Only a plugin with exactly two audio inputs and two audio outputs counts as usable.
    return instance != nullptr && audioIn.size() == 2 && audioOut.size() == 2;
}

uint32_t Lv2Rig::port(const char* symbol) const
{
    auto* node = lilv_new_string(world, symbol);
    const auto* p = lilv_plugin_get_port_by_symbol(plugin, node);
    lilv_node_free(node);
    // UINT32_MAX marks a symbol the plugin has no port for.
    return p != nullptr ? lilv_port_get_index(plugin, p) : UINT32_MAX;
}

// Writes one patch:Set event at frame 0 into the input sequence, naming the parameter by the
// plugin URI, a colon and the id. One run delivers it, and clearing afterwards keeps it from
// arriving again.
void Lv2Rig::sendPatchSet(const char* parameterId, float value)
{
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &mapFeature);
    lv2_atom_forge_set_buffer(&forge, (uint8_t*)atoms[atomIn].data(), atoms[atomIn].size() * sizeof(uint64_t));
    LV2_Atom_Forge_Frame seq;
    lv2_atom_forge_sequence_head(&forge, &seq, 0);
    lv2_atom_forge_frame_time(&forge, 0);
    LV2_Atom_Forge_Frame obj;
    lv2_atom_forge_object(&forge, &obj, 0, urids.map(LV2_PATCH__Set));
    lv2_atom_forge_key(&forge, urids.map(LV2_PATCH__property));
    lv2_atom_forge_urid(&forge, urids.map((uri + ":" + parameterId).c_str()));
    lv2_atom_forge_key(&forge, urids.map(LV2_PATCH__value));
    lv2_atom_forge_float(&forge, value);
    lv2_atom_forge_pop(&forge, &obj);
    lv2_atom_forge_pop(&forge, &seq);
    run(1);
    clearInput();
}

// Fills both inputs with 0.25 and returns each channel's last output sample divided by that level:
// an output of 0.125 gives a gain of 0.5.
std::pair<float, float> Lv2Rig::gains(int blocks)
{
    for (auto i : audioIn)
        std::fill(audio[i].begin(), audio[i].end(), 0.25f);
    run(blocks);
    return {audio[audioOut[0]].back() / 0.25f, audio[audioOut[1]].back() / 0.25f};
}

// The plugin overwrites the output header on each run, so it is re-offered before every block and
// read after. Input is cleared after the first block, so queued events arrive exactly once.
void Lv2Rig::run(int blocks)
{
    for (int b = 0; b < blocks; ++b)
    {
        offerOutput();
        lilv_instance_run(instance, block);
        readOutput();
        if (b == 0)
            clearInput();
    }
}

// An output port starts as an empty Chunk whose size is the room left after the header, 65536 − 8
// = 65528 bytes; the plugin replaces it with the sequence it writes.
void Lv2Rig::offerOutput()
{
    auto* out = reinterpret_cast<LV2_Atom_Sequence*>(atoms[atomOut].data());
    out->atom.type = urids.map(LV2_ATOM__Chunk);
    out->atom.size = (uint32_t)(atoms[atomOut].size() * sizeof(uint64_t) - sizeof(LV2_Atom));
}

// Reconnects up to as many audio ports as both lists cover to caller-owned buffers, which must
// outlive later runs.
void Lv2Rig::connectAudio(const std::vector<float*>& inputs, const std::vector<float*>& outputs)
{
    for (size_t c = 0; c < audioIn.size() && c < inputs.size(); ++c)
        lilv_instance_connect_port(instance, audioIn[c], inputs[c]);
    for (size_t c = 0; c < audioOut.size() && c < outputs.size(); ++c)
        lilv_instance_connect_port(instance, audioOut[c], outputs[c]);
}

// Returns this parameter's announced values in the order runs produced them.
std::vector<float> Lv2Rig::announced(const char* parameterId) const
{
    const auto property = uri + ":" + parameterId;
    std::vector<float> values;
    for (const auto& a : announcements)
        if (a.property == property)
            values.push_back(a.value);
    return values;
}

// Reads the patch:writable objects declared with the plugin as their subject.
std::vector<std::string> Lv2Rig::writableProperties() const
{
    std::vector<std::string> properties;
    auto* writable = lilv_new_uri(world, LV2_PATCH__writable);
    auto* declared = lilv_world_find_nodes(world, lilv_plugin_get_uri(plugin), writable, nullptr);
    LILV_FOREACH(nodes, i, declared)
    {
        properties.emplace_back(lilv_node_as_uri(lilv_nodes_get(declared, i)));
    }
    lilv_nodes_free(declared);
    lilv_node_free(writable);
    return properties;
}

// Each preset's resource is loaded before its label is looked up; a preset without a label gets an
// empty one.
std::vector<Lv2Rig::Preset> Lv2Rig::presets() const
{
    std::vector<Preset> found;
    auto* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
    auto* labelProperty = lilv_new_uri(world, LILV_NS_RDFS "label");
    auto* related = lilv_plugin_get_related(plugin, presetClass);
    LILV_FOREACH(nodes, i, related)
    {
        const auto* preset = lilv_nodes_get(related, i);
        lilv_world_load_resource(world, preset);
        auto* labels = lilv_world_find_nodes(world, preset, labelProperty, nullptr);
        const auto* label = labels != nullptr ? lilv_nodes_get_first(labels) : nullptr;
        found.push_back({lilv_node_as_uri(preset), label != nullptr ? lilv_node_as_string(label) : ""});
        lilv_nodes_free(labels);
    }
    lilv_nodes_free(related);
    lilv_node_free(labelProperty);
    lilv_node_free(presetClass);
    return found;
}

// Returns null for an unknown preset; otherwise the caller frees the state.
LilvState* Lv2Rig::presetState(const std::string& presetUri)
{
    auto* node = lilv_new_uri(world, presetUri.c_str());
    auto* state = lilv_state_new_from_world(world, &mapFeature, node);
    lilv_node_free(node);
    return state;
}

// Restores the preset through the instance with no port callback, so its port values never reach
// the control buffers.
bool Lv2Rig::choosePreset(const std::string& presetUri)
{
    auto* state = presetState(presetUri);
    if (state == nullptr)
        return false;
    restore(state);
    lilv_state_free(state);
    return true;
}

// Reads the preset's port values without touching the plugin. Types are turned back into URIs
// through names, which works because lilv mapped them with this rig's map; non-float values are
// recorded as 0.
std::vector<Lv2Rig::PortValue> Lv2Rig::presetPortValues(const std::string& presetUri)
{
    std::vector<PortValue> values;
    auto* state = presetState(presetUri);
    if (state == nullptr)
        return values;
    struct Reader
    {
        Lv2Rig& rig;
        std::vector<PortValue>& values;
    } reader{*this, values};
    lilv_state_emit_port_values(
        state,
        [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t type)
        {
            auto& r = *static_cast<Reader*>(data);
            const auto isFloat = type == r.rig.urids.map(LV2_ATOM__Float) && size == sizeof(float);
            r.values.push_back(
                {symbol, r.rig.urids.names.at(type - 1), isFloat ? *static_cast<const float*>(value) : 0.0f});
        },
        &reader);
    lilv_state_free(state);
    return values;
}

// Float values whose symbol names a port are written into that port's control buffer and take
// effect on the next run; other values are dropped.
bool Lv2Rig::applyPreset(const std::string& presetUri)
{
    auto* state = presetState(presetUri);
    if (state == nullptr)
        return false;
    lilv_state_restore(
        state, instance,
        [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t type)
        {
            auto& rig = *static_cast<Lv2Rig*>(data);
            if (type == rig.urids.map(LV2_ATOM__Float) && size == sizeof(float) && rig.port(symbol) != UINT32_MAX)
                rig.control(symbol) = *static_cast<const float*>(value);
        },
        this, 0, nullptr);
    lilv_state_free(state);
    return true;
}

// Snapshots the instance with no file directories; the caller frees the state.
LilvState* Lv2Rig::saveState()
{
    return lilv_state_new_from_instance(plugin, instance, &mapFeature, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, 0, nullptr);
}

// Calls the plugin's own save directly and keeps only the value stored under key, cut at its first
// NUL. The result is empty when the plugin has no state interface or never stores that key.
std::string Lv2Rig::savedText(const std::string& key)
{
    const auto* state =
        static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance, LV2_STATE__interface));
    if (state == nullptr || state->save == nullptr)
        return {};
    struct Wanted
    {
        LV2_URID key;
        std::string text;
    } wanted{urids.map(key.c_str()), {}};
    const auto store = [](LV2_State_Handle handle, uint32_t k, const void* value, size_t size, uint32_t, uint32_t)
    {
        auto* w = static_cast<Wanted*>(handle);
        if (k == w->key)
            w->text.assign(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), size));
        return LV2_STATE_SUCCESS;
    };
    state->save(lilv_instance_get_handle(instance), store, &wanted, 0, nullptr);
    return wanted.text;
}

void Lv2Rig::restore(LilvState* state)
{
    lilv_state_restore(state, instance, nullptr, nullptr, 0, nullptr);
}

int Lv2Rig::logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const auto written = logVprintf(handle, type, format, args);
    va_end(args);
    return written;
}

int Lv2Rig::logVprintf(LV2_Log_Handle handle, LV2_URID, const char* format, va_list args)
{
    // Messages longer than 1023 characters are truncated, but the returned count is the full
    // length vsnprintf reports.
    char text[1024];
    const auto written = std::vsnprintf(text, sizeof(text), format, args);
    static_cast<Lv2Rig*>(handle)->logMessages.emplace_back(text);
    return written;
}

// An empty sequence: its size covers only the body header, with unit and padding both 0.
void Lv2Rig::clearInput()
{
    auto* in = reinterpret_cast<LV2_Atom_Sequence*>(atoms[atomIn].data());
    in->atom.type = urids.map(LV2_ATOM__Sequence);
    in->atom.size = sizeof(LV2_Atom_Sequence_Body);
    in->body = {0, 0};
}

// What a property-aware host reads after each run.
void Lv2Rig::readOutput()
{
    const auto* out = reinterpret_cast<const LV2_Atom_Sequence*>(atoms[atomOut].data());
    // If the plugin left the offered Chunk type, it wrote nothing this run.
    if (out->atom.type != urids.map(LV2_ATOM__Sequence))
        return;
    const auto objectType = urids.map(LV2_ATOM__Object);
    const auto floatType = urids.map(LV2_ATOM__Float);
    const auto uridType = urids.map(LV2_ATOM__URID);
    const auto set = urids.map(LV2_PATCH__Set);
    // Walked by hand: the header's iteration macros do not compile cleanly as C++.
    for (auto* event = lv2_atom_sequence_begin(&out->body);
         !lv2_atom_sequence_is_end(&out->body, out->atom.size, event); event = lv2_atom_sequence_next(event))
    {
        if (event->body.type != objectType)
            continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
        // StateChanged notices are counted separately and never recorded as announcements.
        if (object->body.otype == urids.map(LV2_STATE__StateChanged))
            ++stateChangedNotices;
        if (object->body.otype != set)
            continue;
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        for (auto* p = lv2_atom_object_begin(&object->body);
             !lv2_atom_object_is_end(&object->body, object->atom.size, p); p = lv2_atom_object_next(p))
        {
            if (p->key == urids.map(LV2_PATCH__property))
                property = &p->value;
            else if (p->key == urids.map(LV2_PATCH__value))
                value = &p->value;
        }
        // Only a patch:Set whose property is a URID and whose value is a float is recorded.
        if (property == nullptr || value == nullptr || property->type != uridType || value->type != floatType)
            continue;
        const auto id = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
        // Ids outside the map are skipped because names cannot turn them back into URIs.
        if (id == 0 || id > urids.names.size())
            continue;
        announcements.push_back({urids.names[id - 1], reinterpret_cast<const LV2_Atom_Float*>(value)->body});
    }
}
