#include "preset_browser/details/RightPanel.h"

namespace
{
constexpr juce::uint32 kNameArgb = 0xffffa918;
constexpr int kMargin = 10;
constexpr int kLineHeight = 20;
} // namespace

RightPanel::RightPanel (KQPresetHandler& presetHandler, PresetBrowser& owner)
    : handler (presetHandler), browser (owner)
{
    nameLabel.setFontHeight (14.0f);
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (kNameArgb));

    for (auto* label : {&nameLabel, &designerLabel, &descriptionLabel})
        addAndMakeVisible (label);

    descriptionLabel.setJustificationType (juce::Justification::topLeft);
}

void RightPanel::showPresetDetails (const PresetData& preset)
{
    shownPreset = preset;
    nameLabel.setText (preset.name, juce::dontSendNotification);
    designerLabel.setText ("Created by " + preset.designer, juce::dontSendNotification);
    descriptionLabel.setText (preset.description, juce::dontSendNotification);
    resized();
}

int RightPanel::descriptionHeight (int textWidth) const
{
    const auto t =
        (int)std::ceil (descriptionLabel.getFont().getStringWidthFloat (descriptionLabel.getText()));
    if (t <= textWidth || textWidth <= 0)
        return kLineHeight;

    return (int)(std::ceil ((float)t / (float)textWidth) * (float)kLineHeight);
}

int RightPanel::getRequiredHeight (int width) const
{
    if (width < 1)
        return 0;

    return 3 * kMargin + 2 * kLineHeight + descriptionHeight (width - 2 * kMargin) + kMargin;
}

void RightPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (kBackgroundArgb));
}

void RightPanel::resized()
{
    if (getWidth() <= 0)
        return;

    const auto a = getWidth() - 2 * kMargin;
    nameLabel.setBounds (kMargin, kMargin, a, kLineHeight);
    designerLabel.setBounds (kMargin, nameLabel.getBottom() + kMargin, a, kLineHeight);
    descriptionLabel.setBounds (kMargin, designerLabel.getBottom() + kMargin, a, descriptionHeight (a));
}
