/*
 * Checks the surface each gain plug-in shows a host, for whichever product this test program
 * links: the parameter list and its order, the raw value pointers the processor keeps, the dB
 * text, buses and accepted layouts, meter readings and the dB-to-linear conversion. Every test
 * builds a fresh processor through the fixture's makeProcessor, so no test sees another's
 * parameter changes. Rows that belong to one product are skipped by product().is in the other
 * program.
 */
#include "GainPairProduct.h"

#include <cmath>

using GainPairProcessorTest = GainPairProductTest;
GAIN_PAIR_PRODUCT_TESTS(GainPairProcessorTest);

TEST_P(GainPairProcessorTest, ParametersInHostOrder)
{
    auto proc = makeProcessor();
    const auto& params = proc->getParameters();
    // The indices used below fix the order a host sees: dB first, then link ID, then bypass;
    // ASSERT stops the test before it could index past the end.
    ASSERT_EQ(params.size(), 3);
    for (auto* p : params)
    {
        // Hosts that key parameters by version see every one as present since version 1.
        EXPECT_EQ(p->getVersionHint(), 1);
        // An empty label leaves the unit to the value text, which the dB text test shows ends in "
        // dB".
        EXPECT_EQ(p->getLabel(), "");
    }

    // The cast checks the concrete parameter type as well as its position; ASSERT_NE stops the
    // test before a wrong type is dereferenced.
    auto* db = dynamic_cast<juce::AudioParameterFloat*>(params[0]);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->getParameterID(), product().dbId);
    EXPECT_EQ(db->getName(100), product().dbName);
    EXPECT_EQ(db->range.start, product().minDb);
    EXPECT_EQ(db->range.end, product().maxDb);
    EXPECT_FLOAT_EQ(db->range.interval, product().dbInterval);
    // A skew of 1 keeps the mapping between the 0..1 value and dB linear.
    EXPECT_EQ(db->range.skew, 1.0f);
    EXPECT_EQ(db->get(), 0.0f);

    auto* link = dynamic_cast<juce::AudioParameterInt*>(params[1]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getParameterID(), "linkID");
    EXPECT_EQ(link->getName(100), "Link ID");
    EXPECT_EQ(link->getRange().getStart(), 1);
    EXPECT_EQ(link->getRange().getEnd(), 50);
    // Going through the base class makes the text come from a 0..1 value, so 7 must survive the
    // round trip through the normalised range and print as a plain integer.
    EXPECT_EQ(static_cast<juce::AudioProcessorParameter*>(link)->getText(link->convertTo0to1(7.0f), 100), "7");

    auto* bypass = dynamic_cast<juce::AudioParameterBool*>(params[2]);
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(bypass->getParameterID(), "bypass");
    EXPECT_EQ(bypass->getName(100), "Bypass");
    EXPECT_FALSE(bypass->get());

    // The host's own bypass switch drives the same parameter.
    EXPECT_EQ(proc->getBypassParameter(), bypass);
    EXPECT_EQ(proc->getBypassParameter(), proc->apvts.getParameter("bypass"));

    // The same root type is what the saved state's XML root is checked against in the state tests.
    EXPECT_EQ(proc->apvts.state.getType().toString(), "PARAMETERS");
}

// Each pointer is the tree's raw value of its parameter, so a reader without a lock sees what the host set.
TEST_P(GainPairProcessorTest, RawValuePointersAreTheTreesOwnAndFollowTheHost)
{
    auto proc = makeProcessor();
    const struct
    {
        const char* id;
        std::atomic<float>* pointer;
        float value;
    } rows[] = {{product().dbId, product().dbParam(*proc), -7.5f},
                {"linkID", proc->linkIdParam, 23.0f},
                {"bypass", proc->bypassParam, 1.0f}};
    for (const auto& r : rows)
    {
        // The pointer must be the tree's own atomic, not a copy, so setting the parameter below is
        // seen through it.
        ASSERT_EQ(r.pointer, proc->apvts.getRawParameterValue(r.id)) << r.id;
        setParam(proc->apvts, r.id, r.value);
        EXPECT_EQ(r.pointer->load(), r.value) << r.id;
    }
}

TEST_P(GainPairProcessorTest, DbTextHasOneDecimalWhateverTheLength)
{
    auto proc = makeProcessor();
    auto* db = proc->apvts.getParameter(product().dbId);
    const struct
    {
        const char* product;
        float db;
        int length;
        const char* text;
    } rows[] = {
        {"Ovrel", -12.5f, 100, "-12.5 dB"}, {"Ovrel", 0.0f, 100, "0.0 dB"},   {"Ovrel", -12.5f, 2, "-12.5 dB"},
        {"Ovrel", 48.0f, 0, "48.0 dB"},     {"Ovrel", -48.0f, 3, "-48.0 dB"}, {"Ovrel", 3.27f, 100, "3.3 dB"},
        {"Undrel", -7.3f, 2, "-7.3 dB"},    {"Undrel", 0.0f, 100, "0.0 dB"},
    };
    for (const auto& r : rows)
    {
        if (product().is(r.product))
        {
            // The length argument makes no difference: even 0, 2 or 3 gives the full text with one
            // decimal, and 3.27 rounds to 3.3.
            EXPECT_EQ(db->getText(db->convertTo0to1(r.db), r.length), r.text) << r.db;
        }
    }
}

TEST_P(GainPairProcessorTest, FrameOfAnEffectWithoutMidi)
{
    using Set = juce::AudioChannelSet;
    auto proc = makeProcessor();
    EXPECT_EQ(proc->getName(), product().name);
    // The 0.15 s tail equals the time a gain change ramps over once audio has flowed.
    EXPECT_DOUBLE_EQ(proc->getTailLengthSeconds(), 0.15);
    EXPECT_FALSE(proc->acceptsMidi());
    EXPECT_FALSE(proc->producesMidi());
    EXPECT_FALSE(proc->isMidiEffect());
    EXPECT_TRUE(proc->hasEditor());
    EXPECT_EQ(proc->getNumPrograms(), 1);
    EXPECT_EQ(proc->getCurrentProgram(), 0);
    EXPECT_EQ(proc->getProgramName(0), "Default");

    // A fresh processor has one stereo bus each way.
    EXPECT_EQ(proc->getTotalNumInputChannels(), 2);
    EXPECT_EQ(proc->getTotalNumOutputChannels(), 2);
    ASSERT_EQ(proc->getBusCount(true), 1);
    ASSERT_EQ(proc->getBusCount(false), 1);
    EXPECT_EQ(proc->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(proc->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(proc->getBus(true, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_EQ(proc->getBus(false, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_TRUE(proc->getBus(true, 0)->isEnabled());
    EXPECT_TRUE(proc->getBus(false, 0)->isEnabled());
}

// Ovrel takes a mono or stereo input and gives the same out; Undrel looks only at its output, since
// it scales no more than the first channels of whatever comes in.
TEST_P(GainPairProcessorTest, SupportedLayouts)
{
    using Set = juce::AudioChannelSet;
    const struct
    {
        Set in, out;
        bool ovrel, undrel;
    } rows[] = {
        {Set::mono(), Set::mono(), true, true},
        {Set::stereo(), Set::stereo(), true, true},
        {Set::mono(), Set::stereo(), false, true},
        {Set::stereo(), Set::mono(), false, true},
        {Set::create5point1(), Set::create5point1(), false, false},
        {Set::disabled(), Set::disabled(), false, false},
        {Set::create5point1(), Set::stereo(), false, true},
        {Set::discreteChannels(10), Set::mono(), false, true},
        {Set::disabled(), Set::stereo(), false, true},
        {Set::stereo(), Set::createLCR(), false, false},
        {Set::stereo(), Set::quadraphonic(), false, false},
        {Set::stereo(), Set::disabled(), false, false},
    };

    auto proc = makeProcessor();
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.in.getDescription() + " -> " + r.out.getDescription());
        // Each row builds a layout with one input and one output bus, like the single bus each way
        // checked above.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(r.in);
        layout.outputBuses.add(r.out);
        // Each row holds both products' answers; the product under test picks its column.
        EXPECT_EQ(proc->checkBusesLayoutSupported(layout), product().is("Ovrel") ? r.ovrel : r.undrel);
    }
}

// The meter reads Ovrel's input before its gain and Undrel's output after its trim.
TEST_P(GainPairProcessorTest, MeterReadings)
{
    const struct
    {
        const char* product;
        float gainDb;
        float readingDb;
    } rows[] = {
        {"Ovrel", 24.0f, -6.0206f},
        {"Undrel", -6.0f, 20.0f * std::log10(0.5f * GainPairAudioProcessor::linearGain(-6.0f))},
    };
    for (const auto& r : rows)
    {
        if (!product().is(r.product))
            continue;
        auto proc = makeProcessor();
        // Before any block both readings sit at -60 dB.
        EXPECT_EQ(proc->peakDb.load(), -60.0f);
        EXPECT_EQ(proc->rmsDb.load(), -60.0f);

        setDb(*proc, r.gainDb);
        proc->prepareToPlay(48000.0, 512);

        // 255 stereo frames are 510 samples: no RMS reading yet; the 256th frame makes it.
        runBlock(*proc, 255, 0.5f);
        EXPECT_NEAR(proc->peakDb.load(), r.readingDb, 1e-4f);
        EXPECT_EQ(proc->rmsDb.load(), -60.0f);
        // Two channels fill the window together: 256 frames make 512 samples, which produces the
        // first RMS reading.
        runBlock(*proc, 1, 0.5f);
        EXPECT_NEAR(proc->rmsDb.load(), r.readingDb, 1e-4f);

        // Silence reads the floor; the RMS window starts again after each reading.
        runBlock(*proc, 256, 0.0f);
        // Silence reads -100 dB, below the -60 dB a fresh processor starts at.
        EXPECT_EQ(proc->peakDb.load(), -100.0f);
        EXPECT_EQ(proc->rmsDb.load(), -100.0f);

        // Quieter than the floor but not silent still reads the floor.
        runBlock(*proc, 256, 1e-7f);
        EXPECT_EQ(proc->peakDb.load(), -100.0f);
        EXPECT_EQ(proc->rmsDb.load(), -100.0f);

        // After an empty block the peak still reads the floor.
        runBlock(*proc, 0);
        EXPECT_EQ(proc->peakDb.load(), -100.0f);
    }
}

TEST_P(GainPairProcessorTest, LinearGainOfDb)
{
    EXPECT_FLOAT_EQ(GainPairAudioProcessor::linearGain(0.0f), 1.0f);
    // 10^(-6/20) = 10^(-0.3) ≈ 0.501187.
    EXPECT_NEAR(GainPairAudioProcessor::linearGain(-6.0f), 0.501187f, 1e-6f);
    EXPECT_NEAR(GainPairAudioProcessor::linearGain(-99.9f), 1.0116e-5f, 1e-8f);
    // -99.9 dB still follows 10^(dB/20), giving 10^(-4.995) ≈ 1.0116e-5, while -100 dB gives
    // exactly 0.
    EXPECT_EQ(GainPairAudioProcessor::linearGain(-100.0f), 0.0f);
}
