/*
 * Draws the mapping mark over a target control and keeps it sized to that target. setScaledBounds
 * picks the shape and rectangle from the target's bounds and style, setHighlightMode switches the
 * glow effect, and paint draws a filled rectangle or ellipse whose outline thickness follows the
 * mode.
 */
#include "ui_kit/controls/ResizableImageOverlayComp.h"

#include "ui_kit/description/GuiXmlParser.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr float kGlowRadius = 1.5f;
// The knob's mark is a square 1.2 times its larger side: a tenth of margin on each side.
constexpr float kKnobMargin = 0.1f;
// A rectangular mark grows by a thousandth of the target's size on each side, so a 200-pixel-wide
// button gains 0.2 pixels each side.
constexpr float kRectangleMargin = 0.001f;
} // namespace

ResizableImageOverlayComp::ResizableImageOverlayComp (const juce::String& controlName,
                                                      const GuiXmlParser* parserToUse,
                                                      GuiComponentRegistry* registryToUse)
    : ResizableImageComponent (controlName, parserToUse, registryToUse),
      glow (std::make_unique<juce::GlowEffect>())
{
    glow->setGlowProperties (kGlowRadius, juce::Colour (Palette::mappingMarkOutline), {0, 0});
    setInterceptsMouseClicks (false, false);
}

ResizableImageOverlayComp::~ResizableImageOverlayComp()
{
    // Detaches the glow before the glow member is destroyed, so the component never keeps an
    // effect that no longer exists.
    setComponentEffect (nullptr);
}

void ResizableImageOverlayComp::setHighlightMode (double newMode)
{
    // Truncated: 1.9 stores 1 yet, being above 1, still gets the glow, while paint chooses the
    // thicker outline only from 2.
    mode = (int)newMode;

    auto* const wanted = newMode > 1.0 ? glow.get() : nullptr;
    // Only a change of effect repaints, so setting a mode with the same glow state again draws
    // nothing new.
    if (getComponentEffect() != wanted)
    {
        setComponentEffect (wanted);
        repaint();
    }
}

void ResizableImageOverlayComp::setScaledBounds (float x, float y, float width, float height)
{
    if (target != nullptr)
    {
        const auto t = target->getBounds().toFloat();

        if (target->getStyle() == GuiXmlParser::imageSlider)
        {
            rectangleShape = false;
            // A 40x30 knob gives side 40 and margin 4, so the mark starts 4 pixels up and left of
            // it and is 48 pixels square.
            const auto side = juce::jmax (t.getWidth(), t.getHeight());
            const auto margin = kKnobMargin * side;
            x = t.getX() - margin;
            y = t.getY() - margin;
            width = height = side + 2.0f * margin;
        }
        else
        {
            rectangleShape = true;
            const auto mx = kRectangleMargin * t.getWidth();
            const auto my = kRectangleMargin * t.getHeight();
            x = t.getX() - mx;
            y = t.getY() - my;
            width = t.getWidth() + 2.0f * mx;
            height = t.getHeight() + 2.0f * my;
        }
    }

    ResizableImageComponent::setScaledBounds (x, y, width, height);
}

void ResizableImageOverlayComp::paint (juce::Graphics& g)
{
    // Modes below 2 draw a 1-pixel outline, all others 2 pixels.
    const auto thickness = mode < 2 ? 1.0f : 2.0f;
    const auto bounds = getLocalBounds().toFloat();

    if (rectangleShape)
    {
        g.fillAll (juce::Colour (Palette::mappingMarkFill));
        g.setColour (juce::Colour (Palette::mappingMarkOutline));
        g.drawRect (bounds, thickness);
        return;
    }

    g.setColour (juce::Colour (Palette::mappingMarkFill));
    g.fillEllipse (bounds);
    g.setColour (juce::Colour (Palette::mappingMarkOutline));
    // The ellipse is inset by the thickness to keep the centred stroke inside the bounds, and jmax
    // stops a very small mark from getting a negative size.
    g.drawEllipse (thickness, thickness, juce::jmax (0.0f, bounds.getWidth() - 2.0f * thickness),
                   juce::jmax (0.0f, bounds.getHeight() - 2.0f * thickness), thickness);
}
