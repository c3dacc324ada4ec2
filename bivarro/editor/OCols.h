#pragma once

#include "widgets/OrzSig.h"

// The palette of Bivarro's editor, its toggle buttons and its analyser window: the colours all three
// editors share (the widgets' palette) and Bivarro's own. The gain pair has a palette of the same
// short name; each lives in its own plug-in's namespace.
namespace Bivarro::OCols
{
using namespace OrzSig::palette;

inline const juce::Colour bg{0xff242424};
inline const juce::Colour colL{0xff5599ff};
inline const juce::Colour colR{0xffff6666};
// Over the whole editor while it is bypassed.
inline const juce::Colour bypassVeil{0x88333333};

// The analyser window: its panes, the panorama bar's track, the vectorscope's grid, clouds and
// image wedge, the settings pane and the title bar's badge.
inline const juce::Colour pane{0xff1a1a1a};
inline const juce::Colour paneOutline{0xff2e2e2e};
inline const juce::Colour panTrack{0xff505050};
inline const juce::Colour grid{0xff5e5e5e};
inline const juce::Colour gridBase{0xff787878};
inline const juce::Colour inputCloud{0xffbbbbbb};
inline const juce::Colour wedge{0xff7b3dc8};
inline const juce::Colour settingsPane{0xff222222};
inline const juce::Colour badgeTop{0xffe2b953};
inline const juce::Colour badgeBottom{0xff9b7516};
} // namespace Bivarro::OCols
