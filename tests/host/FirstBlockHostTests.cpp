// An offline host prepares an instance, sets its parameters and only then renders. Through each
// built bundle, as its format's host runs it: the first block starts at the values set, and a change
// once audio has flowed still ramps.
#include "HostCases.h"
#include "Lv2Rig.h"
#include "PrivateShm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using HostCases::Case;
using PluginHost::Format;

namespace
{
constexpr float kInput = 0.25f;
constexpr int kBlock = static_cast<int>(Lv2Rig::block);

using Values = std::vector<std::pair<const char*, float>>;
using Outputs = std::array<std::vector<float>, 2>;

float linear(float db)
{
    return std::pow(10.0f, db * 0.05f);
}

const HostCases::ParamSpec& specOf(const HostCases::Product& product, const char* id)
{
    for (const auto& spec : product.params)
        if (std::string(spec.id) == id)
            return spec;
    ADD_FAILURE() << product.name << " has no parameter " << id;
    return product.params.front();
}

// One instance of a built bundle, prepared as its format's host prepares it; then values and blocks
// of a steady input on both channels.
class Rendered
{
public:
    virtual ~Rendered() = default;
    virtual bool ready() const = 0;
    virtual void set(const HostCases::ParamSpec& spec, float value) = 0;
    virtual Outputs process() = 0;
};

// JUCE's VST3 hosting: prepared (set up and activated), then the values go out as parameter changes
// of the next process call, which the plug-in applies before its block.
class Vst3Rendered : public Rendered
{
public:
    explicit Vst3Rendered(const Case& c) : plugin(HostCases::loadPrepared(c, Lv2Rig::rate, kBlock)), product(c.product)
    {
        if (plugin != nullptr)
            params = HostCases::hostedParameters(*plugin, *c.product).ours;
    }

    bool ready() const override { return plugin != nullptr; }

    void set(const HostCases::ParamSpec& spec, float value) override
    {
        for (size_t i = 0; i < product->params.size(); ++i)
            if (&product->params[i] == &spec && params[i] != nullptr)
            {
                // The ranges set here are linear.
                EXPECT_EQ(spec.positionExponent, 1.0f);
                params[i]->setValue((value - spec.start) / (spec.end - spec.start));
                return;
            }
        ADD_FAILURE() << "no hosted parameter " << spec.id;
    }

    Outputs process() override
    {
        juce::AudioBuffer<float> buffer(2, kBlock);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), kInput, kBlock);
        juce::MidiBuffer midi;
        plugin->processBlock(buffer, midi);
        Outputs out;
        for (int ch = 0; ch < 2; ++ch)
            out[static_cast<size_t>(ch)].assign(buffer.getReadPointer(ch), buffer.getReadPointer(ch) + kBlock);
        return out;
    }

private:
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    const HostCases::Product* product = nullptr;
    std::vector<juce::AudioProcessorParameter*> params;
};

// The reference LV2 loader: instantiated (the plug-in prepares there) and activated, then the control
// ports written, which the plug-in reads at the start of its run.
class Lv2Rendered : public Rendered
{
public:
    explicit Lv2Rendered(const Case& c) : rig(c.bundle.path, uriOf(c))
    {
        rig.connectAudio({in[0].data(), in[1].data()}, {out[0].data(), out[1].data()});
    }

    bool ready() const override { return rig.ready(); }

    void set(const HostCases::ParamSpec& spec, float value) override { rig.control(spec.id) = value; }

    Outputs process() override
    {
        for (auto& channel : in)
            std::fill(channel.begin(), channel.end(), kInput);
        rig.run(1);
        return out;
    }

private:
    // Called before the rig instantiates the plug-in, whose lock files follow HOME.
    static std::string uriOf(const Case& c)
    {
        PluginHost::useEmptyHome();
        return HostCases::lv2Uri(c);
    }

    Lv2Rig rig;
    std::array<std::vector<float>, 2> in{std::vector<float>(Lv2Rig::block), std::vector<float>(Lv2Rig::block)};
    Outputs out{std::vector<float>(Lv2Rig::block), std::vector<float>(Lv2Rig::block)};
};

std::unique_ptr<Rendered> render(const Case& c)
{
    if (c.bundle.format == Format::VST3)
        return std::make_unique<Vst3Rendered>(c);
    return std::make_unique<Lv2Rendered>(c);
}

void set(Rendered& r, const HostCases::Product& product, const Values& values)
{
    for (const auto& [id, value] : values)
        r.set(specOf(product, id), value);
}

// Values away from the defaults, and the gain of each channel they give a steady input.
struct Setting
{
    Values values;
    float gainL, gainR;
};

Setting settingFor(const HostCases::Product& product)
{
    const std::string name = product.name;
    if (name == "Bivarro")
        return {{{"gainL", 6.0f}, {"polarityR", 1.0f}, {"trimOut", 3.0f}}, linear(6.0f) * linear(3.0f), -linear(3.0f)};
    if (name == "Ovrel")
        return {{{"gain", 6.0f}}, linear(6.0f), linear(6.0f)};
    return {{{"trim", 6.0f}}, linear(6.0f), linear(6.0f)};
}

Values defaultsOf(const HostCases::Product& product, const Values& values)
{
    Values defaults;
    for (const auto& [id, value] : values)
        defaults.emplace_back(id, specOf(product, id).def);
    return defaults;
}

class HostFirstBlock : public ::testing::TestWithParam<Case>
{
};

// Parameterised by the Ovrel bundle; the Undrel beside it is of the same format.
class GainPairHostFirstBlock : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override { ORZ_NEED_PRIVATE_SHM(); }
};

std::vector<Case> casesOf(const char* product)
{
    std::vector<Case> found;
    for (const auto& c : HostCases::all())
        if (std::string(c.bundle.product) == product)
            found.push_back(c);
    return found;
}
} // namespace

TEST_P(HostFirstBlock, StartsAtTheValuesSetAfterPreparingAndRampsLaterChanges)
{
    const auto& c = GetParam();
    const auto instance = render(c);
    ASSERT_TRUE(instance->ready()) << HostCases::caseName(c) << " did not load";
    const auto setting = settingFor(*c.product);

    set(*instance, *c.product, setting.values);
    const auto first = instance->process();
    EXPECT_NEAR(first[0][0], kInput * setting.gainL, 1e-5f);
    EXPECT_NEAR(first[1][0], kInput * setting.gainR, 1e-5f);
    EXPECT_NEAR(first[0][kBlock - 1], kInput * setting.gainL, 1e-5f);

    // Back to the defaults: the first sample has only just left the values, and 0.2 s later, longer
    // than every ramp of these settings, the input passes through.
    set(*instance, *c.product, defaultsOf(*c.product, setting.values));
    const auto next = instance->process();
    EXPECT_NEAR(next[0][0], kInput * setting.gainL, 0.02f * kInput);
    EXPECT_GT(std::abs(next[0][0] - kInput * setting.gainL), 1e-6f);
    Outputs settled;
    for (int block = 0; block < 20; ++block)
        settled = instance->process();
    EXPECT_NEAR(settled[0][kBlock - 1], kInput, 1e-5f);
    EXPECT_NEAR(settled[1][kBlock - 1], kInput, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Bundles, HostFirstBlock, ::testing::ValuesIn(HostCases::all()), HostCases::CaseName());

// Both gain plug-ins prepared while Ovrel still publishes its default, then Ovrel set and rendered
// first, as an offline render runs the chain: Undrel's first block already compensates the gain the
// link gives it.
TEST_P(GainPairHostFirstBlock, UndrelStartsAtTheCompensationTheLinkGives)
{
    const auto& ovrelCase = GetParam();
    Case undrelCase{};
    for (const auto& c : casesOf("Undrel"))
        if (c.bundle.format == ovrelCase.bundle.format)
            undrelCase = c;
    ASSERT_NE(undrelCase.product, nullptr);

    const auto ovrel = render(ovrelCase);
    ASSERT_TRUE(ovrel->ready());
    const auto undrel = render(undrelCase);
    ASSERT_TRUE(undrel->ready());

    set(*ovrel, *ovrelCase.product, {{"gain", 6.0f}});
    ovrel->process();
    const auto out = undrel->process();
    EXPECT_NEAR(out[0][0], kInput * linear(-6.0f), 1e-5f);
    EXPECT_NEAR(out[1][kBlock - 1], kInput * linear(-6.0f), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Bundles, GainPairHostFirstBlock, ::testing::ValuesIn(casesOf("Ovrel")), HostCases::CaseName());
