#include "Lv2SavedParameters.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

std::map<std::string, float> savedParameters(Lv2Rig& rig)
{
    std::map<std::string, float> values;
    const auto text = rig.savedStateText();
    const auto key = text.find(rig.uri + ":StateString>");
    const auto open = text.find('"', key);
    const auto close = text.find('"', open + 1);
    if (key == std::string::npos || open == std::string::npos || close == std::string::npos)
    {
        ADD_FAILURE() << "no state string in\n" << text;
        return values;
    }
    juce::MemoryBlock block;
    block.fromBase64Encoding(juce::String(text.substr(open + 1, close - open - 1)));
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
