#include "preset_browser/details/PresetDescription.h"

#include "ui_kit/fonts/Typefaces.h"

namespace
{
const juce::String kEllipsis = juce::String::charToString ((juce::juce_wchar)0x2026);
// The labels above the description indent their text this much; the description follows them.
constexpr int kSideInset = 5;
} // namespace

PresetDescription::PresetDescription() : font (getMyriadRegularTypeface().withHeight (kFontHeight))
{
    setInterceptsMouseClicks (false, false);
}

void PresetDescription::setDescription (const juce::String& description)
{
    auto text = description.length() > kMaxShownLength
                    ? description.substring (0, kMaxShownLength).trimEnd() + kEllipsis
                    : description;

    if (text == shownText)
        return;

    shownText = std::move (text);
    layoutWidth = -1;
    repaint();
}

const juce::TextLayout& PresetDescription::layoutFor (int width) const
{
    if (width != layoutWidth)
    {
        juce::AttributedString text;
        text.append (shownText, font, findColour (juce::Label::textColourId));
        text.setWordWrap (juce::AttributedString::byWord);
        text.setJustification (juce::Justification::topLeft);
        // The lines stand kLineHeight apart, as the panel's other rows.
        text.setLineSpacing ((float)kLineHeight - font.getHeight());

        layout.createLayout (text, (float)juce::jmax (1, width - 2 * kSideInset));
        layoutWidth = width;
    }

    return layout;
}

int PresetDescription::getNumLines (int width) const
{
    return shownText.isEmpty() ? 0 : layoutFor (width).getNumLines();
}

int PresetDescription::getRequiredHeight (int width) const
{
    return juce::jmax (1, getNumLines (width)) * kLineHeight;
}

void PresetDescription::lookAndFeelChanged()
{
    layoutWidth = -1; // the text colour comes from the look
}

void PresetDescription::paint (juce::Graphics& g)
{
    if (shownText.isEmpty())
        return;

    // Each line sits in the middle of its 20 pixels, as the one-line labels above draw theirs.
    const auto& lines = layoutFor (getWidth());
    const auto top = ((float)kLineHeight - font.getHeight()) * 0.5f;
    lines.draw (g, getLocalBounds().toFloat().withTrimmedLeft ((float)kSideInset).withTrimmedTop (top));
}
