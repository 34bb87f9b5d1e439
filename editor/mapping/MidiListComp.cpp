#include "editor/mapping/MidiListComp.h"

#include "editor/mapping/MappingPanelHost.h"
#include "editor/mapping/MappingPictures.h"
#include "editor/mapping/MidiHeaderComponent.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/overlays/ExtendedCompMappingManager.h"

#include <cmath>

namespace
{
constexpr juce::uint32 kSeparatorArgb = 0x40DEDEDE; // the headings' colour at alpha 0x40
constexpr int kGap = 2;                             // pixels between neighbouring columns
} // namespace

MidiListComp::MidiListComp (int rowIndex, KQPluginCore::AudioProcessorBase& processorToUse)
    : processor (processorToUse), font (getMyriadRegularTypeface())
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
    }

    addAndMakeVisible (removeButton);
    MappingPictures::setButtonPicture (removeButton, MappingPictures::removeButton());
    addAndMakeVisible (swapButton);
    MappingPictures::setButtonPicture (swapButton, MappingPictures::swapButton());

    minimumBox.onDragEnd = [this] { endGesture (RangeBox::minimum); };
    maximumBox.onDragEnd = [this] { endGesture (RangeBox::maximum); };
    removeButton.onClick = [this] { removeAndRefresh(); };
    swapButton.onClick = [this] { swapRange(); };
}

MidiListComp::~MidiListComp() = default;

//==============================================================================
void MidiListComp::setRowNumber (int rowIndex)
{
    // A reused row takes the number of the row it now shows.
    setComponentID (juce::String (rowIndex));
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

void MidiListComp::setParameterText (const juce::String& parameterId)
{
    parameterLabel.setText (parameterId, juce::dontSendNotification);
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
    const auto lowest = std::min (bound1, bound2);
    const auto highest = std::max (bound1, bound2);
    const bool isUsable = std::isfinite (lowest) && std::isfinite (highest) && lowest < highest &&
                          lowest >= -kLargestBound && highest <= kLargestBound;
    if (!isUsable)
        return;

    for (auto* box : {&minimumBox, &maximumBox})
        box->setRange (lowest, highest, kBoxStep);
}

//==============================================================================
int MidiListComp::findParameter() const
{
    return processor.getParameterMap().indexOf (parameterLabel.getText());
}

void MidiListComp::endGesture (RangeBox box)
{
    clampRangeBox (box);
    storeBox (box);
}

void MidiListComp::clampRangeBox (RangeBox box)
{
    if (!clampingEnabled)
        return;
    const int index = findParameter();
    if (index < 0)
        return;

    const auto& bounds = processor.getParameterMap().getDefault (index);
    auto& edited = boxFor (box);
    const auto value = edited.getValue();

    // A minimum at the top (or a maximum at the bottom) would leave the controller nothing to
    // sweep: it starts over from the parameter's full range at that end.
    if (box == RangeBox::minimum && value >= bounds.maximum)
        edited.setValue (bounds.minimum, juce::sendNotificationAsync);
    else if (box == RangeBox::maximum && value <= bounds.minimum)
        edited.setValue (bounds.maximum, juce::sendNotificationAsync);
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
    const int index = findParameter();
    if (index < 0)
        return;

    auto& record = processor.getParameterMap()[index];
    const auto value = (float)boxFor (box).getValue();
    if (box == RangeBox::minimum)
        record.minimum = value;
    else
        record.maximum = value;
    processor.getMidiMappingManager().publishRanges(); // the block uses the new range at once
    sendChangeMessage();
}

void MidiListComp::swapRange()
{
    clampingEnabled = false;
    const auto oldMinimum = minimumBox.getValue();
    minimumBox.setValue (maximumBox.getValue(), juce::sendNotificationAsync);
    maximumBox.setValue (oldMinimum, juce::sendNotificationAsync);
    storeMinimum();
    storeMaximum();
    clampingEnabled = true;
}

void MidiListComp::removeMapping()
{
    if (findParameter() < 0)
        return;
    const auto parameterId = parameterLabel.getText();

    if (auto* header = findParentComponentOfClass<MidiHeaderComponent>())
    {
        auto& host = header->getPanelHost();
        if (auto* control = host.findControl (parameterId))
        {
            control->setMidiMapped (false);
            control->setOverlayMode ((float)MappingMarks::kPlainMode);
        }
        else if (auto* registry = host.getOverlayRegistry())
        {
            if (auto* overlay = registry->findOverlay (parameterId))
            {
                overlay->setMidiMapped (false);
                overlay->setMode (MappingMarks::kPlainMode);
            }
        }
    }

    processor.getMidiMappingManager().removeMapping (parameterId, parameterLabel.getText());
}

void MidiListComp::removeAndRefresh()
{
    removeMapping();

    // The refresh rebuilds the list, which deletes this row when it was the last one: it runs
    // once the button's click is over, not from inside the row's own handler.
    juce::Component::SafePointer<MidiHeaderComponent> header (
        findParentComponentOfClass<MidiHeaderComponent>());
    if (header != nullptr)
        juce::MessageManager::callAsync (
            [header]
            {
                if (header != nullptr)
                    header->refresh();
            });
}

//==============================================================================
void MidiListComp::resized()
{
    const auto rw = (double)getWidth();
    const auto rh = (double)getHeight();
    const int y = (int)(rh * 0.01);
    const int e = (int)(0.18 * rw * 0.17791);
    const int column = (int)(0.18 * rw * 0.84);

    rowNumberLabel.setBounds ((int)(0.03 * rw * 0.14), y, (int)(0.03 * rw * 0.81), e);
    channelLabel.setBounds (rowNumberLabel.getRight() + kGap, y, column, e);
    controllerLabel.setBounds (channelLabel.getRight() + kGap, y, column, e);
    parameterLabel.setBounds (controllerLabel.getRight() + kGap, y, (int)(0.18 * rw * 1.68), e);
    minimumBox.setBounds (parameterLabel.getRight() + kGap, y, column, e);
    maximumBox.setBounds ((int)(minimumBox.getX() + 1.23 * minimumBox.getWidth() + kGap), y,
                          (int)(0.18 * rw * 0.83), e);

    const int removeSize = (int)(0.025 * rw);
    removeButton.setBounds ((int)(maximumBox.getX() + 1.02 * maximumBox.getWidth()), (int)(0.17 * rh),
                            removeSize, removeSize);
    // In the gap between the two boxes.
    const int swapSize = (int)(0.8 * 0.025 * rw);
    swapButton.setBounds ((int)(minimumBox.getX() + 1.055 * minimumBox.getWidth()), (int)(0.22 * rh),
                          swapSize, swapSize);

    font.setHeight ((float)(0.015 * rw));
    for (auto* label : {&rowNumberLabel, &channelLabel, &controllerLabel, &parameterLabel})
        label->setFont (font);
}

void MidiListComp::paint (juce::Graphics& g)
{
    // A separator along the row's bottom edge.
    g.setColour (juce::Colour (kSeparatorArgb));
    const auto bottom = (float)getHeight() - 0.5f;
    g.drawLine (0.0f, bottom, (float)getWidth(), bottom, 1.0f);
}
