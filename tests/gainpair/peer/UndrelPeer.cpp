// The Undrel side of the two-process gain-pair tests: one Undrel instance in a process of its own,
// on the link ID it chooses, its timer ticking every 100 blocks. Its status ends with the dB it
// applies (what it writes into the block).
// Usage: UndrelPeer <application-data folder> <object-name prefix> <name>

#include "ChainPeer.h"

#include "gainpair/undrel/UndrelAudioProcessor.h"

#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    if (argc != ChainPeer::numArguments + 1)
        return 2;

    juce::ScopedJuceInitialiser_GUI juce;
    const ChainPeer peer(argv);
    constexpr int blocksPerTick = 100;
    {
        UndrelAudioProcessor proc(peer.env);
        proc.stopTimer();
        proc.prepareToPlay(48000.0, ChainPeer::blockSize);

        juce::AudioBuffer<float> buffer(2, ChainPeer::blockSize);
        juce::MidiBuffer midi;
        int ticksDone = 0;
        for (int blocks = 1; peer.running(); ++blocks)
        {
            peer.fillInput(buffer);
            proc.processBlock(buffer, midi);
            if (blocks % blocksPerTick == 0)
            {
                proc.timerCallback();
                ++ticksDone;
            }
            peer.report(proc.currentLinkId.load(), ticksDone, buffer, proc.appliedGainDb.load());
            juce::Thread::sleep(2);
        }
    }
    return peer.exitCode();
}
