/*
 * Paints a filled band with one line of text that starts textXOffset pixels in. The text uses the
 * kit's regular typeface until setFont replaces it, and both setters repaint at once.
 */
#include "ui_kit/generic/KQBandComponent.h"

#include "ui_kit/fonts/Typefaces.h"

namespace rui_components
{
KQBandComponent::KQBandComponent (const juce::String& bandText, juce::Colour background,
                                  juce::Colour colourOfText, juce::Justification textJustification,
                                  int offset)
    : text (bandText), backgroundColour (background), textColour (colourOfText),
      justification (textJustification.getFlags()), textXOffset (offset), fontName ("Myriad"),
      font (getMyriadRegularTypeface())
{
}

void KQBandComponent::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void KQBandComponent::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void KQBandComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (font);
    // The text box starts at textXOffset but keeps the full width, so centred text also moves
    // right by the offset. The final true shortens overlong text with an ellipsis.
    g.drawText (text, textXOffset, 0, getWidth(), getHeight(), juce::Justification (justification), true);
}
} // namespace rui_components
