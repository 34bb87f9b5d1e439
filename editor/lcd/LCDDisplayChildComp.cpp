/*
 * Keeps the design rectangle and scales it into bounds, and makes at most one registered mapping
 * overlay, which is fitted with the inner component on each layout.
 */
#include "editor/lcd/LCDDisplayChildComp.h"

#include "ui_kit/overlays/ExtendedCompMappingManager.h"

LCDDisplayChildComp::LCDDisplayChildComp (const juce::String& name)
    : juce::Component (name), widgetName (name)
{
}

void LCDDisplayChildComp::setScaledBounds (float, float, float scaleX, float scaleY)
{
    // Truncation, not rounding: neighbouring fields never overlap by a rounded-up pixel.
    setBounds ((int)((float)design.getX() * scaleX), (int)((float)design.getY() * scaleY),
               (int)((float)design.getWidth() * scaleX), (int)((float)design.getHeight() * scaleY));
}

void LCDDisplayChildComp::enableMappingOverlay (ExtendedCompMappingManager&) {}

void LCDDisplayChildComp::setOverlayMode (int) {}

void LCDDisplayChildComp::setMappingName (const juce::String& parameterId)
{
    if (overlay != nullptr)
        overlay->setMappingName (parameterId);
}

void LCDDisplayChildComp::addMappingOverlay (ExtendedCompMappingManager& overlays)
{
    // A second call keeps the existing overlay rather than making another.
    if (overlay != nullptr)
        return;

    auto* made = new ExtendedUIOverlayComp();
    overlay = made;
    addAndMakeVisible (made);
    overlays.registerComponent (made);
    // Sized at once, as the widget may already have been laid out.
    made->setBounds (getLocalBounds());
}

void LCDDisplayChildComp::fillWith (juce::Component& inner)
{
    inner.setBounds (getLocalBounds());
    if (overlay != nullptr)
        overlay->setBounds (getLocalBounds());
}
