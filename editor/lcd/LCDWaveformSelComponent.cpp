/*
 * Wraps the wave picture as an LCD page widget: the setters forward to it, and the picture fills
 * the whole widget.
 */
#include "editor/lcd/LCDWaveformSelComponent.h"

LCDWaveformSelComponent::LCDWaveformSelComponent (const juce::String& name) : LCDDisplayChildComp (name)
{
    addAndMakeVisible (view);
}

void LCDWaveformSelComponent::setWaveType (int type)
{
    view.setWaveType (type);
    repaint();
}

void LCDWaveformSelComponent::setPulseWidth (float width)
{
    // No repaint is asked for here, unlike the other two setters.
    view.setPulseWidth (width);
}

void LCDWaveformSelComponent::setPhase (float radians)
{
    view.setPhase (radians);
    repaint();
}

void LCDWaveformSelComponent::resized()
{
    fillWith (view);
}
