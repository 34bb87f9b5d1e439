/*
 * Wraps the pitch-envelope view as an LCD page widget that the view fills entirely.
 */
#include "editor/lcd/LCDPitchEnvComponent.h"

LCDPitchEnvComponent::LCDPitchEnvComponent (const juce::String& name) : LCDDisplayChildComp (name)
{
    addAndMakeVisible (view);
}

void LCDPitchEnvComponent::resized()
{
    fillWith (view);
}
