#pragma once

#include "editor/StandaloneSettingsSource.h"
#include "standalone/KQStandalonePluginHolder.h"
#include "standalone/KQStandaloneWindowLookAndFeel.h"
#include "ui_kit/widgets/MappedWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <utility>

/** The program's one top-level window: its own title bar with picture buttons, the processor's
    editor as content, and a resizable border (only when the editor is resizable) whose limits
    are the editor's. It owns the holder, and with it the processor and the devices.

    Position: a stored "windowX"/"windowY" is brought into the user area of its display; without
    one the window starts centred on the main display. The maximise button fills the display's
    user area and restores the bounds before it, without the system's maximised state (it works
    the same under a window manager and under none). What is kept for the next start is the
    normal window, apart from whether it was maximised: the destructor stores the normal position
    and "windowMaximised", and savePluginState keeps the normal editor size in the processor
    state; a start with "windowMaximised" opens that normal window and maximises it.

    For the editor it makes the audio and MIDI settings page (StandaloneSettingsSource).

    Message thread.
*/
class KQStandaloneFilterWindow : public juce::DocumentWindow, public KQPluginCore::StandaloneSettingsSource
{
public:
    static constexpr int kTitleBarHeight = 34;

    using PluginInOuts = KQStandalonePluginHolder::PluginInOuts;

    /** Hosts the editor and keeps its own size, and so the window's, the editor's. */
    class MainContentComponent : public juce::Component, private juce::ComponentListener
    {
    public:
        explicit MainContentComponent (KQStandaloneFilterWindow& window);
        ~MainContentComponent() override;

        void resized() override;

        /** The editor's bounds in this component's space; empty without editor. */
        juce::Rectangle<int> getSizeToContainEditor() const;

        /** What the window adds around this component: frame, title bar, and a native frame
            if the system draws one. */
        juce::BorderSize<int> getWindowBorder() const;

        juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    private:
        void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

        KQStandaloneFilterWindow& owner;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        bool preventResizingEditor = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
    };

    /** Holds the whole window, title bar and border included, to the editor's size limits. */
    class DecoratorConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;

        void setMainContentComponent (MainContentComponent* content) noexcept { contentComponent = content; }

    private:
        MainContentComponent* contentComponent = nullptr;
    };

    /** `settings` (not owned) may be null: then no position or state is read or stored. */
    KQStandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour,
                              juce::PropertySet* settings,
                              const juce::String& preferredDefaultDeviceName = {},
                              const juce::Array<PluginInOuts>& channelConfiguration = {});
    ~KQStandaloneFilterWindow() override;

    /** Stores the processor state, then hands the quit to onCloseRequested, or quits at once
        without one. A window manager's close takes this road too. */
    void closeButtonPressed() override;
    /** Fills the user area of the window's display, or returns to the bounds before that. */
    void maximiseButtonPressed() override;

    bool isMaximised() const noexcept { return isSelfMaximised; }
    /** The bounds the window has, or returns to from maximised. */
    juce::Rectangle<int> getNormalBounds() const { return isSelfMaximised ? restoreBounds : getBounds(); }

    /** Stores the processor state in the settings through the holder, with the editor's size
        in the normal window: a maximised window's size is the display's, not one to open at. */
    void savePluginState();

    virtual KQStandalonePluginHolder* getPluginHolder() { return pluginHolder.get(); }

    /** The owner's way to quit when the user closes the window, called once the processor state
        is stored (the application writes the settings and says when it cannot). */
    std::function<void()> onCloseRequested;

    // KQPluginCore::StandaloneSettingsSource
    std::unique_ptr<juce::Component> createSettingsPage() override;

    void moved() override;
    void broughtToFront() override;

private:
    juce::Rectangle<int> getInitialBounds() const;
    /** Whether to start maximised, and the normal bounds then (empty: the current ones). */
    std::pair<bool, juce::Rectangle<int>> getInitialMaximisedState() const;
    void setMaximised (bool shouldBeMaximised);

    KQStandaloneWindowLookAndFeel windowLookAndFeel;
    DecoratorConstrainer decoratorConstrainer;
    std::unique_ptr<KQStandalonePluginHolder> pluginHolder;
    bool isSelfMaximised = false;
    /** The normal bounds while maximised. */
    juce::Rectangle<int> restoreBounds;
    /** Where the window was while the X connection lasted: what quitting stores. */
    MappedWindow::PlaceKeeper placeKeeper{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQStandaloneFilterWindow)
};
