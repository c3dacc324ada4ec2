/*
 * Checks the Ovrel editor's link-role display and its bypass and value readouts. Each case sets
 * the processor's role or a parameter through the fixture, calls tickEditor so the editor takes up
 * the new state, then reads labels, mouse handling or pixels of a snapshot. Where and pointOf name
 * the spots a case presses or probes relative to the role badge; pixelAt and near compare a
 * snapshot pixel with an expected colour within a per-channel tolerance.
 */
#include "OvrelEditorTestSupport.h"

#include "support/TooltipLookup.h"

#include <limits>

namespace
{
// The two edge spots lie exactly on the right and bottom boundaries of roleBadgeBounds, and the
// top-left spot on its corner, so the cases show which boundaries count as inside the badge.
enum class Where
{
    BadgeCentre,
    BadgeTopLeft,
    BadgeRightEdge,
    BadgeBottomEdge,
    Letter,
    Elsewhere
};

juce::Point<float> pointOf(const OvrelAudioProcessorEditor& e, Where where)
{
    const auto b = e.roleBadgeBounds;
    switch (where)
    {
    case Where::BadgeCentre:
        return b.getCentre();
    case Where::BadgeTopLeft:
        return b.getTopLeft();
    case Where::BadgeRightEdge:
        return {b.getRight(), b.getCentreY()};
    case Where::BadgeBottomEdge:
        return {b.getCentreX(), b.getBottom()};
    case Where::Letter:
        return e.instanceLetterLabel.getBounds().getCentre().toFloat();
    case Where::Elsewhere:
        break;
    }
    // Elsewhere falls through to this fixed point in editor coordinates.
    return {150.0f, 280.0f};
}

juce::Colour pixelAt(const juce::Image& image, juce::Point<float> p)
{
    // The coordinates are truncated toward zero, so a probe at x = 12.9 reads column 12.
    return image.getPixelAt((int)p.x, (int)p.y);
}

bool near(juce::Colour a, juce::Colour b, int tolerance = 6)
{
    // Alpha is not compared. Example with the default tolerance 6: (100, 50, 20) against (105, 44,
    // 20) differs by 5, 6 and 0, which counts as near.
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

TEST_F(OvrelEditorTest, PressOnTheRoleBadgeClaimsTheMasterRole)
{
    // Only the Slave and Waiting roles with several instances claim, and only at the centre or
    // top-left; the right and bottom edges do not, so the badge's hit area takes its left and top
    // boundaries but not its right and bottom ones.
    const struct
    {
        LinkRole role;
        bool multi;
        Where where;
        bool claims;
    } cases[] = {
        {LinkRole::Slave, true, Where::BadgeCentre, true},
        {LinkRole::Waiting, true, Where::BadgeCentre, true},
        {LinkRole::Waiting, true, Where::BadgeTopLeft, true},
        {LinkRole::Waiting, true, Where::BadgeRightEdge, false},
        {LinkRole::Waiting, true, Where::BadgeBottomEdge, false},
        {LinkRole::Waiting, true, Where::Letter, false},
        {LinkRole::Waiting, true, Where::Elsewhere, false},
        {LinkRole::Master, true, Where::BadgeCentre, false},
        {LinkRole::Waiting, false, Where::BadgeCentre, false},
        {LinkRole::Alone, false, Where::BadgeCentre, false},
    };
    auto& e = openEditor();
    OnDesktop shown(e, {200, 150});
    // Straight to the editor, and as a real click that goes to whatever lies under the pointer.
    for (bool throughDesktop : {false, true})
        for (const auto& c : cases)
        {
            setRole(c.role, c.multi);
            // Cleared before each case so that a claim from an earlier case cannot pass for this
            // one.
            proc->requestMaster.store(false);
            tickEditor();
            const auto pos = pointOf(e, c.where);
            if (throughDesktop)
                clickThroughDesktop(e, pos);
            else
                e.mouseDown(pressAt(e, pos));
            EXPECT_EQ(proc->requestMaster.load(), c.claims)
                << "role " << static_cast<int>(c.role) << " multi " << c.multi << " at " << pos.toString()
                << (throughDesktop ? " through the desktop" : "");
        }
}

// Two processors on link ID 1 make a pair; the other one's timer is stopped so only the explicit
// ticks below advance it, and both must share the ID, see several instances and carry different
// letters.
TEST_F(OvrelEditorTest, ClickOnTheBadgeOfOneOfTwoInstancesMakesItTheMaster)
{
    auto other = makeProcessor();
    other->stopTimer();
    setParam(other->apvts, "linkID", 1.0f);
    runBlock(*other, 16);
    tick(*other);
    tick(*proc);
    ASSERT_EQ(other->currentLinkId.load(), proc->currentLinkId.load());
    ASSERT_TRUE(proc->multiInstance.load());
    ASSERT_NE(proc->instanceLetter.load(), other->instanceLetter.load());

    auto& e = openEditor();
    tickEditor();
    EXPECT_TRUE(e.instanceLetterLabel.isVisible());
    EXPECT_EQ(e.instanceLetterLabel.getText(), juce::String::charToString(proc->instanceLetter.load()));

    // The click only requests the role; the processors' ticks settle Master and Slave, and the
    // editor's tick then shows the letter in the Master's outline colour from the table further
    // down.
    e.mouseDown(pressAt(e, e.roleBadgeBounds.getCentre()));
    tick(*proc);
    tick(*other);
    EXPECT_EQ(roleOf(*proc), LinkRole::Master);
    EXPECT_EQ(roleOf(*other), LinkRole::Slave);
    tickEditor();
    EXPECT_EQ(e.instanceLetterLabel.findColour(juce::Label::textColourId), juce::Colour(0xffd4a017));
}

// A Slave knob is drawn at 0.45 alpha and takes no clicks for itself or its children, so
// getComponentAt no longer finds it; the Master role restores both.
TEST_F(OvrelEditorTest, SlaveKnobIsDimmedAndDeafUntilTheRoleEnds)
{
    auto& e = openEditor();
    e.setVisible(true);
    ASSERT_EQ(e.getComponentAt(e.gainKnob.getBounds().getCentre()), &e.gainKnob);
    setRole(LinkRole::Slave, true);
    tickEditor();
    EXPECT_NEAR(e.gainKnob.getAlpha(), 0.45f, 0.005f);
    bool self = true, children = true;
    e.gainKnob.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_NE(e.getComponentAt(e.gainKnob.getBounds().getCentre()), &e.gainKnob);

    setRole(LinkRole::Master, true);
    tickEditor();
    EXPECT_NEAR(e.gainKnob.getAlpha(), 1.0f, 0.005f);
    EXPECT_EQ(e.getComponentAt(e.gainKnob.getBounds().getCentre()), &e.gainKnob);
}

TEST_F(OvrelEditorTest, InstanceLetterShowsTheRoleInSpanishWhateverTheLanguage)
{
    // The tooltips stay Spanish in both language settings, and Alone has an empty tooltip; the
    // letter is shown in every role while several instances are present.
    const struct
    {
        LinkRole role;
        juce::uint32 colour;
        const char* tip;
    } cases[] = {
        {LinkRole::Waiting, 0xffcc2222, "Esclavo en espera del Maestro"},
        {LinkRole::Slave, 0xff4caf50, "Este plugin recibe los valores del plugin Maestro"},
        {LinkRole::Master, 0xffd4a017, "Este plugin es el Maestro de todos los que tengan el mismo ID"},
        {LinkRole::Alone, 0xff808080, ""},
    };
    auto& e = openEditor();
    for (bool spanish : {false, true})
    {
        e.setLanguageSpanish(spanish);
        for (const auto& c : cases)
        {
            setRole(c.role, true, 'C');
            tickEditor();
            EXPECT_TRUE(e.instanceLetterLabel.isVisible());
            EXPECT_EQ(e.instanceLetterLabel.getText(), "C");
            EXPECT_EQ(e.instanceLetterLabel.findColour(juce::Label::textColourId), juce::Colour(c.colour));
            EXPECT_EQ(e.instanceLetterLabel.getTooltip(), c.tip);
        }
    }
    // With one instance the letter is hidden even in the Waiting role.
    setRole(LinkRole::Waiting, false);
    tickEditor();
    EXPECT_FALSE(e.instanceLetterLabel.isVisible());
}

TEST_F(OvrelEditorTest, BadgeIsPaintedInTheColoursOfTheRole)
{
    auto& e = openEditor();
    const struct
    {
        LinkRole role;
        bool multi;
        juce::uint32 fill;
    } cases[] = {
        {LinkRole::Master, true, 0xff2a2210},
        {LinkRole::Slave, true, 0xff1a2a1a},
        {LinkRole::Waiting, true, 0xff2a2020},
    };
    // Beside the letter, inside the outline.
    const auto probe = e.roleBadgeBounds.getTopLeft() + juce::Point<float>(4.0f, e.roleBadgeBounds.getHeight() - 5.0f);
    for (const auto& c : cases)
    {
        setRole(c.role, c.multi);
        tickEditor();
        EXPECT_TRUE(near(pixelAt(snapshotOf(e), probe), juce::Colour(c.fill)))
            << static_cast<int>(c.role) << " " << pixelAt(snapshotOf(e), probe).toString();
        const auto outline = juce::Point<float>(e.roleBadgeBounds.getCentreX(), e.roleBadgeBounds.getY());
        // The outline point sits on the top edge, where antialiasing of the thin line at scale 1
        // blends it with the background, hence the wide tolerance of 60.
        EXPECT_TRUE(near(pixelAt(snapshotOf(e), outline), OvrelAudioProcessorEditor::badgeFor(c.role).outline, 60))
            << pixelAt(snapshotOf(e), outline).toString();
    }

    // No badge while alone, even with the multi-instance flag still set.
    setRole(LinkRole::Master, true);
    tickEditor();
    const auto withBadge = pixelAt(snapshotOf(e), probe);
    for (bool multi : {true, false})
    {
        setRole(LinkRole::Alone, multi);
        tickEditor();
        const auto bare = pixelAt(snapshotOf(e), probe);
        // Alone must differ from the badge's pixel and from each role's fill by more than 2 on
        // some channel, whether or not the multi-instance flag is still set.
        EXPECT_FALSE(near(bare, withBadge, 2)) << bare.toString();
        for (const auto& c : cases)
            EXPECT_FALSE(near(bare, juce::Colour(c.fill), 2)) << bare.toString();
    }
}

TEST_F(OvrelEditorTest, StatusAndPowerSymbolFollowBypass)
{
    auto& e = openEditor();
    // On the ring of the symbol, left of its centre.
    const auto b = e.bypassButton.getBounds().toFloat();
    // s scales positions laid out for a 300-wide editor; at width 300, s = 1 and the probe lies at
    // (b.x + 11.9, b.y + 20).
    const float s = (float)e.getWidth() / 300.0f;
    const juce::Point<float> ring(b.getX() + 8.0f * s + (12.0f - 8.1f) * s, b.getY() + 8.0f * s + 12.0f * s);

    tickEditor();
    EXPECT_TRUE(e.statusLabel.getText().isEmpty());
    EXPECT_TRUE(near(pixelAt(snapshotOf(e), ring), juce::Colour(0xff6abf69), 40));

    setParam(proc->apvts, "bypass", 1.0f);
    tickEditor();
    EXPECT_EQ(e.statusLabel.getText(), "Bypassed\nGain + Compensation");
    EXPECT_TRUE(near(pixelAt(snapshotOf(e), ring), juce::Colour(0xffff8800), 40))
        << pixelAt(snapshotOf(e), ring).toString();

    setParam(proc->apvts, "bypass", 0.0f);
    tickEditor();
    EXPECT_TRUE(e.statusLabel.getText().isEmpty());
}

TEST_F(OvrelEditorTest, ValuesShowGainAndTheCompensationOfTheBlock)
{
    auto& e = openEditor();
    setParam(proc->apvts, "gain", 6.26f);
    auto* block = proc->gainLink.getBlock();
    // The compensation is read from the block the gain link shares, so values stored in it show up
    // without any processing.
    ASSERT_NE(block, nullptr);

    const struct
    {
        float stored;
        const char* shown;
    } cases[] = {{-6.26f, "-6.3 dB"},
                 {0.0f, "0.0 dB"},
                 {12.0f, "12.0 dB"},
                 {std::numeric_limits<float>::quiet_NaN(), "0.0 dB"},
                 {std::numeric_limits<float>::infinity(), "0.0 dB"}};
    for (const auto& c : cases)
    {
        block->compensationDb.store(c.stored);
        tickEditor();
        EXPECT_EQ(e.compensationValueLabel.getText(), c.shown) << c.stored;
    }
    EXPECT_EQ(e.gainValueLabel.getText(), "6.3 dB");
}

// Undrel writes nothing when it ends: what it wrote last goes once no live Undrel is left on the link
// ID, whether it closed or ended without closing (its lock file and slot then grow old).
TEST_F(OvrelEditorTest, CompensationOfAnUndrelThatHasGoneIsNotShown)
{
    auto& e = openEditor();
    const int linkId = proc->currentLinkId.load();
    // Runs timerCallback countEveryTicks times so that one counting pass takes place, then lets
    // the editor take up its result.
    const auto countTick = [this]
    {
        for (int i = 0; i < OvrelAudioProcessor::countEveryTicks; ++i)
            proc->timerCallback();
        tickEditor();
    };

    for (const bool closes : {true, false})
    {
        SCOPED_TRACE(closes ? "it closes" : "it ends without closing");
        const auto lock = GainLinkLockFiles(scope.env).getLockFile(linkId, GainLinkLockFiles::Owner::undrel, "u");
        GainLinkLockFiles::writeLockFile(lock, "1", true);
        auto undrel = std::make_unique<GainLinkSharedMemory>(scope.env);
        ASSERT_TRUE(undrel->initAsReader(linkId));
        undrel->getBlock()->compensationDb.store(-5.0f);
        countTick();
        EXPECT_EQ(e.compensationValueLabel.getText(), "-5.0 dB") << "while it lives";

        if (closes)
        {
            GainLinkLockFiles::deleteLockFile(lock);
            undrel.reset();
        }
        else
        {
            // One millisecond older than freshnessLimitMs allows, so both the lock file and the
            // slots read as stale.
            const auto old = GainLinkBlock::wallClockMs() - GainLinkBlock::freshnessLimitMs - 1;
            setModificationTimeMs(lock, old);
            // Slots whose tag lacks ovrelTagBit are the non-Ovrel entries; each keeps its tag and
            // gets the old time, while empty slots stay empty.
            for (auto& slot : proc->gainLink.getBlock()->presence)
                if (const auto v = slot.load(); v != 0 && (GainLinkBlock::tagOf(v) & GainLinkBlock::ovrelTagBit) == 0)
                    slot.store(GainLinkBlock::slotValue(GainLinkBlock::tagOf(v), old));
        }
        countTick();
        EXPECT_EQ(e.compensationValueLabel.getText(), "0.0 dB");
        // Cleans up so that the next pass starts without this Undrel's reader or lock file.
        undrel.reset();
        GainLinkLockFiles::deleteLockFile(lock);
    }
}

TEST_F(OvrelEditorTest, BadgeOutlineFillAndLetterHaveTheRolesOwnColours)
{
    auto& e = openEditor();
    const struct
    {
        LinkRole role;
        juce::uint32 outline, fill;
        const char* name;
    } cases[] = {{LinkRole::Master, 0xffd4a017, 0xff2a2210, "Master"},
                 {LinkRole::Slave, 0xff4caf50, 0xff1a2a1a, "Slave"},
                 {LinkRole::Waiting, 0xffcc2222, 0xff2a2020, "Waiting"}};
    // At display scale 2 the 1.5 px outline covers whole pixels, and so do the letter's strokes.
    constexpr float scale = 2.0f;
    // At scale 2 the snapshot's pixels are the editor's coordinates times 2, so the probe points
    // are taken from the doubled bounds.
    const auto r = e.roleBadgeBounds * scale;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        setRole(c.role, true);
        tickEditor();
        const auto image = e.createComponentSnapshot(e.getLocalBounds(), true, scale);
        if (c.role == LinkRole::Master)
            writePng(image, "ovrel-badge-master-x2");

        // Top edge, halfway between the left corner and the crown; left edge, halfway down.
        EXPECT_EQ(image.getPixelAt((int)(r.getX() + r.getWidth() * 0.2f), (int)r.getY()), juce::Colour(c.outline));
        EXPECT_EQ(image.getPixelAt((int)r.getX(), (int)r.getCentreY()), juce::Colour(c.outline));
        // Inside the outline, beside the letter.
        EXPECT_EQ(image.getPixelAt((int)r.getX() + 5, (int)r.getBottom() - 6), juce::Colour(c.fill));

        // The letter: pixels of exactly the role's colour between outline and outline.
        int letterPixels = 0;
        // A 3-pixel margin keeps the outline out of the count, so only the letter's strokes can
        // match the outline colour, and more than 20 such pixels must be found.
        for (int y = (int)r.getY() + 3; y < (int)r.getBottom() - 3; ++y)
            for (int x = (int)r.getX() + 3; x < (int)r.getRight() - 3; ++x)
                letterPixels += image.getPixelAt(x, y) == juce::Colour(c.outline) ? 1 : 0;
        EXPECT_GT(letterPixels, 20);
    }
}
