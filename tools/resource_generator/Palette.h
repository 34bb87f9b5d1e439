#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours every generated picture shares: a dark graphite panel, amber for what is lit or
    selected, a cool blue for the display and the plain section switches. */
namespace Palette
{
const juce::Colour panelTop{0xff26292e};
const juce::Colour panelBottom{0xff16181b};
const juce::Colour plate{0xff1c1f23};
const juce::Colour plateEdge{0xff0e1012};
const juce::Colour frameOff{0xff3c424b};
const juce::Colour caption{0xff9aa1ac};
const juce::Colour captionDim{0xff6b717b};
const juce::Colour textBright{0xffe9edf2};
const juce::Colour amber{0xffffa700};
const juce::Colour amberDeep{0xffc77800};
const juce::Colour blueLed{0xff38b8ff};
const juce::Colour ledOff{0xff3a3d42};
const juce::Colour knobTrack{0xff2f3339};
const juce::Colour knobBodyTop{0xff484d55};
const juce::Colour knobBodyBottom{0xff1f2226};
const juce::Colour pointer{0xfff2f2f0};
const juce::Colour buttonBody{0xff2a2e34};
const juce::Colour buttonBodyOn{0xff33302a};
const juce::Colour lcdTop{0xff0c1422};
const juce::Colour lcdBottom{0xff111d30};
const juce::Colour lcdLine{0xff3b5378};
const juce::Colour lcdText{0xffb7bfcf};
const juce::Colour ivoryTop{0xfff4f3ee};
const juce::Colour ivoryBottom{0xffd6d4cc};
const juce::Colour ebonyTop{0xff303236};
const juce::Colour ebonyBottom{0xff0d0e10};
const juce::Colour iconIdle{0xffb0b5bd};
const juce::Colour iconHover{0xffffffff};
} // namespace Palette
