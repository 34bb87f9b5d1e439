#pragma once

#include <cstdint>

/** The engine's multi-stage envelope: delay, attack, decay, sustain (optionally timed) and
    release, each a straight or curved segment, with four loop modes and a free-running mode.

    Every segment runs from a start value x to its stage's target d as
    value(position) = scale * e^(curve * position) + offset (or scale * position + offset when
    straight) while position advances from 0 to 1 at the stage's increment. A slope c other
    than 0.5 bends the segment so it passes c*x + (1 - c)*d at half time (0.2: 80 % of the way
    at half time).

    Setters only store a value and mark it changed; the marked changes are applied in a fixed
    order at the start of the next process(). A time change alters only the speed of the
    running stage; a slope or level change bends it, so the rest of the stage runs from the
    current level with the full stage time. A level change while a stage is stalled reaches
    the output through a 50 ms one-pole smoothing instead of a jump.

    A gate that opens while the envelope releases attacks again from the current level, in
    every loop mode, and starts a fresh pass of the third loop mode: a legato note that takes
    over a releasing voice keeps sounding.

    Roles: two amplifier envelopes per voice at 44100 Hz (32 values per call), the filter
    envelopes and the vibrato and LFO fade-ins at the control rate (1 value per call), and the
    engine's two shared filter envelopes.

    Call order: prepare(), then reset() when a note starts from idle; setters at any time
    between calls; process() per block. Everything after prepare() runs on the audio thread
    and allocates nothing.
*/
class Envelope
{
public:
    /** States reported by getState(). */
    static constexpr int kIdle = 0;
    static constexpr int kDelay = 1;
    static constexpr int kAttack = 2;
    static constexpr int kDecay = 3;
    static constexpr int kSustain = 4;
    static constexpr int kRelease = 5;
    static constexpr int kFinished = 6;

    /** Loop modes: 0 none; 1 repeat attack and decay while the gate is held; 2 repeat attack,
        decay and release while the gate is held; 3 after the first release one more attack
        and release (forever with setRepeatAfterRelease). */
    static constexpr int kNumLoopModes = 4;

    Envelope() noexcept;

    /** rateHz: values per second; valuesPerBlock: values written by each process(). */
    void prepare (float rateHz, int valuesPerBlock) noexcept;

    /** Applies every setting, then back to idle with the gate off and the output at 0. */
    void reset() noexcept;

    /** Writes blockSize values into output. */
    void process (float* output) noexcept;

    /** True while the gate is on or the envelope is running (neither idle nor finished). */
    bool isActive() const noexcept { return gate || (state != kIdle && state != kFinished); }

    /** One of kIdle .. kFinished. */
    int getState() const noexcept { return state; }

    /** Setters store and mark a change only when the value differs. Times are in seconds:
        0 makes a stage instantaneous, negative values count as 0, NaN is ignored. */
    void setGate (bool isOn) noexcept;
    void setDelayTime (float seconds) noexcept;
    void setAttackTime (float seconds) noexcept;
    void setDecayTime (float seconds) noexcept;
    /** Level held in the sustain state (non-finite values are ignored). */
    void setSustainLevel (float level) noexcept;
    /** How long the sustain state lasts; +infinity (the default) holds until the gate closes. */
    void setSustainTime (float seconds) noexcept;
    void setReleaseTime (float seconds) noexcept;
    /** Slopes: 0.5 straight, other values curved (see the class comment); non-finite ignored. */
    void setAttackSlope (float slope) noexcept;
    void setDecaySlope (float slope) noexcept;
    void setSustainSlope (float slope) noexcept;
    void setReleaseSlope (float slope) noexcept;
    /** 0..3 (clamped). */
    void setLoopMode (int mode) noexcept;
    /** Skip the sustain: decay goes on to release, a sustain in progress ends at once. */
    void setFreeRun (bool isFree) noexcept { freeRun = isFree; }
    /** Every attack starts at the attack start level instead of the current output (on after
        construction; the amplifier and filter envelopes turn it off, the fade-ins keep it). */
    void setAttackFromStartLevel (bool fromStartLevel) noexcept { attackFromStartLevel = fromStartLevel; }
    /** Loop mode 3 keeps cycling attack and release after the first release. */
    void setRepeatAfterRelease (bool shouldRepeat) noexcept { repeatAfterRelease = shouldRepeat; }

    /** The four fixed levels (0, 1, 0, 0 by default; non-finite values are ignored). */
    void setAttackStartLevel (float level) noexcept;
    void setPeakLevel (float level) noexcept;
    void setSustainEndLevel (float level) noexcept;
    void setReleaseEndLevel (float level) noexcept;

    /** Loop mode of a loop parameter 1..4 (rounded and clamped; NaN gives mode 0). Any thread. */
    static int loopModeForParameter (float loopParameter) noexcept;

private:
    static constexpr int kNumStates = 7;

    void applyChanges() noexcept;
    void setStageTime (int stage, float seconds) noexcept;
    void setStageLevel (int stage, float level) noexcept;
    float stageIncrementFor (float seconds) const noexcept;
    float segmentValue (float atPosition) const noexcept;
    float startValue (float x, bool useCurrentOutput) const noexcept;
    void buildSegment (float x) noexcept;
    void enterState (int newState) noexcept;
    void retarget() noexcept;
    int nextState() noexcept;
    void startFromSilence() noexcept;
    void handleGate() noexcept;
    int renderSegment (float* output, int start, int end) noexcept;
    template <class ValueRule>
    int renderMovingRun (float* output, int start, int end, ValueRule valueAt) noexcept;
    int renderStandingRun (float* output, int start, int end) noexcept;
    float currentValue() const noexcept;

    void storeTime (float& field, float seconds, std::uint32_t bit) noexcept;
    void storeLevel (float& field, float level, std::uint32_t bit) noexcept;

    int blockSize = 32;
    float samplePeriod = 1.0f / 44100.0f;
    float stageIncrement[kNumStates]{};
    float stageTarget[kNumStates]{};
    float stageSlope[kNumStates]{};
    float outputCoefficient = 0.0f;
    bool gate = false;
    float delayTime = 0.0f;
    float attackTime = 0.0f;
    float decayTime = 0.0f;
    float sustainLevel = 1.0f;
    float sustainTime;
    float releaseTime = 0.0f;
    float attackSlope = 0.5f;
    float decaySlope = 0.5f;
    float sustainSlope = 0.5f;
    float releaseSlope = 0.5f;
    int loopMode = 0;
    float attackStartLevel = 0.0f;
    float peakLevel = 1.0f;
    float sustainEndLevel = 0.0f;
    float releaseEndLevel = 0.0f;
    bool freeRun = false;
    bool attackFromStartLevel = true;
    bool repeatAfterRelease = false;
    std::uint32_t dirty;
    int state = kIdle;
    bool previousGate = false;
    float increment = 0.0f;
    float position = 0.0f;
    int firstPass = 1;
    float scale = 0.0f;
    float offset = 0.0f;
    float curve = 0.5f;
    float lastOutput = 0.0f;
};
