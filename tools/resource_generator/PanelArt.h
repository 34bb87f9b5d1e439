#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Drawing code for the pictures of the synth panel: knobs, wheels, buttons, section frames,
    keys and the display. Every function draws in design pixels into a graphics context whose
    origin is the picture's top-left corner; PictureWriter scales it for the 2x pictures.
*/
namespace PanelArt
{
/** Knob with a value arc and a pointer; `position` 0..1 sweeps 270 degrees clockwise from
    lower left. A bipolar knob's arc grows from the top centre. */
void drawKnob (juce::Graphics& g, float size, float position, bool bipolar);

/** Pitch or modulation wheel in its slot; `position` 0 is fully down, 1 fully up. */
void drawWheel (juce::Graphics& g, float width, float height, float position, bool springsToCentre);

/** Section frame: a thin outline with its title at the top left, transparent inside. */
void drawFrame (juce::Graphics& g, float width, float height, const juce::String& title, bool isOn);

/** Section on/off switch: a pill with an LED and a short label. */
void drawSwitch (juce::Graphics& g, float width, float height, const juce::String& label,
                 juce::Colour ledColour, bool isOn);

/** Selector button with a word ("LP", "NOTE") that lights up when chosen. */
void drawTextButton (juce::Graphics& g, float width, float height, const juce::String& text, bool isOn);

enum class Wave
{
    sine,
    saw,
    rect
};

/** Selector button showing one cycle of a waveform. */
void drawWaveButton (juce::Graphics& g, float width, float height, Wave wave, bool isOn);

void drawWhiteKey (juce::Graphics& g, float width, float height, bool isDown);
void drawBlackKey (juce::Graphics& g, float width, float height, bool isDown);

/** The felt-lined bed the keys rest in. */
void drawKeyBed (juce::Graphics& g, juce::Rectangle<float> area);

/** The display glass: deep blue with a faint pixel grid and a reflection. */
void drawLcd (juce::Graphics& g, float width, float height);

/** A dotted vertical rule at the right edge, for the display pages. */
void drawLcdSeparator (juce::Graphics& g, float width, float height);
} // namespace PanelArt
