#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

/** The order of loads, whatever the threads that make them.

    A load replaces the sound as a whole: a host restoring a state, a host picking a program, a
    MIDI program change in a block, a preset loaded from the editor, the start-up preset. Loads
    overlap (a host restores on a thread of its own while the message thread loads the start-up
    preset; a block plays a program change while the message thread has still to follow a
    restore), and the message thread finishes what other threads began. The rules:

    1. Generations. A load takes the next generation as it begins (begin, beginInBlock): a later
       generation is a later load.
    2. The engine's values have one writer at a time: the block, or a load holding the engine
       (hold ... resume). A load waits only for a block writing at that moment; the block never
       waits (blockWriteBegins tells it whether a load holds). A load writes only when no later
       load has written (claim): the last load to begin has the last word on the sound,
       whichever thread gets there first.
    3. What a load leaves to the message thread (its preset's name, its mapping tables, telling
       the host its values, the end of its loading phase) waits as work tagged with the load's
       generation (post); a MIDI program change the block could not finish waits as the one
       pending selection (select), a later one replacing it. The message thread takes them up
       together in generation order (takeUp), before anything else it does with the preset lists
       or mapping tables. A load's share is dropped when a later load has written since
       (isSuperseded): that load brings its own.
    4. The loading phase runs from a load's beginning until the message thread ends the phase of
       the latest load (schedulePhaseEnd, then endPhase): the end of an earlier load's phase does
       not end a later one's.

    Threads: begin, hold, resume, claim, post and select from any thread but the audio thread,
    except where a call says the block's; the block's calls allocate nothing and never wait;
    takeUp, schedulePhaseEnd and endPhase on the message thread.
*/
class LoadSequencer
{
public:
    enum class Kind
    {
        restore,
        hostProgram,  // a program the host picked
        blockProgram, // a MIDI program change the block played: the message thread follows
        midiProgram,  // a MIDI program change the block could not play: the message thread loads it
        editorPreset,
        startupPreset
    };

    struct Selection
    {
        Kind kind = Kind::midiProgram;
        int generation = 0;
        int program = -1;
    };

    //==============================================================================
    /** A load begins: its generation; the loading phase runs. */
    int begin() noexcept;

    /** The block begins a load of its own (a program change it plays). Audio thread. */
    int beginInBlock() noexcept { return ++generation; }

    /** The latest generation begun. */
    int latest() const noexcept { return generation.load(); }

    /** Whether a load begun after `loadGeneration` has written the engine. */
    bool isSuperseded (int loadGeneration) const noexcept { return written.load() > loadGeneration; }

    /** Whether load `loadGeneration` wrote the engine last. */
    bool isLastWritten (int loadGeneration) const noexcept { return written.load() == loadGeneration; }

    /** The load writes the engine now, unless a later one did: false then, and nothing may be
        written. Holding the engine (or, for the block, between blockWriteBegins and
        blockWriteEnds while no load holds). */
    bool claim (int loadGeneration) noexcept;

    //==============================================================================
    // The engine's one writer.

    /** Stops the block writing engine values; returns once no block writes any. Loads on
        different threads may overlap: each hold needs its resume. */
    void hold() noexcept;
    void resume() noexcept;

    /** The block is about to write engine values: false while a load holds them (the block then
        writes none). blockWriteEnds follows either way. Audio thread. */
    bool blockWriteBegins() noexcept;
    void blockWriteEnds() noexcept;

    //==============================================================================
    // The message thread's share.

    /** Queues `work` for the message thread under load `loadGeneration`. */
    void post (Kind kind, int loadGeneration, std::function<void()> work);

    /** Replaces the pending selection. Any thread, the block's included (allocates nothing). */
    void select (Selection selection) noexcept;

    /** The pending selection, if any. Any thread. */
    std::optional<Selection> pending() const noexcept;

    /** Drops `selection` if it is still the pending one. */
    void clearSelection (const Selection& selection) noexcept;

    /** Drops the pending selection, whatever it is: a load begun since comes after it. */
    void clearSelection() noexcept { selected.store (0); }

    /** Whether work waits for the message thread, or runs right now. Any thread. */
    bool hasWork() const noexcept { return numWaiting.load() > 0; }

    /** Runs the waiting work and the pending selection in generation order, dropping what a
        later load has superseded; `carryOut` is given the pending selection (it clears it when
        done). Work posted meanwhile waits for the next call. Message thread. */
    void takeUp (const std::function<void (const Selection&)>& carryOut);

    //==============================================================================
    // The loading phase.

    bool isLoading() const noexcept { return loading.load(); }

    /** Marks the latest load as the one whose phase the next endPhase ends. Message thread. */
    void schedulePhaseEnd() noexcept { scheduledEnd = generation.load(); }

    /** Whether no load began since schedulePhaseEnd. Message thread. */
    bool isPhaseEndDue() const noexcept { return generation.load() == scheduledEnd; }

    /** Ends the phase unless a load began since schedulePhaseEnd: true when it ended. Message
        thread. */
    bool endPhase() noexcept;

private:
    struct Work
    {
        Kind kind;
        int generation;
        std::function<void()> run;
    };

    static std::uint64_t pack (const Selection& selection) noexcept;
    static Selection unpack (std::uint64_t packed) noexcept;

    std::atomic<int> generation{0};
    std::atomic<int> written{0};
    // Sequentially consistent, both: the block raises its flag before it reads the holds, a
    // load raises the holds before it reads the flag, so one always sees the other.
    std::atomic<bool> blockWriting{false};
    std::atomic<int> holds{0};

    std::atomic<std::uint64_t> selected{0}; // packed Selection; 0 for none
    std::mutex workLock;
    std::vector<Work> waiting;
    std::atomic<int> numWaiting{0}; // posted and not yet run or dropped

    std::atomic<bool> loading{false};
    int scheduledEnd = 0; // message thread
};
