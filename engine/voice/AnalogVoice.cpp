/*
 * Renders one voice: two oscillators with optional sub-oscillator or hard sync, plus filtered
 * noise, all mixed into two paths at twice the sample rate, each through its own filter and
 * decimator, then an amplifier envelope, level and panner per path at the host rate. The engine
 * calls the stages in a fixed order each sub-block: beginRender, queueFilters, mixSend,
 * queueDecimators, finishRender. Between those calls the batches process the queued filters and
 * decimators. blockTargets, blockLfo, blockEnvelopes, blockAmpEnvStart and restartDue carry values
 * from beginRender to the later stages. A note taken over from another key first fades the old one
 * out, then restarts in finishRender.
 */
#include "engine/voice/AnalogVoice.h"

#include "engine/EngineParameter.h"
#include "engine/EngineParameterTable.h"
#include "engine/dsp/ControlSmoother.h"
#include "engine/dsp/EngineRandom.h"
#include "engine/dsp/FastMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
namespace P = EngineParameterIndex;

// The second oscillator, filter, amplifier and LFO have the same rows as the first, this
// many rows further on.
constexpr int kOscStride = P::kOsc2Enabled - P::kOsc1Enabled;
constexpr int kFilterStride = P::kFilter2Enabled - P::kFilter1Enabled;
constexpr int kAmpStride = P::kAmp2Enabled - P::kAmp1Enabled;
constexpr int kLfoStride = P::kLFO2Enabled - P::kLFO1Enabled;
// These asserts check that rows deep inside each block also lie one stride apart, not just the
// Enabled rows, so the unit helpers below reach unit 2's row for any unit 1 row used here.
static_assert (P::kOsc2SyncRatio - P::kOsc1SyncRatio == kOscStride);
static_assert (P::kFilter2ResModEnv - P::kFilter1ResModEnv == kFilterStride);
static_assert (P::kFilter2Frequency - P::kFilter1Frequency == kFilterStride);
static_assert (P::kAmp2LevelModKeyboard - P::kAmp1LevelModKeyboard == kAmpStride);
static_assert (P::kLFO2Attack - P::kLFO1Attack == kLfoStride);

// Unit 0 gives firstRow itself; unit 1 gives the matching row of the second oscillator, firstRow +
// kOscStride. The three helpers below work the same way for their own blocks.
constexpr int osc (int unit, int firstRow) noexcept
{
    return firstRow + unit * kOscStride;
}
constexpr int filter (int unit, int firstRow) noexcept
{
    return firstRow + unit * kFilterStride;
}
constexpr int amp (int unit, int firstRow) noexcept
{
    return firstRow + unit * kAmpStride;
}
constexpr int lfo (int unit, int firstRow) noexcept
{
    return firstRow + unit * kLfoStride;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Modulators run at sampleRate / 32, one value per sub-block: 1378.125 updates per second at 44100
// Hz.
constexpr float kControlBlocks = 32.0f; // sub-block length: LFOs and fades run once per sub-block
constexpr float kMs = 0.001f;
// A level in dB becomes 10^(dB * 0.05): -6 dB gives about 0.501, 0 dB gives 1.
constexpr float kDbToExponent = 0.05f; // dB / 20
// readTargets only passes levels strictly above this; -41 dB and below give an amplifier gain of
// exactly 0.
constexpr float kSilentAmpLevelDb = -41.0f;
constexpr float kStraightSlope = 0.5f;
constexpr float kCurvedSlope = 0.2f;       // 80 % of the way at half time
constexpr float kSustainForever = 1000.0f; // sustain times from here on hold until the key is released
constexpr float kHandOverFadeSeconds = 0.001f;
// A cut (all sound off) ramps the voice out over 5 ms: short enough to be "at once", long enough
// that the ramp's own step stays below the waveform's for fundamentals above about 32 Hz.
constexpr float kCutFadeSeconds = 0.005f;

// Pitch and filter modulation beyond this many octaves from the base frequency meets the
// oscillators' 40 kHz limit or the cutoff bounds anyway; bounding the exponent where the
// voice forms it keeps 2^x and the clamps after it finite for any combination of settings.
constexpr float kMaxPitchOctaves = 24.0f;

// Pitch envelope: amount in semitones and time in seconds from the 0..100 controls
// (amount about 72 semitones at 100; time 18.7 ms at 0, 0.43 s at 50, 10 s at 100).
constexpr float kPitchEnvAmountSlope = 0.06356349f;
constexpr float kPitchEnvAmountOffset = 2.0780933f;
// At an initial value of 0, exp(-kPitchEnvAmountOffset) is about 0.12517, so subtracting this
// leaves an amount near zero.
constexpr float kPitchEnvAmountZero = 0.12516867f;
constexpr float kPitchEnvTimeSlope = 0.062795825f;
constexpr float kPitchEnvTimeOffset = 3.9769974f;

// Each call takes one value from engineRandom(), so the number and order of calls decide which
// values later draws get. Callers map the result to -1..1 with x * 2 - 1.
float drawUnit() noexcept
{
    return static_cast<float> (static_cast<std::uint32_t> (engineRandom())) * EngineRandom::kUnitScale;
}

float smooth (float current, float target, float coefficient) noexcept
{
    return ControlSmoothing::step (current, target, coefficient);
}

// Runs body (i, value) over numSamples while a smoothed value steps towards its target once
// per sample, and returns where it ended. Once the value equals its target, a step gives
// the same value bit for bit every time after the first, so the loop then runs with that
// constant: same result, and the compiler can vectorise it.
template <typename Body>
float glide (float current, float target, float coefficient, int numSamples, Body&& body) noexcept
{
    if (current == target)
    {
        // The one step is still taken so that the returned value is bit for bit what the
        // per-sample loop would have ended on.
        const float settled = smooth (current, target, coefficient);
        for (int i = 0; i < numSamples; ++i)
            body (i, settled);
        return settled;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        current = smooth (current, target, coefficient);
        body (i, current);
    }
    return current;
}

float secondsOrForever (float sustainTime) noexcept
{
    return sustainTime >= kSustainForever ? kInfinity : sustainTime;
}

// Whether a free-running envelope keeps its gate after the key is released, by its loop
// setting (1..4) and state. A finished envelope is never held: holding it would keep a
// silent voice from ever becoming free.
bool holdsGate (int loop, int state) noexcept
{
    const bool finished = state == Envelope::kIdle || state == Envelope::kFinished;
    const bool attackOrDecay = state == Envelope::kAttack || state == Envelope::kDecay;

    if (finished)
        return false;

    // Loop 1 holds the gate in any unfinished state. Loop 2 holds it only through attack and
    // decay, so the envelope can release from sustain. Loop 3 also holds it through release. Any
    // other value never holds.
    switch (loop)
    {
        case 1:
            return true;
        case 2:
            return attackOrDecay;
        case 3:
            return attackOrDecay || state == Envelope::kRelease;
        default:
            return false;
    }
}
} // namespace

//==============================================================================
AnalogVoice::AnalogVoice() noexcept
{
    auto setUpFilter = [] (MultimodeFilter& f)
    {
        f.setMode (4); // 24 dB low-pass
        f.setCutoff (1000.0f);
        f.setResonance (0.0f);
        f.setInputDrive (1.0f);
        f.setGainCompensation (1.0f);
    };
    // prepare() later switches the noise filter to mode 1 with zero drive, so these settings apply
    // only until it runs.
    setUpFilter (noiseFilter);

    for (auto& a : amps)
        a.panner.setPan (0.5f);

    // With unlimited rates and a zero initial value, the slew limiter passes its zero input
    // straight through. Pitch envelopes stay at 0 until startGlideAndPitchEnvelopes gives them
    // rates.
    for (auto& o : oscillators)
    {
        o.pitchEnvelope.setRiseRate (kInfinity);
        o.pitchEnvelope.setFallRate (kInfinity);
        o.pitchEnvelope.setInitialValue (0.0f);
    }
}

void AnalogVoice::prepare (float newSampleRate, int newBlockSize) noexcept
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    const float oversampledRate = 2.0f * sampleRate;
    // Oscillators and filters run at twice the host rate in kOversampledBlockSize blocks. LFOs,
    // fades, filter envelopes and pitch envelopes give one value per sub-block at this control
    // rate.
    const float controlRate = sampleRate / kControlBlocks;

    for (auto& o : oscillators)
    {
        for (auto* source : {&o.main, &o.partner})
        {
            source->prepare (oversampledRate, kOversampledBlockSize);
            source->setBandLimited (true);
            source->setNoiseNormalised (true);
            source->setTriangleLevel (0.0f);
            source->setSampleHoldLevel (0.0f);
            source->setPulseWidth (0.5f);
        }
        // Only the main oscillator takes sync. The partner is either the sync master or the
        // sub-oscillator, as renderOscillator chooses.
        o.main.setSyncEnabled (true);
        o.pitchEnvelope.prepare (controlRate);
    }

    noiseSource.prepare (oversampledRate, kOversampledBlockSize);
    noiseSource.setBandLimited (false);
    noiseSource.setNoiseNormalised (true);
    // The noise source plays only the noise shape, without band-limiting. Its level comes from
    // setNoiseLevel in renderNoise.
    noiseSource.selectOnlyShape (Oscillator::Shape::noise);
    noiseSource.setFrequency (1.0f);
    noiseSource.setPulseWidth (0.0f);

    for (auto& m : modulation)
    {
        m.filter.prepare (oversampledRate);
        m.filterEnvelope.prepare (controlRate, 1);
        m.filterEnvelope.setAttackFromStartLevel (false);
        m.fade.prepare (controlRate, 1);
        m.lfo.prepare (controlRate, 1);
        m.lfo.setSyncEnabled (false);
        m.lfo.setGlideTime (0.0f);
    }

    noiseFilter.prepare (oversampledRate);
    noiseFilter.setGainCompensation (1.0f);
    noiseFilter.setMode (1); // 6 dB low-pass
    noiseFilter.setResonance (0.0f);
    noiseFilter.setInputDrive (0.0f); // no saturation

    for (auto& a : amps)
    {
        // Amplifier envelopes run at the host rate and fill kBlockSize per-sample gains each
        // sub-block. runAmpEnvelopes writes those gains into out (2) and out (3).
        a.envelope.prepare (sampleRate, kBlockSize);
        a.envelope.setAttackFromStartLevel (false);
        a.panner.prepare (sampleRate);
        a.decimator.init();
    }

    vibratoFade.prepare (controlRate, 1);
    vibratoFade.setAttackSlope (kStraightSlope);
    vibratoFade.setDecaySlope (kStraightSlope);
    vibratoFade.setSustainSlope (kStraightSlope);
    vibratoFade.setReleaseSlope (kStraightSlope);
    vibratoFade.setSustainLevel (1.0f);

    vibratoLfo.prepare (controlRate, 1);
    vibratoLfo.selectOnlyShape (Oscillator::Shape::sine);
    vibratoLfo.setBandLimited (false);
    vibratoLfo.setNoiseNormalised (false);
    vibratoLfo.setSyncEnabled (false);

    // This is a 5 ms smoothing coefficient at the oversampled rate. glide steps with it for
    // levels, routes and the send.
    levelCoefficient = ControlSmoothing::coefficient (0.005f, oversampledRate);
    previousPitch = 60.0f;
}

// The flags let a legato restart keep an amplifier envelope running (resetAmp false). clearRestart
// is true only when the previous note's gate state should be forgotten.
void AnalogVoice::reset (bool resetAmp1, bool resetAmp2, bool clearRestart) noexcept
{
    // The order of these resets is the order of their random draws.
    oscillators[0].partner.reset();
    oscillators[1].partner.reset();
    oscillators[0].main.reset();
    oscillators[1].main.reset();
    noiseSource.reset();

    for (auto& m : modulation)
        m.filter.reset();
    noiseFilter.reset();

    for (auto& a : amps)
        a.decimator.reset();

    if (resetAmp1)
        amps[0].envelope.reset();
    if (resetAmp2)
        amps[1].envelope.reset();

    for (auto& a : amps)
        a.panner.snap();
    for (auto& o : oscillators)
        o.pitchEnvelope.snap();

    for (auto& m : modulation)
    {
        m.filterEnvelope.reset();
        m.fade.reset();
    }
    vibratoFade.reset();
    vibratoLfo.reset();
    for (auto& m : modulation)
        m.lfo.reset();

    // The fades are opened here, so LFO and vibrato delay and attack count from the note start.
    vibratoFade.setGate (true);
    for (auto& m : modulation)
    {
        m.fade.setGate (true);
        // A zero offset memory keeps a retriggered LFO's first block from subtracting an earlier
        // note's offset.
        m.offsetMemory = 0.0f;
    }

    // freshStart makes the next beginRender draw new random errors, snap smoothed values and set
    // up glide and pitch envelopes.
    freshStart = true;
    if (clearRestart)
        restartWasGated = false;
    restartFade = 0.0f;
    isCutting = false;
}

void AnalogVoice::startNote (int noteNumber, int noteVelocity, int position, int zone,
                             NoteEventQueue* keyOwner, std::uint64_t age) noexcept
{
    // The gate is read before Voice::startNote runs. restartWasGated then records whether the old
    // note was still held, which decides a legato glide.
    const bool wasGated = gate;
    Voice::startNote (noteNumber, noteVelocity, position, zone, keyOwner, age);

    if (!isFree())
    {
        // Taken from another key: fade the old note out, then restart (end of render). A fade
        // already running (a hand-over or a cut) goes on from where it is rather than jumping
        // back to full level, and now ends in the new key.
        if (restartFade <= 0.0f)
            startFade (kHandOverFadeSeconds);
        isCutting = false;
        restartWasGated = wasGated;
        return;
    }

    // A free voice adopts the key at once, with a full reset, instead of waiting for a fade.
    currentNote = note;
    currentVelocity = velocity;
    currentUnisonPosition = unisonPosition;
    reset (true, true, true);
    restartOnNewKey();
}

void AnalogVoice::cut() noexcept
{
    if (isFree())
        return;

    Voice::noteOff();
    // If a hand-over fade is already running, the cut continues it, and setting isCutting makes
    // its end reset the voice instead of restarting.
    if (restartFade <= 0.0f)
        startFade (kCutFadeSeconds);
    isCutting = true;
}

void AnalogVoice::startFade (float seconds) noexcept
{
    restartFade = 1.0f;
    // The step is per host sample: 5 ms at 48000 Hz is 240 samples, so each sample subtracts
    // 1/240.
    fadeStep = 1.0f / (seconds * sampleRate);
}

bool AnalogVoice::isFree() const noexcept
{
    // A hand-over fade must reach its restart, or the new key would be lost.
    if (restartFade > 0.0f)
        return false;

    // A disabled amplifier's envelope does not count, so a voice whose enabled amplifiers have
    // finished is free even if the other envelope is still active.
    for (int unit = 0; unit < 2; ++unit)
        if (isOn (amp (unit, P::kAmp1Enabled)) && amps[static_cast<std::size_t> (unit)].envelope.isActive())
            return false;

    return true;
}

//==============================================================================
void AnalogVoice::beginRender (const std::uint8_t* changedFlags, const SubBlockInputs& inputs,
                               MultimodeFilter::Batch& noiseFilters) noexcept
{
    // Gates are closed again on every sub-block while the key is up. A free-running envelope held
    // by its loop setting is released in a later block, once its state no longer holds it.
    if (!gate)
        closeGates();

    // Targets and change flags are stored for queueFilters, mixSend and finishRender later in the
    // same sub-block.
    blockTargets = readTargets();
    blockChangedFlags = changedFlags;
    const auto& targets = blockTargets;

    // The pitch error is drawn before ampLevels reads currentPitch for keyboard scaling.
    if (freshStart)
        drawPitchError();

    const auto lfoValues = runLfos (inputs);
    const auto ampTargets = ampLevels (lfoValues, targets);
    const float velocityForAttack = static_cast<float> (currentVelocity) / 64.0f - 1.0f;

    // On a fresh start the smoothed levels jump to their targets instead of gliding from the
    // previous note's values.
    if (freshStart)
        snapSmoothedValues (targets, ampTargets);

    blockEnvelopes = runFilterEnvelopes (velocityForAttack, inputs);
    blockAmpEnvStart = runAmpEnvelopes (velocityForAttack, ampTargets);
    // The fade must run after runAmpEnvelopes, because it scales the gain signals that call has
    // just written to out (2) and out (3).
    restartDue = runHandOverFade();
    const float vibrato = runVibrato (inputs);
    const bool noGlide = freshStart && startGlideAndPitchEnvelopes();

    // Oscillators write work (0) and work (1) and may use work (2) to work (4) as scratch. The
    // noise must come after them, because it overwrites work (2).
    renderOscillator (0, lfoValues[0], vibrato, noGlide, inputs, targets);
    renderOscillator (1, lfoValues[1], vibrato, noGlide, inputs, targets);
    renderNoise (noiseFilters);
    blockLfo = lfoValues;
}

void AnalogVoice::queueFilters (MultimodeFilter::Batch& first, MultimodeFilter::Batch& second) noexcept
{
    // routePaths reads the two oscillator buffers and the noise buffer and writes path 1 into work
    // (3) and path 2 into work (4). queueSections then hands those paths to the filter batches.
    routePaths (blockTargets);
    queueSections (first, second);
}

void AnalogVoice::mixSend() noexcept
{
    float* path1 = work (3);
    float* path2 = work (4);
    // Filter 1 is finished before path 1 is added into path 2, so path 2 hears the filtered path 1
    // whenever filter 1 is on.
    if (isSectionQueued[0])
        modulation[0].filter.finish (path1);

    // path 2 also hears path 1 (filtered when filter 1 is on)
    filter1Send = glide (filter1Send, blockTargets.send, levelCoefficient, kOversampledBlockSize,
                         [path1, path2] (int i, float send) { path2[i] += send * path1[i]; });
}

void AnalogVoice::queueDecimators (Decimator::Batch& batch) noexcept
{
    // Filter 2 is finished only after mixSend has added the send, so path 2's filter output
    // includes path 1. Each path then goes through its own decimator into out (0) and out (1).
    if (isSectionQueued[1])
        modulation[1].filter.finish (work (4));

    static_assert (kOversampledBlockSize == Decimator::kBatchInputSize);
    for (int unit = 0; unit < 2; ++unit)
        batch.add (amps[static_cast<std::size_t> (unit)].decimator, work (3 + unit), out (unit));
}

void AnalogVoice::finishRender (float* left, float* right) noexcept
{
    renderOutput (left, right);

    // The cut's ramp has reached silence only when the fade hits zero in this sub-block.
    if (restartDue && isCutting)
    {
        // The cut's ramp has reached silence: the voice ends here, free for any key.
        reset (true, true, true);
    }
    else if (restartDue)
    {
        currentNote = note;
        currentVelocity = velocity;
        currentUnisonPosition = unisonPosition;
        // A legato amplifier keeps its envelope through the restart. restartWasGated is kept too,
        // so the glide decision can use it.
        reset (!amp1Legato, !amp2Legato, false);
        restartOnNewKey();
    }
    else
    {
        // freshStart stays set after a restart, because reset() sets it again for the next
        // sub-block.
        freshStart = false;
    }
}

void AnalogVoice::restartOnNewKey() noexcept
{
    // Pitch envelopes are not gated; reset() snaps them to their initial value instead.
    for (auto& m : modulation)
        m.filterEnvelope.setGate (true);
    for (auto& a : amps)
        a.envelope.setGate (true);
}

void AnalogVoice::closeGates() noexcept
{
    auto close = [this] (Envelope& envelope, const EnvelopeRows& rows)
    {
        // The loop value is rounded to a whole number within 0..5 before holdsGate reads it. Only
        // free-running envelopes can be held.
        const bool held = isOn (rows.freeRunning) &&
                          holdsGate (FastMath::nearestWhole (value (rows.loop), 0, 5), envelope.getState());
        if (!held)
            envelope.setGate (false);
    };

    for (int unit = 0; unit < 2; ++unit)
    {
        const auto u = static_cast<std::size_t> (unit);
        close (modulation[u].filterEnvelope, filterEnvelopeRows (unit));
        close (amps[u].envelope, ampEnvelopeRows (unit));
    }
}

AnalogVoice::Targets AnalogVoice::readTargets() const noexcept
{
    Targets t;

    for (int unit = 0; unit < 2; ++unit)
    {
        const auto u = static_cast<std::size_t> (unit);
        const float ampLevelDb = value (amp (unit, P::kAmp1Level));
        // A disabled amplifier, or one at -41 dB or below, gets zero gain. For example, -6 dB
        // gives about 0.501.
        t.ampGain[u] = isOn (amp (unit, P::kAmp1Enabled)) && ampLevelDb > kSilentAmpLevelDb
                           ? FastMath::pow (10.0f, ampLevelDb * kDbToExponent)
                           : 0.0f;

        t.oscLevel[u] = FastMath::pow (10.0f, value (osc (unit, P::kOsc1Level)) * kDbToExponent);
        // A SubSync value of 2 or more selects hard sync. Sync also forces the sub level to 0.
        t.syncMode[u] = value (osc (unit, P::kOsc1SubSync)) >= 1.5f;

        // Sub level 0..100 maps to -40..0 dB; 0 switches the sub-oscillator off.
        const float subLevel = value (osc (unit, P::kOsc1SubLevel));
        // Sub level 50 gives 50 * 0.4 - 40 = -20 dB, a gain of 0.1.
        t.subLevel[u] = t.syncMode[u] || subLevel == 0.0f
                            ? 0.0f
                            : FastMath::pow (10.0f, (subLevel * 0.39999998f - 40.0f) * kDbToExponent);

        t.oscRoute[u] = value (osc (unit, P::kOsc1F1F2));
    }

    t.noiseRoute = value (P::kNoiseF1F2);
    // The send is a percentage: 100 adds all of path 1 into path 2.
    t.send = value (P::kFilter1ToF2) * 0.01f;
    return t;
}

void AnalogVoice::drawPitchError() noexcept
{
    // The previous pitch is kept for glide times that depend on the interval.
    previousPitch = currentPitch;
    // 100 % keyboard error is +-1/8 semitone
    currentPitch = static_cast<float> (currentNote) +
                   (drawUnit() * 2.0f - 1.0f) * value (P::kKeyboardError) * 0.01f * 0.125f;
}

// Gives each LFO's value for this sub-block, scaled by its delay-and-attack fade. A disabled LFO
// gives 0, but its fade still advances.
std::array<float, 2> AnalogVoice::runLfos (const SubBlockInputs& inputs) noexcept
{
    std::array<float, 2> result{};
    const std::array<float, 2> rates{inputs.lfo1RateHz, inputs.lfo2RateHz};
    const std::array<float, 2> enginePhases{inputs.lfo1Phase, inputs.lfo2Phase};

    for (int unit = 0; unit < 2; ++unit)
    {
        const auto u = static_cast<std::size_t> (unit);
        auto& m = modulation[u];
        const float offset = value (lfo (unit, P::kLFO1Offset)) / 360.0f;

        if (isOn (lfo (unit, P::kLFO1Enabled)))
        {
            m.lfo.setPulseWidth (value (lfo (unit, P::kLFO1PulseWidth)) * 0.01f);
            m.lfo.selectOnlyShape (Oscillator::lfoShapeForParameter (value (lfo (unit, P::kLFO1Waveform))));
            m.lfo.setFrequency (rates[u]);

            // Without retrigger every voice follows the engine's clock; with it the LFO runs
            // from the note start. Either way the offset is applied on top.
            const float base =
                isOn (lfo (unit, P::kLFO1Retrig)) ? m.lfo.getPhase() - m.offsetMemory : enginePhases[u];
            m.lfo.setPhase (std::fmod (offset + base, 1.0f));
            m.lfo.process (nullptr, nullptr, nullptr, &result[u], nullptr, nullptr, nullptr);
        }

        // The offset is remembered even while the LFO is off, so switching it on with retrigger
        // subtracts the right value.
        m.offsetMemory = offset;
    }

    for (int unit = 0; unit < 2; ++unit)
    {
        const auto u = static_cast<std::size_t> (unit);
        auto& fade = modulation[u].fade;
        fade.setDelayTime (value (lfo (unit, P::kLFO1Delay)) * kMs);
        fade.setAttackTime (value (lfo (unit, P::kLFO1Attack)) * kMs);
        float f = 0.0f;
        fade.process (&f);
        result[u] *= f;
    }

    return result;
}

std::array<float, 2> AnalogVoice::ampLevels (const std::array<float, 2>& lfoValues,
                                             const Targets& targets) const noexcept
{
    std::array<float, 2> result{};
    const float keyOctaves = (currentPitch - 60.0f) / 12.0f;
    const float velocityOffset = (static_cast<float> (currentVelocity) - 64.0f) / 127.0f;

    for (int unit = 0; unit < 2; ++unit)
    {
        const auto u = static_cast<std::size_t> (unit);
        // Keyboard and velocity scale the level exponentially: note 72 with a keyboard amount of 1
        // gives 2^1, twice the gain.
        const float shape = FastMath::exp2 (keyOctaves * value (amp (unit, P::kAmp1LevelModKeyboard)) +
                                            velocityOffset * value (amp (unit, P::kAmp1VelEnv)));
        // An LFO swing deeper than the level would make the product negative; positivePart clamps
        // that to silence.
        result[u] = FastMath::positivePart (
            shape * (lfoValues[u] * value (amp (unit, P::kAmp1LevelModLFO1)) + 1.0f) * targets.ampGain[u]);
    }

    return result;
}

void AnalogVoice::snapSmoothedValues (const Targets& targets, const std::array<float, 2>& ampTargets) noexcept
{
    for (std::size_t u = 0; u < 2; ++u)
    {
        oscillators[u].level = targets.oscLevel[u];
        oscillators[u].subLevel = targets.subLevel[u];
        oscillators[u].route = targets.oscRoute[u];
        amps[u].gain = ampTargets[u];
    }
    noiseRoute = targets.noiseRoute;
    filter1Send = targets.send;

    // Unison members start their amplifiers one after the other: positions -1, +1 first,
    // then -3, +3 and so on.
    const int position = currentUnisonPosition;
    // Position -1 maps to 0 delay units, +1 to 1, -3 to 2 and +3 to 3. With UnisonDelay 10,
    // position +3 waits 3 * 0.001 * 10 = 0.03 s.
    const int units = position >= 0 ? position : -position - 1;
    const float delaySeconds = static_cast<float> (units) * 0.001f * value (P::kUnisonDelay);

    for (auto& a : amps)
        a.envelope.setDelayTime (delaySeconds);
}

AnalogVoice::EnvelopeRows AnalogVoice::filterEnvelopeRows (int unit) noexcept
{
    // The rows must follow EnvelopeRows' field order: slope, velocity to attack, attack, decay,
    // sustain, sustain time, free running, release, loop.
    return {filter (unit, P::kFilter1EnvSlope),   filter (unit, P::kFilter1EnvVelAtt),
            filter (unit, P::kFilter1EnvAttack),  filter (unit, P::kFilter1EnvDecay),
            filter (unit, P::kFilter1EnvSustain), filter (unit, P::kFilter1EnvSustainTime),
            filter (unit, P::kFilter1EnvFree),    filter (unit, P::kFilter1EnvRelease),
            filter (unit, P::kFilter1EnvLoop)};
}

AnalogVoice::EnvelopeRows AnalogVoice::ampEnvelopeRows (int unit) noexcept
{
    return {amp (unit, P::kAmp1Slope), amp (unit, P::kAmp1VelAtt),  amp (unit, P::kAmp1Attack),
            amp (unit, P::kAmp1Decay), amp (unit, P::kAmp1Sustain), amp (unit, P::kAmp1SustainTime),
            amp (unit, P::kAmp1Free),  amp (unit, P::kAmp1Release), amp (unit, P::kAmp1Loop)};
}

void AnalogVoice::configureEnvelope (Envelope& envelope, const EnvelopeRows& rows,
                                     float velocityForAttack) const noexcept
{
    const float slope = isOn (rows.slope) ? kCurvedSlope : kStraightSlope;
    const bool isFreeRunning = isOn (rows.freeRunning);
    const float loop = value (rows.loop);

    envelope.setAttackSlope (slope);
    envelope.setDecaySlope (slope);
    envelope.setSustainSlope (slope);
    envelope.setReleaseSlope (slope);
    // velocity above 64 shortens the attack, below lengthens it
    envelope.setAttackTime (FastMath::exp2 (value (rows.velocityToAttack) * -0.375f * velocityForAttack) *
                            value (rows.attack) * kMs);
    envelope.setDecayTime (value (rows.decay) * kMs);
    envelope.setSustainLevel (value (rows.sustain));
    envelope.setSustainTime (secondsOrForever (value (rows.sustainTime)));
    // Loop setting 4 turns free running off but still lets the envelope repeat after release when
    // the free-running row is on.
    envelope.setFreeRun (isFreeRunning && loop != 4.0f);
    envelope.setReleaseTime (value (rows.release) * kMs);
    envelope.setLoopMode (Envelope::loopModeForParameter (loop));
    envelope.setRepeatAfterRelease (isFreeRunning);
}

std::array<float, 2> AnalogVoice::runFilterEnvelopes (float velocityForAttack,
                                                      const SubBlockInputs& inputs) noexcept
{
    std::array<float, 2> result{};
    const std::array<float, 2> shared{inputs.sharedEnvelope1, inputs.sharedEnvelope2};
    const float velocityOffset = (static_cast<float> (currentVelocity) - 64.0f) / 127.0f;

    for (int unit = 0; unit < 2; ++unit)
    {
        const auto u = static_cast<std::size_t> (unit);
        auto& envelope = modulation[u].filterEnvelope;
        configureEnvelope (envelope, filterEnvelopeRows (unit), velocityForAttack);

        float e = 0.0f;
        // The envelope is processed even in legato mode, so its state keeps advancing while the
        // shared envelope is used.
        envelope.process (&e);

        // In legato mode every voice follows the one envelope the engine gates while any key is held.
        result[u] = isOn (filter (unit, P::kFilter1EnvLegato))
                        ? shared[u]
                        : FastMath::exp2 (velocityOffset * value (filter (unit, P::kFilter1EnvVelEnv))) * e;
    }

    return result;
}

std::array<float, 2> AnalogVoice::runAmpEnvelopes (float velocityForAttack,
                                                   const std::array<float, 2>& ampTargets) noexcept
{
    std::array<float, 2> firstValues{};

    for (int unit = 0; unit < 2; ++unit)
    {
        const auto u = static_cast<std::size_t> (unit);
        auto& a = amps[u];
        auto& envelope = a.envelope;
        configureEnvelope (envelope, ampEnvelopeRows (unit), velocityForAttack);

        float* gainSignal = out (2 + unit);
        // The envelope fills all kBlockSize gains, and the first one is kept before the level is
        // applied. renderOutput uses that raw value for pan modulation.
        envelope.process (gainSignal);
        firstValues[u] = gainSignal[0];

        // The amplifier level glides per host sample and multiplies into the envelope's gains.
        a.gain = glide (a.gain, ampTargets[u], levelCoefficient, kBlockSize,
                        [gainSignal] (int i, float g) { gainSignal[i] *= g; });
    }

    return firstValues;
}

bool AnalogVoice::runHandOverFade() noexcept
{
    if (restartFade <= 0.0f)
        return false;

    // a straight fade: 1 ms (45 samples at 44100 Hz) for a hand-over, 5 ms for a cut
    const float step = fadeStep;
    float fade = restartFade;
    float* gain1 = out (2);
    float* gain2 = out (3);

    for (int i = 0; i < kBlockSize; ++i)
    {
        // The fade runs after the level glide, so it multiplies the final gains of both
        // amplifiers. positivePart stops it at exactly 0.
        fade = FastMath::positivePart (fade - step);
        gain1[i] *= fade;
        gain2[i] *= fade;
    }

    restartFade = fade;
    if (fade > 0.0f)
        return false;

    // True is returned only on the sub-block where the fade reaches zero; finishRender then
    // restarts or resets.
    restartFade = 0.0f;
    return true;
}

float AnalogVoice::runVibrato (const SubBlockInputs& inputs) noexcept
{
    // The four spreads are drawn on every fresh start, even with vibrato off, so the draws that
    // follow do not depend on the vibrato switch. An error of 100 gives up to plus or minus 10 %.
    if (freshStart)
    {
        const float spread = value (P::kVibratoError) * 0.001f;
        for (auto& r : vibratoRandom) // delay, attack, rate, depth
            r = (drawUnit() * 2.0f - 1.0f) * spread;
    }

    if (!isOn (P::kVibratoEnabled))
        return 0.0f;

    vibratoFade.setDelayTime (
        FastMath::max (0.0f, value (P::kVibratoDelay) * kMs * (1.0f + vibratoRandom[0])));
    vibratoFade.setAttackTime (
        FastMath::max (0.0f, value (P::kVibratoAttack) * kMs * (1.0f + vibratoRandom[1])));
    float f = 0.0f;
    vibratoFade.process (&f);

    vibratoLfo.setFrequency (FastMath::max (0.0f, (1.0f + vibratoRandom[2]) * value (P::kVibratoRate)));
    vibratoDepth = FastMath::max (0.0f, (1.0f + vibratoRandom[3]) * value (P::kVibratoAmount));
    float s = 0.0f;
    vibratoLfo.process (nullptr, nullptr, nullptr, &s, nullptr, nullptr, nullptr);

    // the depth follows the modulation wheel: no wheel, no vibrato
    return (value (P::kVibratoMWAmt) + vibratoDepth) * 0.01f * f * s * inputs.modWheel;
}

bool AnalogVoice::startGlideAndPitchEnvelopes() noexcept
{
    float glideSeconds = isOn (P::kGlissandoEnabled) ? value (P::kGlissandoTime) * 0.01f : 0.0f;
    // In this mode the time is per octave: GlissandoTime 50 over 7 semitones gives 0.5 * 7 / 12,
    // about 0.29 s.
    if (isOn (P::kGlissandoMode))
        glideSeconds = glideSeconds * std::abs (currentPitch - previousPitch) / 12.0f; // time per octave

    for (auto& o : oscillators)
    {
        o.main.setGlideTime (glideSeconds);
        o.partner.setGlideTime (glideSeconds);
    }

    for (int unit = 0; unit < 2; ++unit)
    {
        auto& envelope = oscillators[static_cast<std::size_t> (unit)].pitchEnvelope;
        const float initial = value (osc (unit, P::kOsc1PitchEnvInitial));
        const float time = value (osc (unit, P::kOsc1PitchEnvTime));
        // The curve meets 0 at an initial value of 0 only up to the approximation (it gives
        // -1.5e-8 there); a negative amount would make negative slew rates that walk the
        // pitch away from the key for as long as the note lasts.
        const float amount = FastMath::positivePart (
            FastMath::exp (std::abs (initial) * kPitchEnvAmountSlope - kPitchEnvAmountOffset) -
            kPitchEnvAmountZero);
        const float seconds = FastMath::exp (time * kPitchEnvTimeSlope - kPitchEnvTimeOffset);
        envelope.setInitialValue (initial < 0.0f ? -amount : amount);
        // Equal rise and fall rates of amount / seconds bring the envelope from its initial value
        // to 0 in exactly the set time, either direction.
        envelope.setRiseRate (amount / seconds);
        envelope.setFallRate (amount / seconds);
    }

    // A key started on a free voice jumps to its pitch when glides are for legato playing only.
    return isOn (P::kGlissandoLegato) && !restartWasGated;
}

void AnalogVoice::renderOscillator (int unit, float lfoValue, float vibrato, bool noGlide,
                                    const SubBlockInputs& inputs, const Targets& targets) noexcept
{
    const auto u = static_cast<std::size_t> (unit);
    auto& o = oscillators[u];
    float* output = work (unit);

    if (!isOn (osc (unit, P::kOsc1Enabled)))
    {
        // A disabled oscillator's levels are snapped to their targets, so switching it back on
        // does not glide from stale values.
        std::fill (output, output + kOversampledBlockSize, 0.0f);
        o.level = targets.oscLevel[u];
        o.subLevel = targets.subLevel[u];
        return;
    }

    const auto shape = Oscillator::oscillatorShapeForParameter (value (osc (unit, P::kOsc1Waveform)));
    o.main.selectOnlyShape (shape);
    o.partner.selectOnlyShape (shape);
    // The pulse width is soft-clipped around 1.5 minus the LFO and width terms, then mapped by *
    // 0.5 + 0.5.
    o.main.setPulseWidth (FastMath::softClip (1.5f - (lfoValue * value (osc (unit, P::kOsc1PulseWidthLFO1)) +
                                                      value (osc (unit, P::kOsc1PulseWidth)) * 0.015f)) *
                              0.5f +
                          0.5f);

    float pitchEnvelope = 0.0f;
    const float zero = 0.0f;
    o.pitchEnvelope.process (&zero, &pitchEnvelope);

    // Octaves relative to 440 Hz. Key tracking pivots on note 60 and is squared, so 100 %
    // tracks exactly and 200 % four times; the unison detune is in octaves per position.
    const float keyTracking = value (osc (unit, P::kOsc1PitchModKeyboard)) * 0.01f;
    const float lfoDepth = value (osc (unit, P::kOsc1PitchModLFO1)) * 2.0f;
    // Note 60 stays fixed whatever the tracking: it gives -0.75 octaves, about 261.6 Hz. With
    // tracking at 200 %, note 72 goes 12 * 4 / 12 = 4 octaves above that. The LFO depth enters as
    // sign times square: a PitchModLFO1 of 0.5 gives plus or minus 1 octave at full LFO swing.
    const float octaves =
        ((pitchEnvelope + currentPitch - 60.0f) * (keyTracking * keyTracking) + 60.0f - 69.0f) / 12.0f *
            (value (P::kKeyboardStretchTuning) * 0.00083333335f + 1.0f) +
        value (P::kKeyboardOctave) + value (P::kKeyboardSemi) / 12.0f + value (P::kKeyboardDetune) / 12.0f +
        value (osc (unit, P::kOsc1Octave)) + value (osc (unit, P::kOsc1Semi)) / 12.0f +
        value (osc (unit, P::kOsc1Detune)) / 12.0f + inputs.pitchBendSemitones / 12.0f +
        static_cast<float> (currentUnisonPosition) * value (P::kUnisonDetune) +
        FastMath::sign (lfoDepth) * (lfoDepth * lfoDepth) * lfoValue + vibrato * 2.0f / 12.0f;
    const float frequency =
        440.0f * FastMath::exp2 (FastMath::clamp (octaves, -kMaxPitchOctaves, kMaxPitchOctaves));

    float* scratch = work (2);
    const float k = levelCoefficient;

    if (targets.syncMode[u])
    {
        // The partner is the unheard master; its timing restarts the slave.
        const float ratio = 1.0f + value (osc (unit, P::kOsc1SyncRatio)) * 0.19f;
        o.partner.setFrequency (frequency);
        o.main.setFrequency (frequency * ratio);
        if (noGlide)
        {
            o.partner.snapFrequency();
            o.main.snapFrequency();
        }
        // The partner's unheard pass and the main oscillator's process share scratch, work (3) and
        // work (4), in that order.
        o.partner.processUnheard (scratch, work (3), work (4));
        o.main.process (scratch, work (3), work (4), output, nullptr, nullptr, nullptr);
    }
    else
    {
        o.main.setFrequency (frequency);
        // Without sync, the partner is the sub-oscillator, one octave below.
        o.partner.setFrequency (frequency * 0.5f);
        if (noGlide)
        {
            o.partner.snapFrequency();
            o.main.snapFrequency();
        }
        if (o.subLevel == 0.0f && targets.subLevel[u] == 0.0f)
        {
            // A silent sub-oscillator only adds zeros, which change no sample (the output is
            // never -0), so it only advances; the main oscillator draws after it as before.
            o.partner.processUnheard();
            o.main.process (nullptr, nullptr, nullptr, output, nullptr, nullptr, nullptr);
            o.subLevel = smooth (o.subLevel, targets.subLevel[u], k); // where the glide settles
        }
        else
        {
            o.partner.process (nullptr, nullptr, nullptr, scratch, nullptr, nullptr, nullptr);
            o.main.process (nullptr, nullptr, nullptr, output, nullptr, nullptr, nullptr);
            o.subLevel = glide (o.subLevel, targets.subLevel[u], k, kOversampledBlockSize,
                                [output, scratch] (int i, float sub) { output[i] += sub * scratch[i]; });
        }
    }

    // The level glide comes after the sub is mixed in, so it scales main and sub together.
    o.level = glide (o.level, targets.oscLevel[u], k, kOversampledBlockSize,
                     [output] (int i, float level) { output[i] *= level; });
}

void AnalogVoice::renderNoise (MultimodeFilter::Batch& noiseFilters) noexcept
{
    float* noise = work (2);

    if (!isOn (P::kNoiseEnabled))
    {
        std::fill (noise, noise + kOversampledBlockSize, 0.0f);
        return;
    }

    noiseSource.setNoiseLevel (FastMath::pow (10.0f, value (P::kNoiseLevel) * kDbToExponent));
    noiseSource.process (nullptr, nullptr, nullptr, noise, nullptr, nullptr, nullptr);
    // NoiseColor sets the 6 dB low-pass cutoff. The batch filters the buffer in place.
    noiseFilter.setCutoff (value (P::kNoiseColor));
    noiseFilters.add (noiseFilter, noise, noise);
}

void AnalogVoice::routePaths (const Targets& targets) noexcept
{
    const float* osc1 = work (0);
    const float* osc2 = work (1);
    const float* noise = work (2);
    float* path1 = work (3);
    float* path2 = work (4);
    const float k = levelCoefficient;
    const float t1 = targets.oscRoute[0], t2 = targets.oscRoute[1], tn = targets.noiseRoute;
    float r1 = oscillators[0].route, r2 = oscillators[1].route, rn = noiseRoute;

    // A route of 0 sends a source only to path 1, 1 only to path 2; 0.25 gives 75 % to path 1 and
    // 25 % to path 2.
    const auto mix = [=] (int i, float a1, float a2, float an)
    {
        path1[i] = (1.0f - a2) * osc2[i] + (1.0f - a1) * osc1[i] + (1.0f - an) * noise[i];
        path2[i] = a2 * osc2[i] + a1 * osc1[i] + an * noise[i];
    };

    if (r1 == t1 && r2 == t2 && rn == tn)
    {
        // settled: see glide
        r1 = smooth (r1, t1, k);
        r2 = smooth (r2, t2, k);
        rn = smooth (rn, tn, k);
        for (int i = 0; i < kOversampledBlockSize; ++i)
            mix (i, r1, r2, rn);
    }
    else
    {
        for (int i = 0; i < kOversampledBlockSize; ++i)
        {
            r1 = smooth (r1, t1, k);
            r2 = smooth (r2, t2, k);
            rn = smooth (rn, tn, k);
            mix (i, r1, r2, rn);
        }
    }

    oscillators[0].route = r1;
    oscillators[1].route = r2;
    noiseRoute = rn;
}

void AnalogVoice::queueSections (MultimodeFilter::Batch& first, MultimodeFilter::Batch& second) noexcept
{
    const auto& lfoValues = blockLfo;
    const auto& envelopes = blockEnvelopes;
    const auto* changedFlags = blockChangedFlags;
    const float keyOctaves = (currentPitch - 60.0f) / 12.0f;
    float leaderCutoff = 0.0f;

    for (int unit = 0; unit < 2; ++unit)
    {
        const auto u = static_cast<std::size_t> (unit);
        const float l = lfoValues[u];
        const float env = envelopes[u];
        float* path = work (3 + unit);

        const float exponent = keyOctaves * value (filter (unit, P::kFilter1FreqModKeyboard)) +
                               l * value (filter (unit, P::kFilter1FreqModLFO1)) +
                               env * value (filter (unit, P::kFilter1FreqModEnv));
        // Keyboard, LFO and envelope add in the exponent, so their cutoff factors multiply.
        const float factor = FilterSection::modulationFactor (exponent);
        const auto& frequency = parameters[filter (unit, P::kFilter1Frequency)];
        float cutoff = FilterSection::modulatedCutoff (frequency.getValue(), factor);

        isSectionQueued[u] = isOn (filter (unit, P::kFilter1Enabled));
        if (isSectionQueued[u])
        {
            const float modeValue = value (filter (unit, P::kFilter1Mode));

            // Filter 2 follows filter 1's cutoff only for mode values below 9.
            if (unit == 1 && isOn (P::kFilter2Follow) && modeValue < 9.0f)
                cutoff = FilterSection::followingCutoff (cutoff, leaderCutoff);

            FilterSection::Settings settings;
            settings.modeValue = modeValue;
            settings.driveValue = value (filter (unit, P::kFilter1Drive));
            settings.cutoffHz = cutoff;
            settings.resonance =
                FastMath::clamp (value (filter (unit, P::kFilter1ResModKeyboard)) * 0.1f * keyOctaves +
                                     value (filter (unit, P::kFilter1Resonance)) * 0.01f +
                                     value (filter (unit, P::kFilter1ResModLFO1)) * 0.1f * l +
                                     value (filter (unit, P::kFilter1ResModEnv)) * 0.1f * env,
                                 0.0f, 1.0f);
            settings.frequencyNorm = frequency.getNormalised();
            settings.modulationFactor = factor;
            // The change flags tell the filter when its enable or mode row changed this block.
            settings.enabledChanged = changedFlags[filter (unit, P::kFilter1Enabled)] != 0;
            settings.modeChanged = changedFlags[filter (unit, P::kFilter1Mode)] != 0;
            modulation[u].filter.queue (path, settings, unit == 0 ? first : second);
        }

        // The leader cutoff is recorded even when filter 1 is off, so following still works.
        if (unit == 0)
            leaderCutoff = cutoff;
    }
}

void AnalogVoice::renderOutput (float* left, float* right) noexcept
{
    const auto& lfoValues = blockLfo;
    const auto& ampEnvStart = blockAmpEnvStart;
    const float keyOctaves = (currentPitch - 60.0f) / 12.0f;

    for (int unit = 0; unit < 2; ++unit)
    {
        const auto u = static_cast<std::size_t> (unit);
        float* channel = out (unit);
        const float* gainSignal = out (2 + unit); // the decimated path is already in channel

        for (int i = 0; i < kBlockSize; ++i)
            channel[i] *= gainSignal[i];

        // Pan runs 0..1 with 0.5 at a Pan value of 0. Envelope pan modulation uses the amplifier
        // envelope's first value of the sub-block.
        const float pan = FastMath::clamp (keyOctaves * value (amp (unit, P::kAmp1PanModKeyboard)) +
                                               (value (amp (unit, P::kAmp1Pan)) + 50.0f) * 0.01f +
                                               value (amp (unit, P::kAmp1PanModLFO1)) * 0.5f * lfoValues[u] +
                                               value (amp (unit, P::kAmp1PanModEnv)) * 0.5f * ampEnvStart[u],
                                           0.0f, 1.0f);
        amps[u].panner.setPan (pan);
        if (freshStart)
            amps[u].panner.snap();
        // The panner writes the left channel back into out (unit) and the right into out (2 +
        // unit), over the gain signal, which is no longer needed.
        amps[u].panner.process (channel, channel, out (2 + unit));
    }

    const float* left1 = out (0);
    const float* left2 = out (1);
    const float* right1 = out (2);
    const float* right2 = out (3);
    for (int i = 0; i < kBlockSize; ++i)
    {
        left[i] = left2[i] + left1[i];
        right[i] = right2[i] + right1[i];
    }
}
