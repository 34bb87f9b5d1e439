#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A label that switches between the kit's two font families by name: "Myriad" (the regular
    sans-serif, the default) and "FreePixel" (the pixel face of the display pages). Each family
    keeps its own height, so switching back restores the height last set for that family.
    Message thread.
*/
class KQLabel : public juce::Label
{
public:
    KQLabel (const juce::String& name = {}, const juce::String& labelText = {});

    /** "Myriad" or "FreePixel" (exact, case-sensitive) selects and applies that family; any other
        name changes nothing. */
    void setFontName (const juce::String& name);

    /** Sets the selected family's height to h x 1.2 and applies it; does nothing while the
        selected name is not one of the two families. */
    void setFontHeight (float h);

    /** Typing into the label's editor stops at 32 characters, and the editor loses its popup menu. */
    void limitInputLength();

    juce::String getFontName() const { return fontName; }
    float getStoredFontHeight() const noexcept { return fontHeight; }

protected:
    /** Applies the input limit; deliberately does not call the framework's version, so neither
        the label's listeners nor onEditorShow hear of it. */
    void editorShown (juce::TextEditor*) override;

private:
    static constexpr int kLimitedInputLength = 32;

    int inputLengthLimit = 0;
    float fontHeight = 14.0f;
    juce::String fontName{"Myriad"};
    juce::String fontStyle{"Regular"};
    juce::Font pixelFont;
    juce::Font sansFont;
};
