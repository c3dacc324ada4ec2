/*
 * Drives the Ovrel processor through blocks of audio and checks the gain it applies: the dB-linear
 * ramp after a change at several rates, the ramp to unity and back on bypass, the jump without a
 * ramp on prepareToPlay, a mono layout and the input peak. Each test takes a fresh processor from
 * makeProcessor, sets parameters with setParam and reads runBlock's output samples as the applied
 * gain. Whether a change ramps depends on the order of prepareToPlay, the first block and
 * setParam.
 */
#include "OvrelTestSupport.h"

#include <cmath>
#include <vector>

namespace
{
// Works in double and rounds to float once, so an expected gain carries a single rounding; for
// example, -6 dB gives about 0.501.
float dbToGain(double db)
{
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

// Measures in double so the reading adds no float rounding of its own to the tolerances.
double gainToDb(float g)
{
    return 20.0 * std::log10(static_cast<double>(g));
}
} // namespace

// The gain ramps linearly in dB over floor(rate x 0.15) samples and lands exactly on its target at
// the last one. Mid-ramp values carry the smoother's float rounding, a few thousandths of a dB.
TEST_F(OvrelTest, GainRampIsLinearInDbOverFifteenHundredthsOfASecond)
{
    struct Row
    {
        double rate;
        int steps;
    };
    // Every sample from the last ramp step on must equal this value bit for bit.
    const float target = OvrelAudioProcessor::linearGain(6.0f);
    // Before prepareToPlay the ramp is 0.15 s at 44100 Hz.
    for (const Row row : {Row{0.0, 6615}, Row{48000.0, 7200}, Row{44100.0, 6615}, Row{96000.0, 14400}})
    {
        SCOPED_TRACE(row.rate);
        auto proc = makeProcessor();
        // The zero-rate row skips prepareToPlay; its 6615 steps are floor(44100 x 0.15), as 7200
        // is floor(48000 x 0.15).
        if (row.rate > 0.0)
            proc->prepareToPlay(row.rate, 512);
        runBlock(*proc, 1); // once audio has flowed a change ramps
        setParam(proc->apvts, "gain", 6.0f);

        std::vector<float> out;
        // Collects at least 600 samples past the ramp's end, so the flat tail is checked too.
        while (static_cast<int>(out.size()) < row.steps + 600)
        {
            const auto block = runBlock(*proc, 500);
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                // Both channels must carry the same gain at every sample.
                ASSERT_EQ(block.getSample(1, i), block.getSample(0, i));
                out.push_back(block.getSample(0, i));
            }
        }
        // Sample k is ramp step k+1, so it reads 6(k+1)/steps dB; at 48 kHz sample 0 reads 6/7200,
        // about 0.00083 dB.
        for (int k = 0; k < row.steps; k += 97)
            ASSERT_NEAR(gainToDb(out[static_cast<size_t>(k)]), 6.0 * (k + 1) / row.steps, 3e-3) << "sample " << k;
        // One step short of the end, the gain must not yet be the target, so the ramp does not
        // snap early.
        EXPECT_NE(out[static_cast<size_t>(row.steps - 2)], target);
        EXPECT_NEAR(gainToDb(out[static_cast<size_t>(row.steps - 2)]), 6.0 - 6.0 / row.steps, 3e-3);
        for (size_t k = static_cast<size_t>(row.steps - 1); k < out.size(); ++k)
            ASSERT_EQ(out[k], target) << "sample " << k;
    }
}

TEST_F(OvrelTest, BypassRampsToUnityAndBackAt48k)
{
    auto proc = makeProcessor();
    setParam(proc->apvts, "gain", -12.0f);
    proc->prepareToPlay(48000.0, 512);
    // The gain was set before prepareToPlay, so the first block already plays -12 dB.
    EXPECT_NEAR(runBlock(*proc, 64).getSample(0, 0), dbToGain(-12.0), 1e-6f);

    setParam(proc->apvts, "bypass", 1.0f);
    // Bypass ramps to unity over 7200 samples: sample 0 has moved 12/7200 dB, sample 3599 is at -6
    // dB, and sample 7199 is unity.
    auto out = runBlock(*proc, 7200);
    EXPECT_NEAR(gainToDb(out.getSample(0, 0)), -12.0 + 12.0 / 7200, 1e-4);
    EXPECT_NEAR(gainToDb(out.getSample(0, 3599)), -6.0, 3e-3);
    EXPECT_LT(out.getSample(0, 7198), 1.0f);
    EXPECT_FLOAT_EQ(out.getSample(0, 7199), 1.0f);
    EXPECT_FLOAT_EQ(runBlock(*proc, 16).getSample(1, 15), 1.0f);
    // While bypassed, the shown gain stays at the parameter, not the applied unity.
    EXPECT_FLOAT_EQ(proc->shownGain.load(), -12.0f);

    setParam(proc->apvts, "bypass", 0.0f);
    out = runBlock(*proc, 7200);
    // Leaving bypass ramps back over the same 7200 samples.
    EXPECT_NEAR(out.getSample(0, 7199), dbToGain(-12.0), 1e-6f);
}

TEST_F(OvrelTest, PrepareToPlaySetsTheGainWithoutRamp)
{
    for (const bool bypass : {false, true})
    {
        auto proc = makeProcessor();
        setParam(proc->apvts, "gain", 20.0f);
        setParam(proc->apvts, "bypass", bypass ? 1.0f : 0.0f);
        proc->prepareToPlay(48000.0, 512);
        // 20 dB gives a factor of 10, bypassed gives 1, and either applies from sample 0.
        EXPECT_NEAR(runBlock(*proc, 8).getSample(0, 0), bypass ? 1.0f : 10.0f, 1e-5f);
    }
}

TEST_F(OvrelTest, MonoLayoutAppliesTheGain)
{
    auto proc = makeProcessor();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::mono());
    layout.outputBuses.add(juce::AudioChannelSet::mono());
    ASSERT_TRUE(proc->setBusesLayout(layout));
    setParam(proc->apvts, "gain", -6.0f);
    proc->prepareToPlay(48000.0, 512);
    EXPECT_NEAR(runBlock(*proc, 32, 0.5f, 1).getSample(0, 31), 0.5f * dbToGain(-6.0), 1e-6f);
}

TEST_F(OvrelTest, PeakIsTheLargestMagnitudeOverChannels)
{
    auto proc = makeProcessor();
    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    buffer.setSample(0, 10, 0.25f);
    buffer.setSample(1, 40, -0.5f);
    juce::MidiBuffer midi;
    proc->processBlock(buffer, midi);
    // The larger magnitude, 0.5 on channel 1, counts: 20 log10 0.5 = -6.0206 dB.
    EXPECT_NEAR(proc->inputPeakDb.load(), -6.0206f, 1e-4f);
}
