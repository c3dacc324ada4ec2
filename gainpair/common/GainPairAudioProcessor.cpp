/*
 * The frame shared by both plug-ins around their gain code: the constructor builds stereo buses,
 * the parameter tree from the given table, the link handle and the session. prepareToPlay has the
 * subclass set its smoothers, then marks the next block to start at its targets. processBlock
 * clears surplus outputs, advances the audio clock, reads the parameters once, asks the session
 * for that link ID and hands the block to processGain. A restore that succeeds also requests the
 * restored link ID and then calls stateRestored.
 */
#include "gainpair/common/GainPairAudioProcessor.h"

#include "base/OrzNoDenormals.h"

GainPairAudioProcessor::GainPairAudioProcessor(GainLinkEnvironment environment, const GainPairParameters::Table& table,
                                               GainLinkSharedMemory::Holder holder, GainLinkLockFiles::Owner owner)
    : OrzAudioProcessor(BusesProperties()
                            .withInput("Input", juce::AudioChannelSet::stereo(), true)
                            .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      apvts(*this, nullptr, "PARAMETERS", GainPairParameters::createLayout(table)), params(apvts, table),
      linkIdParam(&params.linkIdRaw), bypassParam(&params.bypassRaw), gainLink(environment, holder),
      session(environment, owner)
{
}

void GainPairAudioProcessor::setChosenLinkId(int linkId)
{
    // Only a differing ID is set, so an unchanged choice sends the host no change.
    if (params.linkId.get() != linkId)
        ownChanges.setBeforeHostListens(params.linkId, static_cast<float>(linkId));
}

float GainPairAudioProcessor::linearGain(float db)
{
    return GainPairSmoother::linearGain(db);
}

juce::File GainPairAudioProcessor::getOwnLockFile(int linkId) const
{
    return session.getOwnLockFile(linkId);
}

void GainPairAudioProcessor::prepareToPlay(double sampleRate, int)
{
    prepareSmoothers(sampleRate);
    // Set after prepareSmoothers so that the first block's setBlockTarget jumps to the targets
    // instead of ramping.
    startAtTargets = true;
    audioClock.prepare(sampleRate);
    ownChanges.hostPrepared();
}

void GainPairAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const OrzNoDenormals noDenormals;

    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();
    const int numSamples = buffer.getNumSamples();
    // Outputs past the inputs are zeroed so no leftover data is heard.
    for (int ch = numIn; ch < numOut; ++ch)
        buffer.clear(ch, 0, numSamples);
    audioClock.advance(numSamples);

    const auto values = params.snapshot();
    session.requestLinkId(values.linkId);
    processGain(buffer, numIn, values);
    // A zero-sample block leaves the flag set, so the jump waits for a block that actually plays.
    if (numSamples > 0)
        startAtTargets = false;
}

double GainPairAudioProcessor::getTailLengthSeconds() const
{
    return rampSeconds;
}

void GainPairAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    savedState.save(destData);
}

// A restore may come on any host thread: what it sets for the audio thread goes through requests.
void GainPairAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // A restore that fails changes nothing else.
    if (!savedState.restore(data, sizeInBytes))
        return;
    ownChanges.hostRestored();

    const auto restored = params.current();
    session.requestLinkId(restored.linkId);
    stateRestored(restored);
}

juce::AudioProcessorParameter* GainPairAudioProcessor::getBypassParameter() const
{
    return &params.bypass;
}
