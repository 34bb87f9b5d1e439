/*
 * Wraps the envelope view so it fills the widget and takes the page's scale.
 */
#include "editor/lcd/LCDAdsrComponent.h"

LCDAdsrComponent::LCDAdsrComponent (const juce::String& name) : LCDDisplayChildComp (name)
{
    addAndMakeVisible (view);
}

void LCDAdsrComponent::setScaledBounds (float offsetX, float offsetY, float scaleX, float scaleY)
{
    // Before the bounds, whose change lays the header out.
    view.setHeaderScale (scaleX, scaleY);
    LCDDisplayChildComp::setScaledBounds (offsetX, offsetY, scaleX, scaleY);
    // Called directly so the new header scale applies even when the bounds, and so the view's
    // size, did not change.
    view.resized();
}

void LCDAdsrComponent::resized()
{
    fillWith (view);
}
