#pragma once

#include "editor/frame/PluginEditorBase.h"
#include "ui_kit/controls/PictureLoader.h"

/** The synthesizer's editor: the frame with the synth panel (QuorlinMainComponent) handed in.

    It turns the "Gui_State_" messages of the header and the macro panel into view states, lays
    out the header, the mapping panels, the view, the cover, the browser, the settings page and
    the status bar, paints the backdrop (decoded on a loader thread, painted once it is there),
    and keeps its size in the processor so that the next
    editor opens at the same size. Message thread only. */
class QuorlinAudioProcessorEditor : public KQPluginCore::PluginEditorBase
{
public:
    explicit QuorlinAudioProcessorEditor (KQPluginCore::AudioProcessorBase& processor);
    ~QuorlinAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    MainCompView& getMainView() override { return view; }

    /** Whether the backdrop or the synth panel's own pictures are still being decoded. */
    bool isLoadingPictures() const noexcept;

    /** A "Gui_State_" message switches to the state it names; other messages are ignored. */
    void actionListenerCallback (const juce::String& message) override;

    static constexpr int kHeaderHeight = 40;
    static constexpr int kStatusBarHeight = 35;

private:
    bool isPanelShown() const;

    bool constructed = false;
    /** Null until the loader has decoded it (once per process, then kept by the processor's
        registry: later editors take it at once). */
    juce::Image backdrop;
    // Last: it goes first, so its receiver never runs on an editor being destroyed.
    PictureLoader backdropLoader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorlinAudioProcessorEditor)
};
