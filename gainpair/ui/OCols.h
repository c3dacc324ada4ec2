#pragma once

#include <juce_graphics/juce_graphics.h>

// The gain editors' palette, shared by both plug-ins of the pair, each colour named once. The
// widgets draw with their own colours and Bivarro has a palette of the same short name. Defined in
// the header, so that a colour built from one of these in any source file is initialised after it.
namespace gainpair::OCols
{
inline const juce::Colour accent{0xffb8860b};
inline const juce::Colour accentHi{0xffdaa520};
inline const juce::Colour textLt{0xffe0e0e0};
inline const juce::Colour textMid{0xffaaaaaa};
inline const juce::Colour textDim{0xff666666};

// The header's gradient, top to bottom; the footer is headerDark.
inline const juce::Colour headerDark{0xff171717};
inline const juce::Colour bgDarker{0xff212121};
// The help button's fill and text.
inline const juce::Colour btnOff{0xff2a2a2a};
inline const juce::Colour btnOffTxt{0xffbbbbbb};
// The link-ID box's fill and outline.
inline const juce::Colour field{0xff1a1a1a};
inline const juce::Colour border{0xff3a3a3a};
// The compensation's value, and Undrel's pulses.
inline const juce::Colour violet{0xff9b59b6};

// The link-ID caption, the value captions and an instance letter without a role.
inline const juce::Colour linkIdCaption{0xff909090};
inline const juce::Colour valueCaption{0xffcccccc};
inline const juce::Colour letter{0xff808080};

// The bypass lamp and the status text: processing, bypassed, and the alert of a gain and its
// compensation both left out.
inline const juce::Colour running{0xff6abf69};
inline const juce::Colour bypassed{0xffff8800};
inline const juce::Colour alert{0xffff3333};

// Ovrel's role badge and instance letter: each role's outline and text, and the badge's fill.
inline const juce::Colour master{0xffd4a017};
inline const juce::Colour masterFill{0xff2a2210};
inline const juce::Colour slave{0xff4caf50};
inline const juce::Colour slaveFill{0xff1a2a1a};
inline const juce::Colour waiting{0xffcc2222};
inline const juce::Colour waitingFill{0xff2a2020};
} // namespace gainpair::OCols
