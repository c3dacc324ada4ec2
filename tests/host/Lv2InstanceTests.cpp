// What LV2 hosts hand a plug-in as they make an instance differs: options of either integer width
// or none at all, a maximum block length or none, the bounded block length or not. Each plug-in
// must come up under every such offer and sound the same, whatever length of block it is then run
// with; where it cannot come up, it says why in the host's log. An instance the host deactivates and
// activates again starts afresh.
#include "Lv2Rig.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
struct PluginCase
{
    const char* name;
    const char* bundle;
    const char* uri;
    // Parameters away from their defaults, so that a piece of a block processed wrongly shows.
    std::vector<std::pair<const char*, float>> moved;
};

[[maybe_unused]] void PrintTo(const PluginCase& c, std::ostream* os)
{
    *os << c.name;
}

struct OfferCase
{
    const char* name;
    Lv2Rig::Offer offer;
};

constexpr int64_t kOfflineBlock = 1048576;

Lv2Rig::Offer blockLengths(const char* type, uint32_t size, int64_t value, bool bounded = true)
{
    Lv2Rig::Offer offer;
    offer.options = {{LV2_BUF_SIZE__minBlockLength, type, size, value},
                     {LV2_BUF_SIZE__maxBlockLength, type, size, value},
                     {LV2_BUF_SIZE__nominalBlockLength, type, size, value}};
    offer.boundedBlockLength = bounded;
    return offer;
}

Lv2Rig::Offer only(std::vector<Lv2Rig::Offer::Option> options, bool optionsFeature = true)
{
    Lv2Rig::Offer offer;
    offer.options = std::move(options);
    offer.optionsFeature = optionsFeature;
    return offer;
}

const std::vector<PluginCase>& plugins()
{
    static const std::vector<PluginCase> all{
        {"Bivarro",
         ORZ_BIVARRO_LV2,
         "urn:orlintz:bivarro",
         {{"gainL", -6.0f}, {"polarityR", 1.0f}, {"width", 150.0f}, {"delayL", 1.5f}}},
        {"Ovrel", ORZ_OVREL_LV2, "urn:orlintz:ovrel", {{"gain", 6.0f}}},
        {"Undrel", ORZ_UNDREL_LV2, "urn:orlintz:undrel", {{"trim", -3.0f}}}};
    return all;
}

// The first row is what every other row must sound like.
const std::vector<OfferCase>& offers()
{
    static const std::vector<OfferCase> all{
        {"FourByteInts", blockLengths(LV2_ATOM__Int, 4, kOfflineBlock)},
        {"EightByteInts", blockLengths(LV2_ATOM__Int, 8, kOfflineBlock)},
        {"OnlyMaxBlockLengthAtEightBytes", only({{LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, 8, kOfflineBlock}})},
        {"Long", only({{LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Long, 8, kOfflineBlock}})},
        {"NoMaxBlockLength", only({{LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, 4, 1},
                                   {LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Int, 4, 512}})},
        {"EmptyOptionList", only({})},
        {"NoOptionsFeature", only({}, false)},
        {"FourByteIntsWithoutTheBound", blockLengths(LV2_ATOM__Int, 4, 512, false)}};
    return all;
}

struct InstanceCase
{
    const PluginCase* plugin;
    const OfferCase* offer;
};

[[maybe_unused]] void PrintTo(const InstanceCase& c, std::ostream* os)
{
    *os << c.plugin->name << " " << c.offer->name;
}

std::vector<InstanceCase> allCases()
{
    std::vector<InstanceCase> cases;
    for (const auto& p : plugins())
        for (const auto& o : offers())
            cases.push_back({&p, &o});
    return cases;
}

class Lv2Instance : public ::testing::TestWithParam<InstanceCase>
{
protected:
    static constexpr uint32_t frames = 20000;

    // One run over the whole stretch, as offline hosts run a selection, of the same noise every time.
    static std::vector<std::vector<float>> render(const PluginCase& plugin, const Lv2Rig::Offer& offer)
    {
        Lv2Rig rig(plugin.bundle, plugin.uri, offer);
        if (!rig.ready())
        {
            ADD_FAILURE() << plugin.name << " made no instance";
            return {};
        }
        for (const auto& [symbol, value] : plugin.moved)
            rig.control(symbol) = value;

        std::mt19937 rng(11);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        std::vector<std::vector<float>> in(2, std::vector<float>(frames)), out(2, std::vector<float>(frames, 0.0f));
        for (auto& channel : in)
            std::generate(channel.begin(), channel.end(), [&] { return noise(rng); });
        rig.connectAudio({in[0].data(), in[1].data()}, {out[0].data(), out[1].data()});
        rig.offerOutput();
        lilv_instance_run(rig.instance, frames);
        return out;
    }
};
} // namespace

TEST_P(Lv2Instance, ComesUpAndSoundsAsWithFourByteInts)
{
    const auto& plugin = *GetParam().plugin;
    const auto& offer = GetParam().offer->offer;

    // A host that checks the features the description requires offers these.
    {
        Lv2Rig rig(plugin.bundle, plugin.uri, offer);
        ASSERT_NE(rig.plugin, nullptr);
        const auto offered = offer.featureUris();
        auto* required = lilv_plugin_get_required_features(rig.plugin);
        LILV_FOREACH(nodes, i, required)
        {
            const std::string feature = lilv_node_as_uri(lilv_nodes_get(required, i));
            EXPECT_TRUE(std::find(offered.begin(), offered.end(), feature) != offered.end())
                << "the description requires " << feature;
        }
        lilv_nodes_free(required);
        ASSERT_TRUE(rig.ready()) << "no instance";
    }

    const auto reference = render(plugin, offers().front().offer);
    const auto output = render(plugin, offer);
    ASSERT_EQ(output.size(), 2u);
    ASSERT_EQ(reference.size(), 2u);
    for (size_t c = 0; c < 2; ++c)
    {
        const auto mismatch = std::mismatch(output[c].begin(), output[c].end(), reference[c].begin());
        EXPECT_TRUE(mismatch.first == output[c].end())
            << "channel " << c << " differs first at frame " << (mismatch.first - output[c].begin()) << ": "
            << *mismatch.first << " against " << *mismatch.second;
    }
    EXPECT_NE(output[0], std::vector<float>(frames, 0.0f)) << "the run processed nothing";
}

INSTANTIATE_TEST_SUITE_P(Lv2HostOffers, Lv2Instance, ::testing::ValuesIn(allCases()),
                         [](const auto& test)
                         { return std::string(test.param.plugin->name) + "_" + test.param.offer->name; });

namespace
{
class Lv2Refusal : public ::testing::TestWithParam<PluginCase>
{
};
} // namespace

// The URID map is the one thing a plug-in cannot do without. A host that offers none is told so in its
// log, rather than left to report a plug-in that failed for no reason it can name.
TEST_P(Lv2Refusal, TellsTheHostsLogWhy)
{
    const auto& plugin = GetParam();
    Lv2Rig::Offer offer;
    offer.uridMap = false;
    offer.log = true;
    Lv2Rig refused(plugin.bundle, plugin.uri, offer);
    EXPECT_EQ(refused.instance, nullptr);
    ASSERT_EQ(refused.logged().size(), 1u);
    EXPECT_NE(refused.logged()[0].find(plugin.name), std::string::npos) << refused.logged()[0];
    EXPECT_NE(refused.logged()[0].find(LV2_URID__map), std::string::npos) << refused.logged()[0];

    offer.uridMap = true;
    Lv2Rig made(plugin.bundle, plugin.uri, offer);
    EXPECT_TRUE(made.ready());
    EXPECT_TRUE(made.logged().empty()) << "an instance made without a word";
}

INSTANTIATE_TEST_SUITE_P(Lv2Refused, Lv2Refusal, ::testing::ValuesIn(plugins()),
                         [](const auto& test) { return std::string(test.param.name); });

namespace
{
struct ReactivationCase
{
    const PluginCase* plugin;
    // Set for the first activation, with a memory of the signal where the plug-in has one.
    std::vector<std::pair<const char*, float>> first;
    // Set while the instance is deactivated the second time, and the gains they give a steady input.
    std::vector<std::pair<const char*, float>> then;
    float gainL, gainR;
};

[[maybe_unused]] void PrintTo(const ReactivationCase& c, std::ostream* os)
{
    *os << c.plugin->name;
}

std::vector<ReactivationCase> reactivationCases()
{
    const auto& p = plugins();
    const float minusSixDb = std::pow(10.0f, -6.0f * 0.05f);
    return {{&p[0],
             {{"gainL", 6.0f}, {"delayL", 10.0f}, {"delayR", 10.0f}, {"apPhaseL", 90.0f}},
             {{"gainL", -6.0f}, {"delayL", 0.0f}, {"delayR", 0.0f}, {"apPhaseL", 0.0f}},
             minusSixDb,
             1.0f},
            {&p[1], {{"gain", 6.0f}}, {{"gain", -6.0f}}, minusSixDb, minusSixDb},
            {&p[2], {{"trim", 6.0f}}, {{"trim", -6.0f}}, minusSixDb, minusSixDb}};
}

class Lv2Activation : public ::testing::TestWithParam<ReactivationCase>
{
protected:
    static constexpr float kInput = 0.25f;
    // Longer than the delay lines of 50 ms and every ramp.
    static constexpr int kBlocks = 20;

    void SetUp() override { PluginHost::useEmptyHome(); }

    void play(Lv2Rig& rig, float input, int blocks)
    {
        for (auto& channel : in)
            std::fill(channel.begin(), channel.end(), input);
        rig.connectAudio({in[0].data(), in[1].data()}, {out[0].data(), out[1].data()});
        rig.run(blocks);
    }

    std::array<std::vector<float>, 2> in{std::vector<float>(Lv2Rig::block), std::vector<float>(Lv2Rig::block)};
    std::array<std::vector<float>, 2> out{std::vector<float>(Lv2Rig::block), std::vector<float>(Lv2Rig::block)};
};
} // namespace

// LV2 hosts deactivate an instance to stop it and activate it again to go on, after a pause or for
// another render, and may set its controls in between. Nothing it played before comes out again, and
// its first sample is at the values set, as in a new instance.
TEST_P(Lv2Activation, StartsAfreshWhenActivatedAgain)
{
    const auto& c = GetParam();
    Lv2Rig rig(c.plugin->bundle, c.plugin->uri);
    ASSERT_TRUE(rig.ready());
    for (const auto& [symbol, value] : c.first)
        rig.control(symbol) = value;
    play(rig, kInput, kBlocks);
    ASSERT_NE(out[0].back(), 0.0f) << "the first activation sounded nothing";

    lilv_instance_deactivate(rig.instance);
    lilv_instance_activate(rig.instance);
    for (int block = 0; block < kBlocks; ++block)
    {
        play(rig, 0.0f, 1);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            const auto heard =
                std::find_if(out[ch].begin(), out[ch].end(), [](float s) { return std::fpclassify(s) != FP_ZERO; });
            ASSERT_EQ(heard, out[ch].end())
                << "channel " << ch << " of the silence played after activating again "
                << "sounds " << *heard << " at frame " << block * (int)Lv2Rig::block + (heard - out[ch].begin());
        }
    }

    lilv_instance_deactivate(rig.instance);
    for (const auto& [symbol, value] : c.then)
        rig.control(symbol) = value;
    lilv_instance_activate(rig.instance);
    play(rig, kInput, 1);
    EXPECT_NEAR(out[0][0], kInput * c.gainL, 1e-6f);
    EXPECT_NEAR(out[1][0], kInput * c.gainR, 1e-6f);
    EXPECT_NEAR(out[0].back(), kInput * c.gainL, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Lv2Reactivated, Lv2Activation, ::testing::ValuesIn(reactivationCases()),
                         [](const auto& test) { return std::string(test.param.plugin->name); });
