#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The details panel's description of a preset: the text wrapped at word boundaries to the
    component's width, one line every 20 pixels, in the kit's regular face 14 high, in the labels'
    text colour. It is
    never shrunk to fit: the panel asks getRequiredHeight for the height its lines need.

    A preset file may hold a description of any length (the save form stops at 256 characters,
    files written elsewhere need not), so only that much is shown, the rest cut with an ellipsis;
    the text is laid out when it or the width changes, never while painting. Message thread.
*/
class PresetDescription : public juce::Component
{
public:
    PresetDescription();

    /** Shows the description (cut to kMaxShownLength characters). */
    void setDescription (const juce::String& description);

    /** The text as shown, cut and with its ellipsis. */
    const juce::String& getShownText() const noexcept { return shownText; }

    /** Lines the text takes at this width (0 for an empty text). */
    int getNumLines (int width) const;

    /** kLineHeight per line, at least one line. */
    int getRequiredHeight (int width) const;

    const juce::Font& getFont() const noexcept { return font; }

    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;

    static constexpr int kLineHeight = 20;
    /** As much as the save form lets the user type. */
    static constexpr int kMaxShownLength = 256;
    static constexpr float kFontHeight = 14.0f;

private:
    /** The layout at a width, kept for the last width asked. */
    const juce::TextLayout& layoutFor (int width) const;

    juce::Font font;
    juce::String shownText;
    mutable juce::TextLayout layout;
    mutable int layoutWidth = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDescription)
};
