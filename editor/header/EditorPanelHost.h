#pragma once

#include <juce_events/juce_events.h>

namespace KQPluginCore
{
/** What the header bar and the macro panel need of the editor they live in.

    The editor base implements it and hands it to the header and the macro panel it builds; a
    macro panel without one changes nothing beyond its own buttons. Message thread.
*/
class EditorPanelHost
{
public:
    virtual ~EditorPanelHost() = default;

    /** The listener that applies the "Gui_State_" view-state messages the panels send. */
    virtual juce::ActionListener& getViewStateListener() = 0;

    /** Shows or hides the standalone program's audio/MIDI settings page; the plug-in ignores it. */
    virtual void showSettings (bool shouldBeShown) = 0;
};
} // namespace KQPluginCore
