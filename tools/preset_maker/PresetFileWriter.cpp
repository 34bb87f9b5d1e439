/*
 * Builds one factory preset file. write applies the preset's named settings to a fresh engine and
 * stops at the first unknown name or out-of-range value. It then assembles the root with Info, the
 * parameter tree and EngineData, all from that engine, and writes it as XML to name.Quorlin. The
 * parameter tree turns engine values into host values and lets the program's mapping managers
 * append their tables to it. Any problem comes back as a message prefixed with the preset name;
 * success returns an empty string.
 */
#include "tools/preset_maker/PresetFileWriter.h"

#include "engine/Analog.h"
#include "plugin_core/mapping/MacroMappingManager.h"
#include "plugin_core/mapping/MappingRules.h"
#include "plugin_core/mapping/MidiMappingManager.h"
#include "plugin_core/mapping/StateXml.h"
#include "plugin_core/parameters/EngineParameterUtilities.h"
#include "plugin_core/parameters/ParameterMap.h"
#include "plugin_core/parameters/ProcessorParameters.h"

#include <algorithm>
#include <cmath>

namespace
{
// Macro mapping is allowed wherever ProcessorParameters permits it, and MIDI mapping for every id
// except "1group_Selection".
struct SynthRules : MappingRules
{
    bool canBeMacroMapped (const juce::String& id) override
    {
        return ProcessorParameters::isMacroMappable (id);
    }
    bool canBeMidiMapped (const juce::String& id) override { return id != "1group_Selection"; }
};

/** Sets the preset's values on a fresh engine; an empty string when every setting is valid. */
juce::String applySettings (const FactoryPreset& preset, Analog& engine)
{
    // A setting listed twice ends with its later value. The first invalid setting ends the loop,
    // leaving earlier ones applied to an engine that write then discards.
    for (const auto& [id, value] : preset.settings)
    {
        int index = -1;
        // Linear search by name; the first match wins and stops the loop.
        for (int i = 0; i < engine.getNumParameters() && index < 0; ++i)
            if (engine.getParameterName (i) == id)
                index = i;

        if (index < 0)
            return "unknown parameter \"" + id + "\"";

        const auto record = engine.getParameterRecord (index);
        // Both ends of the range are allowed.
        if (value < record.getMinimum() || value > record.getMaximum())
            return "\"" + id + "\" = " + juce::String (value) + " lies outside " +
                   juce::String (record.getMinimum()) + " .. " + juce::String (record.getMaximum());

        engine.setParameterValue (index, value);
    }
    return {};
}

juce::ValueTree makeInfo (const FactoryPreset& preset)
{
    juce::ValueTree info ("Info");
    // A factory preset's category is always "Factory".
    info.setProperty ("Category", "Factory", nullptr);
    info.setProperty ("Styles", preset.styles, nullptr);
    info.setProperty ("Characteristics", preset.characteristics, nullptr);
    info.setProperty ("Genres", preset.genres, nullptr);
    info.setProperty ("Types", preset.type, nullptr);
    info.setProperty ("Designer", "Kestrovan", nullptr);
    info.setProperty ("Description", preset.description, nullptr);
    return info;
}

/** The parameter tree as the program saves it: one "PARAM" per host parameter, then the
    macro, MIDI-learn and range tables in the order the preset writer attaches them. */
juce::ValueTree makeParameterTree (const Analog& engine)
{
    std::vector<KQUtilities::ParameterData> records;
    KQEngineUtilities::addEngineParamsToParameterInfos (records, engine);
    ProcessorParameters::appendProcessorParameterRecords (records);

    juce::ValueTree tree ("enginewrapperstate");

    // The parameter-tree state keeps its "PARAM" children ordered by parameter ID.
    std::vector<std::pair<juce::String, double>> values;
    for (const auto& record : records)
    {
        // Records that are neither engine parameters nor macros keep their default value.
        double value = record.defaultValue;
        if (record.isEngineParameter)
        {
            // The host parameter is linear over the engine's range and shares its normalised value.
            const auto normalised = KQEngineUtilities::getEngineValue (engine, record);
            const auto step = engine.getParameterRecord (record.engineIndex).getStep();
            // Worked through: range 0..10 with normalised 0.37 gives 3.7; a step of 0.5 then snaps
            // it to 0 + round(7.4) * 0.5 = 3.5.
            value = record.minimum + normalised * (record.maximum - record.minimum);
            if (step > 0.0f)
                value = record.minimum + std::round ((value - record.minimum) / step) * step;
        }
        else if (record.id.startsWith ("Macro "))
            value = 32.0; // a macro's host parameter starts in the middle of its 0..64 range
        values.emplace_back (record.id, value);
    }
    // The lexical order of juce::String::compare decides the "PARAM" order.
    std::sort (values.begin(), values.end(),
               [] (const auto& a, const auto& b) { return a.first.compare (b.first) < 0; });
    for (const auto& [id, value] : values)
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", value, nullptr);
        tree.appendChild (param, nullptr);
    }

    SynthRules rules;
    // The map and both managers are built on the same records used for the "PARAM" values.
    KQUtilities::ParameterMap parameterMap (records);
    MidiMappingManager midi (parameterMap, rules);
    MacroMappingManager macros (parameterMap, rules);

    // A load gives the macros their default labels; a factory preset carries them.
    macros.loadFromState (juce::ValueTree ("enginewrapperstate"));
    macros.saveToState (tree);
    midi.saveToState (tree);
    parameterMap.saveToState (tree);
    return tree.createCopy();
}

juce::ValueTree makeEngineData (const Analog& engine)
{
    juce::ValueTree common ("CommonData");
    // Attribute names are parameter names with spaces removed. The values are raw engine values in
    // table order, which is the order a position-based loader reads them in.
    for (int i = 0; i < engine.getNumParameters(); ++i)
        common.setProperty (engine.getParameterName (i).removeCharacters (" "),
                            (double)engine.getParameterValue (i), nullptr);

    juce::ValueTree engineData ("EngineData");
    engineData.appendChild (common, nullptr);
    return engineData;
}
} // namespace

juce::String PresetFileWriter::write (const FactoryPreset& preset, const juce::File& folder)
{
    Analog engine;
    // A settings problem returns before anything is touched on disk.
    if (const auto problem = applySettings (preset, engine); problem.isNotEmpty())
        return preset.name + ": " + problem;

    juce::ValueTree root ("QuorlinAU");
    root.appendChild (makeInfo (preset), nullptr);
    root.appendChild (makeParameterTree (engine), nullptr);
    root.appendChild (makeEngineData (engine), nullptr);

    const auto file = folder.getChildFile (preset.name + ".Quorlin");
    // Fails only when the folder does not exist and cannot be created.
    if (!folder.createDirectory())
        return preset.name + ": cannot create " + folder.getFullPathName();

    // Removed first so the stream does not write after an older file's content.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (!stream.openedOk())
        return preset.name + ": cannot write " + file.getFullPathName();

    StateXml::writeTo (stream, root);
    // Flushing before checking the status catches failed writes that writeTo does not report.
    stream.flush();
    return stream.getStatus().wasOk() ? juce::String()
                                      : preset.name + ": " + stream.getStatus().getErrorMessage();
}
