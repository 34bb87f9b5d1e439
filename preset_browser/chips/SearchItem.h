#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A search term picked in the preset browser, shown as a chip in the search bar: the term
    followed by a cross, orange on black. A click removes the term. Message thread.
*/
class SearchItem : public juce::TextButton
{
public:
    SearchItem (const juce::String& term, const juce::String& tooltip);

    /** The width that shows the term and its cross. */
    int getRequiredWidth() const;

    /** The font height becomes h x 1.2. */
    void setFontHeight (float h);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    juce::String getShownText() const { return getButtonText() + "   X"; }

    juce::Font font;
};
