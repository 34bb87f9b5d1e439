#pragma once

#include "editor/mapping/MidiListHosts.h"
#include "editor/mapping/MidiListboxContents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MappingPanelHost;

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** The MIDI-learn panel of the "MidiMapping" view: a dark box under the header bar with the
    column headings "Channel", "CC Number", "Param Name", "Minimum", "Maximum" and the list of
    learned controllers below them. Everything scales with the width, unless the editor's shape
    makes the panel too low for that: then it scales with the height, centred, so no row is cut
    off.

    The panel arms and completes no learn itself: the synth panel arms one when a control is
    clicked in this view and calls refresh(); the processor completes it on the audio thread
    and the synth panel calls refresh() again when the processor's MIDI activity value changes.
    The main component owns the panel and hands itself over as the MappingPanelHost whose
    controls and LCD overlays get the marks; the editor base adds the panel to the editor, lays
    it out and calls refresh() when it enters the view.

    The list's rows reach the panel through the MidiListOwner it hands them (by way of the
    list's model). Its change broadcaster is there for the synth panel to listen to; the panel
    itself never sends. Message thread.
*/
class MidiHeaderComponent : public juce::Component, public juce::ChangeBroadcaster, public MidiListOwner
{
public:
    /** Both must outlive the panel. Message thread. */
    MidiHeaderComponent (KQPluginCore::AudioProcessorBase& processor, MappingPanelHost& mainComponent);
    ~MidiHeaderComponent() override;

    /** Rebuilds the rows from the learn table, marks the mapped controls, updates the list and
        selects the row of the last learn (row 0 when none was armed; nothing when that row does
        not exist). Reads only: writes no parameter and no tree. */
    void refresh();

    /** Marks the synth panel's controls and the LCD overlays whose parameter has a controller
        (mode 4) and unmarks all others (mode 1); rows still waiting for a controller mark
        nothing. */
    void markMappedControls();

    // MidiListOwner: what the rows use.
    /** Runs refresh() once the event being handled is over; nothing once the panel is gone. */
    void refreshLater() override;
    /** The synth panel the marks go on. */
    MappingPanelHost& getPanelHost() override { return mainComponent; }

    juce::ListBox& getListBox() noexcept { return list; }
    MidiListboxContents& getModel() noexcept { return model; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    enum Heading
    {
        channel,
        controller,
        parameter,
        minimum,
        maximum,
        numHeadings
    };

    bool hasMappings() const;
    /** The horizontal span the content is laid out in: the whole width, or a centred part of it
        as wide as the height lets the content be. */
    juce::Range<double> getLayoutSpan() const;

    // The content's bottom: kContentShare of its layout width less kContentRaise pixels (the
    // dark box is 0.07 of the width tall, 0.01 of the width less 10 pixels below the top).
    static constexpr double kContentShare = 0.08;
    static constexpr double kContentRaise = 10.0;

    KQPluginCore::AudioProcessorBase& processor;
    MappingPanelHost& mainComponent;
    juce::Image gripPicture;
    // The model before the list: the list still refers to it while it deletes its rows.
    MidiListboxContents model;
    juce::ListBox list;
    juce::Font font;
    std::array<juce::Label, numHeadings> headings;
    juce::Rectangle<float> panelBox;
    juce::Rectangle<float> innerBox;
    bool isAskingParentForLayout = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiHeaderComponent)
};
