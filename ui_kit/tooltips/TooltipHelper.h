#pragma once

#include "engine/EngineParameter.h"
#include "plugin_core/parameters/ParameterData.h"
#include "ui_kit/tooltips/TooltipEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <memory>

class KQEngine;
namespace KQUtilities
{
struct ParameterMap;
}
namespace KQPluginCore
{
class AudioProcessorBase;
}

/** Turns a parameter's current value into the short text shown by a control while it is
    pressed, dragged or hovered ("-6.0 db", "1/8t", "LP24 db/oct"), and holds the help sentence of
    each parameter, from the tooltip description compiled into the program.

    Value text, in this order: the word for the engine value (looked up with one decimal), else
    the value times the multiplier with the entry's decimals; then at most 8 characters of the
    suffix; then the prefix in front.

    A host parameter's normalised value becomes the engine's real value through copies of the
    engine's parameter records and the host parameter records, taken once at construction: later
    edits of the records are not seen.

    Message thread. The host parameter values are read without a lock (they are atomic).
*/
class TooltipHelper
{
public:
    /** What the helper reads of the processor. All must outlive the helper. */
    struct Sources
    {
        const KQEngine& engine;
        /** The processor's host parameter records. */
        const KQUtilities::ParameterMap& parameterList;
        const std::map<juce::String, juce::RangedAudioParameter*>& parametersById;
        /** Engine parameter name -> host parameter ID; the name itself when empty. */
        std::function<juce::String (const juce::String&)> mapParameterName;
    };

    /** One engine parameter that has a host parameter: copies of both records. */
    struct ParameterSnapshot
    {
        juce::String name;
        /** Used as a converter from normalised to real values. */
        EngineParameter engineParameter;
        KQUtilities::ParameterData parameterData;
        bool showsValue = false;
    };

    /** Parses the compiled-in description and snapshots every engine parameter whose mapped ID
        has a host parameter record. `owner` (the editor's main component) may be null. */
    TooltipHelper (const Sources& sources, juce::Component* owner);

    /** The same for a processor: its engine, parameter records, host parameters and name
        mapping. The processor must outlive the helper. */
    TooltipHelper (KQPluginCore::AudioProcessorBase& processor, juce::Component* owner);

    /** The entries of a tooltip description text, by name: the rules the compiled-in text is
        read with (a later element of a name replaces the earlier one). */
    static std::map<juce::String, TooltipEntry> parseDescription (const juce::String& descriptionText);

    std::map<juce::String, TooltipEntry> getEntries() const { return entries; }

    /** The entry's help sentence, or an empty text. */
    juce::String getDescription (const juce::String& name) const;

    /** Whether the parameter shows its value in the tooltip (has a snapshot and is a value
        parameter). */
    bool hasValueReadout (const juce::String& name) const;

    /** The text for a real (engine) value of the parameter `name`. */
    juce::String formatValue (float value, const juce::String& name) const;

    /** The text for a real value by the rules of one entry. */
    static juce::String formatWithEntry (float value, const TooltipEntry& entry);

    /** The text for the parameter's current value; empty when the name has no snapshot or no
        host parameter. */
    juce::String getValueText (const juce::String& name);

    /** `component` is the slider or button inside an image control, whose component ID is the
        bound parameter's ID: returns that parameter's value text and sets it as the tooltip of
        the control's button (button controls) or slider. Empty, and nothing set, when the
        component is not inside an image control. */
    juce::String updateTooltip (juce::Component* component);

    juce::Component* getOwner() const noexcept { return owner; }

private:
    const std::map<juce::String, juce::RangedAudioParameter*>& parametersById;
    std::map<juce::String, std::unique_ptr<ParameterSnapshot>> snapshots;
    std::map<juce::String, TooltipEntry> entries;
    juce::Component* owner = nullptr;

    JUCE_DECLARE_NON_COPYABLE (TooltipHelper)
};
