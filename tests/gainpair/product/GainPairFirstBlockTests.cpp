#include "GainPairProduct.h"

#include <cmath>
#include <string>

// An offline host prepares the processor, then sets the parameters, then renders. Nothing has been
// played since the preparation, so the first block starts at the values it finds; once audio has
// flowed, a change ramps over 0.15 s.
using GainPairFirstBlockTest = GainPairProductTest;
GAIN_PAIR_PRODUCT_TESTS(GainPairFirstBlockTest);

namespace
{
constexpr double kRate = 48000.0;
constexpr int kRampSteps = 7200; // 0.15 s at 48 kHz

float dbAt(const juce::AudioBuffer<float>& out, int channel, int sample)
{
    return 20.0f * std::log10(out.getSample(channel, sample));
}

struct Row
{
    const char* product;
    // The parameters as the processor was prepared with them, then as set before the first block.
    float preparedDb;
    bool preparedBypass;
    float setDb;
    bool setBypass;

    float preparedGainDb() const { return preparedBypass ? 0.0f : preparedDb; }
    // Both plug-ins' bypass takes their own dB value away.
    float setGainDb() const { return setBypass ? 0.0f : setDb; }
};

const Row rows[] = {
    {"Ovrel", 0.0f, false, 6.0f, false},  {"Ovrel", 0.0f, false, -48.0f, false}, {"Ovrel", 12.0f, false, 12.0f, true},
    {"Ovrel", 12.0f, true, 12.0f, false}, {"Undrel", 0.0f, false, 6.0f, false},  {"Undrel", 0.0f, false, -12.0f, false},
    {"Undrel", 9.0f, false, 9.0f, true},  {"Undrel", 9.0f, true, 9.0f, false},
};

// What the processor went through before the values were set: prepared (at another rate first,
// and played there, where firstRate is set), then perhaps an empty block.
struct Start
{
    const char* name;
    double firstRate;
    bool emptyBlock;
};

const Start starts[] = {
    {"prepared", 0.0, false},
    {"prepared, then an empty block", 0.0, true},
    {"played, prepared again", kRate, false},
    {"played, prepared at a new rate", 44100.0, false},
};
} // namespace

TEST_P(GainPairFirstBlockTest, StartsAtTheValuesSetSincePreparing)
{
    for (const auto& start : starts)
        for (const auto& row : rows)
        {
            if (!product().is(row.product))
                continue;
            SCOPED_TRACE(std::string(start.name) + ", " + std::to_string(row.setDb) + " dB" +
                         (row.setBypass ? ", bypassed" : ""));
            auto proc = makeProcessor();
            setDb(*proc, row.preparedDb);
            setParam(proc->apvts, "bypass", row.preparedBypass ? 1.0f : 0.0f);
            proc->prepareToPlay(start.firstRate > 0.0 ? start.firstRate : kRate, 512);
            if (start.firstRate > 0.0)
            {
                runBlock(*proc, 256);
                proc->prepareToPlay(kRate, 512);
            }
            if (start.emptyBlock)
                runBlock(*proc, 0);

            setDb(*proc, row.setDb);
            setParam(proc->apvts, "bypass", row.setBypass ? 1.0f : 0.0f);
            const auto out = runBlock(*proc, 64);
            EXPECT_NEAR(dbAt(out, 0, 0), row.setGainDb(), 1e-4f);
            EXPECT_NEAR(dbAt(out, 1, 63), row.setGainDb(), 1e-4f);
        }
}

TEST_P(GainPairFirstBlockTest, AChangeOnceAudioHasFlowedRamps)
{
    for (const auto& row : rows)
    {
        if (!product().is(row.product))
            continue;
        SCOPED_TRACE(std::to_string(row.setDb) + " dB" + (row.setBypass ? ", bypassed" : ""));
        auto proc = makeProcessor();
        setDb(*proc, row.preparedDb);
        setParam(proc->apvts, "bypass", row.preparedBypass ? 1.0f : 0.0f);
        proc->prepareToPlay(kRate, 512);
        runBlock(*proc, 64);

        setDb(*proc, row.setDb);
        setParam(proc->apvts, "bypass", row.setBypass ? 1.0f : 0.0f);
        const auto out = runBlock(*proc, kRampSteps);
        const float stepDb = (row.setGainDb() - row.preparedGainDb()) / kRampSteps;
        EXPECT_NEAR(dbAt(out, 0, 0), row.preparedGainDb() + stepDb, 1e-4f);
        EXPECT_NEAR(dbAt(out, 1, kRampSteps / 2 - 1), row.preparedGainDb() + stepDb * kRampSteps / 2, 3e-3f);
        EXPECT_NEAR(dbAt(out, 0, kRampSteps - 1), row.setGainDb(), 1e-4f);
    }
}
