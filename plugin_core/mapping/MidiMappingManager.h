#pragma once

/*  MIDI learn: binds MIDI controllers to host parameters.

    The editor arms a parameter (message thread); while learn mode is on, each controller
    message the processor's block receives binds that parameter to the message's channel and
    controller number, and one controller number drives at most one parameter. Every message
    of a bound channel and controller then sets its parameter, mapped into the record's MIDI
    range. The table is mirrored in three value trees ("MidiChannels", "MidiCCs",
    "MidiParameters") that the editor lists and that travel with host states and presets.

    Threads:
    - The table (`entries`) and the trees belong to the message thread.
    - The audio thread works on a snapshot: one atomic word per parameter record holding its
      binding, so it never sees a half-changed row and never locks or allocates. It completes
      learns in that snapshot at once (so the same block already applies them) and hands each
      completed learn to the message thread through a fixed-size FIFO. The processor's
      message-thread pump drains it into the table and rebuilds the trees (hasPendingLearns
      tells it when): the block posts nothing, since posting a message allocates and locks.
    - The MIDI-learn ranges the block maps controller values into are published the same way:
      one atomic pair per record, copied from the parameter map on the message thread (after
      every load and every edit of a range), so the block never reads a float the editor or a
      load is writing.
    - Learned controllers set the host parameter with setValueNotifyingHost; the parameter
      tree, its listeners (engine update, macros) follow on the message thread when the
      processor flushes the tree.
*/

#include "plugin_core/mapping/MappingRules.h"
#include "plugin_core/mapping/MidiMappingEntry.h"
#include "plugin_core/parameters/ParameterMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class MidiMappingManager
{
public:
    /** Message thread. Both references must outlive the manager. */
    MidiMappingManager (KQUtilities::ParameterMap& parameterMap, MappingRules& rules);

    /** Resolves every record of the parameter map to its host parameter in `state`. Call once
        the state exists and before audio runs; records without a parameter are never applied.
        Message thread. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** Learn mode is on exactly while the editor shows its MIDI-mapping view. Message thread. */
    void setLearnMode (bool shouldBeActive) noexcept;
    bool isLearnModeActive() const noexcept { return learnModeActive.load(); }

    /** Makes `parameterId` the learn target: keeps its row, or reuses a trailing row that has no
        controller, or appends a row (-1, -1, ID). Refused: IDs the rules refuse, exactly
        "1group_Selection", and IDs that are not host parameters. Message thread. */
    void armLearn (const juce::String& parameterId);

    /** Erases every row of `parameterId`; the learn target stays. The second argument is not
        used (the editor's row passes its label). Message thread. */
    void removeMapping (const juce::String& parameterId, const juce::String& unused = {});

    /** Sets the MIDI-learn range of `parameterId` in its host parameter's plain units: controller
        value 0 sets `minimum`, 127 sets `maximum` (a reversed pair acts the other way, an equal
        pair writes nothing). The block maps its next controller into it. False, changing
        nothing, for an ID the parameter map does not hold. Message thread. */
    bool setRange (const juce::String& parameterId, float minimum, float maximum);

    /** The row selected by the last arm, or 0 when none was armed. Message thread. */
    int getLearnIndex();

    /** Clears and rewrites the three trees from the table. Message thread. */
    void rebuildTrees();

    /** Attaches the three trees to `stateTree` as its last children, replacing children of the
        same types. Message thread (or the thread of a model of its own). */
    void saveToState (juce::ValueTree& stateTree);
    void saveToState (juce::AudioProcessorValueTreeState& state);

    /** Takes the three trees from `stateTree` (a missing one is replaced by a fresh empty tree),
        rebuilds the table from them by position under the learn rules (rows for a parameter
        the rules refuse or for "1group_Selection" are dropped, and so is a second row of one
        parameter; a row whose controller number an earlier row holds stays unbound), and
        rewrites the trees. Message thread (or the thread of a model of its own). */
    void loadFromState (const juce::ValueTree& stateTree);
    void loadFromState (juce::AudioProcessorValueTreeState& state);

    /** Applies learns completed on the audio thread to the table and the trees. Runs from the
        processor's pump and at the start of every message-thread operation. */
    void handlePendingLearns();

    /** Whether the audio thread completed learns the table has not taken yet. Any thread. */
    bool hasPendingLearns() const noexcept
    {
        return learnQueue.getNumReady() > 0 || learnQueueOverflowed.load();
    }

    /** Copies the records' MIDI-learn ranges into the block's view. Runs after loads; call it
        after editing a range to have the block use it at once (and host saves store it).
        Message thread. */
    void publishRanges() noexcept;

    /** Called at the end of every publishRanges and setRange: the processor refreshes what
        host threads read. Message thread, before audio runs. */
    void setRangesPublishedCallback (std::function<void()> callback) { rangesPublished = std::move (callback); }

    /** The table, with completed learns applied. Message thread. */
    const std::vector<MidiMappingEntry>& getEntries();

    juce::ValueTree& getChannelsTree() noexcept { return channelsTree; }
    juce::ValueTree& getControllersTree() noexcept { return controllersTree; }
    juce::ValueTree& getParametersTree() noexcept { return parametersTree; }
    const juce::String& getLearnTarget() const noexcept { return learnTarget; }

    /** Channel (1..16) and number of the controller that last completed a learn; -1 before. Any
        thread. */
    int getLastChannel() const noexcept { return lastChannel.load(); }
    int getLastController() const noexcept { return lastController.load(); }

    /** The block's MIDI, after the synthesiser handled it: completes an armed learn with each
        controller message while learn mode is on, then applies every controller message to the
        parameters bound to it. Audio thread; no lock, no allocation. */
    void processMidi (const juce::MidiBuffer& midi) noexcept;
    /** The same for the events [begin, end) of a block's buffer, in order. */
    void processMidi (juce::MidiBufferIterator begin, juce::MidiBufferIterator end) noexcept;

    /** Learn step for one controller message: unbinds every parameter on this controller
        number, binds the learn target to (channel, controller) and queues the change for the
        message thread. Returns false when no target with a row is armed. Audio thread. */
    bool completeLearn (int channel, int controller) noexcept;

    /** Sets parameter record `parameterIndex` from controller value 0..127, mapped into the
        record's MIDI range (minimum at 0, maximum at 127; a reversed range inverts). Writes
        nothing for an empty range, an unattached parameter or a result that is not finite.
        Audio thread. */
    void applyControllerValue (int parameterIndex, int controllerValue) noexcept;

private:
    // The audio snapshot's word per record: no row, a row without controller, or
    // (channel << 8) | controller.
    static constexpr int kNoEntry = -2;
    static constexpr int kUnbound = -1;
    static constexpr int kLearnQueueSize = 256; // learns per message-thread turn before falling back

    struct CompletedLearn
    {
        int parameterIndex = -1;
        int channel = -1;
        int controller = -1;
    };

    static int packBinding (int channel, int controller) noexcept { return (channel << 8) | controller; }
    static int bindingController (int binding) noexcept { return binding & 0xff; }

    void applyLearnToEntries (const CompletedLearn& learn);
    void copyBindingsIntoEntries();
    void publishBindings();
    void publishRange (int recordIndex) noexcept;
    int findEntry (const juce::String& parameterId) const;

    std::vector<MidiMappingEntry> entries;
    juce::ValueTree channelsTree{"MidiChannels"};
    juce::ValueTree controllersTree{"MidiCCs"};
    juce::ValueTree parametersTree{"MidiParameters"};
    std::atomic<bool> learnModeActive{false};
    KQUtilities::ParameterMap& parameterMap;
    MappingRules& rules;
    std::atomic<int> lastChannel{-1};
    std::atomic<int> lastController{-1};
    const int pendingChannel = -1;
    const int pendingController = -1;
    juce::String learnTarget;
    int learnIndex = -1;

    // Audio-thread view.
    const int numRecords;
    std::unique_ptr<std::atomic<int>[]> bindings;
    std::unique_ptr<std::atomic<juce::RangedAudioParameter*>[]> hostParameters;
    std::unique_ptr<std::atomic<float>[]> rangeMinimums;
    std::unique_ptr<std::atomic<float>[]> rangeMaximums;
    std::atomic<int> learnTargetIndex{-1};
    juce::AbstractFifo learnQueue{kLearnQueueSize};
    std::array<CompletedLearn, kLearnQueueSize> learnSlots;
    std::atomic<bool> learnQueueOverflowed{false};
    std::function<void()> rangesPublished;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMappingManager)
};
