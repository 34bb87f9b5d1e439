#pragma once

#include "editor/frame/PluginEditorBase.h"
#include "ui_kit/controls/PictureLoader.h"
#include "ui_kit/controls/SizedPicture.h"

#include <functional>

/** The synthesizer's editor: the frame with the synth panel (QuorlinMainComponent) handed in.

    It turns the "Gui_State_" messages of the header and the macro panel into view states, lays
    out the header, the mapping panels, the view, the cover, the browser, the settings page and
    the status bar, paints the backdrop, and keeps its size in the processor so that the next
    editor opens at the same size.

    The backdrop is decoded and rescaled to the editor's size on a picture worker, and kept only
    at that size. The synth panel is shown whole: until it and the backdrop have every picture
    ready, the editor shows its header over a placeholder in the backdrop's colours, then
    everything in one paint (an editor opened again finds everything ready and shows it at
    once). Once it has been shown, a new size is laid out when the size has rested: while it
    changes step after step (its corner dragged, or a host resizing its window from its own
    frame) the editor shows a picture of itself as last laid out (ResizeSnapshot). A view state,
    which changes no size, is laid out at once. Message thread only. */
class QuorlinAudioProcessorEditor : public KQPluginCore::PluginEditorBase, private juce::Timer
{
public:
    explicit QuorlinAudioProcessorEditor (KQPluginCore::AudioProcessorBase& processor);
    ~QuorlinAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    MainCompView& getMainView() override { return view; }

    /** Whether the backdrop or the synth panel's own pictures are still being decoded or
        prepared (the knobs' whole strips included, which come after the panel is shown), or the
        editor waits for its size to rest to be laid out. */
    bool isLoadingPictures() const noexcept;

    /** Whether the editor waits for its size to rest to be laid out (it shows its snapshot). */
    bool isLayoutPending() const noexcept { return isTimerRunning(); }

    /** Whether the synth panel is shown (every picture of it was ready). */
    bool isShowingPanel() const noexcept { return isPanelShown; }

    /** A "Gui_State_" message switches to the state it names; other messages are ignored. */
    void actionListenerCallback (const juce::String& message) override;

    /** Called once, in the turn of the message loop after the editor was first painted: its
        window is on the screen. */
    std::function<void()> onFirstShown;

    static constexpr int kHeaderHeight = 40;
    static constexpr int kStatusBarHeight = 35;

private:
    bool isMappingPanelShown() const;
    /** Lays everything out for the editor's size and view state, and shows it live again. */
    void layOut();
    /** Lays the view with the synth panel out for the editor's size and view state. */
    void layOutPanel();
    /** The size rested after changing: the editor follows it. */
    void timerCallback() override;
    void prepareBackdrop();
    /** Shows the panel, and with it the backdrop, once every picture is ready. */
    void showPanelWhenReady();

    bool constructed = false;
    bool isPanelShown = false;
    bool hasBeenPainted = false;
    /** The area last laid out for, and the size resized last saw. */
    juce::Rectangle<int> laidOutArea, lastSize;
    // Last: it goes first, so its receiver never runs on an editor being destroyed.
    /** The backdrop at the editor's size (kept by the processor's registry: a later editor of
        that size takes it at once). */
    SizedPicture sizedBackdrop{"editor backdrop"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorlinAudioProcessorEditor)
};
