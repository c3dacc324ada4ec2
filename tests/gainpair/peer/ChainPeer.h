#pragma once

#include "gainpair/common/GainLinkEnvironment.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// What the peers on either side of the chain share: their arguments "<application-data folder>
// <object-name prefix> <name>", the files named after them, the constant input they drive block after
// block, and the status "<link ID> <ticks done> <output over input> <dB>" they write after each one.
// A peer ends when <folder>/<name>.stop appears, or after a minute.
class ChainPeer
{
public:
    static constexpr int numArguments = 3;
    static constexpr float input = 0.25f;
    static constexpr int blockSize = 64;

    explicit ChainPeer(char** argv) : name(argv[3])
    {
        env.applicationDataFolder = juce::File(juce::CharPointer_UTF8(argv[1]));
        env.objectNamePrefix = argv[2];
    }

    bool running() const { return !file("stop").exists() && juce::Time::getMillisecondCounter() < deadline; }
    int exitCode() const { return file("stop").exists() ? 0 : 4; }

    juce::File file(const char* kind) const { return env.applicationDataFolder.getChildFile(name + "." + kind); }

    void fillInput(juce::AudioBuffer<float>& buffer) const
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), input, buffer.getNumSamples());
    }

    void report(int linkId, int ticksDone, const juce::AudioBuffer<float>& buffer, float db) const
    {
        file("status").replaceWithText(juce::String(linkId) + " " + juce::String(ticksDone) + " " +
                                       juce::String(buffer.getSample(0, buffer.getNumSamples() - 1) / input, 7) + " " +
                                       juce::String(db, 4));
    }

    GainLinkEnvironment env;

private:
    juce::String name;
    const juce::uint32 deadline = juce::Time::getMillisecondCounter() + 60000;
};
