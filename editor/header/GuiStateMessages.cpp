/*
 * Reads the button's toggle state when sending, so the state named is the one the click has just
 * left the button in.
 */
#include "editor/header/GuiStateMessages.h"

#include "plugin_core/Constants.h"

void sendToggleGuiState (const juce::Button& button, const juce::Identifier& stateWhenOn,
                         const juce::Identifier& stateWhenOff, juce::ActionBroadcaster& broadcaster)
{
    const auto& state = button.getToggleState() ? stateWhenOn : stateWhenOff;
    broadcaster.sendActionMessage (KQConstants::guiStatePrefix + state.toString());
}
