#include "preset_browser/chips/SearchOptionHolderComp.h"

namespace
{
constexpr int kTitleHeight = 20;
constexpr int kTitleWidth = 100;
} // namespace

SearchOptionHolderComp::SearchOptionHolderComp (int groupType, const juce::String& title,
                                                KQPresetHandler& presetHandler, bool, bool)
    : handler (presetHandler), type (groupType), titleLabel ({}, title)
{
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);
}

void SearchOptionHolderComp::setOptions (bool relayout, const juce::StringArray&)
{
    if (relayout)
        resized();
}

int SearchOptionHolderComp::getRequiredHeight (int) const
{
    return titleLabel.getText().isEmpty() ? 10 : kTitleHeight + 10;
}

void SearchOptionHolderComp::setChipSelected (const juce::String&, bool) {}

void SearchOptionHolderComp::resized()
{
    titleLabel.setBounds (0, 0, kTitleWidth, kTitleHeight);
}
