/*
 * Tests how each product saves and restores its state: the exact bytes it saves, a round trip into
 * a fresh instance, how restored editor settings and parameter values are clamped or defaulted,
 * and that data which is not a valid state leaves the instance as it was. Settings, settingsOf and
 * setSettings copy the five editor settings out of and into a processor's atomics, so a row can
 * hold expected values and compare them field by field. paramsXml writes a tree as text that
 * wrapXml packs into a block for restoreState; saveState gives the block a processor produces.
 */
#include "GainPairProduct.h"

#include "support/DamagedStates.h"
#include "support/StateHelpers.h"

#include <cmath>
#include <cstring>

namespace
{
struct Settings
{
    float uiScale;
    int editorWidth;
    bool tooltipsOn, isSpanish, meterHold;
};

// Loads each editor setting's atomic once into a plain copy.
Settings settingsOf(const GainPairAudioProcessor& p)
{
    return {p.editorSettings.uiScale.load(), p.editorSettings.editorWidth.load(), p.editorSettings.tooltipsOn.load(),
            p.editorSettings.isSpanish.load(), p.editorSettings.meterHold.load()};
}

// Stores each field into its atomic; the order of the stores does not matter to the tests, which
// read only afterwards.
void setSettings(GainPairAudioProcessor& p, const Settings& s)
{
    p.editorSettings.uiScale = s.uiScale;
    p.editorSettings.editorWidth = s.editorWidth;
    p.editorSettings.tooltipsOn = s.tooltipsOn;
    p.editorSettings.isSpanish = s.isSpanish;
    p.editorSettings.meterHold = s.meterHold;
}
} // namespace

class GainPairStateTest : public GainPairProductTest
{
protected:
    // A state as any origin could write it: the root's attributes, then the three parameters.
    juce::String paramsXml(const juce::String& rootAttributes, const juce::String& db = "0.0",
                           const juce::String& linkId = "1.0", const juce::String& bypass = "0.0",
                           const juce::String& tag = "PARAMETERS") const
    {
        // The parameters come in the order dB, link ID, bypass, as in the saved form; the tag
        // argument lets a test try another root name, such as lower case.
        return "<" + tag + " " + rootAttributes + "><PARAM id=\"" + product().dbId + "\" value=\"" + db +
               "\"/><PARAM id=\"linkID\" value=\"" + linkId + "\"/><PARAM id=\"bypass\" value=\"" + bypass + "\"/></" +
               tag + ">";
    }
};
GAIN_PAIR_PRODUCT_TESTS(GainPairStateTest);

TEST_P(GainPairStateTest, SavedFormByteByByte)
{
    const struct
    {
        const char* product;
        float db;
        Settings settings;
        const char* xmlBeforeLinkId;
        const char* dbText;
    } rows[] = {
        {"Ovrel",
         -12.5f,
         {1.5f, 420, true, false, true},
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS uiScale=\"1.5\" editorWidth=\"420\" "
         "tooltipsOn=\"1\" isSpanish=\"0\" meterHold=\"1\">",
         "<PARAM id=\"gain\" value=\"-12.5\"/>"},
        {"Undrel",
         -7.5f,
         {1.25f, 640, true, true, false},
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS uiScale=\"1.25\" editorWidth=\"640\" "
         "tooltipsOn=\"1\" isSpanish=\"1\" meterHold=\"0\">",
         "<PARAM id=\"trim\" value=\"-7.5\"/>"},
    };
    for (const auto& r : rows)
    {
        if (!product().is(r.product))
            continue;
        auto proc = makeProcessor();
        setDb(*proc, r.db);
        setParam(proc->apvts, "bypass", 1.0f);
        setSettings(*proc, r.settings);

        const auto block = saveState(*proc);
        // The saved XML writes the link ID as a whole number followed by ".0", so link 1 is
        // expected as "1.0".
        const auto linkId = juce::String(juce::roundToInt(rawParam(proc->apvts, "linkID"))) + ".0";
        EXPECT_EQ(linkId, "1.0");
        const juce::String xml = juce::String(r.xmlBeforeLinkId) + r.dbText + "<PARAM id=\"linkID\" value=\"" + linkId +
                                 "\"/><PARAM id=\"bypass\" value=\"1.0\"/></PARAMETERS>";
        const auto text = xml.toStdString();

        // The block is 4 tag bytes, 4 length bytes, the XML text and one zero byte, so its size is
        // 8 + text length + 1.
        ASSERT_EQ(block.getSize(), 8 + text.size() + 1);
        const auto* bytes = static_cast<const unsigned char*>(block.getData());
        const unsigned char header[] = {'V', 'C', '2', '!'};
        EXPECT_EQ(std::memcmp(bytes, header, 4), 0);
        const auto length = static_cast<uint32_t>(text.size());
        // The length is stored little-endian byte by byte; a 300-byte text, for example, would
        // give 0x2C, 0x01, 0, 0.
        const unsigned char lengthBytes[] = {
            static_cast<unsigned char>(length & 0xff), static_cast<unsigned char>((length >> 8) & 0xff),
            static_cast<unsigned char>((length >> 16) & 0xff), static_cast<unsigned char>(length >> 24)};
        EXPECT_EQ(std::memcmp(bytes + 4, lengthBytes, 4), 0);
        // Reading the same four bytes through JUCE must give the same length as the byte-by-byte
        // check.
        EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), text.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 8), text.size()), text);
        // The text is followed by a terminating zero byte that the length does not count.
        EXPECT_EQ(bytes[block.getSize() - 1], 0);
    }
}

// The link ID comes back as a request, which the timer's next tick carries out.
TEST_P(GainPairStateTest, RoundTripIntoAFreshInstanceMovesItWithinOneTick)
{
    // On the dB parameter's grid of each product.
    const float db = product().is("Ovrel") ? 7.25f : 4.5f;
    auto source = makeProcessor();
    // Requesting link 9 and ticking the timer moves the source onto 9, so the saved link ID is one
    // it actually held.
    source->pendingLinkId.store(9);
    source->timerCallback();
    setParam(source->apvts, "linkID", 9.0f);
    setDb(*source, db);
    setParam(source->apvts, "bypass", 1.0f);
    setSettings(*source, {1.25f, 555, false, true, true});
    const auto saved = saveState(*source);
    // Only one instance is alive when the fresh one later ticks onto link 9.
    source.reset();

    auto proc = makeProcessor();
    ASSERT_EQ(proc->currentLinkId.load(), 1);
    restoreState(*proc, saved);
    EXPECT_FLOAT_EQ(rawDb(*proc), db);
    EXPECT_FLOAT_EQ(rawParam(proc->apvts, "bypass"), 1.0f);
    const auto s = settingsOf(*proc);
    EXPECT_FLOAT_EQ(s.uiScale, 1.25f);
    EXPECT_EQ(s.editorWidth, 555);
    EXPECT_FALSE(s.tooltipsOn);
    EXPECT_TRUE(s.isSpanish);
    EXPECT_TRUE(s.meterHold);
    if (product().showsRestoredGain)
    {
        EXPECT_FLOAT_EQ(product().shownGainDb(*proc), db);
    }
    // Restoring only queues the link ID as pending; the instance stays on link 1 until a tick.
    EXPECT_EQ(proc->pendingLinkId.load(), 9);
    EXPECT_EQ(proc->currentLinkId.load(), 1);

    proc->timerCallback();
    EXPECT_EQ(proc->currentLinkId.load(), 9);
    // The tick moves the lock file too: link 9's now exists and link 1's is gone.
    EXPECT_TRUE(proc->getOwnLockFile(9).existsAsFile());
    EXPECT_FALSE(proc->getOwnLockFile(1).exists());
}

// Each row restores one root attribute set into an instance whose settings were moved off their defaults.
TEST_P(GainPairStateTest, RestoreTableOfSettings)
{
    const Settings start{1.5f, 480, true, true, true};
    // Missing attributes keep the current value; editorWidth is held to 300..700, and "wide" reads
    // as 300; "7" reads as on and "yes" as off; any uiScale that is zero, negative, not finite,
    // unparsable or 1e30 gives 1.0, while 0.25 and 4 are kept.
    const struct
    {
        const char* attributes;
        Settings expected;
    } rows[] = {
        {"", start},
        {"editorWidth=\"250\"", {1.5f, 300, true, true, true}},
        {"editorWidth=\"900\"", {1.5f, 700, true, true, true}},
        {"editorWidth=\"wide\"", {1.5f, 300, true, true, true}},
        {"uiScale=\"2.0\" tooltipsOn=\"0\" isSpanish=\"0\" meterHold=\"0\"", {2.0f, 480, false, false, false}},
        {"isSpanish=\"7\" tooltipsOn=\"yes\"", {1.5f, 480, false, true, true}},
        // A scale the editor cannot use as a transform gives the default.
        {"uiScale=\"0\"", {1.0f, 480, true, true, true}},
        {"uiScale=\"abc\"", {1.0f, 480, true, true, true}},
        {"uiScale=\"nan\"", {1.0f, 480, true, true, true}},
        {"uiScale=\"inf\"", {1.0f, 480, true, true, true}},
        {"uiScale=\"-1.5\"", {1.0f, 480, true, true, true}},
        {"uiScale=\"1e30\"", {1.0f, 480, true, true, true}},
        {"uiScale=\"0.25\"", {0.25f, 480, true, true, true}},
        {"uiScale=\"4\"", {4.0f, 480, true, true, true}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.attributes);
        auto proc = makeProcessor();
        setSettings(*proc, start);
        // The dB starts at 3 and every tree holds -4.5, so each row also proves the parameters
        // came from the tree.
        setDb(*proc, 3.0f);

        restoreState(*proc, wrapXml(paramsXml(r.attributes, "-4.5")));
        const auto s = settingsOf(*proc);
        EXPECT_FLOAT_EQ(s.uiScale, r.expected.uiScale);
        EXPECT_EQ(s.editorWidth, r.expected.editorWidth);
        EXPECT_EQ(s.tooltipsOn, r.expected.tooltipsOn);
        EXPECT_EQ(s.isSpanish, r.expected.isSpanish);
        EXPECT_EQ(s.meterHold, r.expected.meterHold);
        EXPECT_FLOAT_EQ(rawDb(*proc), -4.5f);
    }
}

// A finite value outside a parameter's range restores as the nearest limit (Ovrel's gain 60 as
// 48 dB, link ID 99 as 50), as the framework would set it; only values that are not finite give the
// parameter's default. The next block applies the restored gain at once.
TEST_P(GainPairStateTest, RestoreTableOfParameterValues)
{
    const struct
    {
        const char* product;
        const char *db, *linkId, *bypass;
        float dbAfter, linkIdAfter, bypassAfter;
    } rows[] = {
        {"Ovrel", "12.5", "7.0", "1.0", 12.5f, 7.0f, 1.0f},      {"Ovrel", "-48.0", "50.0", "0.0", -48.0f, 50.0f, 0.0f},
        {"Ovrel", "nan", "7.0", "0.0", 0.0f, 7.0f, 0.0f},        {"Ovrel", "inf", "7.0", "0.0", 0.0f, 7.0f, 0.0f},
        {"Ovrel", "-inf", "7.0", "0.0", 0.0f, 7.0f, 0.0f},       {"Ovrel", "48.5", "7.0", "0.0", 48.0f, 7.0f, 0.0f},
        {"Ovrel", "60", "7.0", "0.0", 48.0f, 7.0f, 0.0f},        {"Ovrel", "-60", "7.0", "0.0", -48.0f, 7.0f, 0.0f},
        {"Ovrel", "6.0", "0", "1.0", 6.0f, 1.0f, 1.0f},          {"Ovrel", "6.0", "99", "1.0", 6.0f, 50.0f, 1.0f},
        {"Ovrel", "6.0", "-3", "2.0", 6.0f, 1.0f, 1.0f},         {"Ovrel", "6.0", "nan", "nan", 6.0f, 1.0f, 0.0f},
        {"Undrel", "-12.0", "50.0", "1.0", -12.0f, 50.0f, 1.0f}, {"Undrel", "12.0", "1.0", "0.0", 12.0f, 1.0f, 0.0f},
        {"Undrel", "nan", "3.0", "0.0", 0.0f, 3.0f, 0.0f},       {"Undrel", "inf", "3.0", "0.0", 0.0f, 3.0f, 0.0f},
        {"Undrel", "-inf", "3.0", "0.0", 0.0f, 3.0f, 0.0f},      {"Undrel", "12.5", "3.0", "0.0", 12.0f, 3.0f, 0.0f},
        {"Undrel", "-48", "3.0", "0.0", -12.0f, 3.0f, 0.0f},     {"Undrel", "2.0", "0", "1.0", 2.0f, 1.0f, 1.0f},
        {"Undrel", "2.0", "51", "nan", 2.0f, 50.0f, 0.0f},       {"Undrel", "2.0", "99", "2.0", 2.0f, 50.0f, 1.0f},
        {"Undrel", "2.0", "-7", "-1", 2.0f, 1.0f, 0.0f},
    };
    for (const auto& r : rows)
    {
        if (!product().is(r.product))
            continue;
        SCOPED_TRACE(juce::String(r.db) + " " + r.linkId + " " + r.bypass);
        auto proc = makeProcessor();
        // Preparing first means the block after the restore is played without a ramp, so it shows
        // the restored gain at once.
        proc->prepareToPlay(48000.0, 512);
        // A starting dB that no row expects makes a restore that left the value untouched fail.
        setDb(*proc, product().is("Ovrel") ? -20.0f : -9.0f);
        restoreState(*proc, wrapXml(paramsXml("", r.db, r.linkId, r.bypass)));
        EXPECT_FLOAT_EQ(rawDb(*proc), r.dbAfter);
        EXPECT_FLOAT_EQ(rawParam(proc->apvts, "linkID"), r.linkIdAfter);
        EXPECT_FLOAT_EQ(rawParam(proc->apvts, "bypass"), r.bypassAfter);
        if (product().showsRestoredGain)
        {
            EXPECT_FLOAT_EQ(product().shownGainDb(*proc), r.dbAfter);
        }
        // The restored link ID may still be pending, with -1 meaning none is queued; the pending
        // one is compared when set, otherwise the current one, so "7.0" matches a pending 7.
        EXPECT_EQ(proc->pendingLinkId.load() == -1 ? static_cast<float>(proc->currentLinkId.load())
                                                   : static_cast<float>(proc->pendingLinkId.load()),
                  r.linkIdAfter);

        const float out = runBlock(*proc, 4).getSample(0, 0);
        EXPECT_TRUE(std::isfinite(out));
        // Bypass takes the gain away, so a bypassed row expects 0 dB whatever the dB parameter
        // holds.
        const float expectedDb = r.bypassAfter > 0.5f ? 0.0f : r.dbAfter;
        EXPECT_NEAR(20.0f * std::log10(out), expectedDb, 1e-4f);
    }
}

TEST_P(GainPairStateTest, DataThatIsNotOurStateChangesNothing)
{
    auto proc = makeProcessor();
    setDb(*proc, 5.0f);
    proc->editorSettings.editorWidth = 333;
    auto valid = wrapXml(paramsXml("editorWidth=\"600\"", "-9.0"));

    // Rewrites the second 32-bit word, the length field, little-endian whatever the machine's byte
    // order.
    auto withLength = [&](uint32_t length)
    {
        juce::MemoryBlock b(valid);
        static_cast<uint32_t*>(b.getData())[1] = juce::ByteOrder::swapIfBigEndian(length);
        return b;
    };
    for (const auto& damage : damagedStates())
    {
        SCOPED_TRACE(damage.name);
        // The same instance takes every damaged block in turn, so the checks below show none of
        // them changed it.
        restoreState(*proc, damage.make(valid));
        EXPECT_FLOAT_EQ(rawDb(*proc), 5.0f);
        EXPECT_EQ(proc->editorSettings.editorWidth.load(), 333);
    }
    // A null pointer with size 0 is also ignored.
    proc->setStateInformation(nullptr, 0);
    EXPECT_FLOAT_EQ(rawDb(*proc), 5.0f);

    // A length beyond the data is cut to what is there.
    restoreState(*proc, withLength(1u << 30));
    // The tree inside is still whole, so it restores: dB -9 and width 600, which lies within
    // 300..700.
    EXPECT_FLOAT_EQ(rawDb(*proc), -9.0f);
    EXPECT_EQ(proc->editorSettings.editorWidth.load(), 600);
}

TEST_P(GainPairStateTest, LowerCaseRootIsAcceptedAndTheTreeKeepsItsType)
{
    auto proc = makeProcessor();
    restoreState(*proc, wrapXml(paramsXml("editorWidth=\"900\" isSpanish=\"1\" meterHold=\"1\"", "-2.5", "1.0", "0.0",
                                          "parameters")));
    EXPECT_FLOAT_EQ(rawDb(*proc), -2.5f);
    // 900 is held to the 700 limit, as with an upper-case root.
    EXPECT_EQ(proc->editorSettings.editorWidth.load(), 700);
    EXPECT_TRUE(proc->editorSettings.isSpanish.load());
    EXPECT_TRUE(proc->editorSettings.meterHold.load());
    // Whatever the root's case in the data, the tree keeps its upper-case type.
    EXPECT_EQ(proc->apvts.state.getType().toString(), "PARAMETERS");
}
