#pragma once

#include "engine/EngineParameter.h"
#include "engine/dsp/Decimator.h"
#include "engine/dsp/Envelope.h"
#include "engine/dsp/EqualPowerPanner.h"
#include "engine/dsp/FilterSection.h"
#include "engine/dsp/MultimodeFilter.h"
#include "engine/dsp/Oscillator.h"
#include "engine/dsp/SlewLimiter.h"
#include "engine/voice/Voice.h"

#include <array>
#include <cstdint>

/*  One voice of the synthesizer: renders one 32-sample sub-block at 44100 Hz per call.

    osc 1 (+ sub or sync master) --+                       +-- filter section 1 -- decimator -- amp 1 -- pan 1
   --+ osc 2 (+ sub or sync master) --+-- routing, 88200 Hz --+        | send +-- out noise -- colour filter
   --------+                       +-- filter section 2 -- decimator -- amp 2 -- pan 2 --+

    Pitch, cutoff, resonance, level and pan are modulated once per sub-block by two LFOs,
    vibrato, filter envelopes (per voice or shared), pitch envelopes, key, velocity, the
    pitch bend and the modulation wheel; the amplifier envelopes run per sample. Settings
    are read from the engine's parameter table every sub-block.

    A voice taken from another key keeps sounding its old note, fades out over 1 ms and then
    restarts on the new one; it is not free while that fade runs. A cut voice fades out the same
    way over 5 ms and then ends.

    Audio thread only (prepare while no render runs); nothing allocates.
*/
class AnalogVoice : public Voice
{
public:
    static constexpr int kBlockSize = 32;
    static constexpr int kOversampledBlockSize = 2 * kBlockSize;

    /** What the engine shares with every voice for one sub-block. */
    struct SubBlockInputs
    {
        float lfo1RateHz = 0.0f;
        float lfo2RateHz = 0.0f;
        float lfo1Phase = 0.0f; // the engine LFOs' phases, 0..1
        float lfo2Phase = 0.0f;
        float sharedEnvelope1 = 0.0f; // the shared filter envelopes' values
        float sharedEnvelope2 = 0.0f;
        float pitchBendSemitones = 0.0f;
        float modWheel = 0.0f; // 0..127/128
    };

    AnalogVoice() noexcept;

    // while no render runs: the engine passes 44100 and 32 whatever the host rate
    void prepare (float sampleRate, int blockSize) noexcept;

    // audio thread: clears the signal path; the amplifier envelopes only when asked
    void reset (bool resetAmp1, bool resetAmp2, bool clearRestart) noexcept;

    // audio thread
    void startNote (int noteNumber, int noteVelocity, int position, int zone, NoteEventQueue* keyOwner,
                    std::uint64_t age) noexcept override;
    bool isFree() const noexcept override;

    // audio thread: closes the gate and ramps the voice to silence over 5 ms, after which it is
    // free. A key that takes the voice meanwhile restarts it once the ramp ends, as a hand-over.
    void cut() noexcept;

    // Audio thread: one sub-block in steps, so that the engine can run the filters and
    // decimators of all its voices side by side (processBatch):
    //   beginRender      the sources; queues the noise colour filter. changedFlags holds one
    //                    entry per parameter: whether it changed since the previous sub-block.
    //   (the engine runs the noise filters)
    //   queueFilters     routes the sources into the paths; queues filter section 1 into
    //                    `first` and section 2 into `second`
    //   (the engine runs `first`)
    //   mixSend          section 1's bands and the send from path 1 into path 2
    //   (the engine runs `second`)
    //   queueDecimators  section 2's bands; queues both paths' decimators
    //   (the engine runs the decimators)
    //   finishRender     overwrites 32 samples of left and right
    void beginRender (const std::uint8_t* changedFlags, const SubBlockInputs& inputs,
                      MultimodeFilter::Batch& noiseFilters) noexcept;
    void queueFilters (MultimodeFilter::Batch& first, MultimodeFilter::Batch& second) noexcept;
    void mixSend() noexcept;
    void queueDecimators (Decimator::Batch& batch) noexcept;
    void finishRender (float* left, float* right) noexcept;

    // Audio thread, after beginRender: whether finishRender restarts the voice on its new key.
    // A restart draws random values, so the engine finishes such a voice before it begins the
    // next one: the draws keep the order of voice-by-voice rendering.
    bool isRestartDue() const noexcept { return restartDue; }

    // audio thread, before every sub-block: mono legato keeps the amplifier envelopes
    // running when the voice restarts on a new key
    void setAmp1Legato (bool shouldKeep) noexcept { amp1Legato = shouldKeep; }
    void setAmp2Legato (bool shouldKeep) noexcept { amp2Legato = shouldKeep; }

    // once, by the engine: the parameter table the voice reads
    void setParameters (const EngineParameter* table) noexcept { parameters = table; }

private:
    // Everything that exists once per oscillator, filter section and amplifier.
    struct OscillatorUnit
    {
        Oscillator main;
        Oscillator partner; // sub-oscillator or hard-sync master
        SlewLimiter pitchEnvelope;
        float level = 0.0f;
        float subLevel = 0.0f;
        float route = 0.0f;
    };

    struct AmpUnit
    {
        Envelope envelope;
        EqualPowerPanner panner;
        Decimator decimator;
        float gain = 0.0f;
    };

    struct ModulationUnit
    {
        Oscillator lfo;
        Envelope fade;
        Envelope filterEnvelope;
        FilterSection filter;
        float offsetMemory = 0.0f;
    };

    // The rows of one of the voice's four main envelopes.
    struct EnvelopeRows
    {
        int slope, velocityToAttack, attack, decay, sustain, sustainTime, freeRunning, release, loop;
    };

    static EnvelopeRows filterEnvelopeRows (int unit) noexcept;
    static EnvelopeRows ampEnvelopeRows (int unit) noexcept;

    struct Targets
    {
        std::array<float, 2> ampGain{};
        std::array<float, 2> oscLevel{};
        std::array<float, 2> subLevel{};
        std::array<bool, 2> syncMode{};
        std::array<float, 2> oscRoute{};
        float noiseRoute = 0.0f;
        float send = 0.0f;
    };

    float value (int index) const noexcept { return parameters[index].getValue(); }
    bool isOn (int index) const noexcept { return value (index) >= 0.5f; }

    void closeGates() noexcept;
    void configureEnvelope (Envelope& envelope, const EnvelopeRows& rows,
                            float velocityForAttack) const noexcept;
    Targets readTargets() const noexcept;
    void drawPitchError() noexcept;
    std::array<float, 2> runLfos (const SubBlockInputs& inputs) noexcept;
    std::array<float, 2> ampLevels (const std::array<float, 2>& lfo, const Targets& targets) const noexcept;
    void snapSmoothedValues (const Targets& targets, const std::array<float, 2>& amp) noexcept;
    std::array<float, 2> runFilterEnvelopes (float velocityForAttack, const SubBlockInputs& inputs) noexcept;
    std::array<float, 2> runAmpEnvelopes (float velocityForAttack, const std::array<float, 2>& amp) noexcept;
    void startFade (float seconds) noexcept;
    bool runHandOverFade() noexcept;
    float runVibrato (const SubBlockInputs& inputs) noexcept;
    bool startGlideAndPitchEnvelopes() noexcept;
    void renderOscillator (int unit, float lfo, float vibrato, bool noGlide, const SubBlockInputs& inputs,
                           const Targets& targets) noexcept;
    void renderNoise (MultimodeFilter::Batch& noiseFilters) noexcept;
    void routePaths (const Targets& targets) noexcept;
    void queueSections (MultimodeFilter::Batch& first, MultimodeFilter::Batch& second) noexcept;
    void renderOutput (float* left, float* right) noexcept;
    void restartOnNewKey() noexcept;

    float* work (int channel) noexcept { return workBuffers[static_cast<std::size_t> (channel)].data(); }
    float* out (int channel) noexcept { return outBuffers[static_cast<std::size_t> (channel)].data(); }

    float sampleRate = 44100.0f;
    int blockSize = kBlockSize;

    // 0: path 1; 1: path 2; 2, 3: amplifier gain signals, later the right sides of the paths
    std::array<std::array<float, kBlockSize>, 4> outBuffers{};
    // 0, 1: oscillators; 2: noise, sub-oscillator or sync timing; 3, 4: the paths (88200 Hz)
    std::array<std::array<float, kOversampledBlockSize>, 5> workBuffers{};

    std::array<OscillatorUnit, 2> oscillators;
    Oscillator noiseSource;
    MultimodeFilter noiseFilter;
    Oscillator vibratoLfo;
    Envelope vibratoFade;
    std::array<ModulationUnit, 2> modulation;
    std::array<AmpUnit, 2> amps;

    float levelCoefficient = 0.0f;
    float noiseRoute = 0.0f;
    float filter1Send = 0.0f;

    bool amp1Legato = false;
    bool amp2Legato = false;
    bool freshStart = true;
    bool restartWasGated = false;
    std::uint8_t currentNote = 0;
    std::uint8_t currentVelocity = 0;
    std::int8_t currentUnisonPosition = 0;
    float restartFade = 0.0f; // the fade's level: 1 down to 0 while a hand-over or cut runs
    float fadeStep = 0.0f;    // per sample
    bool isCutting = false;   // the running fade ends the voice rather than restarting it
    float vibratoDepth = 0.0f;
    float previousPitch = 60.0f;
    float currentPitch = 60.0f;
    std::array<float, 4> vibratoRandom{};

    // What beginRender leaves for the later steps of the sub-block.
    Targets blockTargets;
    const std::uint8_t* blockChangedFlags = nullptr;
    std::array<float, 2> blockLfo{};         // the LFO values
    std::array<float, 2> blockEnvelopes{};   // the filter envelopes' values
    std::array<float, 2> blockAmpEnvStart{}; // the amplifier envelopes' first values
    std::array<bool, 2> isSectionQueued{};   // whether each filter section was queued
    bool restartDue = false;
};
