#include "editor/header/HeaderButtonComp.h"

#include "ui_kit/controls/ResourcePictures.h"

#include <array>

namespace
{
const std::array<const char*, 4> kPictureSets{"settings", "midinolight", "midilight", "addtcontrols"};

juce::Image readHeaderPicture (const char* set, const char* state)
{
    return ResourcePictures::read (ResourcePictures::resolve (juce::String ("Images/HeaderComp/btn-menu-") +
                                                              set + "-" + state + "@2x.png"));
}
} // namespace

HeaderButtonComp::HeaderButtonComp() : juce::ImageButton (juce::String())
{
    setClickingTogglesState (true);
    setType (kSettings);
}

void HeaderButtonComp::setType (int type)
{
    if (!juce::isPositiveAndBelow (type, (int)kPictureSets.size()))
        return;

    const auto* set = kPictureSets[(size_t)type];
    const auto none = juce::Colours::transparentBlack;
    setImages (false, true, true, readHeaderPicture (set, "default"), 1.0f, none,
               readHeaderPicture (set, "hover"), 1.0f, none, readHeaderPicture (set, "active"), 1.0f, none);
    currentType = type;
}
