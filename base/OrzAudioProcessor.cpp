/*
 * Implements the defaults shared by the processors: no MIDI in or out, the generic editor, one
 * program always at index 0 whose name is the same whatever index is asked for, and a way to tell
 * the host of changed non-parameter state.
 */
#include "base/OrzAudioProcessor.h"

void OrzAudioProcessor::releaseResources() {}

void OrzAudioProcessor::interfaceSettingChanged()
{
    // Only the non-parameter flag is set, so the host learns that saved state changed without any
    // parameter being reported as changed.
    updateHostDisplay(ChangeDetails().withNonParameterStateChanged(true));
}

bool OrzAudioProcessor::acceptsMidi() const
{
    return false;
}

bool OrzAudioProcessor::producesMidi() const
{
    return false;
}

bool OrzAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* OrzAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor(*this);
}

bool OrzAudioProcessor::hasEditor() const
{
    return true;
}

int OrzAudioProcessor::getNumPrograms()
{
    return 1;
}

int OrzAudioProcessor::getCurrentProgram()
{
    return 0;
}

void OrzAudioProcessor::setCurrentProgram(int) {}

const juce::String OrzAudioProcessor::getProgramName(int)
{
    return programName;
}

void OrzAudioProcessor::changeProgramName(int, const juce::String&) {}
