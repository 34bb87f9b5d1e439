/*
 * Builds the tooltip text of parameters from two sources read once at construction. The first is
 * the compiled-in XML description, parsed into one TooltipEntry per element name. The second is a
 * set of snapshots pairing each engine parameter record with its host parameter record under the
 * mapped ID. getValueText reads a host parameter's normalised value, converts it through the
 * snapshot's engine record, undoes inversion and hands the real value to formatWithEntry.
 * updateTooltip does this for the parameter bound to an image control and puts the text on its
 * button or slider.
 */
#include "ui_kit/tooltips/TooltipHelper.h"

#include "engine/KQEngine.h"
#include "plugin_core/parameters/ParameterMap.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/controls/ResizableImageButtonComp.h"
#include "ui_kit/description/TooltipDescription.h"

#include <cstdlib>

namespace
{
constexpr int kDefaultDecimals = 2;
constexpr int kMaxSuffixLength = 8;

/** Splits at every comma: pieces kept exactly (spaces included), an empty piece between two
    commas counts, a comma at the very end adds nothing, and an empty text gives no piece. */
juce::StringArray splitAtCommas (const juce::String& text)
{
    juce::StringArray pieces;
    if (text.isEmpty())
        return pieces;

    int start = 0;
    for (;;)
    {
        const auto comma = text.indexOfChar (start, ',');
        // No comma is left, so the rest becomes the last piece unless the text ended in a comma:
        // "a,,b," gives "a", "" and "b".
        if (comma < 0)
        {
            if (start < text.length())
                pieces.add (text.substring (start));
            break;
        }
        pieces.add (text.substring (start, comma));
        start = comma + 1;
    }
    return pieces;
}

TooltipEntry readEntry (const juce::XmlElement& element)
{
    // The framework's attribute lookup returns an attribute's first occurrence.
    TooltipEntry entry;
    entry.name = element.getStringAttribute ("name");

    const auto decimals = element.getStringAttribute ("format_decimal");
    // An empty attribute becomes -1, which is later read as 2 decimals; text that is not a number
    // gives atoi's 0.
    entry.format_decimal = decimals.isNotEmpty() ? std::atoi (decimals.toRawUTF8()) : -1;

    entry.suffix = element.getStringAttribute ("suffix");
    entry.hasSuffix = entry.suffix.isNotEmpty();
    entry.prefix = element.getStringAttribute ("prefix");
    entry.hasPrefix = entry.prefix.isNotEmpty();
    entry.multiplier = element.getStringAttribute ("multiplier").getFloatValue();
    // A missing or unreadable multiplier parses to 0, so it counts as absent instead of turning
    // every value into zero.
    entry.hasMultiplier = entry.multiplier != 0.0f;
    entry.engineValue = splitAtCommas (element.getStringAttribute ("engineValue"));
    entry.readableValue = splitAtCommas (element.getStringAttribute ("readableValue"));
    entry.description = element.getStringAttribute ("description");
    entry.hasDescription = entry.description.isNotEmpty();
    return entry;
}
} // namespace

TooltipHelper::TooltipHelper (const Sources& sources, juce::Component* ownerComponent)
    : parametersById (sources.parametersById),
      entries (parseDescription (juce::String::fromUTF8 (TooltipDescription::getText()))),
      owner (ownerComponent)
{
    for (int index = 0; index < sources.engine.getNumParameters(); ++index)
    {
        const auto record = sources.engine.getParameterRecord (index);
        const auto id =
            sources.mapParameterName ? sources.mapParameterName (record.getName()) : record.getName();
        const auto position = sources.parameterList.indexOf (id);
        // Engine parameters with no host record get no snapshot, so getValueText returns empty
        // text for them.
        if (position < 0)
            continue;

        const auto& data = sources.parameterList[position];
        // Snapshots are keyed by the host ID; if two engine names map to the same ID, the later
        // one replaces the earlier.
        snapshots[id] = std::make_unique<ParameterSnapshot> (
            ParameterSnapshot{record.getName(), record, data, data.isValueParameter});
    }
}

TooltipHelper::TooltipHelper (KQPluginCore::AudioProcessorBase& processor, juce::Component* ownerComponent)
    : TooltipHelper (
          Sources{*processor.getEngine(), processor.getParameterMap(), processor.getParametersById(),
                  [&processor] (const juce::String& name) { return processor.mapParameterName (name); }},
          ownerComponent)
{
}

std::map<juce::String, TooltipEntry> TooltipHelper::parseDescription (const juce::String& descriptionText)
{
    std::map<juce::String, TooltipEntry> parsed;
    const auto root = juce::XmlDocument::parse (descriptionText);
    // Text that does not parse as XML yields no entries, and every later lookup then falls back to
    // the default entry.
    if (root == nullptr)
        return parsed;

    for (const auto* element : root->getChildIterator())
    {
        auto entry = readEntry (*element);
        auto name = entry.name;
        parsed[name] = std::move (entry);
    }
    return parsed;
}

juce::String TooltipHelper::getDescription (const juce::String& name) const
{
    const auto found = entries.find (name);
    return found != entries.end() ? found->second.description : juce::String();
}

bool TooltipHelper::hasValueReadout (const juce::String& name) const
{
    const auto found = snapshots.find (name);
    return found != snapshots.end() && found->second->showsValue;
}

juce::String TooltipHelper::formatValue (float value, const juce::String& name) const
{
    // Names with no entry are formatted with a default-constructed entry: no word table, suffix,
    // prefix or multiplier.
    static const TooltipEntry noEntry;
    const auto found = entries.find (name);
    return formatWithEntry (value, found != entries.end() ? found->second : noEntry);
}

juce::String TooltipHelper::formatWithEntry (float value, const TooltipEntry& entry)
{
    // The word is looked up with the value before the multiplier.
    juce::String text;
    // The value is matched as text with one decimal. A value of 0.5 finds an engineValue piece
    // "0.5", but a piece written "0.50" or " 0.5" would not match.
    const auto position = entry.engineValue.indexOf (juce::String (value, 1));
    if (position >= 0)
        text = entry.readableValue[position];

    if (entry.hasMultiplier)
        value *= entry.multiplier;

    // Example: value 0.25, multiplier 100, format_decimal 1 and suffix " %". No word is found, so
    // 25.0 is written and the text becomes "25.0 %".
    if (text.isEmpty())
        text = juce::String (value, entry.format_decimal == -1 ? kDefaultDecimals : entry.format_decimal);

    if (entry.hasSuffix)
        text += entry.suffix.substring (0, kMaxSuffixLength);

    if (entry.hasPrefix)
        text = entry.prefix + text;

    return text;
}

juce::String TooltipHelper::getValueText (const juce::String& name)
{
    const auto snapshot = snapshots.find (name);
    const auto parameter = parametersById.find (name);
    if (snapshot == snapshots.end() || parameter == parametersById.end() || parameter->second == nullptr)
        return {};

    auto& s = *snapshot->second;
    s.engineParameter.setNormalised (parameter->second->getValue());
    // The copied engine record serves only as a converter: setting its normalised value and
    // reading the real one gives the value in engine units. Because this writes into the snapshot,
    // the method is not const.
    auto value = s.engineParameter.getValue();

    if (s.parameterData.isInverted)
        value = s.parameterData.maximum - value;

    return formatValue (value, name);
}

juce::String TooltipHelper::updateTooltip (juce::Component* component)
{
    auto* control = component != nullptr
                        ? dynamic_cast<ResizableImageComponent*> (component->getParentComponent())
                        : nullptr;
    if (control == nullptr)
        return {};

    const auto text = getValueText (control->getComponentID());

    if (auto* buttonControl = dynamic_cast<ResizableImageButtonComp*> (control))
        buttonControl->getButton()->setTooltip (text);
    else
        control->getSlider()->setTooltip (text);

    return text;
}
