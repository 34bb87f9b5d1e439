#pragma once

#include "plugin_core/parameters/ParameterMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

/** The macros as the audio block applies them.

    MacroMappingManager keeps the assignments on the message thread, but a macro must move its
    targets inside the block that receives its movement, in real time and offline alike, with
    no lock and no allocation. So the assignments and macro ranges are published here as one
    table indexed by parameter record (the macro driving the record, the ends of its macro range
    in parameter units), and the fixed facts of every record (its host parameter, the ends of its
    range, its unedited macro range) are resolved once, before audio runs.

    The arithmetic of one target lives here as well, so that the block and the message thread
    (which brings the host parameters in line with the macros) give a target the very same value.

    After a load: a restore or preset load gives every parameter its stored value and the macros
    their stored positions, but a stored target need not hold its macro's value (it was set on
    its own, or assigned or given a new range, after the macro last moved, and then saved; a
    file may carry no position at all). Since the macros re-apply their targets after every
    change, such a target would jump at the next edit of anything. So a load holds what it set:
    each target keeps its loaded value, and is left out when the macros are applied, until its
    macro moves, it is changed itself, or its assignment or macro range is edited; from then on it
    follows its macro as ever.

    Threads: attach on the message thread before audio runs. Publish from any thread but the
    audio thread (the message thread after an edit or load, a host thread restoring a state or
    selecting a program), one publication at a time. Readers copy the table whole and never
    wait: the audio thread keeps its last copy while a publication is under way, other threads
    try again.
*/
class MacroRoutes
{
public:
    static constexpr int kNumMacros = 4;
    /** The macros' plain range is 0 to this. */
    static constexpr float kMacroMaximum = 64.0f;

    using Lists = std::array<juce::StringArray, kNumMacros>;

    /** How a record follows a macro: the macro's index (-1: none) and the ends of the record's
        macro range in parameter units. */
    struct Route
    {
        int macro = -1;
        float low = 0.0f;
        float high = 0.0f;
    };

    /** A copy of the table, one route per parameter record. */
    struct Snapshot
    {
        std::vector<Route> routes;
        std::uint64_t version = 0;
    };

    /** The ends between which a target moves, in parameter units, from its normalisable range:
        a range within 0..1 is read through its own conversion. */
    struct Span
    {
        float start = 0.0f;
        float end = 0.0f;
    };

    explicit MacroRoutes (int numRecords);

    /** Resolves every record to its host parameter in `state` and the macros to theirs. Message
        thread, before audio runs. */
    void attach (const KQUtilities::ParameterMap& map, juce::AudioProcessorValueTreeState& state,
                 const std::array<juce::String, kNumMacros>& macroParameterIds);

    bool isAttached() const noexcept { return attached; }

    /** Publishes the four macros' lists of parameter IDs with the macro ranges `map` holds for
        them. Does nothing before attach. Any thread but the audio thread. */
    void publish (const KQUtilities::ParameterMap& map, const Lists& lists);

    /** Sizes a snapshot for this table. Not on the audio thread (it allocates). */
    void prepare (Snapshot& snapshot) const;

    /** Takes the table into `snapshot` when a newer one was published, copying it through
        `scratch` (both prepared), so neither allocates. Returns false, with `snapshot`
        unchanged, while a publication is under way. Any thread; never waits. */
    bool refresh (Snapshot& snapshot, Snapshot& scratch) const noexcept;

    /** Copies the current table into `snapshot`, waiting out a publication under way. Any
        thread but the audio thread. */
    void read (Snapshot& snapshot) const;

    /** The macros' plain values (0..64) as their targets take them: a macro that is itself
        another macro's target takes the value that macro gives it. Any thread. */
    std::array<float, kNumMacros> getMacroValues (const Snapshot& snapshot) const noexcept;

    /** The normalised value record `recordIndex` takes from its macro, as its host parameter
        holds it once set to it; none when no macro drives it, its macro range is empty or it
        keeps the value a load gave it. Any thread. */
    std::optional<float> getTargetValue (const Snapshot& snapshot, int recordIndex,
                                         const std::array<float, kNumMacros>& macroValues) const noexcept;

    /** A load has set its parameter values and macro positions: every record keeps the value
        its host parameter holds now, whatever its macro would give it, until that macro moves,
        the record's host parameter changes, or a publication changes its route. Any thread,
        also the audio thread (no allocation, no lock), while no block applies the macros. */
    void holdLoadedValues() noexcept;

    /** Whether record `recordIndex`, driven by macro `macroIndex`, still keeps the value the
        last load gave it. Finding that the macro moved or the record changed since lets the
        record go for good. Any thread. */
    bool keepsLoadedValue (int recordIndex, int macroIndex) const noexcept;

    //==============================================================================
    // The arithmetic, shared with MacroMappingManager's message-thread pass.

    static Span spanOf (const juce::NormalisableRange<float>& range) noexcept;

    /** A record's macro range in parameter units: ends within 0..1 are proportions of the
        unedited range (uneditedLow..uneditedHigh). */
    static std::pair<float, float> resolveMacroRange (float low, float high, float uneditedLow,
                                                      float uneditedHigh) noexcept;

    /** The plain value macro value `macroValue` (0..64) gives a target moving over `span`
        with the resolved macro range low..high (low at 0, high at 64); none when the range is
        empty or nothing divides. */
    static std::optional<double> targetPlainValue (float macroValue, Span span, float low, float high,
                                                   float uneditedLow, float uneditedHigh) noexcept;

private:
    struct Target
    {
        juce::RangedAudioParameter* parameter = nullptr;
        Span span;
        float uneditedLow = 0.0f;
        float uneditedHigh = 0.0f;
    };

    bool tryCopy (Snapshot& snapshot, std::uint64_t sequence) const noexcept;

    const int numRecords;
    std::vector<Target> targets;                        // fixed after attach
    std::array<int, kNumMacros> macroRecords{};          // the record of each macro's own parameter
    std::array<juce::RangedAudioParameter*, kNumMacros> macroParameters{};
    bool attached = false;

    // The table, published under a sequence number: odd while a publication writes it.
    std::unique_ptr<std::atomic<int>[]> macros;
    std::unique_ptr<std::atomic<float>[]> lows;
    std::unique_ptr<std::atomic<float>[]> highs;
    std::atomic<std::uint64_t> sequence{0};
    std::mutex publishLock;

    // What the last load left, NaN where nothing is held: each macro's plain value, and each
    // record's normalised host value. Written by loads and publications; cleared also by readers
    // that find a macro or a record moved (a fact, whoever observes it first).
    mutable std::array<std::atomic<float>, kNumMacros> heldMacroValues;
    std::unique_ptr<std::atomic<float>[]> heldValues;

    JUCE_DECLARE_NON_COPYABLE (MacroRoutes)
};
