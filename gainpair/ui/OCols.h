#pragma once

#include "widgets/OrzSig.h"

// The gain editors' palette, shared by both plug-ins of the pair: the pair's own colours and those
// all three editors share (the widgets' palette).
namespace gainpair::OCols
{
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

// With the colours all three editors share.
using namespace OrzSig::palette;
} // namespace gainpair::OCols
