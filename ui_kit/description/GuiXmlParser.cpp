/*
 * Turns the compiled-in GUI description into ComponentData records keyed by control name. parse
 * decodes the embedded UTF-8 text for parseText. parseText reads each non-text child of the root
 * element into a record through readRecord and stores it in dataMap, where a later element of the
 * same name replaces the earlier one. Style and drag words become enum codes through two word
 * tables, each with a fallback. getData hands out copies, so readers never change the map.
 */
#include "ui_kit/description/GuiXmlParser.h"

#include "ui_kit/description/GuiDescription.h"

#include <cstdlib>
#include <utility>

namespace
{
struct WordCode
{
    const char* word;
    std::int32_t code;
};

// Tried in this order; the first word equal to the attribute (ignoring case) wins.
constexpr WordCode kStyleWords[] = {
    {"imageSlider", GuiXmlParser::imageSlider},
    {"imageFader", GuiXmlParser::imageFader},
    {"imageButton", GuiXmlParser::imageButton},
    {"imageToggleButton", GuiXmlParser::imageToggleButton},
    {"imageComponent", GuiXmlParser::imageComponent},
    {"imageBgComponent", GuiXmlParser::imageBgComponent},
    {"imageMidiKeyComponent", GuiXmlParser::imageMidiKeyComponent},
    {"imageOverlay", GuiXmlParser::imageOverlay},
};

constexpr WordCode kDragWords[] = {
    {"VerticalDrag", GuiXmlParser::verticalDrag},
    {"HorizontalDrag", GuiXmlParser::horizontalDrag},
    {"HorizontalVerticalDrag", GuiXmlParser::horizontalVerticalDrag},
    {"Rotary", GuiXmlParser::rotary},
};

// Linear scan that returns the code of the first entry equal to the word, ignoring case. For
// example, "rotary" gives 4, while "knob" gives the fallback.
template <size_t n>
std::int32_t lookUpWord (const WordCode (&table)[n], const juce::String& word, std::int32_t fallback)
{
    for (const auto& entry : table)
        if (word.equalsIgnoreCase (entry.word))
            return entry.code;
    return fallback;
}

// Absent attributes read as empty strings, so their numbers become 0 and their names and images
// stay empty.
ComponentData readRecord (const juce::XmlElement& element)
{
    ComponentData record;
    record.name = element.getStringAttribute ("name");
    record.x = element.getStringAttribute ("x").getFloatValue();
    record.y = element.getStringAttribute ("y").getFloatValue();
    record.maxValue = element.getStringAttribute ("maxValue").getFloatValue();
    record.image = element.getStringAttribute ("image");
    record.image2xPath = element.getStringAttribute ("image2xPath");
    record.onImage = element.getStringAttribute ("onImage");
    record.onDownImage = element.getStringAttribute ("onDownImage");
    record.offImage = element.getStringAttribute ("offImage");
    record.offDownImage = element.getStringAttribute ("offDownImage");
    record.param = element.getStringAttribute ("param");

    // For example, an element named "Osc1 Level" with no param gets param "Osc1 Level".
    if (record.param.isEmpty())
        record.param = record.name;

    // No table holds noKind, so every parsed record gets a style from 1 to 8. Only getData's
    // default record has 0.
    record.style = element.hasAttribute ("style")
                       ? GuiXmlParser::styleFromWord (element.getStringAttribute ("style"))
                       : GuiXmlParser::imageSlider;

    // The remaining three keep their record defaults unless the element states them.
    if (element.hasAttribute ("radioGrpId"))
        record.radioGrpId = std::atoi (element.getStringAttribute ("radioGrpId").toRawUTF8());

    // An attribute that is present but holds an unknown word still gives verticalDrag.
    if (element.hasAttribute ("mouseDragType"))
        record.mouseDragType = GuiXmlParser::dragTypeFromWord (element.getStringAttribute ("mouseDragType"));

    if (element.hasAttribute ("allowMouseClicks"))
        record.allowMouseClicks = element.getBoolAttribute ("allowMouseClicks");

    return record;
}
} // namespace

void GuiXmlParser::parse()
{
    parseText (juce::String::fromUTF8 (GuiDescription::getText()));
}

void GuiXmlParser::parseText (const juce::String& descriptionText)
{
    // dataMap is not cleared first, so records from an earlier parse whose names are absent here
    // remain.
    const auto root = juce::XmlDocument::parse (descriptionText);

    if (root == nullptr)
        return;

    // Only direct children are read, and their tag name is not checked.
    for (const auto* element : root->getChildIterator())
    {
        if (element->isTextElement())
            continue;

        auto record = readRecord (*element);
        // The name is copied before the move because the moved-from record may no longer hold it.
        // A nameless element is stored under the empty key.
        auto name = record.name;
        dataMap[name] = std::move (record);
    }
}

// find keeps the method const and never inserts, unlike operator[].
ComponentData GuiXmlParser::getData (const juce::String& name) const
{
    const auto found = dataMap.find (name);
    return found != dataMap.end() ? found->second : ComponentData{};
}

std::int32_t GuiXmlParser::styleFromWord (const juce::String& word)
{
    return lookUpWord (kStyleWords, word, imageSlider);
}

std::int32_t GuiXmlParser::dragTypeFromWord (const juce::String& word)
{
    return lookUpWord (kDragWords, word, verticalDrag);
}
