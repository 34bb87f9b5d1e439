#pragma once

/*  The MIDI-learn panel and the macro assignment list.

    - MidiHeaderComponent: the MIDI-learn panel shown in the "MidiMapping" view: headings, the
      list of learned controllers (MidiListboxContents, rows MidiListComp) and the marks on the
      synth panel's mapped controls.
    - MacroListboxContents and MacroListComp (editor/macrolist): the list of the parameters
      assigned to the selected macro, inside the mapping header.
    - MappingPanelHost: what both need of the editor they sit in.

    Who calls whom: the editor base shows the MIDI panel and calls its refresh when it enters
    the "MidiMapping" view; the synth panel calls it after arming a learn and whenever the
    processor's MIDI activity value changes in that view. The panels read the processor's
    mapping models and write only the ranges, names and removals the user edits.

    Learns complete on the audio thread; the MIDI-learn model hands them to the message thread,
    where the panel reads the table. Everything here runs on the message thread, and a refresh
    only reads: it writes no parameter and no mapping tree.
*/

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ExtendedCompMappingManager;
class ResizableImageComponent;

/** Highlight modes of the overlays over mapped and unmapped targets. */
namespace MappingMarks
{
constexpr int kPlainMode = 1;
constexpr int kMappedMode = 4;
} // namespace MappingMarks

/** What the mapping panels need of the editor: the synth panel's image controls and the
    editor's registry of LCD-field overlays, to mark mapped targets.

    The editor base implements it (by asking its main component). A panel or row finds it by
    walking up its parents; without one (a panel shown on its own) marking does nothing.
    Message thread. */
class MappingPanelHost
{
public:
    virtual ~MappingPanelHost() = default;

    /** Every image control of the synth panel that is bound to a parameter (not the overlays),
        in the main component's order. */
    virtual std::vector<ResizableImageComponent*> getMappableControls() = 0;

    /** The first control bound to `parameterId` (MainComponent::findControl), or null. */
    virtual ResizableImageComponent* findMappableControl (const juce::String& parameterId) = 0;

    /** This editor's registry of LCD-field overlays, or null. */
    virtual ExtendedCompMappingManager* getOverlayRegistry() = 0;

    /** The nearest ancestor of `component` that is a host, or null. */
    static MappingPanelHost* findFor (const juce::Component& component)
    {
        for (auto* parent = component.getParentComponent(); parent != nullptr;
             parent = parent->getParentComponent())
            if (auto* host = dynamic_cast<MappingPanelHost*> (parent))
                return host;
        return nullptr;
    }
};
