#pragma once

#include <juce_graphics/juce_graphics.h>

/** The typefaces of the generated pictures: Open Sans when it is installed (as on the build
    machines), otherwise the framework's default sans-serif. Message thread. */
namespace ArtFonts
{
juce::Font regular (float height);
juce::Font bold (float height);
/** Draws `text` with extra spacing between letters, centred in `area`. */
void drawSpaced (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                 const juce::Font& font, float extraSpacing, juce::Justification justification);
} // namespace ArtFonts
