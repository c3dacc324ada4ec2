/*
 * Builds the plug-in's parameters from the one macro list: table() turns each FLOAT or SWITCH
 * entry into a Spec row, and createLayout() makes a float or bool host parameter from each row, in
 * list order. The two frequency ranges use their own power curve instead of the framework's skew.
 */
#include "bivarro/processor/BivarroParameters.h"

#include <cmath>

namespace BivarroParameters
{
juce::NormalisableRange<float> linear(float start, float end, float step)
{
    return {start, end, step};
}

juce::NormalisableRange<float> makeSkewedRange(float start, float end, float exponent, float inverseExponent)
{
    // Clamping p and v keeps pow off negative bases. Example for apFreqRange at p = 0.5: 1 + 19999
    // * 0.5^4.3233895 ≈ 1 + 19999 * 0.04995 ≈ 1000 Hz, its default.
    return juce::NormalisableRange<float>(
        start, end,
        [exponent](float s, float e, float p) { return s + (e - s) * std::pow(juce::jlimit(0.0f, 1.0f, p), exponent); },
        [inverseExponent](float s, float e, float v)
        { return std::pow((juce::jlimit(s, e, v) - s) / (e - s), inverseExponent); });
}

juce::NormalisableRange<float> apFreqRange()
{
    return makeSkewedRange(1.0f, 20000.0f, 4.3233895f, 0.2313f);
}

juce::NormalisableRange<float> bassMonoFreqRange()
{
    return makeSkewedRange(10.0f, 4000.0f, 3.0248034f, 0.3306f);
}

const std::array<Spec, count>& table()
{
#define BIVARRO_FLOAT_ROW(id, name, range, def, unit) Spec{#id, name, false, range, def, unit},
#define BIVARRO_SWITCH_ROW(id, name) Spec{#id, name, true, linear(0.0f, 1.0f, 1.0f), 0.0f, ""},
    // A function-local static, so the rows are built once, on the first call, and the returned
    // reference stays valid.
    static const std::array<Spec, count> rows{BIVARRO_PARAMETERS(BIVARRO_FLOAT_ROW, BIVARRO_SWITCH_ROW)};
#undef BIVARRO_FLOAT_ROW
#undef BIVARRO_SWITCH_ROW
    return rows;
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& row : table())
    {
        // Version hint 1: the framework's parameter check refuses 0 in some plug-in formats.
        const juce::ParameterID id{row.id, 1};
        // Switch rows carry default 0, so every switch starts off.
        if (row.isSwitch)
            layout.add(std::make_unique<juce::AudioParameterBool>(id, row.name, row.defaultValue > 0.5f));
        else
            layout.add(std::make_unique<juce::AudioParameterFloat>(
                id, row.name, row.range, row.defaultValue, juce::AudioParameterFloatAttributes().withLabel(row.unit)));
    }
    return layout;
}
} // namespace BivarroParameters
