#pragma once

#include "engine/Analog.h"
#include "plugin_core/processor/AudioProcessorBase.h"

/** The synthesizer's processor: AudioProcessorBase around the engine Analog.

    It supplies what the base leaves open: the 171 parameter records (the engine's 165, then
    "Mod-Wheel", "PitchBend", "Macro 1" to "Macro 4") and the host parameter layout, the state's
    root tag and tree type, the engine's part of host states and preset files ("EngineData"),
    the release of held notes, the engine side of the two wheels, the macro rule and the editor.
    The VST3 module and the standalone program both create it through the editor layer's
    factory, which hands it its EditorFactory; without one the editor is the framework's generic
    editor and no splash is shown.

    Threads: the editor on the message thread; the rest, construction and destruction
    included, as the base says.
*/
class AnalogPluginProcessor final : public KQPluginCore::AudioProcessorBase
{
public:
    /** The factory preset loaded when no host state came before the first prepareToPlay. */
    static const char* const startupPresetName;

    /** Builds the whole processor: engine, parameters, preset library, start-up preset name.
        Every caller passes an empty layout. Any thread (see AudioProcessorBase). */
    explicit AnalogPluginProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout = {});
    ~AnalogPluginProcessor() override;

    /** The engine's records followed by the processor's six. Any thread. */
    static std::vector<KQUtilities::ParameterData> createParameterDataList();

    // AudioProcessorBase
    /** The factory's editor; the first editor of the processor's life comes with the splash.
        Message thread. */
    juce::AudioProcessorEditor* createEditor() override;
    bool canBeMacroMapped (const juce::String& parameterID) override;
    void allNotesOff() override;
    juce::AudioProcessorValueTreeState::ParameterLayout
    createParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout layout) override;
    void onParameterChanged (const KQUtilities::ParameterData& record,
                             juce::RangedAudioParameter* parameter) override;
    const juce::String& getStateRootTag() override { return stateRootTag; }
    juce::String getStateTreeType() override { return "enginewrapperstate"; }

    // KQPresetHandler: the engine's part of stored data. Thread of the save, load or state call.
    std::unique_ptr<juce::XmlElement> createEngineData() override;
    void loadEngineData (const juce::XmlElement& engineData) override;

    Analog& getAnalogEngine() noexcept { return analogEngine; }

protected:
    void beginEngineChange() override;
    void commitEngineChange() override;
    std::vector<float> readEngineData (const juce::XmlElement& engineData) override;
    void setEngineValues (const std::vector<float>& realValues) noexcept override;

private:
    bool firstEditorPending = true;
    juce::String stateRootTag{"someXmlTag"};
    Analog analogEngine;
    juce::AudioParameterFloat* pitchBendParameter = nullptr;
    juce::AudioParameterFloat* modWheelParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalogPluginProcessor)
};
