#pragma once

#include <juce_graphics/juce_graphics.h>

// The look every editor shares: its colours and the raised card painter.
namespace OrzSig
{
// The colours the widgets and all three editors draw with, each named once here; each editor's
// palette takes them all in (using namespace OrzSig::palette). Defined in the header, so that a
// constant built from one of them in any source file is initialised after it.
inline namespace palette
{
inline const juce::Colour bgTop{0xff2a2a2a};
inline const juce::Colour bgBottom{0xff141414};
// The header's gradient, top to bottom; the footer is headerDark.
inline const juce::Colour headerDark{0xff171717};
inline const juce::Colour bgDarker{0xff212121};
// The gold accent, and its darker tone for rules, a linked knob's body and buttons that are on.
inline const juce::Colour accentHi{0xffdaa520};
inline const juce::Colour accent{0xffb8860b};
// Inverse links and highlighted knobs.
inline const juce::Colour violet{0xff9b59b6};
inline const juce::Colour textLt{0xffe0e0e0};
inline const juce::Colour textMid{0xffaaaaaa};
inline const juce::Colour textDim{0xff666666};
inline const juce::Colour border{0xff3a3a3a};
// The dark well behind meters and switched-off toggles.
inline const juce::Colour display{0xff161616};
// Behind typed values: the knob's value editor, the gain pair's link-ID box.
inline const juce::Colour field{0xff1a1a1a};
// Buttons that are off: fill and text.
inline const juce::Colour btnOff{0xff2a2a2a};
inline const juce::Colour btnOffTxt{0xffbbbbbb};
} // namespace palette

// How a card is drawn. Bivarro's editor uses the stereo style; both gain editors pass gainPairCard,
// which is rounder, lighter at the top and takes its outline's alpha from the caller.
struct CardStyle
{
    juce::uint32 topArgb;
    float cornerRadius;
    juce::uint8 highlightAlpha;
    bool outlineAlphaFromCaller;

    juce::Colour top() const { return juce::Colour(topArgb); }
};

inline constexpr CardStyle stereoCard{0xff2a2a2a, 5.0f, 0x04, false};
inline constexpr CardStyle gainPairCard{0xff363636, 6.0f, 0x0f, true};

// The card's face, top to bottom; the gain plug-ins' cards start lighter (gainPairCard).
inline const juce::Colour cardTop{stereoCard.topArgb};
inline const juce::Colour cardBottom{0xff202020};

// A fraction 0..1 as an 8-bit alpha: 0 at or below 0, 255 at or above 1, otherwise the nearest.
inline juce::uint8 alphaOf(float fraction)
{
    if (fraction <= 0.0f)
        return 0;
    if (fraction >= 1.0f)
        return 255;
    return (juce::uint8)juce::roundToInt(fraction * 255.0f);
}

// Paints a raised card: soft drop shadow, gradient face, faint top highlight and gold outline.
// The gain pair's style takes the outline's alpha (0..1) from outlineAlpha; the stereo style uses a
// fixed one. The unused argument is not read by either style.
void drawElevatedCard(juce::Graphics& g, juce::Rectangle<float> bounds, float outlineAlpha, float unused,
                      const CardStyle& style = stereoCard);

// A dot travelling along a link, with a faint streak from `tail` to its `head`: Bivarro's link
// particles and the gain pair's pulses.
void paintTravellingDot(juce::Graphics& g, juce::Point<float> tail, juce::Point<float> head, juce::Colour colour);
} // namespace OrzSig
