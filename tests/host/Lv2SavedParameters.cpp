/*
 * Reads back the parameter values the plug-in saved: the text under the key `<uri>:StateString` is
 * base64, decoded into the binary XML that getXmlFromBinary reads, whose PARAM children give each
 * id and value.
 */
#include "Lv2SavedParameters.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

std::map<std::string, float> savedParameters(Lv2Rig& rig)
{
    std::map<std::string, float> values;
    const auto text = rig.savedText(rig.uri + ":StateString");
    // A missing string or bad XML fails the test but still returns the empty map, so the caller's
    // own checks run on.
    if (text.empty())
    {
        ADD_FAILURE() << "the plug-in saves no state string";
        return values;
    }
    juce::MemoryBlock block;
    block.fromBase64Encoding(juce::String(text));
    const auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    if (xml == nullptr)
    {
        ADD_FAILURE() << "the state string holds no XML";
        return values;
    }
    for (auto* param : xml->getChildWithTagNameIterator("PARAM"))
        values[param->getStringAttribute("id").toStdString()] = static_cast<float>(param->getDoubleAttribute("value"));
    return values;
}
