#include "editor/mapping/MacroButtonComp.h"

#include "editor/mapping/MappingPictures.h"

namespace
{
constexpr float kOverOpacity = 0.8f;
}

MacroButtonComp::MacroButtonComp() : juce::ImageButton (juce::String())
{
    setClickingTogglesState (true);
    // Mouse only: a focused button clicks on Return, and a click on a name that cannot be edited
    // would hand the focus to the first button of the panel.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setType (kAssign);
}

void MacroButtonComp::setType (int)
{
    // Both types share one picture set.
    const auto none = juce::Colours::transparentBlack;
    setImages (false, true, true, MappingPictures::buttonNormal(), 1.0f, none, MappingPictures::buttonOver(),
               kOverOpacity, none, MappingPictures::buttonDown(), 1.0f, none);
}

void MacroButtonComp::mouseUp (const juce::MouseEvent& e)
{
    if (!getToggleState())
    {
        juce::ImageButton::mouseUp (e);
        return;
    }

    juce::Component::SafePointer<MacroButtonComp> self (this);
    setToggleState (false, juce::sendNotification); // runs the click callback
    // The framework's release handling is skipped; only the look returns to idle or hover.
    if (self != nullptr)
        setState (isMouseOver() ? buttonOver : buttonNormal);
}
