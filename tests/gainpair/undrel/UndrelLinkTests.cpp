/*
 * Tests how Undrel follows the Ovrel on its link ID through a shared block. On each audio block
 * the processor takes the Ovrel's gain and bypass only when the block is current and the gain is
 * finite and within ±48 dB. It ramps its own gain to the trim minus that gain, and writes this
 * target back as the compensation. A timer, not the audio block, moves to a pending link ID,
 * reopens a closed or replaced mapping and refreshes the lock file. Construction, prepareToPlay
 * and the first block after preparing take a current block without a ramp, and the destructor
 * removes only its own lock file.
 */
#include "UndrelTestSupport.h"

#include <limits>

namespace
{
// Tests that wait for a full ramp run exactly this many samples, so sample kRamp - 1 is at the
// target and sample kRamp / 2 - 1 (3599) is half way in dB.
constexpr int kRamp = 7200; // 0.15 s at 48 kHz

// Prepares at 48 kHz so ramps last kRamp samples, and hands the same processor back so it chains
// onto makeProcessor.
std::unique_ptr<UndrelAudioProcessor> prepared(std::unique_ptr<UndrelAudioProcessor> proc)
{
    proc->prepareToPlay(48000.0, 512);
    return proc;
}

// Output gain in dB at a sample index of one block of constant input 1.
float dbAt(const juce::AudioBuffer<float>& out, int sample)
{
    return dbOf(out.getSample(0, sample));
}
} // namespace

// ---- Reading the block on the audio thread ----

TEST_F(UndrelTest, CompensatesOvrelsGainAfterTheRampAndReportsItsTarget)
{
    OvrelStandIn ovrel(scope.env, 1, 0.0f);
    auto proc = prepared(makeProcessor());
    runBlock(*proc, 1); // once audio has flowed a new gain ramps

    ovrel.publish(6.0f);
    const auto out = runBlock(*proc, kRamp);
    // With 6 dB received and no trim the target is 0 - 6 = -6 dB; the ramp is linear in dB, so
    // after 3600 of 7200 samples it is at -3 dB.
    EXPECT_NEAR(dbAt(out, kRamp / 2 - 1), -3.0f, 1e-3f);
    EXPECT_NEAR(dbAt(out, kRamp - 1), -6.0f, 1e-4f);
    // The compensation in the block is Undrel's target in dB, the negated received gain here.
    EXPECT_EQ(ovrel.compensation(), -6.0f);
    EXPECT_EQ(proc->appliedGainDb.load(), -6.0f);
    EXPECT_EQ(proc->receivedGainDb.load(), 6.0f);
    EXPECT_FALSE(proc->receivedBypass.load());
}

TEST_F(UndrelTest, OvrelBypassedRemovesTheCompensationAndKeepsTheTrim)
{
    OvrelStandIn ovrel(scope.env, 1, 6.0f);
    auto proc = prepared(makeProcessor());
    setParam(proc->apvts, "trim", 3.0f);
    // Trim minus received gain: 3 - 6 = -3 dB.
    EXPECT_NEAR(settledDb(*proc, kRamp), -3.0f, 1e-4f);

    ovrel.publish(6.0f, true);
    // With the Ovrel bypassed its gain is no longer subtracted, so only the +3 dB trim remains,
    // although 6 dB is still received.
    EXPECT_NEAR(settledDb(*proc, kRamp), 3.0f, 1e-4f);
    EXPECT_TRUE(proc->receivedBypass.load());
    EXPECT_EQ(proc->receivedGainDb.load(), 6.0f);
    EXPECT_EQ(proc->appliedGainDb.load(), 3.0f);
    EXPECT_EQ(ovrel.compensation(), 3.0f);
}

TEST_F(UndrelTest, UndrelBypassedRemovesTheTrimAndKeepsTheCompensation)
{
    OvrelStandIn ovrel(scope.env, 1, 6.0f);
    auto proc = prepared(makeProcessor());
    setParam(proc->apvts, "trim", 3.0f);
    EXPECT_NEAR(settledDb(*proc, kRamp), -3.0f, 1e-4f);

    setParam(proc->apvts, "bypass", 1.0f);
    // Undrel's own bypass drops the trim, leaving 0 - 6 = -6 dB.
    EXPECT_NEAR(settledDb(*proc, kRamp), -6.0f, 1e-4f);
    EXPECT_EQ(ovrel.compensation(), -6.0f);
}

TEST_F(UndrelTest, StaleOrMissingOvrelLeavesTheLastCompensation)
{
    auto ovrel = std::make_unique<OvrelStandIn>(scope.env, 1, 6.0f);
    auto proc = prepared(makeProcessor());
    EXPECT_NEAR(settledDb(*proc), -6.0f, 1e-4f);

    struct Case
    {
        const char* name;
        std::int64_t stampAgeMs;
        std::uint8_t active;
        bool taken;
    };
    // Ages up to 5900 ms are taken and 6001 ms is refused; a stamp in the future or a writer
    // marked inactive is refused whatever its age.
    const Case cases[] = {
        {"current", 0, 1, true},          {"almost 6000 ms old", 5900, 1, true},
        {"6001 ms old", 6001, 1, false},  {"from the future", -10000, 1, false},
        {"inactive writer", 0, 0, false},
    };
    // Each case publishes one dB more than the last, so a refused block differs from what is
    // applied. Trace: 7 and 8 are taken, then 9, 10 and 11 are refused, so the output stays at -8
    // dB.
    float expected = 6.0f;
    float published = 6.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        published += 1.0f;
        ovrel->block().gainDb.store(published);
        // The stamp is set relative to the same wall clock the processor reads, so its age is the
        // case's.
        ovrel->block().timestampMs.store(GainLinkBlock::wallClockMs() - c.stampAgeMs);
        ovrel->block().writerActive.store(c.active);
        if (c.taken)
            expected = published;

        EXPECT_NEAR(settledDb(*proc, kRamp), -expected, 1e-4f);
        EXPECT_EQ(proc->receivedGainDb.load(), expected);
        // The target goes into the block on every block, current or not.
        EXPECT_EQ(ovrel->compensation(), -expected);
    }

    ovrel.reset();
    EXPECT_NEAR(settledDb(*proc, kRamp), -expected, 1e-4f);
}

// A gain no Ovrel could have published (a damaged or foreign object) must not reach the audio.
TEST_F(UndrelTest, TakesOnlyFiniteGainsWithinOvrelsRange)
{
    OvrelStandIn ovrel(scope.env, 1, -6.0f);
    auto proc = prepared(makeProcessor());
    EXPECT_NEAR(settledDb(*proc), 6.0f, 1e-4f);

    constexpr float inf = std::numeric_limits<float>::infinity();
    // NaN, both infinities, values just past ±48 dB and far-out values, each written over a bypass
    // flag that must be refused with it.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 48.01f, -48.01f, 1e30f, -1000.0f})
    {
        SCOPED_TRACE(bad);
        ovrel.block().bypass.store(1);
        ovrel.block().gainDb.store(bad);
        const auto out = runBlock(*proc, kRamp);
        // The magnitude over the whole block must be finite, so no sample is NaN or infinite.
        EXPECT_TRUE(std::isfinite(out.getMagnitude(0, kRamp)));
        EXPECT_NEAR(dbAt(out, kRamp - 1), 6.0f, 1e-4f);
        EXPECT_EQ(proc->receivedGainDb.load(), -6.0f);
        EXPECT_FALSE(proc->receivedBypass.load()) << "the bypass of a refused block is not taken either";
        EXPECT_EQ(ovrel.compensation(), 6.0f);
    }

    // Exactly ±48 dB is accepted, so the range is inclusive.
    for (const float edge : {48.0f, -48.0f})
    {
        SCOPED_TRACE(edge);
        ovrel.publish(edge);
        EXPECT_NEAR(settledDb(*proc, kRamp), -edge, 1e-3f);
    }
}

// Without prepareToPlay, the very first sample already carries the compensation of a block that
// was current at construction.
TEST_F(UndrelTest, ConstructionTakesACurrentBlockWithoutARamp)
{
    {
        OvrelStandIn ovrel(scope.env, 1, 9.0f);
        auto proc = makeProcessor();
        EXPECT_EQ(proc->receivedGainDb.load(), 9.0f);
        const auto out = runBlock(*proc, 4);
        EXPECT_NEAR(dbAt(out, 0), -9.0f, 1e-4f);
        EXPECT_EQ(ovrel.compensation(), -9.0f);
    }
    {
        // Mapped but stale: nothing is taken, and the block still hears Undrel's target.
        OvrelStandIn ovrel(scope.env, 1, 9.0f);
        // A mapped block with an inactive writer is not current, so construction takes nothing
        // from it.
        ovrel.block().writerActive.store(0);
        auto proc = makeProcessor();
        EXPECT_NE(proc->gainLink.getBlock(), nullptr);
        EXPECT_EQ(proc->receivedGainDb.load(), 0.0f);
        EXPECT_NEAR(settledDb(*proc), 0.0f, 1e-5f);
        EXPECT_EQ(ovrel.compensation(), 0.0f);
    }
    {
        // The fourth argument publishes the Ovrel as bypassed, so its 9 dB is not compensated.
        OvrelStandIn ovrel(scope.env, 1, 9.0f, true);
        auto proc = makeProcessor();
        EXPECT_TRUE(proc->receivedBypass.load());
        EXPECT_NEAR(dbAt(runBlock(*proc, 4), 0), 0.0f, 1e-5f);
    }
}

TEST_F(UndrelTest, PrepareToPlaySnapsTheCompensationToTheReceivedGain)
{
    OvrelStandIn ovrel(scope.env, 1, 0.0f);
    auto proc = prepared(makeProcessor());
    ovrel.publish(-12.0f);
    runBlock(*proc, 16);
    // After 16 samples the ramp towards +12 dB is under way, and preparing again snaps it to the
    // target, so the next block starts at +12 dB.
    proc->prepareToPlay(44100.0, 512);
    EXPECT_NEAR(dbAt(runBlock(*proc, 4), 0), 12.0f, 1e-4f);
}

// Ovrel publishes what the host set on it once it renders, which in an offline render comes after
// Undrel was prepared: Undrel's first block already compensates it, with the trim set meanwhile.
TEST_F(UndrelTest, FirstBlockAfterPreparingStartsAtTheCompensationTheLinkGives)
{
    OvrelStandIn ovrel(scope.env, 1, 0.0f);
    auto proc = prepared(makeProcessor());
    ovrel.publish(6.0f);
    setParam(proc->apvts, "trim", 3.0f);
    auto out = runBlock(*proc, 64);
    // 3 - 6 = -3 dB from sample 0 to sample 63: the gain published after preparing is taken
    // without a ramp.
    EXPECT_NEAR(dbAt(out, 0), -3.0f, 1e-4f);
    EXPECT_NEAR(dbAt(out, 63), -3.0f, 1e-4f);

    struct Case
    {
        float gainDb;
        bool bypass;
        float expectedDb;
    };
    // Trim 3 with -12 received gives 3 + 12 = 15 dB; with 9 received but bypassed only the 3 dB
    // trim is left.
    for (const auto c : {Case{-12.0f, false, 15.0f}, Case{9.0f, true, 3.0f}})
    {
        SCOPED_TRACE(c.gainDb);
        proc->prepareToPlay(44100.0, 512);
        ovrel.publish(c.gainDb, c.bypass);
        out = runBlock(*proc, 64);
        EXPECT_NEAR(dbAt(out, 0), c.expectedDb, 1e-4f);
        EXPECT_NEAR(dbAt(out, 63), c.expectedDb, 1e-4f);
    }
}

// ---- The 2000 ms timer ----

TEST_F(UndrelTest, TimerMovesToThePendingLinkIdAndTakesItsBlockAtOnce)
{
    OvrelStandIn one(scope.env, 1, 2.0f);
    // Ageing link 1's lock file makes link 4's the newest, so a new Undrel picks link 4.
    setModificationTimeMs(one.lockFile, GainLinkBlock::wallClockMs() - 3000);
    OvrelStandIn four(scope.env, 4, -5.0f);
    auto proc = prepared(makeProcessor());
    ASSERT_EQ(proc->currentLinkId.load(), 4);

    // The audio block only asks; the move is the timer's.
    setParam(proc->apvts, "linkID", 1.0f);
    // Still on link 4: 0 - (-5) = +5 dB, and the move is only pending.
    EXPECT_NEAR(settledDb(*proc), 5.0f, 1e-4f);
    EXPECT_EQ(proc->pendingLinkId.load(), 1);
    EXPECT_EQ(proc->currentLinkId.load(), 4);
    EXPECT_EQ(proc->gainLink.getMappedLinkId(), 4);
    EXPECT_EQ(four.compensation(), 5.0f);

    // The tick performs the move: it swaps lock files, maps link 1 and takes its 2 dB at once.
    proc->timerCallback();

    EXPECT_EQ(proc->currentLinkId.load(), 1);
    EXPECT_EQ(proc->pendingLinkId.load(), -1);
    EXPECT_EQ(proc->gainLink.getMappedLinkId(), 1);
    EXPECT_FALSE(proc->getOwnLockFile(4).exists());
    EXPECT_TRUE(proc->getOwnLockFile(1).existsAsFile());
    EXPECT_EQ(proc->receivedGainDb.load(), 2.0f);
    // Output is already at -2 dB on the first sample.
    EXPECT_NEAR(dbAt(runBlock(*proc, 4), 0), -2.0f, 1e-4f) << "no ramp after a move";
    EXPECT_EQ(one.compensation(), -2.0f);
    EXPECT_EQ(four.compensation(), 5.0f) << "the old block hears nothing more";
}

TEST_F(UndrelTest, TimerMoveToAnEmptyLinkIdKeepsTheCompensationUntilAnOvrelComes)
{
    OvrelStandIn one(scope.env, 1, 6.0f);
    auto proc = prepared(makeProcessor());

    // No Ovrel exists on link 30, so the move creates its lock folder and file but maps nothing.
    setParam(proc->apvts, "linkID", 30.0f);
    runBlock(*proc, 16);
    proc->timerCallback();
    EXPECT_EQ(proc->currentLinkId.load(), 30);
    EXPECT_TRUE(lockFiles().getLockFolder(30).isDirectory());
    EXPECT_TRUE(proc->getOwnLockFile(30).existsAsFile());
    EXPECT_EQ(proc->gainLink.getBlock(), nullptr);
    // With nothing mapped the compensation of link 1 (-6 dB) is kept.
    EXPECT_NEAR(settledDb(*proc), -6.0f, 1e-4f);

    // The closed handle is retried on every tick.
    proc->timerCallback();
    EXPECT_EQ(proc->gainLink.getBlock(), nullptr);
    // Once an Ovrel creates link 30's block, the next tick maps it and its -3 dB gives +3 dB at
    // once.
    OvrelStandIn thirty(scope.env, 30, -3.0f, false);
    proc->timerCallback();
    ASSERT_NE(proc->gainLink.getBlock(), nullptr);
    EXPECT_EQ(proc->gainLink.getMappedLinkId(), 30);
    EXPECT_NEAR(dbAt(runBlock(*proc, 4), 0), 3.0f, 1e-4f) << "no ramp after a reopen";
    EXPECT_EQ(thirty.compensation(), 3.0f);
}

TEST_F(UndrelTest, TimerHeartbeatRewritesTheLockFileButNeverItsFolder)
{
    auto proc = makeProcessor();
    const auto own = proc->getOwnLockFile(1);
    const auto now = GainLinkBlock::wallClockMs();
    // A lock file 60 s old is not live until a tick rewrites it.
    setModificationTimeMs(own, now - 60000);
    ASSERT_FALSE(GainLinkLockFiles::isLive(own, now));

    proc->timerCallback();
    EXPECT_TRUE(GainLinkLockFiles::isLive(own, GainLinkBlock::wallClockMs()));
    // The file's text is a wall-clock stamp in milliseconds, checked to within 5 s of now.
    EXPECT_NEAR(static_cast<double>(own.loadFileAsString().getLargeIntValue()),
                static_cast<double>(GainLinkBlock::wallClockMs()), 5000.0);

    // A tick rewrites the file only while its folder exists; it never recreates a removed folder.
    lockFiles().getLockFolder(1).deleteRecursively();
    proc->timerCallback();
    EXPECT_FALSE(lockFiles().getLockFolder(1).exists());
}

TEST_F(UndrelTest, TimerKeepsAMappingWhoseNameStillRefersToIt)
{
    OvrelStandIn ovrel(scope.env, 1, 6.0f);
    auto proc = prepared(makeProcessor());
    auto* mapped = proc->gainLink.getBlock();

    // An inactive writer makes the block stale, but the tick keeps the same mapping and the last
    // compensation.
    ovrel.block().writerActive.store(0);
    proc->timerCallback();
    EXPECT_EQ(proc->gainLink.getBlock(), mapped);
    EXPECT_NEAR(settledDb(*proc), -6.0f, 1e-4f);
}

// When the Ovrel an Undrel followed is removed, the name stays for the Undrel that still maps the
// object. Should the name go all the same (a build that removes it with its writer), the next Ovrel
// on the link ID creates a new object under it; without a reopen Undrel would read the stale one
// forever.
TEST_F(UndrelTest, TimerReopensWhenItsOvrelHasGoneAndANewOneTookTheName)
{
    auto first = std::make_unique<OvrelStandIn>(scope.env, 1, 6.0f);
    auto proc = prepared(makeProcessor());
    EXPECT_NEAR(settledDb(*proc), -6.0f, 1e-4f);

    first.reset();
    ASSERT_TRUE(scope.nameExists(1));
    // The name is removed with no new object behind it, so the tick keeps the old mapping.
    shm_unlink(scope.env.objectNameFor(1).c_str());
    proc->timerCallback();
    EXPECT_NE(proc->gainLink.getBlock(), nullptr) << "no new object yet: the old mapping stays";

    // A new Ovrel creates a fresh object under the name; the tick reopens and takes its 2 dB
    // without a ramp.
    OvrelStandIn second(scope.env, 1, 2.0f);
    proc->timerCallback();
    EXPECT_EQ(proc->receivedGainDb.load(), 2.0f);
    EXPECT_NEAR(dbAt(runBlock(*proc, 4), 0), -2.0f, 1e-4f);
    EXPECT_EQ(second.compensation(), -2.0f);
}

TEST_F(UndrelTest, TimerKeepsACurrentMappingEvenWhenTheNameMoved)
{
    OvrelStandIn first(scope.env, 1, 6.0f);
    auto proc = prepared(makeProcessor());

    // The name moves to a new object while the mapped one is still kept current.
    shm_unlink(scope.env.objectNameFor(1).c_str());
    OvrelStandIn second(scope.env, 1, 2.0f);
    // The first Ovrel refreshes its stamp, so the mapped block stays current and the tick keeps
    // it: -6 dB, not the new object's -2 dB.
    first.publish(6.0f);
    proc->timerCallback();
    EXPECT_NEAR(settledDb(*proc), -6.0f, 1e-4f);
    EXPECT_EQ(first.compensation(), -6.0f);
}

// ---- Destruction ----

TEST_F(UndrelTest, DestructorDeletesItsLockFileAndLeavesTheBlockAlone)
{
    OvrelStandIn ovrel(scope.env, 1, 6.0f);
    auto proc = prepared(makeProcessor());
    runBlock(*proc, 64);
    // Written after Undrel's last block, so an unchanged 42 shows the destructor writes nothing to
    // the block.
    ovrel.block().compensationDb.store(42.0f);
    const auto own = proc->getOwnLockFile(1);
    ASSERT_TRUE(own.existsAsFile());

    proc.reset();
    EXPECT_FALSE(own.exists());
    EXPECT_TRUE(lockFiles().getLockFolder(1).isDirectory());
    EXPECT_EQ(ovrel.compensation(), 42.0f);
    EXPECT_EQ(ovrel.block().writerActive.load(), 1);
    EXPECT_TRUE(scope.nameExists(1)) << "the Ovrel still maps it";
}

TEST_F(UndrelTest, DestructorAfterAMoveDeletesTheLockOfTheNewLinkId)
{
    auto proc = makeProcessor();
    // Storing the pending ID directly stands for a parameter change; the tick moves to 12 all the
    // same.
    proc->pendingLinkId.store(12);
    proc->timerCallback();
    const auto own = proc->getOwnLockFile(12);
    ASSERT_TRUE(own.existsAsFile());
    proc.reset();
    EXPECT_FALSE(own.exists());
    // The move already deleted the lock file under link 1, so no lock file of any owner remains
    // there.
    EXPECT_TRUE(lockFiles().listLockFiles(lockFiles().getLockFolder(1), GainLinkLockFiles::Owner::any).isEmpty());
}
