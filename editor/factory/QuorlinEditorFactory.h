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
    moved out of its way. Right after the processor is made, in a turn of the message loop of
    its own, the interface's fonts are looked up (the framework scans the system's fonts on the
    first one) and the framework's desktop is made (on Linux it asks the system for its theme
    through a child process, which it waits for). In a VST3 host that turn runs on the module's
    own message thread, not the host's, until an editor is attached. The splash is placed with
    the first editor and its picture decoded on a picture worker; its window is made and shown
    once the picture is there and the editor's window has been painted: both appear together,
    and the editor being made waits for none of the splash window's round trips to the X
    server.

    Message thread.
*/
class QuorlinEditorFactory final : public KQPluginCore::EditorFactory, private juce::Timer
{
public:
    QuorlinEditorFactory() = default;
    ~QuorlinEditorFactory() override;

    /** A complete processor with a factory of this kind set. Any thread. */
    static std::unique_ptr<AnalogPluginProcessor> createProcessor();

    juce::AudioProcessorEditor* createEditor (KQPluginCore::AudioProcessorBase& processor) override;

    /** A KQSplashScreen with the picture and version text, closing itself 2 s after it
        appeared. It is placed at once; its window is made and shown kSplashAfterEditorMs after
        the next editor's window was first painted, or when the picture is decoded, if that is
        later (none when the file is missing or does not decode; a splash not shown yet goes
        with the processor). */
    void showSplashScreen (const juce::File& pictureFile, const juce::String& versionText) override;

    static constexpr double kSplashSeconds = 2.0;
    /** How long after the editor's first frame its splash's window is made: a frame or two,
        together to the eye, but a turn of the message loop of its own. The framework's
        message queue runs every message waiting before it gives the host's thread back, so
        the splash's window (round trips to the X server, its first picture) made in the turn
        right after the editor's first paint would lengthen the one wait the host sees. */
    static constexpr int kSplashAfterEditorMs = 30;
    /** Where the version text sits on the splash picture, in window pixels. */
    static juce::Rectangle<int> getVersionLabelBounds() noexcept { return {453, 624, 235, 20}; }

private:
    /** Shows the waiting splash once its picture is there and the editor's window was painted. */
    void showSplashWhenReady();
    /** The editor's window was painted a little while ago. */
    void timerCallback() override;

    juce::Component::SafePointer<KQSplashScreen> pendingSplash;
    juce::Image splashPicture;
    bool isSplashEditorShown = false;
    /** Made for the splash's picture; goes with the processor, taking a late picture along. */
    std::unique_ptr<PictureLoader> splashLoader;
};
