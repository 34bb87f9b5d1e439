#pragma once

#include "editor/mapping/MacroButtonComp.h"
#include "editor/mapping/MacroListHosts.h"
#include "plugin_core/mapping/MacroMappingManager.h"
#include "ui_kit/lookandfeel/MacroDialLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MappingPanelHost;

namespace KQPluginCore
{
class AudioProcessorBase;
class EditorPanelHost;
} // namespace KQPluginCore

/** The row of four macro dials in the macro panel.

    Each dial is bound to its host parameter ("Macro 1" .. "Macro 4"); under it a label shows the
    macro's name, or its default name followed by "(NA)" while nothing is assigned to it. The
    master button switches between the plain view and the master view, in which the assign
    buttons show, the names can be edited (a single click) and the mapping header opens the
    assignment list beside the dials. An assign button arms its macro (at most one at a time):
    the synth panel then hands clicked controls to that macro.

    The buttons change the view only by sending "Gui_State_" messages through this panel's
    action broadcaster to the editor the panel is handed (setPanelHost); without one, a click
    changes only the button. Arming a macro also broadcasts a change (to the mapping header).

    Message thread only. */
class MacroComponent : public juce::Component,
                       public juce::ChangeBroadcaster,
                       public juce::ActionBroadcaster,
                       public MacroLabelsView
{
public:
    static constexpr int kNumMacros = MacroMappingManager::kNumMacros;

    /** Both must outlive the panel. Message thread. */
    MacroComponent (KQPluginCore::AudioProcessorBase& processor, MappingPanelHost& mainComponent);
    ~MacroComponent() override;

    /** The editor that applies the view-state messages of the buttons; it must outlive the
        panel or be replaced (nullptr: none). Message thread. */
    void setPanelHost (KQPluginCore::EditorPanelHost* host);

    /** Each label from the macro model: the macro's name, or its default name + "(NA)" while it
        has no target. No notification. */
    void updateMacroLabels() override;

    /** Label `macroIndex` was edited: every "Macros" entry holding the macro's old name and the
        macro's entry in "Macro_Labels" take the new name. */
    void storeMacroNames (int macroIndex);

    /** Shows and enables, or hides and disables, the assign buttons; lays out this panel and its
        parent again. */
    void showAssignButtons (bool shouldBeShown);

    void onAssignClicked (int macroIndex);
    void onMasterClicked();

    void resized() override;
    void paint (juce::Graphics& g) override;

    MacroButtonComp& getMasterButton() noexcept { return masterButton; }
    MacroButtonComp& getAssignButton (int macroIndex) { return assignButtons[(size_t)macroIndex]; }
    juce::Slider& getDial (int macroIndex) { return dials[(size_t)macroIndex]; }
    juce::Label& getLabel (int macroIndex) { return labels[(size_t)macroIndex]; }
    const juce::Array<juce::Slider*>& getDialList() const noexcept { return dialList; }
    const juce::Array<juce::Label*>& getLabelList() const noexcept { return labelList; }
    const juce::Array<MacroButtonComp*>& getAssignButtonList() const noexcept { return assignButtonList; }

private:
    static constexpr double kDialRange = 64.0;
    static constexpr double kDialStep = 0.01;
    static constexpr int kAssignRadioGroup = 1;
    static constexpr float kInitialFontHeight = 12.0f;

    juce::String currentName (int macroIndex) const;
    void applyMasterView();

    KQPluginCore::AudioProcessorBase& processor;
    MappingPanelHost& mainComponent;
    KQPluginCore::EditorPanelHost* panelHost = nullptr;

    MacroDialLAF dialLookAndFeel; // outlives the dials that draw with it
    MacroButtonComp masterButton;
    std::array<juce::Slider, kNumMacros> dials;
    std::array<juce::Label, kNumMacros> labels;
    juce::Font labelFont;
    juce::Array<juce::Slider*> dialList;
    juce::Array<juce::Label*> labelList;
    std::array<MacroButtonComp, kNumMacros> assignButtons;
    juce::Array<MacroButtonComp*> assignButtonList;
    std::array<std::unique_ptr<juce::SliderParameterAttachment>, kNumMacros> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroComponent)
};
