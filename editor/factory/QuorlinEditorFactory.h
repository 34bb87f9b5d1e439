#pragma once

#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "plugin_core/processor/EditorFactory.h"
#include "ui_kit/controls/PictureLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KQSplashScreen;

/** The synth's editor factory, and the one place the shells make the processor.

    The VST3 module (through the framework's createPluginFilter, defined with this class) and the
    standalone program both call createProcessor, which gives the processor this factory. The
    processor then asks it for every editor and, with the first one, for the splash.

    Opening the first editor is what a host waits for, so work that need not be part of it is
    moved out of its way: the splash's picture is decoded on a picture worker and the splash
    shown once it is there; the fonts the interface draws with (the framework scans the system's
    fonts on the first one) are looked up in a turn of the message loop of their own after the
    processor is made.

    Message thread.
*/
class QuorlinEditorFactory final : public KQPluginCore::EditorFactory
{
public:
    QuorlinEditorFactory() = default;
    ~QuorlinEditorFactory() override;

    /** A complete processor with a factory of this kind set. Any thread. */
    static std::unique_ptr<AnalogPluginProcessor> createProcessor();

    juce::AudioProcessorEditor* createEditor (KQPluginCore::AudioProcessorBase& processor) override;

    /** A KQSplashScreen with the picture and version text, closing itself 2 s after it appeared.
        Its window is made at once, hidden, and shown when the picture is decoded (none when the
        file is missing or does not decode; a splash still hidden goes with the processor). */
    void showSplashScreen (const juce::File& pictureFile, const juce::String& versionText) override;

    static constexpr double kSplashSeconds = 2.0;
    /** Where the version text sits on the splash picture, in window pixels. */
    static juce::Rectangle<int> getVersionLabelBounds() noexcept { return {453, 624, 235, 20}; }

private:
    juce::Component::SafePointer<KQSplashScreen> pendingSplash;
    /** Made for the splash's picture; goes with the processor, taking a late picture along. */
    std::unique_ptr<PictureLoader> splashLoader;
};
