// Stands in for the editor layer until it exists: the framework's generic editor (every host
// parameter as a slider) and no splash. The editor layer replaces this file with its own
// definitions of the two functions.
#include "plugin_core/processor/EditorServices.h"

#include "plugin_core/processor/AudioProcessorBase.h"

namespace KQPluginCore
{
juce::AudioProcessorEditor* createEditorFor (AudioProcessorBase& processor)
{
    return new juce::GenericAudioProcessorEditor (processor);
}

void showSplashScreen (const juce::Image& picture, const juce::String& versionText)
{
    juce::ignoreUnused (picture, versionText);
}
} // namespace KQPluginCore
