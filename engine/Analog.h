#pragma once

#include "engine/EngineParameterTable.h"
#include "engine/KQEngine.h"
#include "engine/dsp/ChannelBuffer.h"
#include "engine/dsp/Envelope.h"
#include "engine/dsp/Oscillator.h"
#include "engine/dsp/RateConverter.h"
#include "engine/voice/AnalogVoice.h"
#include "engine/voice/NoteEventQueue.h"
#include "engine/voice/VoiceManager.h"

#include <array>
#include <atomic>
#include <cstdint>

/** The synthesizer's engine.

    Renders at 44100 Hz in sub-blocks of 32 samples with 32 voices and delivers any host rate
    through two rate converters and a small output FIFO. Around the voices it keeps what they
    share: the note queue and voice manager, two LFOs that are the voices' common phase
    clocks, two shared filter envelopes for voices in filter-legato mode, the pitch bend, the
    modulation wheel and the smoothed master volume.

    Threads. The parameter table, the changed flags, the last-changed marker, the pitch bend
    and the modulation wheel are atomics written by the parameter road (message thread, or
    the audio thread for MIDI-learned controllers) and read by the render. Each sub-block
    takes the pending flags in one exchange of the marker, so a change racing the render is
    seen by the next sub-block and never lost. The note queue, the voice lists and the voices
    belong to the audio thread: note calls come from it, and the release-all, cut and
    reset requests of other threads are atomic flags that render drains at its start.

    Preset changes: a new sound must not jump into the notes of the old one. The values of a
    change are held back in a second table while it is written (getters and setters use that
    table meanwhile); once committed, the render fades the output to silence over
    kChangeFadeMs, then takes the values, resets and plays on from silence. Keys played during
    the fade are kept and sound after it. The changing thread never waits for the render, so a
    change made while no audio runs is simply heard from the next render on.
*/
class Analog : public KQEngine
{
public:
    static constexpr int kNumParameters = EngineParameterTable::kNumParameters;
    static constexpr int kNumVoices = 32;
    static constexpr int kSubBlockSize = 32;
    /** The fade before a preset change is heard: long enough that the ramp's own step stays
        far below the steps of the sound it fades (a linear ramp from -16 dBFS moves at most
        0.0008 a sample at 44.1 kHz), short enough that keys played at the change sound at
        once (5 ms is below the delay a player notices). */
    static constexpr float kChangeFadeMs = 5.0f;

    /** Builds the table at its defaults; renders silence until prepared. Message thread. */
    Analog();
    ~Analog() override;

    /** Host rate in Hz; sizes the FIFO and designs the converters, then resets. While no render runs. */
    void prepare (float sampleRate) override;
    /** Silences everything and marks every parameter changed; a preset change still fading
        or waiting to fade is taken at once. Audio thread. */
    void reset() override;
    /** Queue a note for the next sub-block; the channel is ignored. Audio thread. */
    void noteOn (int channel, std::uint8_t note, std::uint8_t velocity) override;
    void noteOff (int channel, std::uint8_t note) override;
    /** Every key up and every sounding voice ramped to silence within 5 ms; notes that
        arrive afterwards play. Audio thread. */
    void cutAllVoices() override;
    /** Parameter road. A value that is not finite is ignored: the parameter keeps its value. */
    void setParameter (int index, float normalisedValue) override;
    /** Any thread. */
    float getParameter (int index) const override;
    /** Overwrites numSamples of left and right; the song position is not used. Audio thread;
        allocates nothing and takes no lock. */
    void render (float* left, float* right, int numSamples, double tempoBpm, double songPosition) override;
    EngineParameter getParameterRecord (int index) const override;
    int getNumParameters() const override;
    /** Modulation wheel 0..127; the channel is ignored. Parameter road. */
    void setModWheel (int channel, std::uint8_t value) override;
    juce::StringArray getHiddenParameterNames() const override;
    juce::StringArray getButtonParameterNames() const override;
    juce::StringArray getInvertedParameterNames() const override;
    juce::StringArray getValueParameterNames() const override;
    juce::String getParameterIdForName (const juce::String& name) const override;
    std::multimap<juce::String, ParameterChoice> getParameterChoices() const override;
    juce::String getParameterUnit (int index) const override;

    /** The parameter ID. Any thread. */
    const juce::String& getParameterName (int index) const;
    /** The current real value. Any thread. */
    float getParameterValue (int index) const;
    /** Sets a parameter from a real value, the road of stored engine data: a value that is not
        finite becomes the default, and the value is limited to the parameter's range, so a
        damaged file cannot push a parameter where no control can reach. Parameter road. */
    void setParameterValue (int index, float realValue);
    /** Pitch wheel 0..1024, centre 512, scaled by "Keyboard Pitch Bend Range". Parameter road. */
    void setPitchBend (int wheelValue);

    /** Releases every held key at the start of the next render. Any thread. */
    void requestAllNotesOff() noexcept;
    /** Resets the engine at the start of the next render. Any thread. */
    void requestReset() noexcept;
    /** cutAllVoices at the start of the next render: the clickless way to silence the engine
        from another thread. Once countSoundingVoices() is 0 the voices are silent. Any thread. */
    void requestCutAllVoices() noexcept;

    /** A preset change: from here until the commit, and after it until the render takes them,
        the values set are held back from the sounding voices (the getters return them at once).
        Any thread, one change at a time; waits only while a render is copying values at that
        very moment (never on the audio thread, between renders). */
    void beginPresetChange() noexcept;
    /** Ends the writing of a change: the render fades the output out over kChangeFadeMs (at
        once when nothing sounds), takes the values, resets and plays on from silence. */
    void commitPresetChange() noexcept;
    /** Whether values of a change are still held back from the render. Any thread. */
    bool isPresetChangePending() const noexcept { return heldBackActive.load (std::memory_order_acquire); }

    /** Whether the parameter changed since a sub-block last took its flag. Any thread. */
    bool hasParameterChanged (int index) const;
    /** -1 nothing pending, 0..164 exactly that parameter, -2 several. Any thread. */
    int getLastChangedParameter() const;

    /** Voices that are not free, as the last sub-block left them. Audio thread (or any thread
        while no render runs). */
    int countSoundingVoices() const noexcept;

    /** Current pitch bend in semitones and modulation wheel (0..127/128). Any thread. */
    float getPitchBend() const noexcept { return pitchBend.load (std::memory_order_relaxed); }
    float getModWheel() const noexcept { return modWheel.load (std::memory_order_relaxed); }

private:
    struct CallSettings
    {
        float lfo1RateHz = 0.0f;
        float lfo2RateHz = 0.0f;
        bool amp1Legato = false;
        bool amp2Legato = false;
    };

    static constexpr int kMaxDeferredNotes = 256;

    struct DeferredNote
    {
        std::uint8_t note = 0;
        bool on = false;
        std::uint8_t velocity = 0;
    };

    float value (int index) const noexcept { return parameters[static_cast<std::size_t> (index)].getValue(); }
    bool isOn (int index) const noexcept { return value (index) >= 0.5f; }
    /** The table the parameter road reads and writes: the held-back one during a change. */
    const EngineParameter& current (int index) const noexcept;
    EngineParameter& current (int index) noexcept;

    void resetState() noexcept;
    void replayDeferredNotes() noexcept;
    void addNote (std::uint8_t note, bool on, std::uint8_t velocity) noexcept;
    void beginFade() noexcept;
    bool takeHeldBackValues() noexcept;
    bool finishPresetChange() noexcept;
    void renderSound (float* left, float* right, int numSamples, double tempoBpm) noexcept;

    void noteParameterSet (int index, bool valueChanged) noexcept;
    void markAllChanged() noexcept;
    void takeChangedFlags() noexcept;
    void serveRequests() noexcept;
    void cutVoices() noexcept;
    float targetMasterGain() const noexcept;
    float lfoRate (int enabledRow, double tempoBpm) const noexcept;
    CallSettings readCallSettings (double tempoBpm) noexcept;
    void setSharedEnvelope (Envelope& envelope, int firstRow, bool isGateOn) noexcept;
    void renderSubBlock (const CallSettings& settings) noexcept;
    void convertToHostRate() noexcept;
    int deliver (float* left, float* right, int start, int numSamples) noexcept;

    NoteEventQueue noteQueue;
    VoiceManager voiceManager;
    Oscillator lfo1, lfo2;
    Envelope filterEnvelope1, filterEnvelope2;
    std::array<AnalogVoice, kNumVoices> voices;
    RateConverter converterLeft, converterRight;
    ChannelBuffer outputFifo;
    int fifoCapacity = 0;
    float masterSmoothing = 0.0f;

    EngineParameterTable::Table parameters;
    std::array<std::atomic<bool>, kNumParameters> changed{};
    std::atomic<int> lastChanged{-2};
    // what the current sub-block's voices see of the changed flags
    std::array<std::uint8_t, kNumParameters> changedThisSubBlock{};

    float resampleRatio = 1.0f;
    int fifoCount = 0;
    int fifoReadPosition = 0;
    std::atomic<float> pitchBend{0.0f};
    std::atomic<float> modWheel{0.0f};
    float smoothedMasterGain = 0.0f;

    std::atomic<bool> allNotesOffRequested{false};
    std::atomic<bool> resetRequested{false};
    std::atomic<bool> cutRequested{false};

    // A preset change. The changer raises changeOpen before it looks at takingHeldBack, the
    // render raises takingHeldBack before it looks at changeOpen (both sequentially
    // consistent), so the render never copies a table that is being written.
    EngineParameterTable::Table heldBackParameters;
    std::atomic<bool> heldBackActive{false};
    std::atomic<bool> changeOpen{false};
    std::atomic<bool> takingHeldBack{false};
    std::atomic<bool> fadeRequested{false};
    // Audio thread: the fade and the keys played meanwhile.
    int fadeLength = 0;
    int fadeRemaining = 0;
    bool awaitingValues = false;
    std::array<DeferredNote, kMaxDeferredNotes> deferredNotes{};
    int numDeferredNotes = 0;

    std::array<float, kSubBlockSize> sumLeft{}, sumRight{};
    std::array<float, kSubBlockSize> voiceLeft{}, voiceRight{};
    // The noise colour filters and the filter sections 1 and 2 of the voices rendering together.
    MultimodeFilter::Batch noiseFilters, firstFilters, secondFilters;
    Decimator::Batch decimators;
};
