/*
 * Draws and drives one mapping overlay. setMode stores the mode and switches click interception,
 * updateEffectForMode swaps the glow in or out, and paint reads the same mode to pick the tint and
 * the outline width. Clicks and forwarded notifications both leave as change messages to this
 * overlay's listeners.
 */
#include "ui_kit/overlays/ExtendedUIOverlayComp.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr float kOverlayGlowRadius = 1.5f;
constexpr float kPlainOutline = 1.0f;
constexpr float kStrongOutline = 2.0f;
// Glow and the thicker outline from this mode on.
constexpr int kFirstGlowingMode = 2;
} // namespace

ExtendedUIOverlayComp::ExtendedUIOverlayComp() : glow (std::make_unique<juce::GlowEffect>())
{
    glow->setGlowProperties (kOverlayGlowRadius, juce::Colour (Palette::mappingMarkOutline), {0, 0});
    // The mode starts at 0, so the overlay must not block clicks to the field below until a mode
    // is set.
    setInterceptsMouseClicks (false, false);
}

ExtendedUIOverlayComp::~ExtendedUIOverlayComp()
{
    // The component keeps a plain pointer to its effect; drop it before the glow goes.
    setComponentEffect (nullptr);
}

void ExtendedUIOverlayComp::setName (const juce::String& parameterId)
{
    mappingName = parameterId;
    juce::Component::setName (parameterId);
}

void ExtendedUIOverlayComp::setMode (int newMode)
{
    mode = newMode;

    if (newMode <= 0)
    {
        setInterceptsMouseClicks (false, false);
    }
    else
    {
        setInterceptsMouseClicks (true, true);
        updateEffectForMode();
    }

    repaint();
}

void ExtendedUIOverlayComp::updateEffectForMode()
{
    auto* const wanted = mode >= kFirstGlowingMode ? glow.get() : nullptr;
    // Only a real change reinstalls the effect and repaints, so repeating the same mode switch
    // costs nothing.
    if (getComponentEffect() != wanted)
    {
        setComponentEffect (wanted);
        repaint();
    }
}

void ExtendedUIOverlayComp::paint (juce::Graphics& g)
{
    if (mode <= 0)
        return;

    g.fillAll (juce::Colour (Palette::mappingMarkFill));
    g.setColour (juce::Colour (Palette::mappingMarkOutline));
    g.drawRect (getLocalBounds().toFloat(), mode >= kFirstGlowingMode ? kStrongOutline : kPlainOutline);
}

void ExtendedUIOverlayComp::mouseUp (const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        sendChangeMessage();
}

void ExtendedUIOverlayComp::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendChangeMessage();
}
