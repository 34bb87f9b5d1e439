#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class MidiListOwner;

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** The MIDI-learn list's model: a snapshot of the learn table, one row per entry in table
    order, and the rows' components (MidiListComp), filled from the snapshot. Every row is
    handed the panel that owns the list (MidiListOwner), and shows the range in the units the
    parameter's knob and read-outs show.

    The snapshot is rebuilt from the MIDI-learn model at construction (from its mirrored trees),
    on every refresh of the panel and after every stored box edit. Filling a row sets its
    widgets only: nothing here writes a parameter, a range or a tree. Message thread.
*/
class MidiListboxContents : public juce::ListBoxModel, public juce::ChangeListener
{
public:
    /** One row: "-" stands for a channel or controller of -1; minimum and maximum are the
        parameter's MIDI range in its host parameter's plain units, 0 and 0 for a parameter that
        is not in the map. */
    struct Row
    {
        juce::String channelText;
        juce::String controllerText;
        juce::String parameterId;
        float minimum = 0.0f;
        float maximum = 0.0f;
    };

    /** Both must outlive the model. */
    MidiListboxContents (KQPluginCore::AudioProcessorBase& processor, MidiListOwner& owner);
    ~MidiListboxContents() override;

    int getNumRows() override;
    /** A selected row is tinted in the accent colour; others draw nothing. */
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height,
                           bool rowIsSelected) override;
    /** The row's component filled from the snapshot (a new one, or the one handed back for
        reuse); null, deleting the one handed in, for a row that does not exist. */
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected,
                                             juce::Component* existingComponentToUpdate) override;

    /** A row stored an edit: the snapshot is rebuilt (the shown rows stay as they are). */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The snapshot from the learn table (with learns completed since the last look). */
    void rebuildRows();

    /** The snapshot from the three trees that mirror the table. */
    void readRowsFromTrees();

    const std::vector<Row>& getRows() const noexcept { return rows; }

    /** Whether the snapshot still lists the learn table's channels, controllers and IDs, row
        for row; false once a host restore or a preset load replaced the table. */
    bool matchesTable() const;

private:
    static juce::String numberText (int value);
    Row makeRow (int channel, int controller, const juce::String& parameterId) const;

    KQPluginCore::AudioProcessorBase& processor;
    MidiListOwner& owner;
    std::vector<Row> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiListboxContents)
};
