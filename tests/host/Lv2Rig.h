#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One LV2 plug-in instance loaded through the reference loader, with every port connected, run the
// way a host runs it: instantiated once, its control ports plain floats the host writes.
class Lv2Rig
{
public:
    static constexpr double rate = 48000.0;
    static constexpr uint32_t block = 512;

    struct UridMap
    {
        std::map<std::string, LV2_URID> ids;
        std::vector<std::string> names;

        LV2_URID map(const char* uri);
    };

    // A patch:Set the plug-in wrote on its output, with the property's URI.
    struct Announcement
    {
        std::string property;
        float value;
    };

    // What the host hands the plug-in as it makes the instance. The default is what most hosts give:
    // the URID map, the maximum block length as a 4-byte atom:Int and the bounded block length.
    struct Offer
    {
        struct Option
        {
            const char* key;
            const char* type;
            uint32_t size;
            int64_t value;
        };

        bool uridMap = true;
        // Without it the options below are not handed over at all.
        bool optionsFeature = true;
        std::vector<Option> options{{LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, 4, block}};
        bool boundedBlockLength = true;
        // A log the plug-in may write to; what it writes lands in logged().
        bool log = false;

        std::vector<const char*> featureUris() const;
    };

    Lv2Rig(const std::string& bundlePath, const std::string& pluginUri);
    Lv2Rig(const std::string& bundlePath, const std::string& pluginUri, const Offer& offer);
    ~Lv2Rig();

    Lv2Rig(const Lv2Rig&) = delete;
    Lv2Rig& operator=(const Lv2Rig&) = delete;

    bool ready() const;

    // What the plug-in wrote to the host's log, one entry a message.
    const std::vector<std::string>& logged() const { return logMessages; }

    uint32_t port(const char* symbol) const;
    float& control(const char* symbol) { return controls.at(port(symbol)); }
    float& controlAt(uint32_t index) { return controls.at(index); }

    // A patch message on the control input, as a host that knows the properties sends one.
    void sendPatchSet(const char* parameterId, float value);

    // Runs the given number of blocks of a steady input and returns the last block's output/input
    // ratio of each channel.
    std::pair<float, float> gains(int blocks);

    void run(int blocks);

    // Offers the output sequence its whole capacity, as run() does before each block: a caller that
    // calls the plug-in's run itself does this first.
    void offerOutput();

    // Connects the audio inputs and outputs to buffers of the caller's, of `block` samples each,
    // which may be the same for an input and an output as hosts that run in place give them.
    void connectAudio(const std::vector<float*>& inputs, const std::vector<float*>& outputs);

    // The values the plug-in announced for one of its parameters, oldest first.
    std::vector<float> announced(const char* parameterId) const;
    void forgetAnnouncements() { announcements.clear(); }
    const std::vector<Announcement>& allAnnounced() const { return announcements; }

    // The properties the description declares writable: those a host that keeps patch properties
    // knows, and the only ones it expects a patch message to name.
    std::vector<std::string> writableProperties() const;

    // The presets the bundle declares for the plug-in, as a host lists them.
    struct Preset
    {
        std::string uri, label;
    };
    std::vector<Preset> presets() const;

    // Applies a preset as a host does when the user picks it; false when it has no state to apply.
    bool choosePreset(const std::string& presetUri);

    // The port values a preset holds, as a host reads them: the port's symbol, the value's type and,
    // where that is a float, the value.
    struct PortValue
    {
        std::string symbol, type;
        float value;
    };
    std::vector<PortValue> presetPortValues(const std::string& presetUri);

    // Applies a preset as hosts that also apply its port values do: its state, then each float value
    // to its port.
    bool applyPreset(const std::string& presetUri);

    // How many state:StateChanged events the plug-in wrote on its output: its state that is not in
    // its ports changed, and the host's project with it.
    int stateChangedNotices = 0;

    LilvState* saveState();

    // The value the plug-in saves under a key of its state, as text; empty when it saves none.
    std::string savedText(const std::string& key);

    // Restores the plug-in's own state and leaves the ports as they are, as a host that keeps its
    // port values apart does.
    void restore(LilvState* state);

    const std::string uri;
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    UridMap urids;
    LV2_URID_Map mapFeature{};

private:
    static int logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...);
    static int logVprintf(LV2_Log_Handle handle, LV2_URID type, const char* format, va_list args);

    // The preset as hosts read it, or null.
    LilvState* presetState(const std::string& presetUri);

    void clearInput();
    void readOutput();

    std::vector<std::array<uint8_t, 8>> optionValues;
    std::vector<LV2_Options_Option> options;
    LV2_Log_Log logFeature{};
    std::vector<std::string> logMessages;
    std::vector<LV2_Feature> features;
    std::vector<float> controls;
    std::vector<std::vector<float>> audio;
    std::vector<std::vector<uint64_t>> atoms;
    std::vector<uint32_t> audioIn, audioOut;
    uint32_t atomIn = 0, atomOut = 0;
    std::vector<Announcement> announcements;
};
