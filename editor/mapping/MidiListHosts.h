#pragma once

/*  The MIDI-learn list: the learned controllers, shown inside the MIDI-learn panel (which owns
    the list box and its model), one row per entry of the learn table with its channel,
    controller number, parameter ID and the MIDI range in the units the parameter's knob and
    read-outs show.

    - MidiListboxContents: the list box's model, a snapshot of the rows; it hands every row the
      owner below.
    - MidiListComp: one row (range boxes, swap, remove).
    - MidiListOwner: what a row needs of the panel that holds the list (MidiHeaderComponent).

    Rows change the learn table and the ranges only through the MIDI-learn model's operations
    (MidiMappingManager::setRange, removeMapping); rebuilding the list reads only. Message
    thread.
*/

class MappingPanelHost;

/** The MIDI-learn panel that holds the list, as its rows see it. */
class MidiListOwner
{
public:
    virtual ~MidiListOwner() = default;

    /** Rebuilds the rows and the marks once the event being handled is over: a row's own click
        may lead to that row being deleted. */
    virtual void refreshLater() = 0;

    /** The synth panel whose controls lose their MIDI mark when a row is removed. */
    virtual MappingPanelHost& getPanelHost() = 0;
};
