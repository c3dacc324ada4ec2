// The Ovrel side of the two-process gain-pair tests: one Ovrel instance in a process of its own. It
// follows the command file <folder>/<name>.command ("<gain dB> <bypass 0|1> <timer ticks>", ticks
// counted from the start); its status ends with the compensation it reads in its block.
// Usage: OvrelChainPeer <application-data folder> <object-name prefix> <name>

#include "ChainPeer.h"

#include "gainpair/ovrel/OvrelAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
void setParameter(OvrelAudioProcessor& proc, const char* id, float value)
{
    auto* param = proc.apvts.getParameter(id);
    if (std::abs(param->convertFrom0to1(param->getValue()) - value) > 1.0e-6f)
        param->setValueNotifyingHost(param->convertTo0to1(value));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != ChainPeer::numArguments + 1)
        return 2;

    juce::ScopedJuceInitialiser_GUI juce;
    const ChainPeer peer(argv);
    const auto command = peer.file("command");
    {
        OvrelAudioProcessor proc(peer.env);
        // The test decides when the timer ticks, so that lock-file times stay as it set them.
        proc.stopTimer();
        proc.prepareToPlay(48000.0, ChainPeer::blockSize);

        juce::AudioBuffer<float> buffer(2, ChainPeer::blockSize);
        juce::MidiBuffer midi;
        int ticksDone = 0;
        while (peer.running())
        {
            const auto words = juce::StringArray::fromTokens(command.loadFileAsString(), false);
            if (words.size() == 3)
            {
                setParameter(proc, "gain", words[0].getFloatValue());
                setParameter(proc, "bypass", words[1].getFloatValue());
                for (; ticksDone < words[2].getIntValue(); ++ticksDone)
                    proc.timerCallback();
            }

            peer.fillInput(buffer);
            proc.processBlock(buffer, midi);

            const auto* block = proc.gainLink.getBlock();
            peer.report(proc.currentLinkId.load(), ticksDone, buffer,
                        block != nullptr ? block->compensationDb.load() : std::nanf(""));
            juce::Thread::sleep(2);
        }
    }
    return peer.exitCode();
}
