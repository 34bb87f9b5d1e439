#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace KQPluginCore
{
class AudioProcessorBase;

/** How the processor makes its editor and shows its start-up splash.

    The processor belongs to the plug-in core, which knows nothing of the editor above it. The
    shells (the VST3 module and the standalone program) make the processor through the editor
    layer's factory, which hands an implementation of this interface to the processor
    (AudioProcessorBase::setEditorFactory). A processor without one, as in the lower layers'
    tests, gives the framework's generic editor and no splash.

    Message thread.
*/
class EditorFactory
{
public:
    virtual ~EditorFactory() = default;

    /** A new editor for the processor; the caller (the framework) owns and deletes it. */
    virtual juce::AudioProcessorEditor* createEditor (AudioProcessorBase& processor) = 0;

    /** Shows the start-up splash (a window that owns itself) with the picture in `pictureFile`
        and the version text; it closes itself after its minimum display time and never blocks.
        The factory reads the picture itself, off the message thread, and shows the splash once
        it is read: opening the first editor does not wait for it. A missing or unreadable
        picture shows nothing. Called once in a processor's life, before its first editor. */
    virtual void showSplashScreen (const juce::File& pictureFile, const juce::String& versionText) = 0;
};
} // namespace KQPluginCore
