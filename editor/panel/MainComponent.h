#pragma once

/*  The synth panel.

    - MainComponent: the data-driven part. It turns the processor's parsed GUI description into
      image controls (one overlay per knob for the mapping views), binds each control to its host
      parameter with the framework's attachments or a radio attachment, and switches the overlays
      for the MIDI-learn and macro-assign views. It owns the MIDI-learn panel, the mapping header
      (with the macro panel), the status bar and the tooltip machinery; the editor base shows the
      three panels as its own children and lays them out.
    - QuorlinMainComponent: the concrete panel: keyboard, LCD pages chosen by the ten section
      buttons, the visibility rules of the filter-mode and LFO-rate controls, and the clicks of
      the mapping views.

    Each panel has its own registry of LCD-field overlays (ExtendedCompMappingManager), made
    before any page and deleted with the panel, so two editors of two processors never share one.

    Message thread only.
*/

#include "editor/mapping/MappingHeaderComponent.h"
#include "editor/mapping/MappingPanelHost.h"
#include "editor/mapping/MidiHeaderComponent.h"
#include "editor/statusbar/StatusBar.h"
#include "plugin_core/mapping/MacroMappingManager.h"
#include "plugin_core/parameters/ParameterData.h"
#include "ui_kit/attachments/KQRadioButtonAttachment.h"
#include "ui_kit/tooltips/TooltipHelper.h"
#include "ui_kit/tooltipwindow/KQTooltipWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <unordered_map>
#include <vector>

namespace KQPluginCore
{
class AudioProcessorBase;
}
class ExtendedCompMappingManager;
class ResizableImageComponent;

class MainComponent : public juce::Component,
                      public juce::ActionBroadcaster,
                      public juce::ChangeListener,
                      public MappingPanelHost
{
public:
    /** Builds every control of the processor's GUI description, each laid out against
        `designRectangle` (the 1x panel picture's rectangle at the origin; empty when the picture
        is missing). The processor must outlive the panel. Message thread. */
    MainComponent (KQPluginCore::AudioProcessorBase& processor, juce::Rectangle<float> designRectangle);
    ~MainComponent() override;

    /** Nothing here; the concrete panel handles clicks and panel changes. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // MappingPanelHost
    void setMacroAssignFlag (bool value, int index) override;
    bool getMacroAssignFlag (int index) const override;
    ControlMap& getControlsByParameter() override;
    ResizableImageComponent* findControl (const juce::String& parameterId) override;
    ExtendedCompMappingManager* getOverlayRegistry() override;

    /** The addresses of the macro-assign flags, in macro order. */
    std::array<bool*, MacroMappingManager::kNumMacros>& getMacroAssignFlags() noexcept
    {
        return macroAssignFlagList;
    }

    /** The three panels this component owns; the editor base adds them to itself. */
    MidiHeaderComponent& getMidiHeader() noexcept { return midiHeader; }
    MappingHeaderComponent& getMappingHeader() noexcept { return mappingHeader; }
    StatusBar& getStatusBar() noexcept { return statusBar; }

    /** Enters (on) the macro-assign view when `macroAssign`, else the MIDI-learn view, or leaves
        both (off); shows the knobs' overlays the view accepts and the LCD overlays. Called by the
        editor base when the view state changes. */
    void setMappingMode (bool on, bool macroAssign, bool macroHeader);
    bool isMidiLearnMode() const noexcept { return midiLearnMode; }
    bool isMacroAssignMode() const noexcept { return macroAssignMode; }
    bool isMacroHeaderMode() const noexcept { return macroHeaderMode; }

    /** Every control and every overlay, in creation order. */
    const std::vector<ResizableImageComponent*>& getControls() const noexcept { return controls; }
    /** The controls bound to button parameters, in binding order. */
    const std::vector<ResizableImageComponent*>& getButtonControls() const noexcept { return buttonControls; }
    const ControlMap& getOverlaysByParameter() const noexcept { return overlaysByParameter; }

protected:
    /** Binds every control to its host parameter. The concrete panel calls it once, after it has
        built its own parts. */
    void linkParamsWithAttachments();

    /** Binds one control to the parameter of `record`; see the class comment. */
    void linkControlToParameter (const KQUtilities::ParameterData& record, ResizableImageComponent& control);

    /** The listener that bound child buttons and sliders get; none here. */
    virtual juce::Button::Listener* getControlButtonListener() { return nullptr; }
    virtual juce::Slider::Listener* getControlSliderListener() { return nullptr; }

    /** The design space: the background picture's rectangle at the origin. */
    juce::Rectangle<float> getDesignArea() const noexcept { return designArea; }

    KQPluginCore::AudioProcessorBase& getProcessor() noexcept { return *processor; }
    std::unordered_map<int, juce::Array<juce::Button*>>& getRadioGroups() noexcept { return radioGroups; }

private:
    /** Sets the pitch wheel's release handler: back to the middle of its range at once. */
    static void makeSpringBack (juce::Slider& slider);
    void createControls();

    // Before everything else: the LCD pages the concrete panel builds register with it.
    ExtendedCompMappingManager* overlayRegistry;
    std::array<bool*, MacroMappingManager::kNumMacros> macroAssignFlagList{};
    juce::Rectangle<float> designArea;
    MidiHeaderComponent midiHeader;
    MappingHeaderComponent mappingHeader;
    StatusBar statusBar;
    bool midiLearnMode = false;
    bool macroAssignMode = false;
    bool macroHeaderMode = false;
    std::array<bool, MacroMappingManager::kNumMacros> macroAssignFlags{};
    std::vector<ResizableImageComponent*> controls;
    ControlMap controlsByParameter;
    ControlMap overlaysByParameter;
    std::unordered_map<int, juce::Array<juce::Button*>> radioGroups;
    std::vector<ResizableImageComponent*> buttonControls;
    juce::OwnedArray<juce::ButtonParameterAttachment> buttonAttachments;
    juce::OwnedArray<juce::SliderParameterAttachment> sliderAttachments;
    juce::OwnedArray<KQRadioButtonAttachment> radioAttachments;
    KQPluginCore::AudioProcessorBase* processor;
    TooltipHelper tooltipHelper;
    KQPluginCore::KQTooltipWindow tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
