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
    // Mouse only: a focused button clicks on Return. When the window gets the focus back (the
    // user clicks into it from another window), the framework hands it to the component that had
    // it last, even after the click gave it to a name of the macro panel, so Return typed at that
    // name would close the panel or open the settings.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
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
