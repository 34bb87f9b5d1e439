#include "editor/factory/QuorlinEditorFactory.h"

#include "editor/frame/QuorlinAudioProcessorEditor.h"
#include "editor/splash/KQSplashScreen.h"

std::unique_ptr<AnalogPluginProcessor> QuorlinEditorFactory::createProcessor()
{
    auto processor = std::make_unique<AnalogPluginProcessor>();
    processor->setEditorFactory (std::make_unique<QuorlinEditorFactory>());
    return processor;
}

juce::AudioProcessorEditor* QuorlinEditorFactory::createEditor (KQPluginCore::AudioProcessorBase& processor)
{
    return new QuorlinAudioProcessorEditor (processor);
}

void QuorlinEditorFactory::showSplashScreen (const juce::Image& picture, const juce::String& versionText)
{
    // The splash owns itself: its timer deletes it, or the framework at shut-down.
    auto* splash = new KQSplashScreen ({}, picture);
    splash->setVersionText (versionText);
    splash->placeVersionLabel (juce::Colour (kVersionTextArgb), getVersionLabelBounds());
    splash->scheduleClose (kSplashSeconds);
}

// The processor of both shells: the framework's VST3 wrapper calls this, and so does the
// standalone program's plug-in holder.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return QuorlinEditorFactory::createProcessor().release();
}
