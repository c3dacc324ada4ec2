/*
 * Supplies the Ovrel processor to the shared product tests. A static record holds its strings and
 * numeric settings and a factory for an OvrelAudioProcessor. Two lambdas cast the base processor
 * back to read shownGain and gainParam.
 */
#include "gainpair/product/GainPairProduct.h"

#include "gainpair/ovrel/OvrelAudioProcessor.h"

const GainPairProduct& GainPairProduct::underTest()
{
    // Built once on the first call and returned by reference on each later call; the casts hold
    // only for processors made by this factory.
    static const GainPairProduct ovrel{
        "Ovrel",
        "gain",
        "Gain",
        -48.0f,
        48.0f,
        0.01f,
        [](const GainLinkEnvironment& env) -> std::unique_ptr<GainPairAudioProcessor>
        { return std::make_unique<OvrelAudioProcessor>(env); },
        [](const GainPairAudioProcessor& p) { return static_cast<const OvrelAudioProcessor&>(p).shownGain.load(); },
        true,
        [](const GainPairAudioProcessor& p) { return static_cast<const OvrelAudioProcessor&>(p).gainParam; },
    };
    return ovrel;
}
