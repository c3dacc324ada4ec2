/*
 * Checks the two card styles the widget library draws and the colour constants its widgets share.
 * Cards are rendered through cardcheck helpers and inspected for shadow, outline alpha and
 * highlight. The stereo style must ignore both float arguments and match what drawElevatedCard
 * draws when no style is given. The gain-pair style takes its outline alpha from the first float.
 * The colour table is read twice, once while this program's statics are set up and once inside a
 * test, so a constant that is still unset at load time shows up.
 */
#include "widgets/CardChecks.h"
#include "widgets/OrlintKnob.h"
#include "widgets/OrlintMeter.h"

#include <gtest/gtest.h>

#include <vector>

using OrzSig::gainPairCard;
using OrzSig::stereoCard;

// Bivarro draws its cards in the stereo style, the default.
TEST(OrzSigStereoCard, ShadowFaceHighlightAndFixedOutline)
{
    const auto img = cardcheck::render(stereoCard, 0.0f, 0.0f);
    cardcheck::expectShadow(img);
    // With both floats at zero the stereo outline alpha is expected at 0x73; IgnoresBothFloats
    // shows it stays there for other values.
    cardcheck::expectOutlineAlpha(stereoCard, img, 0x73);
    cardcheck::expectHighlight(stereoCard, img, 0x04);
    cardcheck::expectShadowOfEmptyCard(stereoCard);
}

TEST(OrzSigStereoCard, IsTheDefaultStyle)
{
    // A cleared ARGB image; the comparison below walks its size, so render must give an image of
    // the same dimensions.
    juce::Image img(juce::Image::ARGB, 130, 90, true, juce::SoftwareImageType());
    {
        juce::Graphics g(img);
        // No style is passed here, and the floats match the stereo render below, so identical
        // pixels mean the default is the stereo style.
        OrzSig::drawElevatedCard(g, cardcheck::card, 0.65f, 0.0f);
    }
    const auto stereo = cardcheck::render(stereoCard, 0.65f, 0.0f);
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
            ASSERT_EQ(img.getPixelAt(x, y), stereo.getPixelAt(x, y)) << x << ", " << y;
}

TEST(OrzSigStereoCard, IgnoresBothFloats)
{
    const auto plain = cardcheck::render(stereoCard, 0.0f, 0.0f);
    // Each pair puts a value above one, a negative value or an in-range value into either float,
    // so neither argument can slip through.
    for (const auto& [a, b] : {std::pair{0.65f, 3.0f}, std::pair{1.5f, -1.0f}, std::pair{-2.0f, 0.35f}})
    {
        const auto other = cardcheck::render(stereoCard, a, b);
        // Differing pixels are counted rather than asserted one by one, so each pair fails with a
        // single message.
        int differing = 0;
        for (int y = 0; y < plain.getHeight(); ++y)
            for (int x = 0; x < plain.getWidth(); ++x)
                differing += plain.getPixelAt(x, y) != other.getPixelAt(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << a << ", " << b;
    }
}

// Both gain editors pass the gain pair's style: lighter face and top highlight, outline alpha from the
// first float. One widget library draws both styles in one process.
TEST(OrzSigGainPairCard, LighterFaceAndOutlineAlphaFromTheCaller)
{
    EXPECT_EQ(gainPairCard.top().getARGB(), 0xff363636u);

    const auto img = cardcheck::render(gainPairCard, 0.65f, 0.0f);
    cardcheck::expectShadow(img);
    cardcheck::expectHighlight(gainPairCard, img, 0x0f);
    cardcheck::expectShadowOfEmptyCard(gainPairCard);

    // The expected alphas follow fraction × 255, rounded and held to 0..255. For example, 0.65
    // gives 165.75, so 166, and 0.35 gives 89.25, so 89. Values of 1.0 and above give 255, and 0
    // and below give 0.
    const std::pair<float, int> outlines[] = {{0.65f, 166}, {0.35f, 89}, {1.5f, 255},
                                              {1.0f, 255},  {0.0f, 0},   {-1.0f, 0}};
    // The second float is 7 in every render, so only the first float can decide the outline.
    for (const auto& [fraction, alpha] : outlines)
        cardcheck::expectOutlineAlpha(gainPairCard, cardcheck::render(gainPairCard, fraction, 7.0f), alpha);
}

namespace
{
struct WidgetColour
{
    const char* name;
    juce::Colour colour;
    juce::uint32 argb;
};

// The list is built afresh on each call, so each constant is read at the moment of the call.
std::vector<WidgetColour> widgetColours()
{
    return {{"OrlintKnob::kColAccent", OrlintKnob::kColAccent, 0xffdaa520},
            {"OrlintKnob::kColAccentGlow", OrlintKnob::kColAccentGlow, 0x33daa520},
            {"OrlintKnob::kColTrackInactive", OrlintKnob::kColTrackInactive, 0xff4a4a4a},
            {"OrlintKnob::kColBodyTop", OrlintKnob::kColBodyTop, 0xff444444},
            {"OrlintKnob::kColBodyBorder", OrlintKnob::kColBodyBorder, 0xff606060},
            {"OrlintKnob::kColLinkedTop", OrlintKnob::kColLinkedTop, 0xffb8860b},
            {"OrlintKnob::kColLinkedAlt", OrlintKnob::kColLinkedAlt, 0xff7d3c98},
            {"OrlintKnob::kColValueText", OrlintKnob::kColValueText, 0xffeeeeee},
            {"OrlintKnob::kColNameText", OrlintKnob::kColNameText, 0xffbbbbbb},
            {"OrlintMeter::kColBg", OrlintMeter::kColBg, 0xff161616},
            {"OrlintMeter::kColBorder", OrlintMeter::kColBorder, 0xff3a3a3a},
            {"OrlintMeter::kColAccent", OrlintMeter::kColAccent, 0xffdaa520},
            {"OrlintMeter::kColTextDim", OrlintMeter::kColTextDim, 0xff666666},
            {"OrlintMeter::kColGreen", OrlintMeter::kColGreen, 0xff4caf50},
            {"OrlintMeter::kColYellow", OrlintMeter::kColYellow, 0xfff9a825},
            {"OrlintMeter::kColOrange", OrlintMeter::kColOrange, 0xffef6c00},
            {"OrlintMeter::kColRed", OrlintMeter::kColRed, 0xffe53935},
            {"OrzSig::bgTop", OrzSig::bgTop, 0xff2a2a2a},
            {"OrzSig::bgBottom", OrzSig::bgBottom, 0xff141414},
            {"OrzSig::cardTop", OrzSig::cardTop, 0xff2a2a2a},
            {"stereoCard.top()", stereoCard.top(), 0xff2a2a2a},
            {"OrzSig::cardBottom", OrzSig::cardBottom, 0xff202020},
            {"OrzSig::accentHi", OrzSig::accentHi, 0xffdaa520}};
}

// Read while this program's statics are set up, as a widget constructed then would read them.
const auto coloursAtLoad = widgetColours();
} // namespace

TEST(WidgetColours, HoldTheirValues)
{
    for (const auto& c : widgetColours())
        EXPECT_EQ(c.colour.getARGB(), c.argb) << c.name;
}

// coloursAtLoad was filled during static initialisation, before main runs, so a constant whose own
// initialisation had not yet run fails here while HoldTheirValues still passes.
TEST(WidgetColours, AreSetBeforeAnyWidgetIsConstructed)
{
    for (const auto& c : coloursAtLoad)
        EXPECT_EQ(c.colour.getARGB(), c.argb) << c.name;
}

TEST(WidgetColours, FractionsBecomeAlphas)
{
    // The same mapping the gain-pair outline test sees in pixels, checked here on alphaOf
    // directly.
    const std::pair<float, int> cases[] = {{-0.5f, 0}, {0.0f, 0}, {0.35f, 89}, {0.65f, 166}, {1.0f, 255}, {1.5f, 255}};
    for (const auto& [fraction, alpha] : cases)
        EXPECT_EQ(OrzSig::alphaOf(fraction), alpha) << fraction;
}
