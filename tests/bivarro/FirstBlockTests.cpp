#include "ChainRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// An offline host prepares the processor, then sets the parameters, then renders. Nothing has been
// played since the preparation, so the first block starts at the values it finds, exactly as a
// processor prepared with them already set does; once audio has flowed, a change ramps.
namespace
{
struct Setting
{
    const char* name;
    ParamValues values;
};

// Every smoothed quantity, and everything at once.
const Setting settings[] = {
    {"gains and polarity", {{"gainL", 6.0f}, {"gainR", -9.0f}, {"polarityR", 1.0f}}},
    {"width", {{"width", 250.0f}}},
    {"mid and side gains", {{"midGain", -6.0f}, {"sideGain", 4.5f}}},
    {"asymmetry", {{"asymmetry", 40.0f}}},
    {"rotation", {{"rotation", -30.0f}}},
    {"trim", {{"trimOut", -12.0f}}},
    {"delays", {{"delayL", 7.5f}, {"delayR", 1.25f}}},
    {"bass mono", {{"monoMakerInt", 100.0f}, {"monoMakerFreq", 400.0f}}},
    {"everything", bivarroEverythingOn()},
};

// What the processor went through before the values were set: prepared (at another rate first,
// and played there, where firstRate is set), then perhaps an empty block, or bypassed blocks.
struct Start
{
    const char* name;
    double firstRate;
    bool emptyBlock;
    bool bypassed;
};

constexpr double kRate = 48000.0;

const Start starts[] = {
    {"prepared", 0.0, false, false},
    {"prepared, then an empty block", 0.0, true, false},
    {"played, prepared again", kRate, false, false},
    {"played, prepared at a new rate", 44100.0, false, false},
    // While bypassed the chain jumps to its targets, except the bass-mono ramps, which wait.
    {"prepared, bypassed so far", 0.0, false, true},
};

std::vector<float> noiseL(int n = 512)
{
    return seededNoise(n, 11);
}

std::vector<float> noiseR(int n = 512)
{
    return seededNoise(n, 12);
}

// The processor of a start with the values set as its next block comes, and beside it one that had
// the values from the start and went through the same blocks.
std::pair<std::unique_ptr<ChainRig>, std::unique_ptr<ChainRig>> setBeforeFirstBlock(const Start& start,
                                                                                    const ParamValues& values)
{
    const ParamValues bypass{{"bypass", start.bypassed ? 1.0f : 0.0f}};
    auto late = std::make_unique<ChainRig>(bypass, start.firstRate > 0.0 ? start.firstRate : kRate);
    if (start.firstRate > 0.0)
    {
        late->run(noiseL(), noiseR());
        late->proc.prepareToPlay(kRate, 512);
    }
    if (start.emptyBlock)
        late->run({}, {});
    auto early = std::make_unique<ChainRig>(withAlso(values, bypass), kRate);

    if (start.bypassed)
    {
        for (auto* rig : {late.get(), early.get()})
            rig->run(noiseL(), noiseR());
        late->set(values);
        for (auto* rig : {late.get(), early.get()})
        {
            rig->run(noiseL(), noiseR());
            rig->set({{"bypass", 0.0f}});
        }
    }
    else
    {
        late->set(values);
    }
    return {std::move(late), std::move(early)};
}
} // namespace

TEST(FirstBlock, StartsAtTheValuesSetSincePreparing)
{
    for (const auto& start : starts)
        for (const auto& setting : settings)
        {
            SCOPED_TRACE(std::string(start.name) + ", " + setting.name);
            auto [late, early] = setBeforeFirstBlock(start, setting.values);
            // Longer than every ramp but the bass-mono frequency's, which would show in its first samples.
            for (int block = 0; block < 3; ++block)
            {
                const auto [gotL, gotR] = late->run(noiseL(), noiseR());
                const auto [wantL, wantR] = early->run(noiseL(), noiseR());
                ASSERT_EQ(gotL, wantL) << "block " << block;
                ASSERT_EQ(gotR, wantR) << "block " << block;
            }
        }
}

TEST(FirstBlock, AChangeOnceAudioHasFlowedRamps)
{
    for (const auto& setting : settings)
    {
        SCOPED_TRACE(setting.name);
        ChainRig late;
        ChainRig early(setting.values);
        late.run(noiseL(64), noiseR(64));
        early.run(noiseL(64), noiseR(64));

        late.set(setting.values);
        const auto [gotL, gotR] = late.run(noiseL(64), noiseR(64));
        const auto [wantL, wantR] = early.run(noiseL(64), noiseR(64));
        const std::not_equal_to<float> differ;
        EXPECT_TRUE(differ(gotL[0], wantL[0]) || differ(gotR[0], wantR[0]));
    }
}
