// The one preset each LV2 bundle declares, "Default", as hosts apply it: some apply a preset's state
// alone, others (offline editors among them) only its port values. Either way it must bring every
// parameter back to its default.
#include "HostCases.h"
#include "Lv2Rig.h"
#include "Lv2SavedParameters.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <string>
#include <vector>

using HostCases::Case;

namespace
{
class Lv2DefaultPreset : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<Lv2Rig>(GetParam().bundle.path, HostCases::lv2Uri(GetParam()));
        ASSERT_TRUE(rig->ready());
        const auto presets = rig->presets();
        ASSERT_EQ(presets.size(), 1u);
        ASSERT_EQ(presets[0].label, "Default");
        presetUri = presets[0].uri;
    }

    // Every parameter's port at the far end of its range from its default.
    void moveEveryParameter()
    {
        for (const auto& spec : GetParam().product->params)
            rig->control(spec.id) = HostCases::farFromDefault(spec);
        rig->run(2);
    }

    std::unique_ptr<Lv2Rig> rig;
    std::string presetUri;
};
} // namespace

TEST_P(Lv2DefaultPreset, HoldsEveryParametersPortAtItsDefault)
{
    const auto values = rig->presetPortValues(presetUri);
    const auto& specs = GetParam().product->params;
    EXPECT_EQ(values.size(), specs.size()) << "one value a parameter, nothing else";
    for (const auto& spec : specs)
    {
        SCOPED_TRACE(spec.id);
        const auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.symbol == spec.id; });
        ASSERT_NE(it, values.end()) << "no value for the port";
        // Hosts that apply port values take floats only.
        EXPECT_EQ(it->type, LV2_ATOM__Float);
        EXPECT_FLOAT_EQ(it->value, spec.def);
    }
}

TEST_P(Lv2DefaultPreset, AppliedThroughThePortsGivesTheDefaults)
{
    moveEveryParameter();
    const auto moved = savedParameters(*rig);
    for (const auto& spec : GetParam().product->params)
        ASSERT_FALSE(juce::approximatelyEqual(moved.at(spec.id), spec.def)) << spec.id << " did not move";

    ASSERT_TRUE(rig->applyPreset(presetUri));
    rig->run(2);
    const auto values = savedParameters(*rig);
    for (const auto& spec : GetParam().product->params)
    {
        ASSERT_TRUE(values.count(spec.id) == 1) << spec.id;
        EXPECT_NEAR(values.at(spec.id), spec.def, 1e-4f * (spec.end - spec.start)) << spec.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Bundles, Lv2DefaultPreset, ::testing::ValuesIn(HostCases::casesOf(PluginHost::Format::LV2)),
                         HostCases::CaseName());
