/*
 * Draws the name box and the current preset name on each paint, and broadcasts a change on every
 * mouse release.
 */
#include "editor/header/PresetBarPlace.h"

#include "plugin_core/presets/KQPresetHandler.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/fonts/Typefaces.h"

namespace
{
constexpr float kNameBoxWidth = 0.39f; // of the bar, after the two carets (each one bar high)
constexpr juce::uint32 kNameArgb = 0xFFDEDEDE;
} // namespace

PresetBarPlace::PresetBarPlace (KQPresetHandler& handlerToUse)
    : handler (handlerToUse), nameBox (ResourcePictures::read (
                                  ResourcePictures::resolve ("Images/HeaderComp/preset-combobox@2x.png")))
{
}

void PresetBarPlace::paint (juce::Graphics& g)
{
    const auto h = (float)getHeight();
    // The box starts after two bar-high carets, pulled 3 px left; for a 300 x 20 bar it spans x 37
    // to 154 (0.39 x 300 = 117 wide). A missing picture leaves only the text.
    const juce::Rectangle<float> box (2.0f * h - 3.0f, 0.0f, kNameBoxWidth * (float)getWidth(), h);
    if (nameBox.isValid())
        g.drawImage (nameBox, box, juce::RectanglePlacement::stretchToFit);

    g.setColour (juce::Colour (kNameArgb));
    g.setFont (getMyriadRegularTypeface().withHeight (0.48f * h));
    // The name is inset by 0.3 of the height on each side and kept to one line, so a long name is
    // shrunk or cut by drawFittedText.
    g.drawFittedText (handler.getCurrentPresetName(), box.reduced (0.3f * h, 0.0f).toNearestInt(),
                      juce::Justification::centredLeft, 1);
}

void PresetBarPlace::mouseUp (const juce::MouseEvent&)
{
    sendChangeMessage();
}
