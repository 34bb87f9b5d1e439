#pragma once

#include "ui_kit/description/ComponentData.h"
#include "ui_kit/description/KQXmlParser.h"

/*  The synth panel's GUI description and its records.

    The description is an XML text compiled into the program (GuiDescription): one `uiControl`
    element per control. The processor parses it once (message thread) and hands copies to the
    component registry and the keyboard; after that the records are only read, on the message
    thread and on the picture loader threads.
*/
class GuiXmlParser : public KQXmlParser<ComponentData>
{
public:
    /** Control kinds (ComponentData::style). */
    enum Style : std::int32_t
    {
        noKind = 0,
        imageSlider = 1,
        imageFader = 2,
        imageButton = 3,
        imageToggleButton = 4,
        imageComponent = 5,
        imageOverlay = 6,
        imageBgComponent = 7,
        imageMidiKeyComponent = 8
    };

    /** Knob drag behaviours (ComponentData::mouseDragType). */
    enum DragType : std::int32_t
    {
        verticalDrag = 1,
        horizontalDrag = 2,
        horizontalVerticalDrag = 3,
        rotary = 4
    };

    GuiXmlParser() = default;

    /** Reads the compiled-in description. Message thread. */
    void parse() override;

    /** Reads the given description text: the same rules as parse(). A text that is not XML
        leaves the records unchanged. Message thread. */
    void parseText (const juce::String& descriptionText);

    /** A copy of the record called `name`, or the default record (style 0) when there is none;
        never adds a record. Any thread, once parsing is over. */
    ComponentData getData (const juce::String& name) const;

    /** Style word -> code, ignoring case; any other word gives imageSlider. */
    static std::int32_t styleFromWord (const juce::String& word);
    /** Drag word -> code, ignoring case; any other word gives verticalDrag. */
    static std::int32_t dragTypeFromWord (const juce::String& word);
};
