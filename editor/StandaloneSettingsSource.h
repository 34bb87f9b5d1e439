#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace KQPluginCore
{
/** What the editor needs of the standalone program's main window to show the audio and MIDI
    settings page inside the editor. The program's main window implements it and hands itself to
    the editor it shows (PluginEditorBase::setSettingsSource); in the plug-in nobody does, so the
    editor shows no page there. Message thread. */
class StandaloneSettingsSource
{
public:
    virtual ~StandaloneSettingsSource() = default;

    /** A new settings page for the program's devices, already at its recommended size; null when
        there is nothing to set. The caller owns it. */
    virtual std::unique_ptr<juce::Component> createSettingsPage() = 0;
};
} // namespace KQPluginCore
