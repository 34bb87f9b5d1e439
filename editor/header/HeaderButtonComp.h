#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The header bar's toggling menu buttons, drawn from one of four picture sets below the
    resources folder ("Images/HeaderComp/btn-menu-<set>-default|hover|active@2x.png"):

        0 settings, 1 MIDI without an input device, 2 MIDI with one, 3 macro panel.

    The active picture shows while the button is pressed or on. Message thread. */
class HeaderButtonComp : public juce::ImageButton
{
public:
    static constexpr int kSettings = 0;
    static constexpr int kMidiNoDevice = 1;
    static constexpr int kMidiWithDevice = 2;
    static constexpr int kMacroPanel = 3;

    /** Unnamed, toggling on click, with the settings pictures. */
    HeaderButtonComp();

    /** Reads the type's three pictures (a missing file leaves that state empty); any other
        number changes nothing. */
    void setType (int type);
    int getType() const noexcept { return currentType; }

private:
    int currentType = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderButtonComp)
};
