#pragma once

#include "editor/header/HeaderButtonComp.h"
#include "preset_browser/presetbar/KQPresetHeaderComp.h"
#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MacroComponent;
class MappingHeaderComponent;

namespace KQPluginCore
{
class AudioProcessorBase;
class EditorPanelHost;
}

/** The bar across the top of the editor: the sound-off switch, the preset bar, the donate
    button, the macro-panel and MIDI-learn buttons, the CPU read-out in the plug-in or the
    settings button in the standalone program, and the maker's logo in the middle.

    The view-state buttons only send "Gui_State_" messages through the header's action
    broadcaster; the editor (its listener) applies the state and sets the buttons to match
    without notification. The sound-off switch writes the processor's flag, which outlives the
    editor, and asks the editor to lay itself out again so it covers or uncovers the panel.

    Pictures come from "Images/HeaderComp" below the resources folder, read once when the header
    is built; missing ones leave empty buttons and no logo.

    Message thread only; the CPU read-out runs every 500 ms in both deliverables. */
class HeaderComponent : public juce::Component,
                        public juce::ActionBroadcaster,
                        public juce::Timer,
                        public juce::ChangeListener
{
public:
    /** The five panels the editor holds; the header keeps them all but uses only the macro panel
        (its master button) and the processor. `host` is the editor the header lives in, which
        the settings button asks to show or hide its settings page; it must outlive the header
        (it is only stored here). Message thread. */
    HeaderComponent (juce::Component& mainView, MacroComponent& macroPanel,
                     MappingHeaderComponent& mappingHeader, KQPluginCore::AudioProcessorBase& processor,
                     juce::Component& midiHeader, KQPluginCore::EditorPanelHost& host);
    ~HeaderComponent() override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** Shows the processor's CPU load in the read-out (only the read-out is redrawn, when its
        text changes). */
    void timerCallback() override;

    /** A click on the preset bar closes the macro panel when it is open. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Click handlers, run after the framework flipped the button.
    void onSoundOffClicked();
    void onMacroPanelClicked();
    void onMidiLearnClicked();
    void onSettingsClicked();
    void openDonatePage();

    /** "13 %" for 12.5: the load rounded half away from zero, limited to 0..100. Any thread. */
    static juce::String formatCpuLoad (float percent);

    // The editor sets the view-state buttons to match its state and reads the sound switch.
    juce::Button& getSoundOffButton() noexcept { return soundOffButton; }
    juce::Button& getMacroPanelButton() noexcept { return macroPanelButton; }
    juce::Button& getMidiLearnButton() noexcept { return midiLearnButton; }
    juce::Button& getSettingsButton() noexcept { return settingsButton; }
    juce::Button& getCpuMeterBackground() noexcept { return cpuMeterBackground; }
    juce::Button& getDonateButton() noexcept { return donateButton; }
    KQLabel& getCpuCaptionLabel() noexcept { return cpuCaptionLabel; }
    KQLabel& getCpuValueLabel() noexcept { return cpuValueLabel; }
    KQPresetHeaderComp& getPresetBar() noexcept { return presetBar; }
    /** Whether the sound is on (the sound-off switch is on). */
    bool isSoundOn() const noexcept { return soundOffButton.getToggleState(); }
    const juce::Image& getLogo() const noexcept { return logo; }

private:
    static constexpr int kCpuIntervalMs = 500;
    static constexpr int kLogoWidth = 100;
    static constexpr int kLogoHeight = 20;
    static constexpr int kDonateWidth = 76;
    static constexpr int kDonateGap = 98; // from the donate button's left edge to the macro button's
    static constexpr int kPresetBarGap = 10;

    bool isStandalone() const;
    void layOutStandaloneGroup (int y, int size, double right, int& x0);
    void layOutPluginGroup (int y, int size, double right, int& x0);

    juce::Component& mainView;
    MacroComponent& macroPanel;
    MappingHeaderComponent& mappingHeader;
    KQPluginCore::AudioProcessorBase& processor;
    juce::Component& midiHeader;
    KQPluginCore::EditorPanelHost& panelHost;

    juce::ImageButton soundOffButton;
    HeaderButtonComp macroPanelButton;
    HeaderButtonComp midiLearnButton;
    HeaderButtonComp settingsButton;
    juce::ImageButton cpuMeterBackground;
    KQLabel cpuCaptionLabel{"CPU", "CPU"};
    KQLabel cpuValueLabel{"0.00", "0.00"};
    KQPresetHeaderComp presetBar;
    juce::ImageButton donateButton;
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderComponent)
};
