/*
 * Fills dataMap from the extended UI file in the resources folder. Each direct child of the root
 * becomes one record, and the element's type word decides which picture fields are read into it.
 */
#include "ui_kit/generic/ExtendedUIXmlParser.h"

#include "plugin_core/presets/ResourceLocator.h"

void ExtendedUIXmlParser::parse()
{
    const auto file = ResourceLocator::getInstance().getResourcesFolder().getChildFile ("Ext_UI_Info.xml");
    if (!file.existsAsFile())
        return;

    const auto root = juce::XmlDocument::parse (file);
    if (root == nullptr)
        return;

    for (auto* element : root->getChildIterator())
    {
        ExtUiData record;
        // Missing attributes read as empty strings, false or zero, so a record is still stored
        // when the file leaves some fields out.
        record.name = element->getStringAttribute ("name");
        const auto type = element->getStringAttribute ("type");

        if (type.equalsIgnoreCase (buttonType))
        {
            record.activeImage = element->getStringAttribute ("active");
            record.hoverImage = element->getStringAttribute ("hover");
            record.disabledImage = element->getStringAttribute ("disabled");
            record.defaultImage = element->getStringAttribute ("default");
            record.isTabButton = element->getBoolAttribute ("isTabButton", false);
        }
        else if (type.equalsIgnoreCase (imageSetType))
        {
            record.count = element->getIntAttribute ("count", 0);
            record.activeImage = element->getStringAttribute ("active");
            record.disabledImage = element->getStringAttribute ("disabled");
            record.activeSuffix = element->getStringAttribute ("activeSuffix");
        }

        // An element without a name attribute is stored under an empty key, so all such elements
        // share one entry and the last one wins.
        dataMap[record.name] = record;
    }
}
