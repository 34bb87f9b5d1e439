#pragma once

#include "editor/mapping/MacroComponent.h"
#include "editor/mapping/MacroListHosts.h"
#include "editor/mapping/MacroListboxContents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class MappingPanelHost;
class ResizableImageComponent;

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** The macro panel's frame: the strip under the header bar in the macro view states.

    It holds the four dials (MacroComponent) and, while the master button is on, the list of the
    selected macro's targets under four headings; with the master button off the dials sit in
    the middle and the list lies beyond the right edge. Everything scales with the width, unless
    the editor's shape makes the panel too low for that: then it scales with the height,
    centred, so no part is ever cut off. It selects the macro (the first armed
    one, else the last selection), highlights that macro's targets on the synth panel and keeps
    the list and the macro names current.

    It owns the list and its model (MacroListboxContents), which starts empty and is filled by
    every refresh with the selected macro's rows. Message thread only. */
class MappingHeaderComponent : public juce::Component,
                               public juce::ChangeListener,
                               public juce::ChangeBroadcaster,
                               public MacroListOwner
{
public:
    /** Both must outlive the panel. Message thread. */
    MappingHeaderComponent (KQPluginCore::AudioProcessorBase& processor, MappingPanelHost& mainComponent);
    ~MappingHeaderComponent() override;

    /** Selects the macro, reloads the list and the highlights, updates the names, lays out. */
    void refresh() override;
    /** Runs refresh() once the event being handled is over; nothing once the panel is gone. */
    void refreshLater() override;

    /** Marks the synth panel's controls and the LCD overlays that the selected macro drives. */
    void highlightMacroTargets();

    /** From the macro panel, when a macro was armed: re-marks every control from the macro
        trees, gathering them as known controls, then refreshes. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    MacroComponent& getMacroComponent() noexcept { return macroComponent; }
    juce::ListBox& getAssignmentList() noexcept { return assignmentList; }
    MacroListboxContents& getAssignmentListModel() noexcept { return listModel; }
    juce::Label& getHeading (int index) { return headings[(size_t)index]; }
    /** -1 until a macro was armed, then 0..3. */
    int getSelectedMacro() const noexcept { return selectedMacro; }

    // MacroListOwner: what the list's model and rows use.
    int getSelectedMacroIndex() const override { return selectedMacro; }
    MappingPanelHost& getPanelHost() override { return mainComponent; }
    /** Whether the control is a target of the selected macro (the last highlight pass). */
    bool isMacroTarget (const ResizableImageComponent* control) const;
    juce::Rectangle<float> getListArea() const noexcept { return listArea; }
    juce::Rectangle<float> getInnerListArea() const noexcept { return innerListArea; }

private:
    // The dials' panel, the lowest part, in shares of the layout width: its top and height.
    static constexpr double kPanelTopShare = 0.01;
    static constexpr double kPanelHeightShare = 0.07;

    void selectMacro();
    juce::StringArray targetsOfSelectedMacro();
    /** The horizontal span the content is laid out in: the whole width, or a centred part of it
        as wide as the height lets the content be. */
    juce::Range<double> getLayoutSpan() const;
    void layOutHeadings (double x0, double w);

    KQPluginCore::AudioProcessorBase& processor;
    MappingPanelHost& mainComponent;
    int selectedMacro = -1;
    MacroComponent macroComponent;
    MacroListboxContents listModel; // outlives the list that shows it
    juce::ListBox assignmentList;
    std::array<juce::Label, 4> headings;
    juce::Font headingFont;
    juce::Image grip;
    std::vector<ResizableImageComponent*> knownControls;
    std::vector<ResizableImageComponent*> macroTargets;
    juce::Rectangle<float> listArea;
    juce::Rectangle<float> innerListArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappingHeaderComponent)
};
