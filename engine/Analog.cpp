#include "engine/Analog.h"

#include "engine/dsp/FastMath.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace
{
namespace P = EngineParameterIndex;

constexpr int kNothingChanged = -1;
constexpr int kSeveralChanged = -2;

constexpr float kInternalRate = 44100.0f;
constexpr float kControlRate = kInternalRate / Analog::kSubBlockSize; // 1378.125 Hz
constexpr float kMasterTimeConstant = 0.05f;
constexpr float kSilentMasterDb = -80.0f;
constexpr float kSustainForever = 1000.0f;

// Length of one LFO cycle in quarter notes for the sync rates 1..24.
constexpr std::array<double, 24> kSyncBeats{
    24.0, 16.0, 32.0 / 3.0, 12.0, 8.0, 16.0 / 3.0, 6.0,   4.0,  8.0 / 3.0, 3.0,    2.0,   4.0 / 3.0,
    1.5,  1.0,  2.0 / 3.0,  0.75, 0.5, 1.0 / 3.0,  0.375, 0.25, 1.0 / 6.0, 0.1875, 0.125, 1.0 / 12.0};

// The shared filter envelopes' rows, relative to "Filter1 Env Slope".
constexpr int kEnvelopeStride = P::kFilter2EnvSlope - P::kFilter1EnvSlope;
static_assert (P::kFilter2EnvLoop - P::kFilter1EnvLoop == kEnvelopeStride);

void makePhaseClock (Oscillator& lfo) noexcept
{
    lfo.setSineLevel (0.0f);
    lfo.setSawLevel (0.0f);
    lfo.setPulseLevel (0.0f);
    lfo.setTriangleLevel (0.0f);
    lfo.setNoiseLevel (0.0f);
    lfo.setSampleHoldLevel (0.0f);
    lfo.setRandomRampLevel (0.0f);
    lfo.setGlideTime (0.0f);
    lfo.setSyncEnabled (false);
    lfo.setBandLimited (false);
    lfo.setNoiseNormalised (false);
}
} // namespace

//==============================================================================
Analog::Analog() : parameters (EngineParameterTable::create()), heldBackParameters (EngineParameterTable::create())
{
    std::array<Voice*, kNumVoices> pointers{};
    for (std::size_t i = 0; i < voices.size(); ++i)
    {
        voices[i].setParameters (parameters.data());
        pointers[i] = &voices[i];
    }
    voiceManager.setVoices (pointers.data(), kNumVoices);

    outputFifo.init (2);
    markAllChanged();
}

Analog::~Analog()
{
    outputFifo.free();
}

void Analog::prepare (float sampleRate)
{
    masterSmoothing = (sampleRate * kMasterTimeConstant) / (sampleRate * kMasterTimeConstant + 1.0f);

    for (auto* lfo : {&lfo1, &lfo2})
        lfo->prepare (kControlRate, 1);
    for (auto* envelope : {&filterEnvelope1, &filterEnvelope2})
        envelope->prepare (kControlRate, 1);
    for (auto& voice : voices)
        voice.prepare (kInternalRate, kSubBlockSize);

    // A rate that is not a positive number leaves the FIFO without storage: silence.
    fifoCapacity = sampleRate > 0.0f
                       ? static_cast<int> (FastMath::ceil (kSubBlockSize * sampleRate / kInternalRate)) + 1
                       : 0;
    if (!outputFifo.resize (fifoCapacity))
        fifoCapacity = 0;

    if (sampleRate > kInternalRate)
    {
        resampleRatio = sampleRate / kInternalRate;
        converterLeft.design (resampleRatio);
        converterRight.design (resampleRatio);
    }
    else if (sampleRate < kInternalRate && sampleRate > 0.0f)
    {
        resampleRatio = -kInternalRate / sampleRate;
        converterLeft.design (resampleRatio);
        converterRight.design (resampleRatio);
    }
    else
    {
        resampleRatio = 1.0f;
    }

    fadeLength = sampleRate > 0.0f
                     ? std::max (1, static_cast<int> (std::lround (sampleRate * kChangeFadeMs * 0.001f)))
                     : 0;

    makePhaseClock (lfo1);
    makePhaseClock (lfo2);
    reset();
}

void Analog::reset()
{
    // Nothing sounds afterwards, so a change still fading or waiting to fade is taken now.
    fadeRemaining = 0;
    const bool changePending = fadeRequested.exchange (false, std::memory_order_acq_rel) || awaitingValues ||
                               heldBackActive.load (std::memory_order_acquire);
    awaitingValues = changePending && !takeHeldBackValues();
    resetState();

    // Keys played during a fade cut short here still sound.
    if (!awaitingValues)
        replayDeferredNotes();
}

void Analog::replayDeferredNotes() noexcept
{
    for (int i = 0; i < numDeferredNotes; ++i)
    {
        const auto& deferred = deferredNotes[(size_t)i];
        noteQueue.add (deferred.note, deferred.on, deferred.velocity);
    }
    numDeferredNotes = 0;
}

void Analog::resetState() noexcept
{
    noteQueue.reset();
    voiceManager.reset();
    lfo1.reset();
    lfo2.reset();
    filterEnvelope1.reset();
    filterEnvelope2.reset();

    for (auto& voice : voices)
    {
        voice.noteOff();
        voice.reset (true, true, true);
    }

    markAllChanged();
    smoothedMasterGain = targetMasterGain();
    fifoCount = fifoReadPosition = 0;
    converterLeft.reset();
    converterRight.reset();
}

// A reset or release-all requested before a note arrived must not swallow that note: serve
// the requests first, so the note is queued after them (a preset load followed at once by
// playing).
void Analog::noteOn (int, std::uint8_t note, std::uint8_t velocity)
{
    serveRequests();
    addNote (note, true, velocity);
}

void Analog::noteOff (int, std::uint8_t note)
{
    serveRequests();
    addNote (note, false, 0);
}

void Analog::addNote (std::uint8_t note, bool on, std::uint8_t velocity) noexcept
{
    // During a change's fade a key belongs to the new sound: it waits for the reset.
    if (fadeRemaining > 0 || awaitingValues)
    {
        if (numDeferredNotes < kMaxDeferredNotes)
        {
            deferredNotes[(size_t)numDeferredNotes++] = {note, on, velocity};
            return;
        }

        // More keys than a fade can hold: hear the change now rather than lose them.
        if (!finishPresetChange())
            return;
    }

    noteQueue.add (note, on, velocity);
}

void Analog::cutAllVoices()
{
    serveRequests();
    cutVoices();
}

void Analog::cutVoices() noexcept
{
    noteQueue.releaseAllKeys();
    for (auto& voice : voices)
        voice.cut();
}

int Analog::countSoundingVoices() const noexcept
{
    return static_cast<int> (
        std::count_if (voices.begin(), voices.end(), [] (const AnalogVoice& v) { return !v.isFree(); }));
}

void Analog::requestAllNotesOff() noexcept
{
    allNotesOffRequested.store (true, std::memory_order_release);
}

void Analog::requestReset() noexcept
{
    resetRequested.store (true, std::memory_order_release);
}

void Analog::requestCutAllVoices() noexcept
{
    cutRequested.store (true, std::memory_order_release);
}

void Analog::serveRequests() noexcept
{
    if (resetRequested.exchange (false, std::memory_order_acq_rel))
        reset();

    if (cutRequested.exchange (false, std::memory_order_acq_rel))
        cutVoices();

    if (allNotesOffRequested.exchange (false, std::memory_order_acq_rel))
        for (int note = 0; note < NoteEventQueue::kNumKeys; ++note)
            if (noteQueue.getKeyState (note).on)
                noteQueue.add (note, false, 0);

    if (fadeRequested.exchange (false, std::memory_order_acq_rel))
        beginFade();
}

//==============================================================================
void Analog::beginPresetChange() noexcept
{
    changeOpen.store (true);
    while (takingHeldBack.load())
        std::this_thread::yield(); // a render copying the table right now: a few microseconds

    // A change the render has not taken yet goes on in the same table.
    if (!heldBackActive.load (std::memory_order_acquire))
    {
        for (std::size_t i = 0; i < parameters.size(); ++i)
            heldBackParameters[i].copyValueFrom (parameters[i]);
        heldBackActive.store (true, std::memory_order_release);
    }
}

void Analog::commitPresetChange() noexcept
{
    fadeRequested.store (true);
    changeOpen.store (false);
}

const EngineParameter& Analog::current (int index) const noexcept
{
    const auto& table = heldBackActive.load (std::memory_order_acquire) ? heldBackParameters : parameters;
    return table[(size_t)index];
}

EngineParameter& Analog::current (int index) noexcept
{
    auto& table = heldBackActive.load (std::memory_order_acquire) ? heldBackParameters : parameters;
    return table[(size_t)index];
}

void Analog::beginFade() noexcept
{
    // A running fade takes the new values too; a finished one is only waiting for them.
    if (fadeRemaining > 0)
        return;

    if (awaitingValues || fadeLength <= 0 || countSoundingVoices() == 0)
    {
        finishPresetChange();
        return;
    }

    fadeRemaining = fadeLength;
}

bool Analog::takeHeldBackValues() noexcept
{
    takingHeldBack.store (true);
    if (changeOpen.load())
    {
        takingHeldBack.store (false);
        return false; // still being written: try again at the next call
    }

    if (heldBackActive.load (std::memory_order_acquire))
    {
        for (std::size_t i = 0; i < parameters.size(); ++i)
            parameters[i].copyValueFrom (heldBackParameters[i]);
        heldBackActive.store (false, std::memory_order_release);
    }

    takingHeldBack.store (false);
    return true;
}

bool Analog::finishPresetChange() noexcept
{
    fadeRemaining = 0;
    if (!takeHeldBackValues())
    {
        awaitingValues = true; // silent until the change is written
        return false;
    }

    awaitingValues = false;
    resetState();
    replayDeferredNotes();
    return true;
}

//==============================================================================
void Analog::setParameter (int index, float normalisedValue)
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));

    // NaN passes the framework's clamp of host values; taken in, it would reach the voices
    // (their routes, pans and level modulation) and sound as NaN. The parameter keeps its value.
    if (!std::isfinite (normalisedValue))
        return;

    // During a change the value belongs to the new sound (only the changer and the audio
    // thread write then, so the render never takes the table under this write).
    if (heldBackActive.load (std::memory_order_acquire))
    {
        heldBackParameters[(size_t)index].setNormalised (normalisedValue);
        return;
    }

    noteParameterSet (index, parameters[(size_t)index].setNormalised (normalisedValue));
}

float Analog::getParameter (int index) const
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    return current (index).getNormalised();
}

EngineParameter Analog::getParameterRecord (int index) const
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    return current (index);
}

int Analog::getNumParameters() const
{
    return kNumParameters;
}

void Analog::setModWheel (int, std::uint8_t wheel)
{
    modWheel.store (static_cast<float> (wheel) * 0.0078125f, std::memory_order_relaxed); // value / 128
}

void Analog::setPitchBend (int wheelValue)
{
    // 0..1024 onto -1..+1 in steps of 1/512, times the range in semitones
    const int position = static_cast<int> (static_cast<std::int64_t> (wheelValue) * 32768 / 1024) - 16384;
    const float bend = static_cast<float> (position) * (1.0f / 16384.0f) * value (P::kKeyboardPitchBendRange);
    pitchBend.store (bend, std::memory_order_relaxed);
}

juce::StringArray Analog::getHiddenParameterNames() const
{
    return {};
}

juce::StringArray Analog::getButtonParameterNames() const
{
    return EngineParameterTable::buttonParameterNames();
}

juce::StringArray Analog::getInvertedParameterNames() const
{
    return {};
}

juce::StringArray Analog::getValueParameterNames() const
{
    return EngineParameterTable::valueParameterNames();
}

juce::String Analog::getParameterIdForName (const juce::String& name) const
{
    return name;
}

std::multimap<juce::String, ParameterChoice> Analog::getParameterChoices() const
{
    return EngineParameterTable::parameterChoices();
}

juce::String Analog::getParameterUnit (int index) const
{
    return EngineParameterTable::unitOf (index);
}

const juce::String& Analog::getParameterName (int index) const
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    return parameters[(size_t)index].getName();
}

float Analog::getParameterValue (int index) const
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    return current (index).getValue();
}

void Analog::setParameterValue (int index, float realValue)
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    const bool heldBack = heldBackActive.load (std::memory_order_acquire);
    auto& parameter = heldBack ? heldBackParameters[(size_t)index] : parameters[(size_t)index];
    const float finite = std::isfinite (realValue) ? realValue : parameter.getDefault();
    const float bounded = juce::jlimit (parameter.getMinimum(), parameter.getMaximum(), finite);
    const bool changedValue = parameter.setValue (bounded);
    if (!heldBack)
        noteParameterSet (index, changedValue);
}

bool Analog::hasParameterChanged (int index) const
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    return changed[(size_t)index].load (std::memory_order_acquire);
}

int Analog::getLastChangedParameter() const
{
    return lastChanged.load (std::memory_order_acquire);
}

void Analog::noteParameterSet (int index, bool valueChanged) noexcept
{
    auto& flag = changed[(size_t)index];
    if (valueChanged)
        flag.store (true, std::memory_order_release);
    else if (!flag.load (std::memory_order_acquire))
        return;

    int expected = kNothingChanged;
    if (!lastChanged.compare_exchange_strong (expected, index, std::memory_order_acq_rel))
        lastChanged.store (kSeveralChanged, std::memory_order_release);
}

void Analog::markAllChanged() noexcept
{
    for (auto& flag : changed)
        flag.store (true, std::memory_order_release);
    lastChanged.store (kSeveralChanged, std::memory_order_release);
}

void Analog::takeChangedFlags() noexcept
{
    // The marker goes back to "nothing" first: a writer that sets a flag after this point
    // also moves the marker again, so its change is taken by the next sub-block.
    const int last = lastChanged.exchange (kNothingChanged, std::memory_order_acq_rel);
    changedThisSubBlock.fill (0);

    if (last >= 0)
        changedThisSubBlock[(size_t)last] =
            changed[(size_t)last].exchange (false, std::memory_order_acq_rel) ? 1 : 0;
    else if (last == kSeveralChanged)
        for (std::size_t i = 0; i < changed.size(); ++i)
            changedThisSubBlock[i] = changed[i].exchange (false, std::memory_order_acq_rel) ? 1 : 0;
}

//==============================================================================
float Analog::targetMasterGain() const noexcept
{
    // 10^(v/20) through the engine's exp2; the factor 2.3049333 (not ln 10) is the
    // instrument's own calibration.
    const float volumeDb = value (P::kMasterVolume);
    if (volumeDb <= kSilentMasterDb)
        return 0.0f;
    return FastMath::exp2 (volumeDb / 20.0f * 2.3049333f * 1.442695f);
}

float Analog::lfoRate (int enabledRow, double tempoBpm) const noexcept
{
    const int syncRow = enabledRow + (P::kLFO1Sync - P::kLFO1Enabled);
    const int freeRow = enabledRow + (P::kLFO1RateFree - P::kLFO1Enabled);
    const int rateRow = enabledRow + (P::kLFO1RateSync - P::kLFO1Enabled);

    if (!isOn (syncRow))
        return value (freeRow);

    // Stored data may hold any sync rate; it indexes the beat table only within 1..24.
    const int index = FastMath::nearestWhole (value (rateRow), 1, static_cast<int> (kSyncBeats.size())) - 1;
    return static_cast<float> (1.0 / ((60.0 / tempoBpm) * kSyncBeats[(size_t)index]));
}

void Analog::setSharedEnvelope (Envelope& envelope, int firstRow, bool isGateOn) noexcept
{
    const auto row = [firstRow] (int filter1Row) { return firstRow + (filter1Row - P::kFilter1EnvSlope); };

    const float slope = isOn (row (P::kFilter1EnvSlope)) ? 0.2f : 0.5f;
    envelope.setAttackSlope (slope);
    envelope.setDecaySlope (slope);
    envelope.setSustainSlope (slope);
    envelope.setReleaseSlope (slope);
    envelope.setAttackTime (value (row (P::kFilter1EnvAttack)) * 0.001f);
    envelope.setDecayTime (value (row (P::kFilter1EnvDecay)) * 0.001f);
    envelope.setSustainLevel (value (row (P::kFilter1EnvSustain)));

    const float sustainTime = value (row (P::kFilter1EnvSustainTime));
    envelope.setSustainTime (
        isOn (row (P::kFilter1EnvFree))
            ? 0.0f
            : (sustainTime >= kSustainForever ? std::numeric_limits<float>::infinity() : sustainTime));
    envelope.setReleaseTime (value (row (P::kFilter1EnvRelease)) * 0.001f);
    envelope.setLoopMode (Envelope::loopModeForParameter (value (row (P::kFilter1EnvLoop))));
    envelope.setGate (isGateOn);
}

Analog::CallSettings Analog::readCallSettings (double tempoBpm) noexcept
{
    // A stored "Voices" or unison count below 1 would offer a key a group of no voices; the
    // manager bounds them as well, these bounds keep the legato test below in step with it.
    const int polyphony = FastMath::nearestWhole (value (P::kVoices), 1, kNumVoices);
    const int unison =
        isOn (P::kUnisonEnabled) ? FastMath::nearestWhole (value (P::kUnisonVoices), 1, kNumVoices) : 1;
    const int voicesPerNote = std::min (unison, polyphony);

    voiceManager.setPolyphony (polyphony);
    voiceManager.setMaxVoicesPerNote (polyphony);
    voiceManager.setVoicesPerNote (voicesPerNote);

    // Only 1 and 2 name a mode of their own; anything else, stored out of range, is the default.
    const int priority = FastMath::nearestWhole (value (P::kVoicePriority), 0, 3);
    voiceManager.setMode (priority == 1
                              ? VoiceManager::highNoteWins
                              : (priority == 2 ? VoiceManager::lowNoteWins : VoiceManager::lastNoteWins));

    CallSettings settings;
    settings.lfo1RateHz = lfoRate (P::kLFO1Enabled, tempoBpm);
    settings.lfo2RateHz = lfoRate (P::kLFO2Enabled, tempoBpm);
    lfo1.setFrequency (settings.lfo1RateHz);
    lfo2.setFrequency (settings.lfo2RateHz);

    const bool anyKeyHeld = noteQueue.getHeldCount() != 0;
    setSharedEnvelope (filterEnvelope1, P::kFilter1EnvSlope, anyKeyHeld);
    setSharedEnvelope (filterEnvelope2, P::kFilter2EnvSlope, anyKeyHeld);

    // Mono (one group of voices) legato keeps the amplifier envelopes running across keys.
    const bool isMono = polyphony == voicesPerNote;
    settings.amp1Legato = isMono && isOn (P::kAmp1Legato);
    settings.amp2Legato = isMono && isOn (P::kAmp2Legato);
    return settings;
}

//==============================================================================
void Analog::render (float* left, float* right, int numSamples, double tempoBpm, double)
{
    if (numSamples <= 0)
        return;

    if (!outputFifo.hasStorage())
    {
        std::fill (left, left + numSamples, 0.0f);
        std::fill (right, right + numSamples, 0.0f);
        takeChangedFlags();
        return;
    }

    serveRequests();

    int done = 0;
    if (fadeRemaining > 0)
    {
        const int count = std::min (numSamples, fadeRemaining);
        renderSound (left, right, count, tempoBpm);

        // Linear to silence; the fade's last sample is exactly 0.
        const float step = 1.0f / static_cast<float> (fadeLength);
        for (int i = 0; i < count; ++i)
        {
            const float gain = static_cast<float> (fadeRemaining - 1 - i) * step;
            left[i] *= gain;
            right[i] *= gain;
        }
        fadeRemaining -= count;
        done = count;

        if (fadeRemaining == 0)
            finishPresetChange();
    }

    if (awaitingValues && !finishPresetChange())
    {
        std::fill (left + done, left + numSamples, 0.0f);
        std::fill (right + done, right + numSamples, 0.0f);
        return;
    }

    if (done < numSamples)
        renderSound (left + done, right + done, numSamples - done, tempoBpm);
}

void Analog::renderSound (float* left, float* right, int numSamples, double tempoBpm) noexcept
{
    int done = deliver (left, right, 0, numSamples);
    const auto settings = readCallSettings (tempoBpm);

    while (done < numSamples)
    {
        renderSubBlock (settings);
        convertToHostRate();
        fifoReadPosition = 0;
        done += deliver (left, right, done, numSamples);
    }

    const float target = targetMasterGain();
    const float k = masterSmoothing;
    float gain = smoothedMasterGain;
    for (int i = 0; i < numSamples; ++i)
    {
        gain = (gain - target) * k + target;
        left[i] *= gain;
        right[i] *= gain;
    }
    smoothedMasterGain = gain;
}

int Analog::deliver (float* left, float* right, int start, int numSamples) noexcept
{
    const int count = std::min (fifoCount - fifoReadPosition, numSamples - start);
    if (count <= 0)
        return 0;

    const float* fifoLeft = outputFifo.getChannel (0) + fifoReadPosition;
    const float* fifoRight = outputFifo.getChannel (1) + fifoReadPosition;
    std::copy (fifoLeft, fifoLeft + count, left + start);
    std::copy (fifoRight, fifoRight + count, right + start);
    fifoReadPosition += count;
    return count;
}

void Analog::renderSubBlock (const CallSettings& settings) noexcept
{
    sumLeft.fill (0.0f);
    sumRight.fill (0.0f);

    voiceManager.processEvents (noteQueue);
    noteQueue.clearEvents();

    // The engine LFOs are only phase clocks; a disabled one keeps its phase.
    float unused = 0.0f;
    if (isOn (P::kLFO1Enabled))
        lfo1.process (nullptr, nullptr, nullptr, &unused, nullptr, nullptr, nullptr);
    if (isOn (P::kLFO2Enabled))
        lfo2.process (nullptr, nullptr, nullptr, &unused, nullptr, nullptr, nullptr);

    AnalogVoice::SubBlockInputs inputs;
    filterEnvelope1.process (&inputs.sharedEnvelope1);
    filterEnvelope2.process (&inputs.sharedEnvelope2);
    inputs.lfo1RateHz = settings.lfo1RateHz;
    inputs.lfo2RateHz = settings.lfo2RateHz;
    inputs.lfo1Phase = lfo1.getPhase();
    inputs.lfo2Phase = lfo2.getPhase();
    inputs.pitchBendSemitones = pitchBend.load (std::memory_order_relaxed);
    inputs.modWheel = modWheel.load (std::memory_order_relaxed);

    takeChangedFlags();

    // The sounding voices go in runs: each voice of a run renders its sources, then every
    // step that filters or decimates runs side by side for the whole run, and the voices
    // finish in order. A voice that will restart on a new key ends its run, so every random
    // draw happens in the same order as when the voices render one by one.
    std::size_t next = 0;
    while (next < voices.size())
    {
        std::array<AnalogVoice*, kNumVoices> run{};
        int runLength = 0;
        for (; next < voices.size(); ++next)
        {
            auto& voice = voices[next];
            if (voice.isFree())
                continue;

            voice.setAmp1Legato (settings.amp1Legato);
            voice.setAmp2Legato (settings.amp2Legato);
            voice.beginRender (changedThisSubBlock.data(), inputs, noiseFilters);
            run[(size_t)runLength++] = &voice;
            if (voice.isRestartDue())
            {
                ++next;
                break;
            }
        }

        noiseFilters.run();
        for (int v = 0; v < runLength; ++v)
            run[(size_t)v]->queueFilters (firstFilters, secondFilters);
        firstFilters.run();
        for (int v = 0; v < runLength; ++v)
            run[(size_t)v]->mixSend();
        secondFilters.run();
        for (int v = 0; v < runLength; ++v)
            run[(size_t)v]->queueDecimators (decimators);
        decimators.run();

        for (int v = 0; v < runLength; ++v)
        {
            run[(size_t)v]->finishRender (voiceLeft.data(), voiceRight.data());
            for (int i = 0; i < kSubBlockSize; ++i)
            {
                sumLeft[(size_t)i] += voiceLeft[(size_t)i];
                sumRight[(size_t)i] += voiceRight[(size_t)i];
            }
        }
    }
}

void Analog::convertToHostRate() noexcept
{
    float* fifoLeft = outputFifo.getChannel (0);
    float* fifoRight = outputFifo.getChannel (1);

    if (resampleRatio == 1.0f)
    {
        fifoCount = kSubBlockSize;
        std::copy (sumLeft.begin(), sumLeft.end(), fifoLeft);
        std::copy (sumRight.begin(), sumRight.end(), fifoRight);
        return;
    }

    int inputCount = kSubBlockSize;
    fifoCount = fifoCapacity;
    converterLeft.process (sumLeft.data(), fifoLeft, &inputCount, &fifoCount);

    inputCount = kSubBlockSize;
    int rightCount = fifoCapacity;
    converterRight.process (sumRight.data(), fifoRight, &inputCount, &rightCount);
    jassert (rightCount == fifoCount);
}
