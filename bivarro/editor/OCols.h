#pragma once

#include <juce_graphics/juce_graphics.h>

// The palette of Bivarro's editor, its toggle buttons and its analyser window, each colour named
// once. The widgets draw with their own colours and the gain pair has a palette of the same short
// name; each lives in its own plug-in's namespace. Defined in the header, so that a colour built
// from one of these in any source file is initialised after it.
namespace Bivarro::OCols
{
inline const juce::Colour bg{0xff242424};
inline const juce::Colour bgDarker{0xff212121};
inline const juce::Colour headerDark{0xff171717};
inline const juce::Colour display{0xff161616};
inline const juce::Colour border{0xff3a3a3a};
inline const juce::Colour accent{0xffb8860b};
inline const juce::Colour accentHi{0xffdaa520};
inline const juce::Colour violet{0xff9b59b6};
inline const juce::Colour btnOff{0xff2a2a2a};
inline const juce::Colour btnOffTxt{0xffbbbbbb};
inline const juce::Colour textLt{0xffe0e0e0};
inline const juce::Colour textMid{0xffaaaaaa};
inline const juce::Colour textDim{0xff666666};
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
// The correlation bar's ends: -1, out of phase, and +1, in phase.
inline const juce::Colour outOfPhase{0xffe53935};
inline const juce::Colour inPhase{0xff4caf50};
} // namespace Bivarro::OCols
