/*
 * A row of the MIDI-learn list: number, channel, controller and parameter labels, minimum and
 * maximum range boxes, and remove and swap buttons. setParameterText keeps the parameter's record
 * index, and the range code reads bounds and stored values through it. A finished drag or an arrow
 * step clamps the edited box, converts it to host units and stores it through the MIDI mapping
 * model. A change the model accepts is broadcast. Removal clears the mark, drops the mapping and
 * asks the owner for a deferred refresh.
 */
#include "editor/mapping/MidiListComp.h"

#include "editor/mapping/MappingPanelHost.h"
#include "editor/mapping/MappingPictures.h"
#include "editor/mapping/MappingUnits.h"
#include "editor/mapping/MidiListHosts.h"
#include "plugin_core/ScopedFlag.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

#include <cmath>

namespace
{
constexpr int kColumnGap = 2; // pixels between neighbouring columns
} // namespace

// Every key goes to the number box first. Only the up and down arrows then run onStep, and the
// box's consumed result is returned unchanged.
bool MidiListComp::RangeBoxField::keyPressed (const juce::KeyPress& key)
{
    const bool consumed = NumberBox::keyPressed (key);
    // The step has set the value already (its notification is asynchronous).
    if ((key == juce::KeyPress::upKey || key == juce::KeyPress::downKey) && onStep != nullptr)
        onStep();
    return consumed;
}

MidiListComp::MidiListComp (int rowIndex, KQPluginCore::AudioProcessorBase& processorToUse,
                            MidiListOwner& ownerToUse)
    : processor (processorToUse), owner (ownerToUse), font (getMyriadRegularTypeface())
{
    for (auto* label : {&rowNumberLabel, &channelLabel, &controllerLabel, &parameterLabel})
    {
        addAndMakeVisible (*label);
        label->setJustificationType (juce::Justification::left);
        label->setText ({}, juce::dontSendNotification);
    }
    setRowNumber (rowIndex);

    for (auto* box : {&minimumBox, &maximumBox})
    {
        addAndMakeVisible (*box);
        box->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        // Until setBoxRanges gets usable bounds, both boxes span 0 to 1.
        box->setRange (0.0, 1.0, kBoxStep);
    }

    addAndMakeVisible (removeButton);
    MappingPictures::setButtonPicture (removeButton, MappingPictures::removeButton());
    addAndMakeVisible (swapButton);
    MappingPictures::setButtonPicture (swapButton, MappingPictures::swapButton());

    // A drag's end and an arrow step each clamp the edited box, then store it.
    minimumBox.onDragEnd = [this] { endGesture (RangeBox::minimum); };
    maximumBox.onDragEnd = [this] { endGesture (RangeBox::maximum); };
    minimumBox.onStep = [this] { endGesture (RangeBox::minimum); };
    maximumBox.onStep = [this] { endGesture (RangeBox::maximum); };
    removeButton.onClick = [this] { removeAndRefresh(); };
    swapButton.onClick = [this] { swapRange(); };
}

MidiListComp::~MidiListComp() = default;

//==============================================================================
void MidiListComp::setRowNumber (int rowIndex)
{
    // A reused row takes the number of the row it now shows.
    setComponentID (juce::String (rowIndex));
    // The ID keeps the zero-based index, while the label shows it one-based, so row 0 reads "1".
    rowNumberLabel.setText (juce::String (rowIndex + 1), juce::dontSendNotification);
}

void MidiListComp::setChannelText (const juce::String& text)
{
    channelLabel.setText (text, juce::dontSendNotification);
}

void MidiListComp::setControllerText (const juce::String& text)
{
    controllerLabel.setText (text, juce::dontSendNotification);
}

void MidiListComp::setParameterText (const juce::String& parameterIdToShow)
{
    parameterId = parameterIdToShow;
    // The record index is kept because boundOf, storeBox and swapRange read the parameter map at
    // it.
    parameterIndex = processor.getParameterMap().indexOf (parameterId);
    showParameterState();
}

void MidiListComp::showParameterState()
{
    const bool isMissing = isParameterMissing();
    // A missing parameter keeps its name, with kMissingSuffix appended, so the row still says what
    // it was bound to.
    parameterLabel.setText (isMissing ? parameterId + kMissingSuffix : parameterId,
                            juce::dontSendNotification);
    // Nothing to edit for a parameter that is gone; removing the entry is all that is left.
    for (juce::Component* editor :
         {(juce::Component*)&minimumBox, (juce::Component*)&maximumBox, (juce::Component*)&swapButton})
        editor->setVisible (!isMissing);
}

void MidiListComp::setMinimum (float value)
{
    minimumBox.setValue (value, juce::sendNotificationAsync);
}

void MidiListComp::setMaximum (float value)
{
    maximumBox.setValue (value, juce::sendNotificationAsync);
}

void MidiListComp::setBoxRanges (float bound1, float bound2)
{
    // The bounds may arrive in either order: (5, -5) gives the range -5 to 5.
    const auto lowest = std::min (bound1, bound2);
    const auto highest = std::max (bound1, bound2);
    // Non-finite, equal or beyond-kLargestBound bounds leave the boxes' current range as it is.
    // For example, bounds 3 and 3 change nothing.
    const bool isUsable = std::isfinite (lowest) && std::isfinite (highest) && lowest < highest &&
                          lowest >= -kLargestBound && highest <= kLargestBound;
    if (!isUsable)
        return;

    for (auto* box : {&minimumBox, &maximumBox})
        box->setRange (lowest, highest, kBoxStep);
}

//==============================================================================
void MidiListComp::endGesture (RangeBox box)
{
    // Clamping runs first, so storeBox reads the clamped value.
    clampRangeBox (box);
    storeBox (box);
}

float MidiListComp::boundOf (RangeBox box) const
{
    // The bounds come from the map's default record in host units. They are converted to shown
    // units so they compare with the boxes' values.
    const auto& bounds = processor.getParameterMap().getDefault (parameterIndex);
    const auto bound = box == RangeBox::minimum ? bounds.minimum : bounds.maximum;
    return MappingUnits::toShown (processor, parameterIndex, bound);
}

void MidiListComp::clampRangeBox (RangeBox box)
{
    // swapRange switches clamping off while it exchanges the boxes, and a missing parameter has no
    // bounds to read.
    if (!clampingEnabled || isParameterMissing())
        return;

    auto& edited = boxFor (box);
    const auto value = edited.getValue();
    // For example, with bounds 0 to 100, a minimum dragged to 100 or above resets to 0, and a
    // maximum at 0 or below resets to 100.
    const auto lowest = boundOf (RangeBox::minimum);
    const auto highest = boundOf (RangeBox::maximum);

    // A minimum at the top (or a maximum at the bottom) would leave the controller nothing to
    // sweep: it starts over from the parameter's full range at that end.
    if (box == RangeBox::minimum && value >= highest)
        edited.setValue (lowest, juce::sendNotificationAsync);
    else if (box == RangeBox::maximum && value <= lowest)
        edited.setValue (highest, juce::sendNotificationAsync);
}

void MidiListComp::storeMinimum()
{
    storeBox (RangeBox::minimum);
}

void MidiListComp::storeMaximum()
{
    storeBox (RangeBox::maximum);
}

void MidiListComp::storeBox (RangeBox box)
{
    if (isParameterMissing())
        return;

    // Only the edited end changes: the other keeps its stored value exactly, whatever it shows.
    const auto& stored = processor.getParameterMap()[parameterIndex];
    // The box holds shown units, and toHost converts back, so a skewed parameter stores the host
    // value behind what the user sees.
    const auto value = MappingUnits::toHost (processor, parameterIndex, (float)boxFor (box).getValue());
    const auto minimum = box == RangeBox::minimum ? value : stored.minimum;
    const auto maximum = box == RangeBox::maximum ? value : stored.maximum;
    // setRange reports whether it accepted the range, and listeners hear only of accepted changes.
    if (processor.getMidiMappingManager().setRange (parameterId, minimum, maximum))
        sendChangeMessage();
}

void MidiListComp::swapRange()
{
    if (isParameterMissing())
        return;

    // The stored host values are swapped, so 0.2 to 0.9 becomes 0.9 to 0.2. A rejected range
    // leaves the boxes and listeners untouched.
    const auto& stored = processor.getParameterMap()[parameterIndex];
    const auto minimum = stored.minimum;
    const auto maximum = stored.maximum;
    if (!processor.getMidiMappingManager().setRange (parameterId, maximum, minimum))
        return;

    // Clamping is held off while the boxes exchange values, so an inverted pair such as minimum
    // 100 and maximum 0 is kept.
    const ScopedFlag noClamping (clampingEnabled, false);
    const auto shownMinimum = minimumBox.getValue();
    minimumBox.setValue (maximumBox.getValue(), juce::sendNotificationAsync);
    maximumBox.setValue (shownMinimum, juce::sendNotificationAsync);
    sendChangeMessage();
}

void MidiListComp::removeMapping()
{
    owner.getPanelHost().clearMappingMark (parameterId, MappingPanelHost::Mapping::midi);
    processor.getMidiMappingManager().removeMapping (parameterId);
}

void MidiListComp::removeAndRefresh()
{
    removeMapping();
    // The refresh rebuilds the list, which deletes this row when it was the last one.
    owner.refreshLater();
}

//==============================================================================
void MidiListComp::resized()
{
    // Every size is a share of the row's width or height. For example, a 1000 by 40 row gives
    // 151-pixel columns, 32-pixel-tall elements and y 0.
    const auto rw = (double)getWidth();
    const auto rh = (double)getHeight();
    const int y = (int)(rh * 0.01);
    const int e = (int)(0.18 * rw * 0.17791);
    const int column = (int)(0.18 * rw * 0.84);

    rowNumberLabel.setBounds ((int)(0.03 * rw * 0.14), y, (int)(0.03 * rw * 0.81), e);
    channelLabel.setBounds (rowNumberLabel.getRight() + kColumnGap, y, column, e);
    controllerLabel.setBounds (channelLabel.getRight() + kColumnGap, y, column, e);
    // The parameter column has twice a narrow column's share (1.68 against 0.84), which is 302
    // pixels in a 1000-wide row.
    parameterLabel.setBounds (controllerLabel.getRight() + kColumnGap, y, (int)(0.18 * rw * 1.68), e);
    minimumBox.setBounds (parameterLabel.getRight() + kColumnGap, y, column, e);
    // The maximum box starts 1.23 minimum-box widths plus a gap after the minimum box, which
    // leaves room for the swap button. At 1000 wide that is the minimum's x plus 187.
    maximumBox.setBounds ((int)(minimumBox.getX() + 1.23 * minimumBox.getWidth() + kColumnGap), y,
                          (int)(0.18 * rw * 0.83), e);

    // The button is 25 pixels square in a 1000-wide row, so removeX is at most 975.
    const int removeSize = (int)(0.025 * rw);
    // The proportions put the button's right edge a few pixels past the row's: kept inside.
    const int removeX =
        juce::jmin ((int)(maximumBox.getX() + 1.02 * maximumBox.getWidth()), getWidth() - removeSize);
    removeButton.setBounds (removeX, (int)(0.17 * rh), removeSize, removeSize);
    // In the gap between the two boxes.
    const int swapSize = (int)(0.8 * 0.025 * rw);
    // The swap button is 0.8 of the remove button's size, 20 pixels in a 1000-wide row, and starts
    // 1.055 minimum-box widths along.
    swapButton.setBounds ((int)(minimumBox.getX() + 1.055 * minimumBox.getWidth()), (int)(0.22 * rh),
                          swapSize, swapSize);

    // The label text is 15 pixels high in a 1000-wide row. The range boxes are not given this font
    // here.
    font.setHeight ((float)(0.015 * rw));
    for (auto* label : {&rowNumberLabel, &channelLabel, &controllerLabel, &parameterLabel})
        label->setFont (font);
}

void MidiListComp::paint (juce::Graphics& g)
{
    // A separator along the row's bottom edge.
    g.setColour (juce::Colour (Palette::mappingRowSeparator));
    // Half a pixel up, so the 1-pixel line falls inside the row's last pixel row rather than
    // straddling its bottom edge.
    const auto bottom = (float)getHeight() - 0.5f;
    g.drawLine (0.0f, bottom, (float)getWidth(), bottom, 1.0f);
}
