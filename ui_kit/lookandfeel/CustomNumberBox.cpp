#include "ui_kit/lookandfeel/CustomNumberBox.h"

#include "ui_kit/fonts/Typefaces.h"

namespace juce
{
Label* CustomNumberBox::createSliderTextBox (Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (getMyriadRegularTypeface());
    return label;
}

void CustomNumberBox::drawLabel (Graphics& g, Label& label)
{
    g.fillAll (label.findColour (Label::backgroundColourId));

    // Set on every paint, so the slider's own text-box setup cannot turn single-click editing off.
    label.setEditable (true, false, false);

    if (!label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = label.getFont().withHeight ((float)(label.getWidth() * 0.08));

        g.setColour (label.findColour (Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          jmax (1, (int)((float)textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

void CustomNumberBox::drawLinearSlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float, float, Slider::SliderStyle style, Slider& slider)
{
    g.setColour (slider.findColour (Slider::trackColourId));

    if (style == Slider::LinearBar)
        g.fillRect (Rectangle<float> ((float)x, (float)y + 0.5f, sliderPos - (float)x, (float)height - 1.0f));
    else if (style == Slider::LinearBarVertical)
        // The fill spans the whole bar from x, not from the thumb; NumberBox's track colour is
        // transparent, so this never shows there.
        g.fillRect (Rectangle<float> ((float)x + 0.5f, (float)x, (float)width - 1.0f, (float)(y + height)));
}
} // namespace juce
