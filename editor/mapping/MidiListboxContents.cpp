/*
 * Keeps a snapshot of the MIDI-learn table as a vector of rows and fills the list's row components
 * from it. At construction the rows are read from the three mirrored trees, but only when the
 * channels tree holds anything. After that, `rebuildRows` reads them from the entry list whenever
 * a row sends a change message. `refreshComponentForRow` converts each stored range to shown units
 * and registers the model as the row's change listener. Nothing here writes back to the table, the
 * trees or a parameter.
 */
#include "editor/mapping/MidiListboxContents.h"

#include "editor/mapping/MappingUnits.h"
#include "editor/mapping/MidiListComp.h"
#include "plugin_core/mapping/MappingTrees.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/lookandfeel/Palette.h"

MidiListboxContents::MidiListboxContents (KQPluginCore::AudioProcessorBase& processorToUse,
                                          MidiListOwner& ownerToUse)
    : processor (processorToUse), owner (ownerToUse)
{
    if (processor.getMidiMappingManager().getChannelsTree().getNumProperties() > 0)
        readRowsFromTrees();
}

MidiListboxContents::~MidiListboxContents() = default;

//==============================================================================
int MidiListboxContents::getNumRows()
{
    return (int)rows.size();
}

void MidiListboxContents::paintListBoxItem (int, juce::Graphics& g, int, int, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (juce::Colour (Palette::midiListSelectedRow));
}

// The list box hands back a component for reuse; any component not returned must be deleted here.
juce::Component* MidiListboxContents::refreshComponentForRow (int rowNumber, bool,
                                                              juce::Component* existingComponentToUpdate)
{
    if (rowNumber < 0 || rowNumber >= getNumRows())
    {
        delete existingComponentToUpdate;
        return nullptr;
    }

    // A component of another type cannot be refilled, so it is replaced by a new row.
    auto* row = dynamic_cast<MidiListComp*> (existingComponentToUpdate);
    if (row == nullptr)
    {
        delete existingComponentToUpdate;
        row = new MidiListComp (rowNumber, processor, owner);
    }

    const auto& snapshot = rows[(size_t)rowNumber];
    row->setRowNumber (rowNumber);
    row->setChannelText (snapshot.channelText);
    row->setControllerText (snapshot.controllerText);
    row->setParameterText (snapshot.parameterId);

    // The boxes span the parameter's own bounds, not the stored range: a range stored narrower
    // can then still be widened again, and showing it never narrows it.
    auto& map = processor.getParameterMap();
    const int index = map.indexOf (snapshot.parameterId);
    // With index -1, the range setting is skipped and the boxes keep whatever range they had.
    if (index >= 0)
        row->setBoxRanges (MappingUnits::toShown (processor, index, map.getDefault (index).minimum),
                           MappingUnits::toShown (processor, index, map.getDefault (index).maximum));

    row->setMinimum (MappingUnits::toShown (processor, index, snapshot.minimum));
    row->setMaximum (MappingUnits::toShown (processor, index, snapshot.maximum));
    // This runs on every refresh, but a reused row is not registered twice because a change
    // broadcaster adds a listener only once.
    row->addChangeListener (this);
    return row;
}

void MidiListboxContents::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Only the snapshot changes; rows already shown keep their widgets until the list refreshes
    // them.
    rebuildRows();
}

//==============================================================================
void MidiListboxContents::rebuildRows()
{
    rows.clear();
    // The rows follow entry order, and each range is read fresh from the parameter map.
    for (const auto& entry : processor.getMidiMappingManager().getEntries())
        rows.push_back (makeRow (entry.channel, entry.controller, entry.parameterId));
}

bool MidiListboxContents::matchesTable() const
{
    const auto& entries = processor.getMidiMappingManager().getEntries();
    if (entries.size() != rows.size())
        return false;

    // Numbers are compared as their texts: entry channel 3 matches "3", and -1 matches "-".
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].channelText != numberText (entries[i].channel) ||
            rows[i].controllerText != numberText (entries[i].controller) ||
            rows[i].parameterId != entries[i].parameterId)
            return false;
    return true;
}

void MidiListboxContents::readRowsFromTrees()
{
    auto& learn = processor.getMidiMappingManager();
    const auto& channels = learn.getChannelsTree();
    const auto& controllers = learn.getControllersTree();
    const auto& parameters = learn.getParametersTree();

    rows.clear();
    // The count comes from the channels tree alone; the other two trees are read at the same
    // indices.
    for (int i = 0; i < channels.getNumProperties(); ++i)
    {
        const auto channel = MappingTrees::propertyAt (channels, i);
        const auto controller = MappingTrees::propertyAt (controllers, i);
        // A void property, such as one missing from a shorter tree, becomes -1 and shows as "-".
        rows.push_back (makeRow (channel.isVoid() ? -1 : (int)channel,
                                 controller.isVoid() ? -1 : (int)controller,
                                 MappingTrees::propertyAt (parameters, i).toString()));
    }
}

MidiListboxContents::Row MidiListboxContents::makeRow (int channel, int controller,
                                                       const juce::String& parameterId) const
{
    Row row{numberText (channel), numberText (controller), parameterId};
    auto& map = processor.getParameterMap();
    // A parameter the map lacks keeps the Row defaults of 0 and 0.
    if (const int index = map.indexOf (parameterId); index >= 0)
    {
        row.minimum = map[index].minimum;
        row.maximum = map[index].maximum;
    }
    return row;
}

juce::String MidiListboxContents::numberText (int value)
{
    // Only -1 becomes "-"; other values keep their digits, so 5 gives "5" and -2 gives "-2".
    return value == -1 ? juce::String ("-") : juce::String (value);
}
