#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Sends "Gui_State_" followed by `stateWhenOn` while `button` is toggled on, else followed by
    `stateWhenOff`, through `broadcaster` (delivered later, in order, on the message thread).
    The header bar's and the macro panel's view-state buttons all speak through it: they never
    change the view themselves. Message thread. */
void sendToggleGuiState (const juce::Button& button, const juce::Identifier& stateWhenOn,
                         const juce::Identifier& stateWhenOff, juce::ActionBroadcaster& broadcaster);
