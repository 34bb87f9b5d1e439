#pragma once

/*  The mapping panels.

    - MappingHeaderComponent: the strip of the macro views. It holds the macro panel
      (MacroComponent: four dials, names, assign and master buttons) and, in the master view,
      the macro assignment list (MacroListboxContents, rows MacroListComp) of the selected macro.
    - MidiHeaderComponent: the MIDI-learn panel of the "MidiMapping" view, with the list of
      learned controllers (MidiListboxContents, rows MidiListComp).
    - MappingPanelHost: what all of them need of the synth panel; the main component implements
      it and hands itself to both panels when it builds them.
    - MacroListOwner, MidiListOwner (MacroListHosts.h, MidiListHosts.h): what a list row needs of
      the panel holding its list; each list's model hands it to the rows it makes, so no row
      looks for its panel among its parents.
    - MappingUnits: the units the MIDI-learn rows show ranges in, those of the knobs and the
      host's texts.

    Who calls whom: the editor base shows the panels and refreshes them when it enters their
    views; the synth panel refreshes the MIDI-learn panel after arming a learn and whenever the
    processor's MIDI activity value changes in that view, and refreshes the mapping header after
    a control was assigned to a macro. The panels read the processor's mapping models and change
    only what the user edits (ranges, names, assignments, removals), each through an operation
    of the model (MidiMappingManager::setRange, MacroMappingManager::setTargetRange,
    removeTarget, renameMacro), which keeps the model's rules.

    Learns complete on the audio thread; the MIDI-learn model hands them to the message thread,
    where the panel reads the table. Everything here runs on the message thread, and a refresh
    only reads: it writes no parameter and no mapping tree.
*/

#include <juce_core/juce_core.h>

#include <map>

class ExtendedCompMappingManager;
class ResizableImageComponent;

/** Highlight modes of the overlays over mapped and unmapped targets. */
namespace MappingMarks
{
constexpr int kPlainMode = 1;
constexpr int kMappedMode = 4;
} // namespace MappingMarks

/** What the mapping panels need of the synth panel that holds them: the macro-assign flags
    (one per assign button), the image controls by parameter name, and the editor's registry of
    LCD-field overlays. The main component implements it. Message thread. */
class MappingPanelHost
{
public:
    /** Controls by parameter name, ordered by name. The controls of one parameter (the three
        "Osc1 Waveform" buttons) follow each other in the order they were entered, which the
        panel makes their description names' order: an ordered multimap keeps equal keys in
        insertion order. */
    using ControlMap = std::multimap<juce::String, ResizableImageComponent*>;

    virtual ~MappingPanelHost() = default;

    /** Flag `index` (0 .. number of macros - 1) follows its macro's assign button; other indexes
        change nothing. */
    virtual void setMacroAssignFlag (bool value, int index) = 0;
    /** Flag `index`; false for any other index. */
    virtual bool getMacroAssignFlag (int index) const = 0;

    /** The synth panel's image controls (not their overlays) by parameter name. */
    virtual ControlMap& getControlsByParameter() = 0;

    /** The first control bound to `parameterId`, or null. */
    virtual ResizableImageComponent* findControl (const juce::String& parameterId) = 0;

    /** This editor's registry of LCD-field overlays; null when it has none. */
    virtual ExtendedCompMappingManager* getOverlayRegistry() = 0;

    /** The kinds of mapping a target's mark shows. */
    enum class Mapping
    {
        midi,
        macro
    };

    /** Takes the mark of a removed `mapping` off the control bound to `parameterId`, or else off
        the LCD field's overlay of that parameter, and shows it plain. */
    void clearMappingMark (const juce::String& parameterId, Mapping mapping);
};
