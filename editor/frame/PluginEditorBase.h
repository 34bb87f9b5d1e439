#pragma once

#include "editor/frame/MainCompView.h"
#include "editor/header/EditorPanelHost.h"
#include "editor/header/HeaderComponent.h"
#include "plugin_core/processor/EditorServices.h"
#include "preset_browser/PresetBrowser.h"
#include "preset_browser/save/SaveComponent.h"
#include "preset_browser/save/SavePresetDialog.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class MainComponent;
class MidiHeaderComponent;
class MappingHeaderComponent;
class StatusBar;

namespace KQPluginCore
{
class AudioProcessorBase;
class StandaloneSettingsSource;

/** The frame every editor of the synthesizer derives from.

    It owns what does not depend on the synth panel: the scrolling view around the panel, the
    header bar with the preset bar, the preset browser, the save form with its dialog, the
    standalone program's audio/MIDI settings page and the cover that darkens the editor while
    the sound is off. The browser, the save form and the settings page are made the first time
    they are wanted, not with the editor: most editors are opened and closed without them, and
    a host waits for whatever the editor builds before its window appears. It holds the view
    state and switches the panel's mapping modes when the state changes; the concrete editor
    builds the panel, hands it over, lays everything out and paints the backdrop.

    The mapping panels and the status bar live in the synth panel but are children of the editor,
    drawn over the view. The processor reaches the editor through PresetEditorRequests; the header
    and the macro panel through EditorPanelHost. Message thread only. */
class PluginEditorBase : public juce::AudioProcessorEditor,
                         public juce::ActionListener,
                         public juce::AsyncUpdater,
                         public PresetEditorRequests,
                         public EditorPanelHost
{
public:
    /** What fitToDisplay reads of the machine's displays (user areas, in logical pixels). All
        zero when there is no display. */
    struct DisplayInfo
    {
        int mainWidth = 0;     // the main display's user-area width
        int largestWidth = 0;  // the largest user-area width of all displays
        int largestHeight = 0; // the largest user-area height of all displays
    };

    /** The editor's size and its resize limits as fitToDisplay chooses them. */
    struct Sizing
    {
        juce::Rectangle<int> size;
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    };

    static constexpr int kMinimumWidth = 900;
    static constexpr int kMinimumHeight = 520;

    PluginEditorBase (AudioProcessorBase& processor, std::unique_ptr<MainComponent> mainComponent);
    ~PluginEditorBase() override;

    /** The concrete editor's view. */
    virtual MainCompView& getMainView() = 0;

    /** Switches the view state ("Default", "MacroHeader", "MacroMapping", "MidiMapping",
        "MacroMasterMapping"; any other name is kept and shown as "Default") and lays out. */
    void setGuiState (const juce::Identifier& state);
    const juce::Identifier& getGuiState() const noexcept { return guiState; }

    // PresetEditorRequests
    void showPresetBrowser (bool shouldBeVisible) override;
    void showSavePresetDialog() override;

    // EditorPanelHost
    juce::ActionListener& getViewStateListener() override { return *this; }
    void showSettings (bool shouldBeShown) override;

    /** The standalone program's main window hands itself over when it shows this editor; it
        outlives the editor. Without one (in a plug-in host) no settings page is made. */
    void setSettingsSource (StandaloneSettingsSource* source) noexcept { settingsSource = source; }

    /** Sizes the editor for the machine's displays and the size the processor kept, and sets
        the resize limits; the concrete editor calls it once at the end of its constructor. */
    void fitToDisplay();
    void fitToDisplay (const DisplayInfo& displays);

    /** The displays as the framework reports them; all zero without a display. */
    static DisplayInfo readDisplays();

    /** The size and limits for `displays` and the stored size (0 wide: none stored). */
    static Sizing chooseSize (const DisplayInfo& displays, float storedWidth, float storedHeight);

    /** Negates the processor's refresh value, so the panel reads the processor once the
        message loop runs after the editor was built. */
    void handleAsyncUpdate() override;

    MainComponent& getMainComponent() noexcept { return *mainComponent; }
    const MainComponent& getMainComponent() const noexcept { return *mainComponent; }
    HeaderComponent& getHeader() noexcept { return header; }
    StatusBar& getStatusBar() noexcept { return *statusBar; }
    /** The preset browser, made (hidden) if it was not made yet. */
    PresetBrowser& getPresetBrowser();
    /** The save form and its dialog, made (with the browser) if they were not made yet. */
    SaveComponent& getSaveForm();
    SavePresetDialog& getSaveDialog();
    /** Whether the browser, or the save form, has been made. */
    bool hasPresetBrowser() const noexcept { return presetBrowser != nullptr; }
    bool hasSaveForm() const noexcept { return saveForm != nullptr; }
    juce::Component& getSoundOffCover() noexcept { return soundOffCover; }
    /** The settings page, or null while none was made. */
    juce::Component* getSettingsPage() const noexcept { return settingsPage.get(); }

protected:
    AudioProcessorBase& processor;
    std::unique_ptr<MainComponent> mainComponent;
    MidiHeaderComponent* midiHeader;
    MappingHeaderComponent* mappingHeader;
    MainCompView view;
    HeaderComponent header;
    StatusBar* statusBar;
    std::unique_ptr<juce::Component> settingsPage;
    /** Made on first use (getPresetBrowser, getSaveForm); the save form refers to the browser,
        the dialog to the form, so they go in the reverse order. */
    std::unique_ptr<PresetBrowser> presetBrowser;
    std::unique_ptr<SaveComponent> saveForm;
    std::unique_ptr<SavePresetDialog> saveDialog;
    juce::Identifier guiState;
    juce::Label soundOffCover;

    static constexpr int baseHeight = 1100;
    static constexpr int maximumWidth = 2880;

private:
    void applyGuiState (const juce::Identifier& state);
    void createSettingsPage();

    StandaloneSettingsSource* settingsSource = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditorBase)
};
} // namespace KQPluginCore
