#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Drawing code for the pictures around the synth panel: the header bar's buttons and logo,
    the preset browser's icons, tabs and bank tiles, the window title bar, the dialog
    background and the splash. Design pixels, as PanelArt.
*/
namespace InterfaceArt
{
enum class ButtonState
{
    idle,
    hover,
    active
};

enum class Icon
{
    speaker,
    gear,
    midiPlug,
    midiPlugLit,
    sliders,
    magnifier,
    disk,
    heart,
    heartFilled,
    chevronLeft,
    chevronRight,
    caretDown,
    folder,
    bank,
    presetList,
    close,
    minimise,
    maximise
};

/** An icon stroked into `area` in the given colour. */
void drawIcon (juce::Graphics& g, Icon icon, juce::Rectangle<float> area, juce::Colour colour);

/** A square header button: rounded tile with an icon, lit by its state. */
void drawHeaderButton (juce::Graphics& g, float size, Icon icon, ButtonState state);

/** A flat tab or command button with a word on it. */
void drawWordButton (juce::Graphics& g, float width, float height, const juce::String& word,
                     ButtonState state);

/** The preset name box of the header. */
void drawNameBox (juce::Graphics& g, float width, float height);

/** Background of the CPU read-out. */
void drawMeterBox (juce::Graphics& g, float width, float height);

/** The maker's word mark, white on transparent. */
void drawWordMark (juce::Graphics& g, float width, float height);

/** Icon of a preset type category. */
void drawTypeIcon (juce::Graphics& g, float size, const juce::String& typeName);

/** A bank tile: the factory bank or a user bank. */
void drawBankTile (juce::Graphics& g, float size, bool isFactory, bool isHover);

/** A title-bar button of the program window. */
void drawWindowButton (juce::Graphics& g, float width, float height, Icon icon, bool isHover);

/** Background of the program's dialogs. */
void drawDialogBackground (juce::Graphics& g, float width, float height);

/** The splash: name, tagline and a light band where the version is printed. */
void drawSplash (juce::Graphics& g, float width, float height);
} // namespace InterfaceArt
