/*
 * Builds and lays out one row of the macro assignment list and turns the user's edits into calls
 * on the processor's macro model. The constructor wires each widget to a private handler: a name
 * edit goes to renameMacro, a finished drag on either box goes to storeRange and then an engine
 * sync, the swap button goes to swapRange, and the remove button goes to removeFromMacro followed
 * by a deferred owner refresh. The list's model fills the row through the setters and listens for
 * the row's change messages, so the row is filled first, then edited, then it reports the change,
 * then it is rebuilt.
 */
#include "editor/mapping/MacroListComp.h"

#include "editor/mapping/MappingPanelHost.h"
#include "editor/mapping/MappingPictures.h"
#include "editor/mapping/MacroListHosts.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

MacroListComp::MacroListComp (int rowIndexToShow, KQPluginCore::AudioProcessorBase& processorToUse,
                              MacroListOwner& ownerToUse)
    : processor (processorToUse), owner (ownerToUse), font (getMyriadRegularTypeface())
{
    for (auto* label : {&rowNumberLabel, &macroNameLabel, &parameterLabel})
    {
        addAndMakeVisible (*label);
        label->setJustificationType (juce::Justification::left);
    }
    setRowNumber (rowIndexToShow);
    // One click opens the editor; leaving it keeps what was typed.
    macroNameLabel.setEditable (true, false, false);

    for (auto* box : {&minimumBox, &maximumBox})
    {
        addAndMakeVisible (*box);
        box->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }

    addAndMakeVisible (removeButton);
    MappingPictures::setButtonPicture (removeButton, MappingPictures::removeButton());
    addAndMakeVisible (swapButton);
    MappingPictures::setButtonPicture (swapButton, MappingPictures::swapButton());

    macroNameLabel.onTextChange = [this] { nameEdited(); };
    minimumBox.onDragEnd = [this] { boxGestureEnded(); };
    maximumBox.onDragEnd = [this] { boxGestureEnded(); };
    removeButton.onClick = [this] { removeAndRefresh(); };
    swapButton.onClick = [this] { swapRange(); };
}

MacroListComp::~MacroListComp() = default;

//==============================================================================
void MacroListComp::setRowNumber (int rowIndexToShow)
{
    // The component ID is the zero-based index as text, while the label counts from one: row 0
    // gets ID "0" and shows "1".
    rowIndex = rowIndexToShow;
    setComponentID (juce::String (rowIndex));
    rowNumberLabel.setText (juce::String (rowIndex + 1), juce::dontSendNotification);
}

void MacroListComp::setMacroIndex (int macroIndexToUse)
{
    macroIndex = macroIndexToUse;
}

void MacroListComp::setMacroName (const juce::String& name)
{
    // The name is kept apart from the label because the label already holds the edited text by the
    // time nameEdited runs, and the model needs the old name to find its entries. It is renewed
    // only when the model fills the row again.
    rememberedMacroName = name;
    macroNameLabel.setText (name, juce::dontSendNotification);
}

void MacroListComp::setParameterText (const juce::String& parameterId)
{
    parameterLabel.setText (parameterId, juce::dontSendNotification);
}

void MacroListComp::setMinimum (float proportion)
{
    minimumBox.setValue (proportion, juce::sendNotificationAsync);
}

void MacroListComp::setMaximum (float proportion)
{
    maximumBox.setValue (proportion, juce::sendNotificationAsync);
}

void MacroListComp::setBoxRanges()
{
    for (auto* box : {&minimumBox, &maximumBox})
        box->setRange (0.0, 1.0, kBoxStep);
}

bool MacroListComp::hasEmptiedMacro (int macroIndexToCheck) const
{
    // An index outside the macro range answers false instead of reading past the array.
    return juce::isPositiveAndBelow (macroIndexToCheck, kNumMacros) &&
           emptiedMacros[(size_t)macroIndexToCheck];
}

//==============================================================================
void MacroListComp::nameEdited()
{
    // Before a macro is selected the index is -1, so no rename happens. The change message still
    // goes out, and the rebuild fills the label from the model again.
    if (juce::isPositiveAndBelow (macroIndex, kNumMacros))
        renameMacro (macroIndex);
    sendChangeMessage();
}

void MacroListComp::renameMacro (int macroIndexToRename)
{
    if (!juce::isPositiveAndBelow (macroIndexToRename, kNumMacros))
        return;

    // The model numbers macros from 1, so index 0 is macro 1. The old name is the remembered one,
    // and the new name is what the label now holds.
    processor.getMacroMappingManager().renameMacro (macroIndexToRename + 1, rememberedMacroName,
                                                    macroNameLabel.getText());
}

void MacroListComp::boxGestureEnded()
{
    // Both boxes are stored together whichever one was dragged. The engine sync then lets the
    // target follow the new range at once.
    storeRange (rowIndex);
    processor.syncAllParametersToEngine();
}

void MacroListComp::storeRange (int rowIndexToStore)
{
    // The box values are proportions 0..1. setTargetRange answers false for a parameter missing
    // from the map; then no change message is sent and nothing rebuilds.
    if (processor.getMacroMappingManager().setTargetRange (parameterLabel.getText(), rowIndexToStore,
                                                           (float)minimumBox.getValue(),
                                                           (float)maximumBox.getValue()))
        sendChangeMessage();
}

void MacroListComp::swapRange()
{
    // Read before the first setValue overwrites the minimum box.
    const auto oldMinimum = minimumBox.getValue();
    minimumBox.setValue (maximumBox.getValue(), juce::sendNotificationAsync);
    maximumBox.setValue (oldMinimum, juce::sendNotificationAsync);
    storeRange (rowIndex);
    // Like an edit of either box: the target takes its place in the reversed range at once.
    processor.syncAllParametersToEngine();
}

void MacroListComp::removeFromMacro()
{
    const auto parameterId = parameterLabel.getText();
    // Matched by the parameter ID and the macro name now in the label, so every macro carrying
    // that name loses the parameter.
    const auto removal =
        processor.getMacroMappingManager().removeTarget (parameterId, macroNameLabel.getText());
    // When nothing matched, no flag changes and the control keeps its mark.
    if (!removal.matchedAny())
        return;

    // Flags only ever turn on here, so they gather every macro emptied by any removal made from
    // this row.
    for (int macro = 0; macro < kNumMacros; ++macro)
        if (removal.emptied[(size_t)macro])
            emptiedMacros[(size_t)macro] = true;

    owner.getPanelHost().clearMappingMark (parameterId, MappingPanelHost::Mapping::macro);
}

void MacroListComp::removeAndRefresh()
{
    removeFromMacro();
    // The refresh rebuilds the list, which deletes this row when it was the last one; it also
    // brings the macro panel's labels up to date, "(NA)" for a macro this emptied.
    owner.refreshLater();
}

//==============================================================================
void MacroListComp::resized()
{
    const auto rw = (double)getWidth();
    const auto rh = (double)getHeight();
    const int y = (int)(rh * 0.1);
    // The text height of labels and boxes scales with the row width. At a width of 1000, e is 32
    // and boxWidth is 180.
    const int e = (int)(0.18 * rw * 0.17791);
    const int boxWidth = (int)(0.18 * rw);

    // At width 1000 the name label spans 30..274, the parameter label 274..570 and the minimum box
    // 570..750, and the maximum box starts at 791.
    macroNameLabel.setBounds ((int)(0.03 * rw), y, (int)(0.18 * rw * 1.36), e);
    rowNumberLabel.setBounds ((int)(0.03 * rw * 0.14), y, (int)(0.03 * rw), e);
    parameterLabel.setBounds (macroNameLabel.getRight(), y, (int)(0.18 * rw * 1.647), e);
    minimumBox.setBounds (parameterLabel.getRight(), y, boxWidth, e);
    maximumBox.setBounds ((int)(minimumBox.getX() + 1.23 * minimumBox.getWidth()), y, boxWidth, e);

    const int removeSize = (int)(0.02 * rw);
    removeButton.setBounds ((int)(maximumBox.getX() + 1.06 * maximumBox.getWidth()), (int)(0.26 * rh),
                            removeSize, removeSize);
    // In the gap between the two boxes.
    const int swapSize = (int)(0.8 * 0.02 * rw);
    // At width 1000 the swap button is 16 wide at x 759, inside the 750..791 gap.
    swapButton.setBounds ((int)(minimumBox.getX() + 1.055 * minimumBox.getWidth()), (int)(0.22 * rh),
                          swapSize, swapSize);

    // The font height follows the width, 15 at width 1000, so the text scales with the row.
    font.setHeight ((float)(0.015 * rw));
    for (auto* label : {&rowNumberLabel, &macroNameLabel, &parameterLabel})
        label->setFont (font);
}

void MacroListComp::paint (juce::Graphics& g)
{
    // A separator along the row's bottom edge.
    g.setColour (juce::Colour (Palette::mappingRowSeparator));
    // Half a pixel up so the 1-pixel line falls inside the last pixel row instead of straddling
    // the edge and being clipped.
    const auto bottom = (float)getHeight() - 0.5f;
    g.drawLine (0.0f, bottom, (float)getWidth(), bottom, 1.0f);
}
