#pragma once

#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "plugin_core/processor/EditorFactory.h"

#include <memory>

/** The synth's editor factory, and the one place the shells make the processor.

    The VST3 module (through the framework's createPluginFilter, defined with this class) and the
    standalone program both call createProcessor, which gives the processor this factory. The
    processor then asks it for every editor and, with the first one, for the splash.

    Message thread.
*/
class QuorlinEditorFactory final : public KQPluginCore::EditorFactory
{
public:
    /** A complete processor with a factory of this kind set. */
    static std::unique_ptr<AnalogPluginProcessor> createProcessor();

    juce::AudioProcessorEditor* createEditor (KQPluginCore::AudioProcessorBase& processor) override;

    /** A KQSplashScreen with the picture and version text, closing itself 2 s after it appeared. */
    void showSplashScreen (const juce::Image& picture, const juce::String& versionText) override;

    static constexpr juce::uint32 kVersionTextArgb = 0xff212020;
    static constexpr double kSplashSeconds = 2.0;
    /** Where the version text sits on the splash picture, in window pixels. */
    static juce::Rectangle<int> getVersionLabelBounds() noexcept { return {453, 624, 235, 20}; }
};
