/*
 * Paints the synth panel's parts as separate pictures: knob positions, wheels, section frames,
 * switches and buttons, keys, the key bed and the display. Most public functions draw into a box
 * at the origin with the given size in design pixels. Many insets, radii and strokes are fixed
 * pixel amounts rather than proportions, so they look the same at any size. Buttons share
 * fillButtonBody for the raised body, and drawSwitch adds drawLed for its lamp. Every call sets
 * each colour, gradient and font it uses and leaves them changed.
 */
#include "tools/resource_generator/PanelArt.h"

#include "tools/resource_generator/ArtFonts.h"
#include "tools/resource_generator/Palette.h"

namespace
{
constexpr float kPanelPi = juce::MathConstants<float>::pi;
// A knob turns through 270 degrees, from lower left (-135) to lower right (+135).
constexpr float kStartAngle = -0.75f * kPanelPi;
constexpr float kEndAngle = 0.75f * kPanelPi;

// Draws an arc about the point (centre, centre), which assumes a square picture. from and to are
// angles clockwise from twelve o'clock, so kStartAngle is lower left.
juce::Path arc (float centre, float radius, float from, float to)
{
    juce::Path path;
    path.addCentredArc (centre, centre, radius, radius, 0.0f, from, to, true);
    return path;
}

// Builds the body in three layers: a black shadow shifted 0.6 pixels down, a vertical gradient
// with a corner radius of 30% of the height, and a rim inset 0.4 pixels so its 0.8-pixel stroke
// stays inside the area. isOn switches the gradient to buttonBodyOn and the rim to amber.
void fillButtonBody (juce::Graphics& g, juce::Rectangle<float> area, bool isOn)
{
    const auto corner = area.getHeight() * 0.3f;
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (area.translated (0.0f, 0.6f), corner);

    const auto top = isOn ? Palette::buttonBodyOn.brighter (0.25f) : Palette::buttonBody.brighter (0.15f);
    const auto bottom = isOn ? Palette::buttonBodyOn : Palette::buttonBody.darker (0.3f);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, corner);

    g.setColour (isOn ? Palette::amber.withAlpha (0.55f) : juce::Colours::white.withAlpha (0.08f));
    g.drawRoundedRectangle (area.reduced (0.4f), corner, 0.8f);
}

// When lit: a radial glow fading to clear at 2.6 radii fills a box of side 5.2 radii, so the glow
// exactly fills its circle. Then comes the solid lamp, then a small highlight offset up and left.
// When unlit, ledColour is ignored; the lamp is ledOff with a thin dark ring.
void drawLed (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, bool isOn)
{
    if (isOn)
    {
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.55f), centre, colour.withAlpha (0.0f),
                                                 centre.translated (radius * 2.6f, 0.0f), true));
        g.fillEllipse (juce::Rectangle<float> (radius * 5.2f, radius * 5.2f).withCentre (centre));
        g.setColour (colour);
        g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.fillEllipse (juce::Rectangle<float> (radius * 0.8f, radius * 0.8f)
                           .withCentre (centre.translated (-0.25f * radius, -0.25f * radius)));
    }
    else
    {
        g.setColour (Palette::ledOff);
        g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), 0.5f);
    }
}
} // namespace

// position is the fraction of the sweep: 0 gives kStartAngle, 1 gives kEndAngle, and 0.5 gives
// angle 0, pointing straight up. The amber value arc runs from the lower-left start, or from the
// top when bipolar, to the current angle.
void PanelArt::drawKnob (juce::Graphics& g, float size, float position, bool bipolar)
{
    const auto centre = size * 0.5f;
    const auto trackRadius = size * 0.43f;
    const auto trackWidth = size * 0.065f;
    const auto angle = kStartAngle + position * (kEndAngle - kStartAngle);
    const juce::PathStrokeType stroke (trackWidth, juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);

    g.setColour (Palette::knobTrack);
    g.strokePath (arc (centre, trackRadius, kStartAngle, kEndAngle), stroke);

    const auto from = bipolar ? 0.0f : kStartAngle;
    // No value arc at the rest position: position 0 for a plain knob, or 0.5 for a bipolar one.
    // jmin and jmax order the arc's ends, because a bipolar angle below the top is negative.
    if (std::abs (angle - from) > 0.01f)
    {
        g.setColour (Palette::amber);
        g.strokePath (arc (centre, trackRadius, juce::jmin (from, angle), juce::jmax (from, angle)), stroke);
    }

    // Body: a soft shadow, a machined cap lit from above, a thin bright rim.
    const auto bodyRadius = size * 0.33f;
    const auto body =
        juce::Rectangle<float> (bodyRadius * 2.0f, bodyRadius * 2.0f).withCentre ({centre, centre});
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // The shadow is the body moved 3% of size down and grown 1.5% of size on each side.
    g.fillEllipse (body.translated (0.0f, size * 0.03f).expanded (size * 0.015f));
    g.setGradientFill (juce::ColourGradient (Palette::knobBodyTop, centre, body.getY(),
                                             Palette::knobBodyBottom, centre, body.getBottom(), false));
    g.fillEllipse (body);
    // This gradient only colours the rim drawn next. It is bright at the top and clear from the
    // body's centre line downward, so only the upper half of the rim shows.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f), centre, body.getY(),
                                             juce::Colours::white.withAlpha (0.0f), centre, body.getCentreY(),
                                             false));
    g.drawEllipse (body.reduced (0.5f), 0.9f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // A darker inner ring, inset 28% of the body radius.
    g.drawEllipse (body.reduced (bodyRadius * 0.28f), 0.6f);

    const auto inner = bodyRadius * 0.22f;
    const auto outer = bodyRadius * 0.92f;
    // With angles clockwise from twelve, x uses +sin and y uses −cos, so angle 0 points straight
    // up. The line runs from 22% to 92% of the body radius.
    const juce::Line<float> pointer (centre + std::sin (angle) * inner, centre - std::cos (angle) * inner,
                                     centre + std::sin (angle) * outer, centre - std::cos (angle) * outer);
    g.setColour (Palette::pointer);
    g.drawLine (pointer, size * 0.055f);
}

// position is 0 at the bottom of the wheel and 1 at the top. springsToCentre only changes the
// mark's colour.
void PanelArt::drawWheel (juce::Graphics& g, float width, float height, float position, bool springsToCentre)
{
    const auto slot = juce::Rectangle<float> (width, height);
    g.setColour (Palette::plateEdge);
    g.fillRoundedRectangle (slot, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawRoundedRectangle (slot.reduced (0.5f), 4.0f, 1.0f);

    const auto wheel = slot.reduced (4.0f, 5.0f);
    // The same dark colour at both sides and a lighter stop in the middle give the wheel a round
    // look.
    juce::ColourGradient cylinder (juce::Colour (0xff15171a), wheel.getX(), 0.0f, juce::Colour (0xff15171a),
                                   wheel.getRight(), 0.0f, false);
    cylinder.addColour (0.5, juce::Colour (0xff4a4f57));
    g.setGradientFill (cylinder);
    g.fillRoundedRectangle (wheel, 3.0f);

    // Ridges scroll with the wheel; the lit band marks its position.
    const auto travel = wheel.getHeight();
    // The ridge offset is the position's travel scaled by 0.6 and wrapped into one 5-pixel ridge
    // period, so the ridges shift as the wheel moves. For a 100-pixel wheel, position 0.5 gives 30
    // mod 5 = 0 and position 0.45 gives 33 mod 5 = 3.
    const auto offset = std::fmod ((1.0f - position) * travel * 0.6f, 5.0f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    for (float y = wheel.getY() + offset; y < wheel.getBottom(); y += 5.0f)
        g.fillRect (wheel.getX() + 1.0f, y, wheel.getWidth() - 2.0f, 1.0f);

    // The mark keeps 6 pixels clear of each end: position 1 puts it 6 pixels below the top, and
    // position 0 puts it 6 pixels above the bottom.
    const auto markY = wheel.getY() + 6.0f + (1.0f - position) * (wheel.getHeight() - 12.0f);
    g.setColour (springsToCentre ? Palette::pointer : Palette::amber);
    g.fillRoundedRectangle (wheel.getX() + 1.0f, markY - 1.5f, wheel.getWidth() - 2.0f, 3.0f, 1.0f);

    // Dark 14-pixel fades at the top and bottom are drawn last, over the ridges and the mark, so
    // the wheel seems to curve away.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0.0f, wheel.getY(),
                                             juce::Colours::transparentBlack, 0.0f, wheel.getY() + 14.0f,
                                             false));
    g.fillRect (wheel.withHeight (14.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.0f, wheel.getBottom() - 14.0f,
                                             juce::Colours::black.withAlpha (0.55f), 0.0f, wheel.getBottom(),
                                             false));
    g.fillRect (wheel.withTrimmedTop (wheel.getHeight() - 14.0f));
}

void PanelArt::drawFrame (juce::Graphics& g, float width, float height, const juce::String& title, bool isOn)
{
    // Inset one pixel so the strokes stay inside the picture. The 6-pixel corner is fixed whatever
    // the frame's size.
    const auto area = juce::Rectangle<float> (width, height).reduced (1.0f);
    const auto corner = 6.0f;

    if (isOn)
    {
        g.setColour (Palette::amber.withAlpha (0.035f));
        g.fillRoundedRectangle (area, corner);
        // A soft glow: wide faint strokes under the sharp outline.
        for (const auto& [strokeWidth, alpha] : {std::pair{5.0f, 0.06f}, std::pair{3.2f, 0.12f}})
        {
            // The wider, fainter stroke goes down first. Both are centred on the same outline as
            // the sharp line drawn next.
            g.setColour (Palette::amber.withAlpha (alpha));
            g.drawRoundedRectangle (area, corner, strokeWidth);
        }
    }

    g.setColour (isOn ? Palette::amber : Palette::frameOff);
    g.drawRoundedRectangle (area, corner, isOn ? 1.4f : 1.0f);

    const auto font = ArtFonts::bold (10.5f);
    // The title sits in a 14-pixel strip 4 pixels from the top, with 10-pixel margins at each
    // side. It is left-aligned, uppercased, and amber only when the section is on.
    const auto titleArea = juce::Rectangle<float> (10.0f, 4.0f, width - 20.0f, 14.0f);
    g.setColour (isOn ? Palette::amber : Palette::caption);
    ArtFonts::drawSpaced (g, title.toUpperCase(), titleArea, font, 1.4f, juce::Justification::centredLeft);
}

void PanelArt::drawSwitch (juce::Graphics& g, float width, float height, const juce::String& label,
                           juce::Colour ledColour, bool isOn)
{
    const auto area = juce::Rectangle<float> (width, height).reduced (1.0f, 1.5f);
    // The body always uses its off style; only the lamp and the label colour show isOn.
    fillButtonBody (g, area, false);
    // The lamp sits 0.55 of the body height from the left, with a radius of 0.2 of the height. The
    // label is centred in what remains after trimming 0.9 of the height from the left.
    drawLed (g, {area.getX() + area.getHeight() * 0.55f, area.getCentreY()}, area.getHeight() * 0.2f,
             ledColour, isOn);

    g.setColour (isOn ? Palette::textBright : Palette::caption);
    g.setFont (ArtFonts::bold (8.5f));
    g.drawText (label, area.withTrimmedLeft (area.getHeight() * 0.9f).withTrimmedRight (2.0f),
                juce::Justification::centred, false);
}

void PanelArt::drawTextButton (juce::Graphics& g, float width, float height, const juce::String& text,
                               bool isOn)
{
    // Insets 1 pixel at the sides and 1.5 at the top and bottom, like the other buttons; isOn
    // changes both the body and the text colour.
    const auto area = juce::Rectangle<float> (width, height).reduced (1.0f, 1.5f);
    fillButtonBody (g, area, isOn);
    g.setColour (isOn ? Palette::amber : Palette::caption);
    g.setFont (ArtFonts::bold (8.5f));
    g.drawText (text, area, juce::Justification::centred, false);
}

void PanelArt::drawWaveButton (juce::Graphics& g, float width, float height, Wave wave, bool isOn)
{
    const auto area = juce::Rectangle<float> (width, height).reduced (1.0f, 1.5f);
    fillButtonBody (g, area, isOn);

    // The wave is drawn in a box inset 22% of the width and 28% of the height from the button
    // body.
    const auto box = area.reduced (area.getWidth() * 0.22f, area.getHeight() * 0.28f);
    juce::Path path;
    switch (wave)
    {
        // 24 straight segments trace one full period. y is subtracted because screen y grows
        // downward, so the first half rises.
        case Wave::sine:
            path.startNewSubPath (box.getX(), box.getCentreY());
            for (int i = 1; i <= 24; ++i)
            {
                const auto t = (float)i / 24.0f;
                path.lineTo (box.getX() + t * box.getWidth(),
                             box.getCentreY() - std::sin (t * 2.0f * kPanelPi) * box.getHeight() * 0.5f);
            }
            break;
        // Two ramps: each rises from bottom to top, with a vertical drop only at the centre; the
        // path ends at the top right.
        case Wave::saw:
            path.startNewSubPath (box.getX(), box.getBottom());
            path.lineTo (box.getCentreX(), box.getY());
            path.lineTo (box.getCentreX(), box.getBottom());
            path.lineTo (box.getRight(), box.getY());
            break;
        // One period: it rises at the left edge, drops at the centre, and rises again at the right
        // edge.
        case Wave::rect:
            path.startNewSubPath (box.getX(), box.getBottom());
            path.lineTo (box.getX(), box.getY());
            path.lineTo (box.getCentreX(), box.getY());
            path.lineTo (box.getCentreX(), box.getBottom());
            path.lineTo (box.getRight(), box.getBottom());
            path.lineTo (box.getRight(), box.getY());
            break;
    }

    const juce::PathStrokeType stroke (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    // When on, a 3-pixel translucent stroke under the 1.3-pixel line gives the wave a glow.
    if (isOn)
    {
        g.setColour (Palette::amber.withAlpha (0.3f));
        g.strokePath (
            path, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    g.setColour (isOn ? Palette::amber : Palette::caption);
    g.strokePath (path, stroke);
}

void PanelArt::drawWhiteKey (juce::Graphics& g, float width, float height, bool isDown)
{
    // Inset 0.6 pixels at each side, so neighbouring keys show a gap. Only the bottom two corners
    // are rounded, by 3 pixels.
    const auto key = juce::Rectangle<float> (width, height).reduced (0.6f, 0.0f);
    juce::Path shape;
    shape.addRoundedRectangle (key.getX(), key.getY(), key.getWidth(), key.getHeight(), 3.0f, 3.0f, false,
                               false, true, true);

    const auto top = isDown ? Palette::ivoryTop.darker (0.12f) : Palette::ivoryTop;
    const auto bottom = isDown ? Palette::ivoryBottom.darker (0.08f) : Palette::ivoryBottom;
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, height, false));
    g.fillPath (shape);

    // The key's front edge: a lip when resting, a thin amber glow when pressed.
    const auto lip = key.withTrimmedTop (key.getHeight() - (isDown ? 4.0f : 7.0f));
    // The lip is 7 pixels tall at rest and 4 when pressed. It shades from white at its top to dark
    // at the bottom and is inset 1 pixel at the sides.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.5f), 0.0f, lip.getY(),
                                             juce::Colours::black.withAlpha (0.18f), 0.0f, lip.getBottom(),
                                             false));
    g.fillRect (lip.reduced (1.0f, 0.0f));
    if (isDown)
    {
        g.setColour (Palette::amber.withAlpha (0.55f));
        g.fillRect (key.getX() + 2.0f, key.getBottom() - 2.5f, key.getWidth() - 4.0f, 1.5f);
    }

    // A shadow over the top 16 pixels, stronger when pressed (0.45 against 0.3).
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (isDown ? 0.45f : 0.3f), 0.0f,
                                             0.0f, juce::Colours::transparentBlack, 0.0f, 16.0f, false));
    g.fillRect (key.withHeight (16.0f));

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // The outline is stroked last, over the fills.
    g.strokePath (shape, juce::PathStrokeType (0.8f));
}

void PanelArt::drawBlackKey (juce::Graphics& g, float width, float height, bool isDown)
{
    const auto key = juce::Rectangle<float> (width, height);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // The shadow is the key shifted 1.2 pixels right and 1.5 down, then narrowed 0.5 pixels per
    // side.
    g.fillRoundedRectangle (key.translated (1.2f, 1.5f).reduced (0.5f, 0.0f), 2.5f);

    const auto body = key.reduced (0.8f, 0.0f).withTrimmedBottom (1.0f);
    const auto top = isDown ? Palette::ebonyTop.brighter (0.15f) : Palette::ebonyTop;
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, Palette::ebonyBottom, 0.0f, height, false));
    g.fillRoundedRectangle (body, 2.5f);

    // A bevelled cap: lighter front face, highlights along the sides.
    const auto face = body.withTrimmedTop (body.getHeight() - (isDown ? 6.0f : 10.0f)).reduced (1.5f, 0.0f);
    // The front face is 10 pixels tall at rest and 6 when pressed, inset 1.5 pixels at each side.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c3f45), 0.0f, face.getY(),
                                             juce::Colour (0xff16181b), 0.0f, face.getBottom(), false));
    g.fillRoundedRectangle (face, 1.5f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    // Two side highlights run from y = 2 to one pixel above the face, so they shorten along with a
    // resting face and lengthen when pressed.
    g.fillRect (body.getX() + 1.5f, 2.0f, 1.0f, face.getY() - 3.0f);
    g.fillRect (body.getRight() - 2.5f, 2.0f, 1.0f, face.getY() - 3.0f);

    if (isDown)
    {
        g.setColour (Palette::amber.withAlpha (0.6f));
        g.fillRect (face.getX() + 1.0f, face.getBottom() - 1.5f, face.getWidth() - 2.0f, 1.0f);
    }
}

void PanelArt::drawKeyBed (juce::Graphics& g, juce::Rectangle<float> area)
{
    // Unlike the other functions, draws into the given area, not a box at the origin.
    g.setColour (juce::Colour (0xff0b0c0e));
    g.fillRect (area);
    // A thin felt strip along the top edge, where the keys meet the case.
    g.setColour (juce::Colour (0xff5a1f1c));
    g.fillRect (area.withHeight (3.0f));
    g.setColour (juce::Colour (0xff2b0f0e));
    // A one-pixel darker line just below the 3-pixel strip.
    g.fillRect (area.withY (area.getY() + 3.0f).withHeight (1.0f));
}

void PanelArt::drawLcd (juce::Graphics& g, float width, float height)
{
    const auto area = juce::Rectangle<float> (width, height);
    g.setGradientFill (
        juce::ColourGradient (Palette::lcdTop, 0.0f, 0.0f, Palette::lcdBottom, 0.0f, height, false));
    g.fillRoundedRectangle (area, 6.0f);

    // A faint grid every 4 pixels, with 0.5-pixel lines starting at 4, so no line lands on the
    // left or top edge.
    g.setColour (Palette::lcdLine.withAlpha (0.10f));
    for (float x = 4.0f; x < width; x += 4.0f)
        g.fillRect (x, 2.0f, 0.5f, height - 4.0f);
    for (float y = 4.0f; y < height; y += 4.0f)
        g.fillRect (2.0f, y, width - 4.0f, 0.5f);

    // A radial vignette, clear at the centre and reaching its darkest at the top-left corner,
    // which sets the radius.
    juce::ColourGradient vignette (juce::Colours::transparentBlack, width * 0.5f, height * 0.5f,
                                   juce::Colours::black.withAlpha (0.45f), 0.0f, 0.0f, true);
    g.setGradientFill (vignette);
    g.fillRoundedRectangle (area, 6.0f);

    // A glare over the top 45%, inset 3 pixels, fading to clear.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.07f), 0.0f, 0.0f,
                                             juce::Colours::white.withAlpha (0.0f), 0.0f, height * 0.45f,
                                             false));
    g.fillRoundedRectangle (area.reduced (3.0f).withHeight (height * 0.45f), 5.0f);

    // The dark border is drawn last, inset half a pixel.
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawRoundedRectangle (area.reduced (0.5f), 6.0f, 1.0f);
}

void PanelArt::drawLcdSeparator (juce::Graphics& g, float width, float height)
{
    g.setColour (Palette::lcdLine);
    for (float y = 1.0f; y < height - 1.0f; y += 3.0f)
        g.fillRect (width - 1.5f, y, 1.0f, 1.5f);
}
