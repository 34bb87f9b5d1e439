#pragma once

#include "engine/EngineParameterTable.h"
#include "engine/KQEngine.h"

#include <array>
#include <atomic>

/** The synthesizer's engine.

    Owns the parameter table, one changed flag per parameter and the last-changed marker that the
    render uses to act only on what changed since its previous sub-block:
    -1 nothing pending, 0..164 exactly that parameter, -2 several.

    The table, flags and marker are written by the parameter road (message thread, or the audio
    thread for MIDI-learned controllers) and read and cleared by the render on the audio thread,
    without a lock: the values are relaxed atomics inside the records, the flags and the marker
    are atomics whose release/acquire order makes a flagged value visible to the render.
*/
class Analog : public KQEngine
{
public:
    static constexpr int kNumParameters = EngineParameterTable::kNumParameters;

    /** Builds the table at its defaults. Message thread. */
    Analog();
    ~Analog() override;

    void prepare (float sampleRate) override;
    void reset() override;
    void noteOn (int channel, std::uint8_t note, std::uint8_t velocity) override;
    void noteOff (int channel, std::uint8_t note) override;
    void setParameter (int index, float normalisedValue) override;
    float getParameter (int index) const override;
    void render (float* left, float* right, int numSamples, double tempoBpm, double songPosition) override;
    EngineParameter getParameterRecord (int index) const override;
    int getNumParameters() const override;
    void setModWheel (int channel, std::uint8_t value) override;
    juce::StringArray getHiddenParameterNames() const override;
    juce::StringArray getButtonParameterNames() const override;
    juce::StringArray getInvertedParameterNames() const override;
    juce::StringArray getValueParameterNames() const override;
    juce::String getParameterIdForName (const juce::String& name) const override;
    std::multimap<juce::String, ParameterChoice> getParameterChoices() const override;

    /** The parameter ID. Any thread. */
    const juce::String& getParameterName (int index) const;
    /** The current real value. Any thread. */
    float getParameterValue (int index) const;
    /** Sets a parameter from a real value, the road of stored engine data: a value that is not
        finite becomes the default, and the value is limited to the parameter's range, so a
        damaged file cannot push a parameter where no control can reach. Parameter road. */
    void setParameterValue (int index, float realValue);
    /** Pitch wheel 0..1024, centre 512. Parameter road. */
    void setPitchBend (int wheelValue);

    /** Whether the parameter changed since the render last cleared its flag. Any thread. */
    bool hasParameterChanged (int index) const;
    /** -1 nothing pending, 0..164 exactly that parameter, -2 several. Any thread. */
    int getLastChangedParameter() const;

private:
    /** Records a set: the flag becomes flag OR changed; a set flag moves the marker from -1 to
        the index, from anything else to -2. */
    void noteParameterSet (int index, bool valueChanged) noexcept;
    /** Marks every parameter changed, as after a reset. */
    void markAllChanged() noexcept;
    /** Clears what the sub-block has seen: the one marked flag, or all of them. Audio thread. */
    void clearChangedFlags() noexcept;

    EngineParameterTable::Table parameters;
    std::array<std::atomic<bool>, kNumParameters> changed {};
    std::atomic<int> lastChanged { -2 };
};
