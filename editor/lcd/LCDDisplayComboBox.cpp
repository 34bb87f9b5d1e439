/*
 * A list widget with a transparent background whose mapping overlay sits on top and, by mode,
 * takes or lets through clicks.
 */
#include "editor/lcd/LCDDisplayComboBox.h"

LCDDisplayComboBox::LCDDisplayComboBox (const juce::String& name) : LCDDisplayChildComp (name)
{
    comboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (comboBox);
}

void LCDDisplayComboBox::setItems (const juce::StringArray& items, int index)
{
    comboBox.clear (juce::dontSendNotification);
    // Items get IDs 1 to n in order, and the list is refilled without a change notification.
    comboBox.addItemList (items, 1);

    const auto position = juce::jmin (index, items.size());
    // An index past the end or negative leaves no item selected; with three items, 3 and -1 both
    // select nothing.
    if (position >= 0 && position < items.size())
        comboBox.setSelectedItemIndex (position, juce::dontSendNotification);
}

void LCDDisplayComboBox::enableMappingOverlay (ExtendedCompMappingManager& overlays)
{
    addMappingOverlay (overlays);
}

void LCDDisplayComboBox::setOverlayMode (int mode)
{
    auto* mark = getMappingOverlay();
    if (mark == nullptr)
        return;

    // Adding it again moves the overlay to the front, above the list.
    removeChildComponent (mark);
    addAndMakeVisible (mark);
    mark->setMode (mode);
    mark->setInterceptsMouseClicks (mode >= 1, mode >= 1);
    resized();
}

void LCDDisplayComboBox::resized()
{
    fillWith (comboBox);
}
