/*
 * Describes the plug-ins the host tests cover and the helpers that run them: each Product pairs
 * its parameter specs with a channel-layout check, and all() lists each of the three products once
 * per format as a Case. The mapping helpers convert between a spec's plain values and the
 * normalised values a host sees, raising positions to positionExponent only for VST3.
 * hostedParameters lines a loaded instance's parameters up with the specs by host ID. The load,
 * randomising and pass-through helpers run in that order in a test: load or loadPrepared, set
 * values, then process through a NoiseRunner.
 */
#include "HostCases.h"

#include <cmath>

namespace HostCases
{
namespace
{
// A switch runs from 0 to 1 with default 0 and step 1, so plainValue snaps any position to 0 or 1.
ParamSpec switchParam(const char* id, const char* name)
{
    return {id, name, 0.0f, 1.0f, 0.0f, 1.0f};
}

// Each layout check takes input and output channel counts; Bivarro takes only stereo to stereo.
bool bivarroLayout(int inputs, int outputs)
{
    return outputs == 2 && inputs == outputs;
}

bool ovrelLayout(int inputs, int outputs)
{
    return (outputs == 1 || outputs == 2) && inputs == outputs;
}

// The input count is ignored, so 2 in and 1 out passes as well as 1 in and 1 out.
bool undrelLayout(int, int outputs)
{
    return outputs == 1 || outputs == 2;
}
} // namespace

const Product& bivarro()
{
    // A function-local static, so each call returns the same object and a Case can hold its
    // address. Only the two APF frequencies and the bass-mono frequency have step 0 and an
    // exponent below 1; the other specs give six values.
    static const Product p{"Bivarro",
                           {
                               {"gainL", "Gain L", -100, 48, 0, 0.1f},
                               {"panL", "Pan L", 0, 100, 0, 0.1f},
                               {"delayL", "Delay L", 0, 50, 0, 0.01f},
                               {"apFcL", "APF Freq L", 1, 20000, 1000, 0, 0.2313f},
                               {"apPhaseL", "APF Phase L", 0, 180, 0, 0.1f},
                               {"apQL", "APF Q L", 0.1f, 20, 1, 0.01f},
                               switchParam("apOrder2L", "APF 2nd Order L"),
                               switchParam("polarityL", "Inv Polarity L"),
                               {"gainR", "Gain R", -100, 48, 0, 0.1f},
                               {"panR", "Pan R", -100, 0, 0, 0.1f},
                               {"delayR", "Delay R", 0, 50, 0, 0.01f},
                               {"apFcR", "APF Freq R", 1, 20000, 1000, 0, 0.2313f},
                               {"apPhaseR", "APF Phase R", 0, 180, 0, 0.1f},
                               {"apQR", "APF Q R", 0.1f, 20, 1, 0.01f},
                               switchParam("apOrder2R", "APF 2nd Order R"),
                               switchParam("polarityR", "Inv Polarity R"),
                               {"width", "Width", 0, 500, 100, 0.1f},
                               {"asymmetry", "Asymmetry", -90, 90, 0, 0.1f},
                               {"rotation", "Rotation", -45, 45, 0, 0.1f},
                               {"trimOut", "Trim Out", -48, 24, 0, 0.1f},
                               {"midGain", "Mid", -48, 24, 0, 0.1f},
                               {"sideGain", "Side", -48, 24, 0, 0.1f},
                               switchParam("muteL", "Mute L"),
                               switchParam("muteR", "Mute R"),
                               switchParam("muteMid", "Mute Mid"),
                               switchParam("muteSide", "Mute Side"),
                               switchParam("mono", "Mono"),
                               switchParam("bypass", "Bypass"),
                               {"monoMakerFreq", "Bass Mono Freq", 10, 4000, 10, 0, 0.3306f},
                               {"monoMakerInt", "Bass Mono Intensity", 0, 100, 0, 1},
                           },
                           bivarroLayout,
                           {}};
    return p;
}

const Product& ovrel()
{
    static const Product p{"Ovrel",
                           {
                               {"gain", "Gain", -48, 48, 0, 0.01f},
                               {"linkID", "Link ID", 1, 50, 1, 1},
                               switchParam("bypass", "Bypass"),
                           },
                           ovrelLayout,
                           {"linkID"}};
    return p;
}

const Product& undrel()
{
    static const Product p{"Undrel",
                           {
                               {"trim", "Trim", -12, 12, 0, 0.1f},
                               {"linkID", "Link ID", 1, 50, 1, 1},
                               switchParam("bypass", "Bypass"),
                           },
                           undrelLayout,
                           {"linkID"}};
    return p;
}

const std::vector<Case>& all()
{
    using PluginHost::Format;
    // Built once, in the same order on every call; the bundle paths come from the ORZ_ macros.
    static const std::vector<Case> cases = {
        {{"Bivarro", Format::VST3, ORZ_BIVARRO_VST3}, &bivarro()},
        {{"Bivarro", Format::LV2, ORZ_BIVARRO_LV2}, &bivarro()},
        {{"Ovrel", Format::VST3, ORZ_OVREL_VST3}, &ovrel()},
        {{"Ovrel", Format::LV2, ORZ_OVREL_LV2}, &ovrel()},
        {{"Undrel", Format::VST3, ORZ_UNDREL_VST3}, &undrel()},
        {{"Undrel", Format::LV2, ORZ_UNDREL_LV2}, &undrel()},
    };
    return cases;
}

std::vector<Case> casesOf(PluginHost::Format format)
{
    std::vector<Case> cases;
    for (const auto& c : all())
        if (c.bundle.format == format)
            cases.push_back(c);
    return cases;
}

std::string lv2Uri(const Case& c)
{
    // For example, product "Undrel" gives "urn:orlintz:undrel", the URI that Lv2Rig is given.
    return "urn:orlintz:" + juce::String(c.bundle.product).toLowerCase().toStdString();
}

std::string caseName(const Case& c)
{
    // Product and format name are joined with no separator, and the result names each
    // parameterised test.
    return std::string(c.bundle.product) + PluginHost::formatName(c.bundle.format);
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << caseName(c);
}

float farFromDefault(const ParamSpec& spec)
{
    // Returns the end of the range that lies farther from the default, and the end on a tie.
    // Bivarro gainL (-100 to 48, default 0) gives -100, while Ovrel gain (-48 to 48, default 0)
    // ties and gives 48.
    return std::abs(spec.end - spec.def) >= std::abs(spec.def - spec.start) ? spec.end : spec.start;
}

float expectedDefault(const ParamSpec& spec, PluginHost::Format format)
{
    const float linear = (spec.def - spec.start) / (spec.end - spec.start);
    // Example apFcL: (1000 - 1) / 19999 is about 0.04995 for LV2, and raised to 0.2313 it is about
    // 0.5 for VST3.
    return format == PluginHost::Format::VST3 ? std::pow(linear, spec.positionExponent) : linear;
}

float plainValue(const ParamSpec& spec, float normalised, PluginHost::Format format)
{
    // This inverts expectedDefault: VST3 positions are raised to 1/positionExponent before scaling
    // into the range.
    const float position =
        format == PluginHost::Format::VST3 ? std::pow(normalised, 1.0f / spec.positionExponent) : normalised;
    const float value = spec.start + (spec.end - spec.start) * position;
    if (spec.step <= 0.0f)
        return value;
    // Snapping counts steps from start. For linkID (1 to 50, step 1), a normalised value of 0.5
    // gives 25.5, then round(24.5) = 25 steps, giving 26.
    return spec.start + spec.step * std::round((value - spec.start) / spec.step);
}

HostedParameters hostedParameters(juce::AudioPluginInstance& instance, const Product& product)
{
    const auto format = PluginHost::formatOf(instance);

    // The VST3 wrapper numbers a parameter by a hash of its ID; JUCE's LV2 host names a control
    // port's parameter by the port's symbol, which is the ID.
    auto hostId = [&](const ParamSpec& spec)
    {
        if (format == PluginHost::Format::VST3)
            return juce::String(juce::VST3ClientExtensions::convertJuceParameterId(spec.id, true));
        return "sym:" + juce::String(spec.id);
    };

    HostedParameters result;
    // ours follows the order of product.params and keeps nullptr for a spec that no hosted
    // parameter matches.
    result.ours.assign(product.params.size(), nullptr);
    for (auto* p : instance.getParameters())
    {
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(p);
        // A parameter that is not a HostedAudioProcessorParameter gets an empty ID, matches no
        // spec, and lands in extra.
        const auto id = hosted != nullptr ? hosted->getParameterID() : juce::String();
        bool matched = false;
        for (size_t i = 0; i < product.params.size() && !matched; ++i)
        {
            const auto expected = hostId(product.params[i]);
            matched = id == expected;
            if (matched)
                result.ours[i] = p;
        }
        // A parameter left unmatched is sorted by whether its ID starts with "des:".
        if (!matched)
            (isPatchProperty(*p) ? result.properties : result.extra).push_back(p);
    }
    return result;
}

std::unique_ptr<juce::AudioPluginInstance> load(const Case& c, double rate, int block)
{
    auto plugin = PluginHost::load(c.bundle, rate, block);
    EXPECT_NE(plugin, nullptr) << "could not load " << caseName(c);
    return plugin;
}

std::unique_ptr<juce::AudioPluginInstance> loadPrepared(const Case& c, double rate, int block)
{
    auto plugin = load(c, rate, block);
    // A failed load has already been reported by load, and the null pointer is returned as it is.
    if (plugin != nullptr)
        plugin->prepareToPlay(rate, block);
    return plugin;
}

void setAllToDefaults(juce::AudioPluginInstance& instance)
{
    for (auto* p : instance.getParameters())
        p->setValue(p->getDefaultValue());
}

bool isPatchProperty(juce::AudioProcessorParameter& parameter)
{
    const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(&parameter);
    // These are kept apart from the specs and from random values.
    return hosted != nullptr && hosted->getParameterID().startsWith("des:");
}

void setRandomValues(juce::AudioPluginInstance& instance, juce::Random& rng)
{
    for (auto* p : instance.getParameters())
        if (p != instance.getBypassParameter() && !isPatchProperty(*p))
            p->setValue(rng.nextFloat());
}

void automateRandomly(juce::AudioPluginInstance& instance, juce::Random& rng)
{
    const auto& params = instance.getParameters();
    // Range {1, 4} yields 1 to 3 changes. Each one picks a parameter at random, repeats included,
    // and unlike setRandomValues may pick bypass or a patch property.
    for (int n = rng.nextInt({1, 4}); n > 0; --n)
        params[rng.nextInt(params.size())]->setValue(rng.nextFloat());
}

void expectPassThrough(NoiseRunner& run, const std::vector<int>& sizes)
{
    for (size_t b = 0; b < sizes.size(); ++b)
    {
        // ASSERT ends the loop at the first failing block, and the message gives its index and
        // size.
        ASSERT_TRUE(run.process(sizes[b])) << "block " << b << " of " << sizes[b];
        ASSERT_LE(run.deviationFromPassThrough(), kPassThroughTolerance) << "block " << b << " of " << sizes[b];
    }
}

void expectDefaultsRestorePassThrough(juce::AudioPluginInstance& instance, NoiseRunner& run, double rate, int block)
{
    setAllToDefaults(instance);
    // Runs half a second of unchecked blocks by integer division, for example 24000 / 512 = 46
    // blocks at 48 kHz, before 20 blocks are checked.
    for (int b = 0; b < static_cast<int>(0.5 * rate) / block; ++b)
        ASSERT_TRUE(run.process(block)) << "settling block " << b;
    expectPassThrough(run, std::vector<int>(20, block));
}
} // namespace HostCases
