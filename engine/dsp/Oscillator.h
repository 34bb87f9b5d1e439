#pragma once

#include <cstdint>

/** The engine's one tone and modulation source: a phase accumulator whose output is a
    weighted sum of seven shapes (sine, sawtooth, pulse, triangle, white noise,
    sample-and-hold, random ramp).

    At audio rate the steps and corners of sawtooth, pulse and triangle are smoothed with
    polynomial residuals (an integrated cubic B-spline and its integral, four samples wide)
    so that they alias little, also under hard sync, which restarts a slave with
    sub-sample accuracy from its master's timing arrays. Frequency changes glide with a
    one-pole time constant; the pulse width is smoothed over 5 ms.

    Roles in a voice: the two main oscillators (sync slaves), their sub-oscillator or sync
    master partners, the noise source, and at the control rate the vibrato and LFOs
    (blockSize 1, bandLimited off, one shape at level 1, phase set before each call).

    Call order: prepare() once (message or audio thread, before any process), reset() when
    a note starts from idle, setters at any time between calls, process() per block.
    Everything after prepare() runs on the audio thread; nothing allocates.
*/
class Oscillator
{
public:
    /** The seven shapes, in the order in which their weighted values are summed. */
    enum class Shape
    {
        sine,
        sawtooth,
        pulse,
        triangle,
        noise,
        sampleHold,
        randomRamp
    };

    /** Frequencies are held within +-kMaxFrequencyHz, the same bound the per-sample
        increment clamp applies (40000 / sampleRate), so a huge or infinite frequency
        request cannot leave a glide stuck far above the audible range. */
    static constexpr float kMaxFrequencyHz = 40000.0f;

    Oscillator() = default;

    /** Stores the rate (Hz) and the samples per process() call; sets the noise scale and the
        pulse-width smoothing coefficient; the increment restarts at 0, so the first note
        after preparing glides up from 0 Hz when a glide time is set. */
    void prepare (float sampleRateHz, int samplesPerBlock) noexcept;

    /** Phase, sync memory and random ramp back to their start, a fresh sample-and-hold word
        and ramp target from engineRandom, and the next process() snaps the pulse width.
        The increment is kept: a restarted oscillator glides from its previous frequency. */
    void reset() noexcept;

    /** Renders blockSize samples into output (overwritten).

        A sync slave reads its master's three arrays (time to the master's next wrap and
        since its last wrap, in samples, and 1.0 where the master wrapped); all three must
        be given for the slave to sync. The three outputs describe this oscillator for a
        slave of its own, in the same units. Every array except output may be null; output
        must not share storage with the master's arrays (they are read after it is cleared). */
    void process (const float* masterTimeToWrap, const float* masterTimeSinceWrap,
                  const float* masterWrapFlags, float* output, float* timeToWrapOut, float* timeSinceWrapOut,
                  float* wrapFlagsOut) noexcept;

    /** Advances the state exactly as process() with no master would (phase, glide, pulse
    width, and the draws of the random shapes, which share one sequence) and writes the
    same timing arrays where given, without forming the output: for an oscillator nobody
    hears this block, such as a sub-oscillator at level 0 or a sync master. */
    void processUnheard (float* timeToWrapOut = nullptr, float* timeSinceWrapOut = nullptr,
                         float* wrapFlagsOut = nullptr) noexcept;

    /** Ends a running glide: the increment jumps to the current frequency. */
    void snapFrequency() noexcept;

    /** Phase in cycles (0 <= phase < 1 in normal use); non-finite values are ignored. */
    void setPhase (float cycles) noexcept;
    float getPhase() const noexcept { return phase; }

    /** Target frequency in Hz, held within +-kMaxFrequencyHz; NaN is ignored. */
    void setFrequency (float hz) noexcept;
    float getFrequency() const noexcept { return frequency; }

    /** One-pole glide time constant in seconds; 0 means none. Negative values count as 0,
        NaN is ignored. */
    void setGlideTime (float seconds) noexcept;

    /** Shape weights (1 = full scale); non-finite values are ignored. */
    void setSineLevel (float level) noexcept;
    void setSawLevel (float level) noexcept;
    void setPulseLevel (float level) noexcept;
    void setTriangleLevel (float level) noexcept;
    void setNoiseLevel (float level) noexcept;
    void setSampleHoldLevel (float level) noexcept;
    void setRandomRampLevel (float level) noexcept;

    /** Sets `shape` to level 1 and every other weight to 0 (how the voices pick a waveform). */
    void selectOnlyShape (Shape shape) noexcept;

    /** Target pulse width 0..1 (clamped; NaN ignored); also the triangle's peak position. */
    void setPulseWidth (float width) noexcept;

    void setSyncEnabled (bool isSlave) noexcept { syncEnabled = isSlave; }
    void setBandLimited (bool shouldCorrect) noexcept { bandLimited = shouldCorrect; }
    void setNoiseNormalised (bool shouldScale) noexcept { noiseNormalised = shouldScale; }

    /** Shape of an oscillator waveform parameter: 1 sine, 2 sawtooth, 3 pulse, 4 noise.
        Rounded and clamped into that range; NaN gives the sine. Any thread. */
    static Shape oscillatorShapeForParameter (float waveform) noexcept;

    /** Shape of an LFO waveform parameter: 1 sine, 2 triangle, 3 pulse, 4 sample-and-hold,
        5 random ramp. Rounded and clamped into that range; NaN gives the sine. Any thread. */
    static Shape lfoShapeForParameter (float waveform) noexcept;

private:
    struct Path;
    struct SyncInputs;

    template <bool isHeard>
    void render (const float* masterTimeToWrap, const float* masterTimeSinceWrap,
                 const float* masterWrapFlags, float* output, float* timeToWrapOut, float* timeSinceWrapOut,
                 float* wrapFlagsOut) noexcept;

    template <bool isSlave, bool isSettled>
    void advancePhase (const SyncInputs& master, int count, float target, float glide, float limit,
                       Path& path) noexcept;

    template <class ShapeKind, bool isCorrected, bool isSlave>
    static void addShape (const Path& path, const SyncInputs& master, int count, float level,
                          float* output) noexcept;

    template <class ShapeKind>
    void addCorrectedShape (const Path& path, const SyncInputs& master, int count, float level,
                            float* output) const noexcept;

    template <bool hasNoise, bool hasHold, bool hasRamp>
    void addRandomShapes (const Path& path, int count, float* output) noexcept;

    void addAllRandomShapes (const Path& path, int count, float* output) noexcept;

    int blockSize = 64;
    float sampleRate = 88200.0f;
    float noiseScale = 1.0f;
    float pulseWidthCoefficient = 0.0f;
    float frequency = 1000.0f;
    float glideTime = 0.0f;
    float sineLevel = 1.0f;
    float sawLevel = 0.0f;
    float pulseLevel = 0.0f;
    float triangleLevel = 0.0f;
    float noiseLevel = 0.0f;
    float sampleHoldLevel = 0.0f;
    float randomRampLevel = 0.0f;
    float pulseWidth = 0.5f;
    bool syncEnabled = false;
    bool bandLimited = false;
    bool noiseNormalised = false;
    float pulseWidthSmoothed = 0.0f;
    bool snapPulseWidth = false;
    float phase = 0.0f;
    std::uint32_t holdValue = 0;
    float rampFrom = 0.0f;
    float rampTo = 0.0f;
    float phaseAtSync = 0.0f;
    float predictedSyncPhase = 0.0f;
    float increment = 0.0f;
};
