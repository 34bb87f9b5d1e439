/*
 * Keeps two prepared fonts, a sans and a pixel face, and applies one to the label by family name.
 * Each height is scaled and stored in the selected family's own font, and an optional input limit
 * is applied when the label's text editor opens.
 */
#include "ui_kit/widgets/KQLabel.h"

#include "ui_kit/fonts/Typefaces.h"

namespace
{
const juce::String kSansName{"Myriad"};
const juce::String kPixelName{"FreePixel"};
} // namespace

KQLabel::KQLabel (const juce::String& name, const juce::String& labelText)
    : juce::Label (name, labelText), pixelFont (getPixelTypeface()), sansFont (getMyriadRegularTypeface())
{
    setFontName (kSansName);
}

void KQLabel::setFontName (const juce::String& name)
{
    if (name == kSansName)
    {
        fontName = kSansName;
        setFont (sansFont);
    }
    else if (name == kPixelName)
    {
        fontName = kPixelName;
        setFont (pixelFont);
    }
}

void KQLabel::setFontHeight (float h)
{
    // For example, h = 10 gives a height of 12.
    const auto scaled = h * kDesignPointsToFontHeight;

    if (fontName == kSansName)
    {
        fontHeight = scaled;
        sansFont.setHeight (scaled);
        setFont (sansFont);
    }
    else if (fontName == kPixelName)
    {
        fontHeight = scaled;
        pixelFont.setHeight (scaled);
        setFont (pixelFont);
    }
}

void KQLabel::limitInputLength()
{
    inputLengthLimit = kLimitedInputLength;
}

void KQLabel::editorShown (juce::TextEditor* textEditor)
{
    // A limit of 0 means limitInputLength was never called, so the editor keeps its defaults.
    if (textEditor != nullptr && inputLengthLimit != 0)
    {
        textEditor->setInputRestrictions (inputLengthLimit);
        textEditor->setPopupMenuEnabled (false);
    }
}
