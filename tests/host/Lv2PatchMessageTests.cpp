// A host that keeps patch properties knows those a plug-in's description declares writable, and warns
// of any patch message that names another. Every parameter is a port, which the editor writes; what
// the plug-in sets itself with no editor open (the link ID a gain plug-in chooses) reaches such a host
// only in a patch message, and must still.
#include "HostCases.h"
#include "Lv2Rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using HostCases::Case;

namespace
{
class Lv2PatchMessages : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P(Lv2PatchMessages, NameOnlyPropertiesTheDescriptionDeclaresWritable)
{
    const auto& c = GetParam();
    const auto& chosen = c.product->lv2Properties;
    Lv2Rig first(c.bundle.path, HostCases::lv2Uri(c));
    ASSERT_TRUE(first.ready());
    // Every parameter moved but those the plug-in chooses itself.
    for (const auto& spec : c.product->params)
        if (std::find_if(chosen.begin(), chosen.end(), [&](const char* id) { return juce::String(id) == spec.id; }) ==
            chosen.end())
            first.control(spec.id) = HostCases::farFromDefault(spec);
    first.run(2);
    auto* saved = first.saveState();
    ASSERT_NE(saved, nullptr);

    // Beside the first instance, which holds link ID 1, a gain plug-in chooses link ID 2 and tells the
    // host once the host has prepared it, from its timer.
    Lv2Rig second(c.bundle.path, HostCases::lv2Uri(c));
    ASSERT_TRUE(second.ready());
    for (const auto* property : chosen)
    {
        for (int wait = 0; wait < 50 && second.announced(property).empty(); ++wait)
        {
            second.run(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(second.announced(property), std::vector<float>{2.0f}) << property << ", which it chose itself";
    }

    // A restored state moves the parameters behind the ports.
    second.restore(saved);
    lilv_state_free(saved);
    second.run(4);

    const auto writable = second.writableProperties();
    for (const auto& a : second.allAnnounced())
        EXPECT_TRUE(std::find(writable.begin(), writable.end(), a.property) != writable.end())
            << "a patch message names " << a.property << ", which the description does not declare writable";
}

INSTANTIATE_TEST_SUITE_P(Bundles, Lv2PatchMessages, ::testing::ValuesIn(HostCases::casesOf(PluginHost::Format::LV2)),
                         HostCases::CaseName());
