/*
 * Binds MIDI controllers to host parameters by learn, applies incoming controller values to those
 * parameters on the audio thread, and keeps the table in three value trees for saving. The message
 * thread owns the rows (`entries`) and the trees. The audio thread reads only per-record atomics:
 * packed channel/controller bindings, host parameter pointers and range ends, filled by
 * publishBindings and publishRange. A learn is armed on the message thread through
 * learnTargetIndex, and the audio thread completes it. It rewrites the bindings directly and
 * queues the result in a lock-free FIFO, which handlePendingLearns folds back into the rows; each
 * message-thread entry point drains that queue first.
 */
#include "plugin_core/mapping/MidiMappingManager.h"

#include "plugin_core/mapping/MappingTrees.h"

#include <algorithm>
#include <cmath>

namespace
{
// The one parameter MIDI learn never binds: the section selector, whatever the processor says.
const juce::String kUnlearnableId ("1group_Selection");
// Controller values run 0..127; 127 is also the divisor that turns a value into a 0..1 position.
constexpr int kMaxControllerValue = 127;
} // namespace

MidiMappingManager::MidiMappingManager (KQUtilities::ParameterMap& map, MappingRules& mappingRules)
    : parameterMap (map), rules (mappingRules), numRecords (map.size()),
      bindings (new std::atomic<int>[(size_t)map.size()]),
      hostParameters (new std::atomic<juce::RangedAudioParameter*>[(size_t)map.size()]),
      rangeMinimums (new std::atomic<float>[(size_t)map.size()]),
      rangeMaximums (new std::atomic<float>[(size_t)map.size()])
{
    // Every record starts with no row (kNoEntry) and no host parameter, so controllers move
    // nothing until attachParameters and a publish of the bindings.
    for (int i = 0; i < numRecords; ++i)
    {
        bindings[(size_t)i].store (kNoEntry);
        hostParameters[(size_t)i].store (nullptr);
    }
    publishRanges();
}

void MidiMappingManager::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Looked up by the record's unedited ID; a record with no matching host parameter stays null
    // and its controller values are dropped.
    for (int i = 0; i < numRecords; ++i)
        hostParameters[(size_t)i].store (state.getParameter (parameterMap.getDefault (i).id));
}

void MidiMappingManager::setLearnMode (bool shouldBeActive) noexcept
{
    learnModeActive.store (shouldBeActive);
}

//==============================================================================
void MidiMappingManager::armLearn (const juce::String& parameterId)
{
    // Folds in learns the audio thread completed, so the rows hold them before this edit changes
    // the table.
    handlePendingLearns();

    if (!rules.canBeMidiMapped (parameterId) || parameterId == kUnlearnableId)
        return;

    const int targetIndex = parameterMap.indexOf (parameterId);
    if (targetIndex < 0)
        return;

    learnTarget = parameterId;

    if (const int existing = findEntry (parameterId); existing >= 0)
    {
        learnIndex = existing; // keeps its controller until a new one arrives
    }
    else
    {
        // A new row takes the pending channel and controller; if the last row already carries that
        // controller, it is replaced rather than appended.
        const MidiMappingEntry armed{pendingChannel, pendingController, parameterId};
        // Never more than one row waiting for a controller at the end of the table.
        if (!entries.empty() && entries.back().controller == pendingController)
            entries.back() = armed;
        else
            entries.push_back (armed);
        learnIndex = (int)entries.size() - 1;
    }

    rebuildTrees();
    // Bindings are published before the target index is stored, so when the audio thread first
    // sees the target, its record already has a row and completeLearn accepts it.
    publishBindings();
    learnTargetIndex.store (targetIndex);
}

void MidiMappingManager::removeMapping (const juce::String& parameterId, const juce::String&)
{
    handlePendingLearns();

    const auto oldSize = entries.size();
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [&] (const MidiMappingEntry& e) { return e.parameterId == parameterId; }),
                   entries.end());
    if (entries.size() == oldSize)
        return;

    // Publishing turns the removed record back to kNoEntry, so a learn still armed for it is
    // refused by completeLearn.
    rebuildTrees();
    publishBindings();
}

bool MidiMappingManager::setRange (const juce::String& parameterId, float minimum, float maximum)
{
    const int index = parameterMap.indexOf (parameterId);
    if (index < 0)
        return false;

    // The ends are not checked here; equal ends make applyControllerValue ignore the record.
    parameterMap[index].minimum = minimum;
    parameterMap[index].maximum = maximum;
    publishRange (index);
    if (rangesPublished != nullptr)
        rangesPublished();
    return true;
}

int MidiMappingManager::getLearnIndex()
{
    handlePendingLearns();
    // With no row under learn, row 0 is reported.
    return learnIndex < 0 ? 0 : learnIndex;
}

const std::vector<MidiMappingEntry>& MidiMappingManager::getEntries()
{
    handlePendingLearns();
    return entries;
}

void MidiMappingManager::rebuildTrees()
{
    // Properties are cleared and rewritten in row order, so property i of each tree belongs to row
    // i, which is how loadFromState pairs them back by position.
    channelsTree.removeAllProperties (nullptr);
    controllersTree.removeAllProperties (nullptr);
    parametersTree.removeAllProperties (nullptr);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto position = juce::String ((int)i);
        channelsTree.setProperty ("channel" + position, entries[i].channel, nullptr);
        controllersTree.setProperty ("cc" + position, entries[i].controller, nullptr);
        parametersTree.setProperty ("param" + position, entries[i].parameterId, nullptr);
    }
}

//==============================================================================
void MidiMappingManager::saveToState (juce::ValueTree& stateTree)
{
    handlePendingLearns();
    // Each tree replaces the state child of its type; the queue is drained first so the saved rows
    // include learns made on the audio thread.
    for (auto* tree : {&channelsTree, &controllersTree, &parametersTree})
        MappingTrees::attachReplacing (stateTree, *tree);
}

void MidiMappingManager::saveToState (juce::AudioProcessorValueTreeState& state)
{
    saveToState (state.state);
}

void MidiMappingManager::loadFromState (const juce::ValueTree& stateTree)
{
    handlePendingLearns(); // learns made before the load belong to the old table

    // The trees become the state's own children (or fresh ones), so later edits write into them.
    channelsTree = MappingTrees::takeChildOrFresh (stateTree, channelsTree.getType());
    controllersTree = MappingTrees::takeChildOrFresh (stateTree, controllersTree.getType());
    parametersTree = MappingTrees::takeChildOrFresh (stateTree, parametersTree.getType());

    entries.clear();
    for (int i = 0; i < channelsTree.getNumProperties(); ++i)
    {
        // By position; a missing value reads as 0 or as an empty ID.
        const auto channel = MappingTrees::propertyAt (channelsTree, i);
        const auto controller = MappingTrees::propertyAt (controllersTree, i);
        const auto parameterId = MappingTrees::propertyAt (parametersTree, i).toString();

        // A stored table keeps the learn rules: no parameter learn refuses, one row per
        // parameter, and one parameter per controller number (a later row on a controller
        // already taken stays, unbound, as a new learn would leave it).
        if (parameterId == kUnlearnableId || !rules.canBeMidiMapped (parameterId) || findEntry (parameterId) >= 0)
            continue;
        // Example: a file binding cc 7 first to A, then to B keeps B's row with channel and
        // controller -1; a channel read as 0 is published as kUnbound.
        MidiMappingEntry entry{channel.isVoid() ? 0 : (int)channel, controller.isVoid() ? 0 : (int)controller,
                               parameterId};
        const bool controllerTaken =
            entry.controller >= 0 && std::any_of (entries.begin(), entries.end(), [&entry] (const auto& other)
                                                  { return other.controller == entry.controller; });
        if (controllerTaken)
            entry.channel = entry.controller = -1;
        entries.push_back (entry);
    }

    rebuildTrees();
    publishBindings();
    // Re-sends every record's range ends from the map, since the audio thread reads only the
    // published copies.
    publishRanges();
}

void MidiMappingManager::loadFromState (juce::AudioProcessorValueTreeState& state)
{
    loadFromState (state.state);
}

//==============================================================================
void MidiMappingManager::processMidi (const juce::MidiBuffer& midi) noexcept
{
    processMidi (midi.cbegin(), midi.cend());
}

void MidiMappingManager::processMidi (juce::MidiBufferIterator begin, juce::MidiBufferIterator end) noexcept
{
    // Each controller message completes the armed learn; with several in one buffer, each rebinds
    // the target and queues its own slot, and the last one's binding stands.
    if (learnModeActive.load())
    {
        // Completed learns wait in the queue for the message thread: nothing is posted from here.
        for (auto it = begin; it != end; ++it)
        {
            const auto message = (*it).getMessage();
            if (!message.isController())
                continue;
            lastChannel.store (message.getChannel());
            lastController.store (message.getControllerNumber());
            completeLearn (message.getChannel(), message.getControllerNumber());
        }
    }

    // This pass runs after learning, so a controller that just completed a learn moves its new
    // target in the same block; each message is matched against every record's binding.
    for (auto it = begin; it != end; ++it)
    {
        const auto message = (*it).getMessage();
        if (!message.isController())
            continue;
        const int key = packBinding (message.getChannel(), message.getControllerNumber());
        for (int i = 0; i < numRecords; ++i)
            if (bindings[(size_t)i].load() == key)
                applyControllerValue (i, message.getControllerValue());
    }
}

bool MidiMappingManager::completeLearn (int channel, int controller) noexcept
{
    const int target = learnTargetIndex.load();
    // kNoEntry means the target has no row (never armed, or removed since), so nothing is learned.
    if (target < 0 || target >= numRecords || bindings[(size_t)target].load() == kNoEntry)
        return false;

    // One controller number drives at most one parameter, whatever the channel.
    for (int i = 0; i < numRecords; ++i)
    {
        const int binding = bindings[(size_t)i].load();
        // Only values of 0 or more carry a controller; applyLearnToEntries clears the rows the
        // same way.
        if (binding >= 0 && bindingController (binding) == controller)
            bindings[(size_t)i].store (kUnbound);
    }
    bindings[(size_t)target].store (packBinding (channel, controller));

    // The slot is filled while the write scope lives, and the scope commits it when it ends; a
    // full queue drops the slot and sets the overflow flag instead.
    const auto scope = learnQueue.write (1);
    if (scope.blockSize1 + scope.blockSize2 == 1)
        learnSlots[(size_t)(scope.blockSize1 == 1 ? scope.startIndex1 : scope.startIndex2)] = {
            target, channel, controller};
    else
        learnQueueOverflowed.store (true);
    return true;
}

void MidiMappingManager::applyControllerValue (int parameterIndex, int controllerValue) noexcept
{
    if (parameterIndex < 0 || parameterIndex >= numRecords)
        return;
    auto* parameter = hostParameters[(size_t)parameterIndex].load();
    if (parameter == nullptr)
        return;

    const auto& unedited = parameterMap.getDefault (parameterIndex);
    const float lo = rangeMinimums[(size_t)parameterIndex].load (std::memory_order_relaxed);
    const float hi = rangeMaximums[(size_t)parameterIndex].load (std::memory_order_relaxed);
    const float d = unedited.minimum, e = unedited.maximum;
    // Equal ends in the edited or unedited range would give a zero-width sweep or a division by
    // zero, so the value is dropped.
    if (lo == hi || e == d)
        return;

    const auto& range = parameter->getNormalisableRange(); // a reference: copying would allocate
    const float start = range.start, end = range.end;
    const float position =
        (float)juce::jlimit (0, kMaxControllerValue, controllerValue) / (float)kMaxControllerValue;
    const float target = lo + (hi - lo) * position; // record units: lo at 0, hi at 127
    // Maps the record-unit target into host units by its place in the unedited range d..e; e.g.
    // unedited 0..100, edited 20..80, host 0..1, cc 64: target 20 + 60 * 64 / 127 ≈ 50.24, result
    // ≈ 0.5024.
    const float result = start + (end - start) * (target - d) / (e - d);
    if (!std::isfinite (result))
        return;

    const float normalised = parameter->convertTo0to1 (result);
    // Setting only on change spares the host a notification for each repeated value.
    if (normalised != parameter->getValue())
        parameter->setValueNotifyingHost (normalised);
}

//==============================================================================
void MidiMappingManager::publishRanges() noexcept
{
    for (int i = 0; i < numRecords; ++i)
        publishRange (i);

    if (rangesPublished != nullptr)
        rangesPublished();
}

void MidiMappingManager::publishRange (int recordIndex) noexcept
{
    if (recordIndex < 0 || recordIndex >= numRecords)
        return;
    rangeMinimums[(size_t)recordIndex].store (parameterMap[recordIndex].minimum, std::memory_order_relaxed);
    rangeMaximums[(size_t)recordIndex].store (parameterMap[recordIndex].maximum, std::memory_order_relaxed);
}

void MidiMappingManager::handlePendingLearns()
{
    const int ready = learnQueue.getNumReady();
    // The flag is cleared as it is read, so each overflow is answered once.
    const bool overflowed = learnQueueOverflowed.exchange (false);
    if (ready == 0 && !overflowed)
        return;

    {
        // The read scope closes before the rows are republished, releasing the slots to the audio
        // thread; a wrapped queue gives two blocks.
        const auto scope = learnQueue.read (ready);
        for (int i = 0; i < scope.blockSize1; ++i)
            applyLearnToEntries (learnSlots[(size_t)(scope.startIndex1 + i)]);
        for (int i = 0; i < scope.blockSize2; ++i)
            applyLearnToEntries (learnSlots[(size_t)(scope.startIndex2 + i)]);
    }

    if (overflowed)
    {
        // Some learns never reached the queue; the audio snapshot saw them all.
        copyBindingsIntoEntries();
    }
    else
    {
        // A table change made here while learns were still queued was published without them;
        // now that they are in the table, publish again so both sides agree.
        publishBindings();
    }

    rebuildTrees();
}

void MidiMappingManager::applyLearnToEntries (const CompletedLearn& learn)
{
    if (learn.parameterIndex < 0 || learn.parameterIndex >= numRecords)
        return;
    // Rows hold the record's unedited ID, so the learned record is found by that.
    const int target = findEntry (parameterMap.getDefault (learn.parameterIndex).id);
    if (target < 0)
        return; // the row was removed before the learn reached us

    // Mirrors completeLearn: a controller number moves to the target from whichever row held it,
    // on any channel.
    for (auto& entry : entries)
        if (entry.controller == learn.controller)
            entry.channel = entry.controller = -1;

    entries[(size_t)target].channel = learn.channel;
    entries[(size_t)target].controller = learn.controller;
}

void MidiMappingManager::copyBindingsIntoEntries()
{
    std::vector<bool> seen ((size_t)numRecords, false);
    // Only the first row of each record takes its binding, as in publishBindings; a negative
    // binding gives -1/-1, and the channel is read back from the bits above the low 8.
    for (auto& entry : entries)
    {
        const int index = parameterMap.indexOf (entry.parameterId);
        if (index < 0 || seen[(size_t)index])
            continue;
        seen[(size_t)index] = true;
        const int binding = bindings[(size_t)index].load();
        entry.channel = binding >= 0 ? (binding >> 8) : -1;
        entry.controller = binding >= 0 ? bindingController (binding) : -1;
    }
}

void MidiMappingManager::publishBindings()
{
    // Built in a local vector (it allocates, so not on the audio thread), then stored record by
    // record; records without a row stay kNoEntry.
    std::vector<int> snapshot ((size_t)numRecords, kNoEntry);
    for (const auto& entry : entries)
    {
        const int index = parameterMap.indexOf (entry.parameterId);
        if (index < 0 || snapshot[(size_t)index] != kNoEntry)
            continue; // unknown IDs never apply; the first row of a parameter is its binding
        // A row still waiting for a controller, or one loaded with channel 0, is published as
        // kUnbound, so it keeps its record's place without matching any message.
        const bool isValid = entry.channel >= 1 && entry.channel <= 16 && entry.controller >= 0 &&
                             entry.controller <= kMaxControllerValue;
        snapshot[(size_t)index] = isValid ? packBinding (entry.channel, entry.controller) : kUnbound;
    }
    for (int i = 0; i < numRecords; ++i)
        bindings[(size_t)i].store (snapshot[(size_t)i]);
}

int MidiMappingManager::findEntry (const juce::String& parameterId) const
{
    // The first row for the ID, or -1; later rows for the same ID are never returned.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].parameterId == parameterId)
            return (int)i;
    return -1;
}
