/*
 * Checks PulseSet's timing rules and GainEditorFrame's pulse painting. In the tests, follow turns
 * a value change into pending pulses, and each step launches at most one pending pulse and
 * advances the live ones. count, pending, phase and inSight are read between steps to check the
 * spacing, lifetimes, the cap and input filtering. A painting test scans an image's alpha to find
 * where a pulse's streak lies.
 */
#include "gainpair/ui/GainEditorFrame.h"
#include "gainpair/ui/PulseSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using gainpair::PulseSet;

namespace
{
// The ticks on which pulses were launched while following one change over the given number of ticks.
std::vector<int> launchTicks(PulseSet& set, int ticks)
{
    std::vector<int> launched;
    for (int t = 0; t < ticks; ++t)
    {
        // A launch is seen only as a rise in count across one step.
        const int before = set.count();
        set.step();
        if (set.count() > before)
            launched.push_back(t);
    }
    return launched;
}
} // namespace

TEST(PulseSet, ChangeLaunchesOnePulsePerTenthUpToFive)
{
    const struct
    {
        double from, to;
        int pulses;
    } cases[] = {{0.0, 0.3, 3},   {0.0, 6.0, 5},    {0.0, 0.04, 0}, {0.0, -0.1, 1},
                 {0.06, 0.14, 0}, {-48.0, 48.0, 5}, {0.0, 0.05, 1}, {0.0, -0.05, 1}};
    // The count isn't the raw difference: 0.06→0.14 (a change of 0.08) gives none, while 0→0.05
    // gives one; 0→6 and -48→48 stop at five.
    for (const auto& c : cases)
    {
        PulseSet set;
        set.startFrom(c.from);
        set.follow(c.to);
        EXPECT_EQ(set.pending(), c.pulses) << c.from << " -> " << c.to;
        // 200 ticks leave room for five launches 18 apart, the last at tick 72.
        EXPECT_EQ((int)launchTicks(set, 200).size(), c.pulses) << c.from << " -> " << c.to;
    }
}

TEST(PulseSet, PulsesLaunch18TicksApartAndCrossIn143Ticks)
{
    PulseSet set;
    set.follow(0.3);
    EXPECT_EQ(launchTicks(set, 60), (std::vector<int>{0, 18, 36}));

    PulseSet one;
    one.follow(0.1);
    int ticks = 0;
    // The first step isn't counted, so 142 here means about 143 steps alive.
    do
        one.step();
    while (one.count() > 0 && ++ticks < 1000);
    EXPECT_NEAR(ticks, 142, 1) << "alive for about 143 ticks";
}

TEST(PulseSet, NewChangeReplacesPendingAndLaunchesAtOnce)
{
    PulseSet set;
    set.follow(0.5);
    set.step();
    set.step();
    EXPECT_EQ(set.count(), 1);
    EXPECT_EQ(set.pending(), 4);
    // Following 0.7 drops the three pulses left from 0.5 and asks for two, for the 0.2 change; the
    // next step launches at once rather than 18 ticks after the last launch.
    set.follow(0.7);
    EXPECT_EQ(set.pending(), 2);
    set.step();
    EXPECT_EQ(set.count(), 2);
}

TEST(PulseSet, AtMostTwentyAliveAndPendingWaits)
{
    PulseSet set;
    double value = 0.0;
    // Each tick moves the value by 1.0, asking for five more pulses, far faster than they die.
    for (int t = 0; t < 400; ++t)
    {
        value += 1.0;
        set.follow(value);
        set.step();
        ASSERT_LE(set.count(), PulseSet::maxPulses);
    }
    EXPECT_EQ(set.count(), PulseSet::maxPulses);
    EXPECT_GT(set.pending(), 0);
}

TEST(PulseSet, FollowedSetStartsHiddenAndClearsOnLeaving)
{
    // The argument is the launch phase; below zero, a pulse lives unseen until it climbs to 0.
    PulseSet in(-1.008f);
    in.clear();
    in.follow(2.0);
    EXPECT_EQ(in.pending(), 5) << "the first value after a clear counts as a change";
    in.step();
    ASSERT_EQ(in.count(), 1);
    EXPECT_LT(in.phase(0), 0.0f);
    // Starts at 1 to count the step that launched the pulse.
    int hidden = 1;
    while (in.phase(0) < 0.0f)
    {
        in.step();
        ++hidden;
    }
    EXPECT_NEAR(hidden, 145, 1) << "unseen for about 144 ticks";

    in.clear();
    EXPECT_EQ(in.count(), 0);
    EXPECT_EQ(in.pending(), 0);
}

TEST(PulseSet, ValuesThatAreNotFiniteNumbersAreIgnored)
{
    PulseSet set;
    set.startFrom(1.0);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()})
    {
        // NaN and infinities leave lastValue at 1.0 and add nothing pending.
        set.follow(bad);
        EXPECT_EQ(set.pending(), 0);
        EXPECT_DOUBLE_EQ(set.lastValue(), 1.0);
    }
    // Huge finite changes still count, capped at five.
    set.follow(1e30);
    EXPECT_EQ(set.pending(), 5);
    set.follow(-1e30);
    EXPECT_EQ(set.pending(), 5);
}

// Pulses launched below phase 0 are alive but not drawn, so the editor need not repaint for them.
TEST(PulseSet, InSightOnlyOnceAPulseReachesPhaseZero)
{
    for (float launch : {0.0f, -1.008f})
    {
        PulseSet set(launch);
        set.startFrom(0.0);
        EXPECT_FALSE(set.inSight()) << launch;
        set.follow(0.1);
        set.step();
        ASSERT_EQ(set.count(), 1) << launch;
        // A pulse launched at 0 is in sight on its first step; one at -1.008 needs about 144 more
        // steps.
        EXPECT_EQ(set.inSight(), launch >= 0.0f) << launch;

        int ticks = 0;
        while (!set.inSight() && ticks < 400)
        {
            set.step();
            ++ticks;
        }
        EXPECT_GE(set.phase(0), 0.0f) << launch;
        EXPECT_NEAR(ticks, launch >= 0.0f ? 0 : 144, 1) << launch;
        while (set.count() > 0)
            set.step();
        EXPECT_FALSE(set.inSight()) << launch;
    }
}

// A pulse half-way from left to right: its faint streak lies behind the dot, towards where it came from.
TEST(PulsePainting, TheStreakTrailsBehindThePulse)
{
    juce::Image image(juce::Image::ARGB, 120, 20, true);
    {
        juce::Graphics g(image);
        // Phase 0.5 between x 10 and x 110 puts the dot at x 60.
        gainpair::GainEditorFrame::paintPulse(g, 0.5f, {10.0f, 10.0f}, {110.0f, 10.0f}, juce::Colours::gold);
    }
    // The start values survive an empty image, so the check on first fails when nothing was
    // painted.
    int first = image.getWidth(), last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    // The dot is 2 px wide around x 60; the streak is 6 px long.
    EXPECT_LE(last, 62);
    EXPECT_LT(first, 57);
}
