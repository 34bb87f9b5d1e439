#pragma once

#include "ui_kit/description/KQXmlParser.h"

/** One entry of the extended control description: the pictures of a button or of a set of
    state pictures, as the file writes them. */
struct ExtUiData
{
    juce::String name;
    bool isTabButton = false;
    juce::String defaultImage, hoverImage, activeImage, disabledImage;
    int count = 0;
    juce::String activeSuffix;
};

/** Reads "Ext_UI_Info.xml" from the resources folder into records keyed by name. An element of
    type "button" carries its four pictures and whether it is a tab button; one of type
    "imageSet" carries a picture count, the active and disabled pictures and the active suffix;
    any other type yields a record with its name only. Message thread.
*/
class ExtendedUIXmlParser : public KQXmlParser<ExtUiData>
{
public:
    ExtendedUIXmlParser() = default;

    /** A missing, unreadable or malformed file leaves the records unchanged; a repeated name
        replaces the earlier record. */
    void parse() override;

    /** The type words, compared without regard to case. */
    const juce::String buttonType{"button"};
    const juce::String imageSetType{"imageSet"};
};
