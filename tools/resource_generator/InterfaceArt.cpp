/*
 * Paints the interface pictures that sit around the synth panel into a caller's Graphics; most
 * public functions draw into a box that starts at the origin and has the given design size.
 * drawIcon is the shared vector icon set. Each icon is laid out in fractions of its target
 * rectangle, so it scales with that rectangle. The header button, bank tile and window button each
 * choose a sub-rectangle and a colour, then hand off to drawIcon. Button pictures share drawTile
 * for the rounded backing and iconColour for mapping a state to a colour. Text goes through
 * ArtFonts and colours come from Palette; each function sets the colours and fonts it needs and
 * leaves them changed afterwards.
 */
#include "tools/resource_generator/InterfaceArt.h"

#include "tools/resource_generator/ArtFonts.h"
#include "tools/resource_generator/Palette.h"

namespace
{
constexpr float kInterfacePi = juce::MathConstants<float>::pi;

// Hover maps to Palette::iconHover and active maps to amber. Idle breaks out of the switch, and
// any unlisted value also falls through, so both end at the iconIdle return after the switch.
juce::Colour iconColour (InterfaceArt::ButtonState state)
{
    switch (state)
    {
        case InterfaceArt::ButtonState::hover:
            return Palette::iconHover;
        case InterfaceArt::ButtonState::active:
            return Palette::amber;
        case InterfaceArt::ButtonState::idle:
            break;
    }
    return Palette::iconIdle;
}

// The stroke width is 8.5% of the icon's width, floored at one pixel. A 20-pixel icon gets a
// 1.7-pixel stroke; a 10-pixel icon gets 1.0 rather than 0.85. Rounded joints and caps keep the
// short segments soft.
juce::PathStrokeType iconStroke (juce::Rectangle<float> area)
{
    return {juce::jmax (1.0f, area.getWidth() * 0.085f), juce::PathStrokeType::curved,
            juce::PathStrokeType::rounded};
}

// Two mirrored cubic curves both start and end at the bottom point (50%, 92%) and meet at the dip
// (50%, 28%). Their outer control points sit 5% outside the rectangle to swell the lobes. The
// callers shrink the area by 10% of its width before passing it in.
juce::Path heartPath (juce::Rectangle<float> a)
{
    juce::Path p;
    const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
    p.startNewSubPath (x + w * 0.5f, y + h * 0.92f);
    p.cubicTo (x - w * 0.05f, y + h * 0.55f, x + w * 0.05f, y + h * 0.02f, x + w * 0.5f, y + h * 0.28f);
    p.cubicTo (x + w * 0.95f, y + h * 0.02f, x + w * 1.05f, y + h * 0.55f, x + w * 0.5f, y + h * 0.92f);
    p.closeSubPath();
    return p;
}

// The corner radius is 18% of the height. Idle gets one fill, while hover and active share
// another; only active gets an amber outline, and the other states get a faint white one. The
// outline is inset half a pixel, so the one-pixel stroke lands inside the area instead of on its
// edge.
void drawTile (juce::Graphics& g, juce::Rectangle<float> area, InterfaceArt::ButtonState state)
{
    const auto corner = area.getHeight() * 0.18f;
    const auto fill =
        state == InterfaceArt::ButtonState::idle ? juce::Colour (0xff2a2d32) : juce::Colour (0xff34383e);
    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (state == InterfaceArt::ButtonState::active ? Palette::amber.withAlpha (0.6f)
                                                            : juce::Colours::white.withAlpha (0.07f));
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}
} // namespace

// Every coordinate is a fraction of a's width and height measured from its top-left corner, so a
// non-square area stretches the icon. The colour is set once here, and only midiPlugLit changes
// it, for its lamp. p is a scratch path: some cases fill it, some stroke it, and each case returns
// on its own.
void InterfaceArt::drawIcon (juce::Graphics& g, Icon icon, juce::Rectangle<float> a, juce::Colour colour)
{
    g.setColour (colour);
    const auto stroke = iconStroke (a);
    const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
    juce::Path p;

    switch (icon)
    {
        case Icon::speaker:
            p.startNewSubPath (x + w * 0.12f, y + h * 0.38f);
            p.lineTo (x + w * 0.3f, y + h * 0.38f);
            p.lineTo (x + w * 0.52f, y + h * 0.18f);
            p.lineTo (x + w * 0.52f, y + h * 0.82f);
            p.lineTo (x + w * 0.3f, y + h * 0.62f);
            p.lineTo (x + w * 0.12f, y + h * 0.62f);
            p.closeSubPath();
            g.fillPath (p);
            // Empties the filled speaker body so it is not stroked again along with the two arcs
            // that follow.
            p.clear();
            // Both arcs are centred on the speaker's front edge and run from 45 to 135 degrees,
            // measured clockwise from twelve o'clock, which is the right-hand side. The true flag
            // starts each arc as its own sub-path, so no line joins them.
            p.addCentredArc (x + w * 0.52f, y + h * 0.5f, w * 0.2f, h * 0.2f, 0.0f, kInterfacePi * 0.25f,
                             kInterfacePi * 0.75f, true);
            p.addCentredArc (x + w * 0.52f, y + h * 0.5f, w * 0.36f, h * 0.36f, 0.0f, kInterfacePi * 0.25f,
                             kInterfacePi * 0.75f, true);
            g.strokePath (p, stroke);
            return;
        case Icon::gear:
        {
            const auto c = a.getCentre();
            // Eight teeth: add one at the top, turn the whole path by an eighth, repeat.
            for (int i = 0; i < 8; ++i)
            {
                // Each tooth is built around the origin, not the icon's centre, so the rotation
                // turns it about the hub. A tooth spans 0.25 to 0.45 of the height out from the
                // origin.
                p.addRectangle (-w * 0.07f, -h * 0.45f, w * 0.14f, h * 0.2f);
                p.applyTransform (juce::AffineTransform::rotation (kInterfacePi * 0.25f));
            }
            // The path moves to the icon's centre only after all eight teeth are placed.
            // Translating earlier would make the later rotations swing the teeth about the wrong
            // point.
            p.applyTransform (juce::AffineTransform::translation (c.x, c.y));
            g.fillPath (p);
            g.drawEllipse (juce::Rectangle<float> (w * 0.56f, h * 0.56f).withCentre (c),
                           stroke.getStrokeThickness());
            g.fillEllipse (juce::Rectangle<float> (w * 0.16f, h * 0.16f).withCentre (c));
            return;
        }
        case Icon::midiPlug:
        case Icon::midiPlugLit:
        {
            const auto c = a.getCentre();
            g.drawEllipse (juce::Rectangle<float> (w * 0.8f, h * 0.8f).withCentre (c),
                           stroke.getStrokeThickness());
            // The five pins sit 0.24 of the size from the centre, at angles 0.75π to 1.75π in
            // steps of 0.25π, measured with cos and sin from the positive x axis with y pointing
            // down. So i = 0 lies lower left, i = 1 left and i = 3 straight up.
            for (int i = 0; i < 5; ++i)
            {
                const auto angle = kInterfacePi * (0.75f + 0.25f * (float)i);
                const auto pin = c.translated (std::cos (angle) * w * 0.24f, std::sin (angle) * h * 0.24f);
                g.fillEllipse (juce::Rectangle<float> (w * 0.1f, h * 0.1f).withCentre (pin));
            }
            // A small bar, 16% by 8% of the size, centred 0.33 of the height below the middle, in
            // the same colour as the ring.
            g.fillRect (
                juce::Rectangle<float> (w * 0.16f, h * 0.08f).withCentre (c.translated (0.0f, h * 0.33f)));
            // Only the lit variant adds a lamp at the upper right, in its own fixed colour. It is
            // drawn last, so it sits over the ring.
            if (icon == Icon::midiPlugLit)
            {
                g.setColour (juce::Colour (0xff4cd964));
                g.fillEllipse (juce::Rectangle<float> (w * 0.14f, h * 0.14f)
                                   .withCentre (c.translated (w * 0.36f, -h * 0.36f)));
            }
            return;
        }
        case Icon::sliders:
            // The three columns sit at 22%, 50% and 78% of the width. Their lines collect in p and
            // are stroked once after the loop, while each knob is filled right away, so the lines
            // end up on top of the knobs.
            for (int i = 0; i < 3; ++i)
            {
                const auto lineX = x + w * (0.22f + 0.28f * (float)i);
                p.startNewSubPath (lineX, y + h * 0.15f);
                p.lineTo (lineX, y + h * 0.85f);
                // The knobs sit at 62% of the height for i = 0, 32% for i = 1 and 50% for i = 2,
                // so the three sliders show different settings.
                const auto knobY = y + h * (i == 1 ? 0.32f : (i == 0 ? 0.62f : 0.5f));
                g.fillRoundedRectangle (
                    juce::Rectangle<float> (w * 0.2f, h * 0.12f).withCentre ({lineX, knobY}), 1.0f);
            }
            // A plain stroke at 70% of the usual thickness, with default joints and caps.
            g.strokePath (p, juce::PathStrokeType (stroke.getStrokeThickness() * 0.7f));
            return;
        case Icon::magnifier:
            // The lens circle spans 14% to 62% of each side. The handle starts at 55%, just inside
            // the lens edge, and runs out to 84%.
            g.drawEllipse (x + w * 0.14f, y + h * 0.14f, w * 0.48f, h * 0.48f, stroke.getStrokeThickness());
            p.startNewSubPath (x + w * 0.55f, y + h * 0.55f);
            p.lineTo (x + w * 0.84f, y + h * 0.84f);
            g.strokePath (p, stroke);
            return;
        case Icon::disk:
            // The outline has one cut corner at the top right, from 70% across to 30% down.
            p.startNewSubPath (x + w * 0.16f, y + h * 0.16f);
            p.lineTo (x + w * 0.7f, y + h * 0.16f);
            p.lineTo (x + w * 0.84f, y + h * 0.3f);
            p.lineTo (x + w * 0.84f, y + h * 0.84f);
            p.lineTo (x + w * 0.16f, y + h * 0.84f);
            p.closeSubPath();
            g.strokePath (p, stroke);
            // Inside the outline: a filled block hanging from the top edge and an outlined block
            // resting on the bottom edge.
            g.fillRect (x + w * 0.3f, y + h * 0.16f, w * 0.34f, h * 0.2f);
            g.drawRect (juce::Rectangle<float> (x + w * 0.3f, y + h * 0.54f, w * 0.4f, h * 0.3f),
                        stroke.getStrokeThickness() * 0.8f);
            return;
        case Icon::heart:
            // Shrinking by 10% of the width on every side leaves room for the stroke. The same
            // inset is used for the filled heart below, so both heart icons match in size.
            g.strokePath (heartPath (a.reduced (w * 0.1f)), stroke);
            return;
        case Icon::heartFilled:
            g.fillPath (heartPath (a.reduced (w * 0.1f)));
            return;
        case Icon::chevronLeft:
            p.startNewSubPath (x + w * 0.6f, y + h * 0.25f);
            p.lineTo (x + w * 0.38f, y + h * 0.5f);
            p.lineTo (x + w * 0.6f, y + h * 0.75f);
            g.strokePath (p, stroke);
            return;
        case Icon::chevronRight:
            p.startNewSubPath (x + w * 0.4f, y + h * 0.25f);
            p.lineTo (x + w * 0.62f, y + h * 0.5f);
            p.lineTo (x + w * 0.4f, y + h * 0.75f);
            g.strokePath (p, stroke);
            return;
        case Icon::caretDown:
            // Unlike the other icons, the caret fills the whole area with no margin: its base runs
            // along the top edge and its point touches the bottom.
            p.addTriangle (x, y, x + w, y, x + w * 0.5f, y + h);
            g.fillPath (p);
            return;
        case Icon::folder:
            p.startNewSubPath (x + w * 0.12f, y + h * 0.26f);
            p.lineTo (x + w * 0.4f, y + h * 0.26f);
            p.lineTo (x + w * 0.48f, y + h * 0.34f);
            p.lineTo (x + w * 0.88f, y + h * 0.34f);
            p.lineTo (x + w * 0.88f, y + h * 0.78f);
            p.lineTo (x + w * 0.12f, y + h * 0.78f);
            p.closeSubPath();
            g.strokePath (p, stroke);
            return;
        case Icon::bank:
            // Each box up the stack is 14% higher, 5% further right and 10% narrower, so all three
            // stay centred. i = 0 spans 16%–84% starting at 50% height, and i = 2 spans 26%–74%
            // starting at 22%. The 2-pixel corner radius does not scale.
            for (int i = 0; i < 3; ++i)
                g.drawRoundedRectangle (x + w * (0.16f + 0.05f * (float)i), y + h * (0.5f - 0.14f * (float)i),
                                        w * (0.68f - 0.1f * (float)i), h * 0.3f, 2.0f,
                                        stroke.getStrokeThickness() * 0.8f);
            return;
        case Icon::presetList:
            for (int i = 0; i < 3; ++i)
            {
                // Rows sit at 28%, 50% and 72% of the height. The dots are filled at once, and the
                // lines are stroked together after the loop.
                const auto rowY = y + h * (0.28f + 0.22f * (float)i);
                g.fillEllipse (juce::Rectangle<float> (w * 0.1f, h * 0.1f).withCentre ({x + w * 0.2f, rowY}));
                p.startNewSubPath (x + w * 0.36f, rowY);
                p.lineTo (x + w * 0.84f, rowY);
            }
            g.strokePath (p, stroke);
            return;
        case Icon::close:
            // The two diagonals are separate sub-paths, so no line joins the end of the first to
            // the start of the second.
            p.startNewSubPath (x + w * 0.25f, y + h * 0.25f);
            p.lineTo (x + w * 0.75f, y + h * 0.75f);
            p.startNewSubPath (x + w * 0.75f, y + h * 0.25f);
            p.lineTo (x + w * 0.25f, y + h * 0.75f);
            g.strokePath (p, stroke);
            return;
        case Icon::minimise:
            p.startNewSubPath (x + w * 0.25f, y + h * 0.62f);
            p.lineTo (x + w * 0.75f, y + h * 0.62f);
            g.strokePath (p, stroke);
            return;
        case Icon::maximise:
            // A square 46% wide starting at 27%, so it is centred (27% + 23% = 50%).
            g.drawRect (juce::Rectangle<float> (x + w * 0.27f, y + h * 0.27f, w * 0.46f, h * 0.46f),
                        stroke.getStrokeThickness());
            return;
    }
}

// The tile is inset 6% of size from the square, and the icon a further 24% of size inside the
// tile. For size 40 the tile is 35.2 pixels wide and the icon square is 35.2 − 19.2 = 16 pixels.
void InterfaceArt::drawHeaderButton (juce::Graphics& g, float size, Icon icon, ButtonState state)
{
    const auto area = juce::Rectangle<float> (size, size).reduced (size * 0.06f);
    drawTile (g, area, state);
    drawIcon (g, icon, area.reduced (size * 0.24f), iconColour (state));
}

void InterfaceArt::drawWordButton (juce::Graphics& g, float width, float height, const juce::String& word,
                                   ButtonState state)
{
    const auto area = juce::Rectangle<float> (width, height).reduced (1.0f);
    drawTile (g, area, state);
    g.setColour (iconColour (state));
    // The bold font is 42% of the height and the letter spacing is 5% of it. A 24-pixel button
    // gets about a 10-pixel font with 1.2 pixels between letters.
    ArtFonts::drawSpaced (g, word.toUpperCase(), area, ArtFonts::bold (height * 0.42f), height * 0.05f,
                          juce::Justification::centred);
}

void InterfaceArt::drawNameBox (juce::Graphics& g, float width, float height)
{
    // Insets only one pixel at the sides but 6% of the height at the top and bottom. The corner
    // radius is 16% of the full height.
    const auto area = juce::Rectangle<float> (width, height).reduced (1.0f, height * 0.06f);
    g.setColour (juce::Colour (0xff121417));
    g.fillRoundedRectangle (area, height * 0.16f);
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.drawRoundedRectangle (area.reduced (0.5f), height * 0.16f, 1.0f);
}

void InterfaceArt::drawMeterBox (juce::Graphics& g, float width, float height)
{
    const auto area = juce::Rectangle<float> (width, height).reduced (1.0f);
    // Same shape as the name box, but inset one pixel all round, with an 18% corner radius and a
    // faint amber outline instead of a white one.
    g.setColour (juce::Colour (0xff121417));
    g.fillRoundedRectangle (area, height * 0.18f);
    g.setColour (Palette::amber.withAlpha (0.35f));
    g.drawRoundedRectangle (area.reduced (0.5f), height * 0.18f, 1.0f);
}

void InterfaceArt::drawWordMark (juce::Graphics& g, float width, float height)
{
    g.setColour (juce::Colours::white);
    // Fills the whole width × height box: the bold font is 62% of the height and the letter
    // spacing is 12%, both scaling with the picture.
    ArtFonts::drawSpaced (g, "KESTROVAN", {width, height}, ArtFonts::bold (height * 0.62f), height * 0.12f,
                          juce::Justification::centred);
}

void InterfaceArt::drawTypeIcon (juce::Graphics& g, float size, const juce::String& typeName)
{
    const auto area = juce::Rectangle<float> (size, size).reduced (size * 0.08f);
    g.setColour (juce::Colour (0xff24272c));
    g.fillEllipse (area);
    g.setColour (Palette::amber.withAlpha (0.7f));
    g.drawEllipse (area.reduced (0.5f), size * 0.02f);

    // A monogram reads at any size and suits every category.
    juce::String letters;
    // Takes the first letter of each space-separated word, skips the word "and" (compared
    // case-sensitively), and stops once two letters are collected. "Bass and Lead Pad" gives "BL";
    // an empty name gives no text.
    for (const auto& word : juce::StringArray::fromTokens (typeName, " ", ""))
        if (word != "and" && letters.length() < 2)
            letters << word.substring (0, 1).toUpperCase();

    g.setColour (Palette::textBright);
    g.setFont (ArtFonts::bold (size * 0.34f));
    g.drawText (letters, area, juce::Justification::centred, false);
}

void InterfaceArt::drawBankTile (juce::Graphics& g, float size, bool isFactory, bool isHover)
{
    const auto area = juce::Rectangle<float> (size, size).reduced (size * 0.04f);
    // Factory and user banks differ in base colour, icon (bank or folder) and icon colour (amber
    // or blueLed). Hover brightens the top of the gradient more, 0.35 against 0.15.
    const auto base = isFactory ? juce::Colour (0xff2b2418) : juce::Colour (0xff1c2431);
    g.setGradientFill (juce::ColourGradient (base.brighter (isHover ? 0.35f : 0.15f), 0.0f, area.getY(),
                                             base.darker (0.4f), 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, size * 0.08f);
    g.setColour (isHover ? Palette::amber : juce::Colours::white.withAlpha (0.12f));
    // Hover swaps the faint white outline for amber and doubles its width, from 1% to 2% of size.
    g.drawRoundedRectangle (area.reduced (1.0f), size * 0.08f, isHover ? size * 0.02f : size * 0.01f);

    // The icon box is inset 27% of size and lifted 6% of size, clearing space for the caption,
    // which takes the bottom 28% of the tile.
    drawIcon (g, isFactory ? Icon::bank : Icon::folder,
              area.reduced (size * 0.27f).translated (0.0f, -size * 0.06f),
              isFactory ? Palette::amber : Palette::blueLed);
    g.setColour (Palette::caption);
    g.setFont (ArtFonts::bold (size * 0.09f));
    g.drawText (isFactory ? "FACTORY" : "MY BANK", area.withTrimmedTop (area.getHeight() * 0.72f),
                juce::Justification::centredTop, false);
}

void InterfaceArt::drawWindowButton (juce::Graphics& g, float width, float height, Icon icon, bool isHover)
{
    const auto area = juce::Rectangle<float> (width, height);
    // Only hover paints a background, filling the whole button; close gets its own colour. Idle
    // leaves the area transparent behind the icon.
    if (isHover)
    {
        g.setColour (icon == Icon::close ? juce::Colour (0xffc42b1c) : juce::Colour (0xff3d4047));
        g.fillRect (area);
    }
    // The icon square is 62% of the height and centred, so a wide button still gets a square icon.
    drawIcon (g, icon, juce::Rectangle<float> (height * 0.62f, height * 0.62f).withCentre (area.getCentre()),
              isHover ? Palette::iconHover : Palette::iconIdle);
}

void InterfaceArt::drawDialogBackground (juce::Graphics& g, float width, float height)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2d32), 0.0f, 0.0f, juce::Colour (0xff1b1d21),
                                             0.0f, height, false));
    // fillAll covers the whole clip region, not just width × height. The 2-pixel border is then
    // laid along the inside of the given size.
    g.fillAll();
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.drawRect (juce::Rectangle<float> (width, height), 2.0f);
}

void InterfaceArt::drawSplash (juce::Graphics& g, float width, float height)
{
    const auto area = juce::Rectangle<float> (width, height);
    // A radial gradient centred 30% across and 20% down. Its second point, the far bottom-right
    // corner, sets the radius at which the dark colour is reached.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2e34), width * 0.3f, height * 0.2f,
                                             juce::Colour (0xff0f1012), width, height, true));
    g.fillRect (area);

    // Concentric arcs: a knob's sweep, the instrument's signature shape.
    const auto centre = juce::Point<float> (width * 0.5f, height * 0.4f);
    // Ring i is 4.5% of the height further out, starts at −135 degrees and sweeps 270 × (1 − 0.12
    // i) degrees. Ring 0 reaches +135; ring 5 sweeps 108 degrees, ends at −27 and has alpha 0.25
    // against ring 0's 0.85.
    for (int i = 0; i < 6; ++i)
    {
        juce::Path ring;
        const auto radius = height * (0.12f + 0.045f * (float)i);
        ring.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, -0.75f * kInterfacePi,
                            -0.75f * kInterfacePi + 1.5f * kInterfacePi * (1.0f - 0.12f * (float)i), true);
        g.setColour (Palette::amber.withAlpha (0.85f - 0.12f * (float)i));
        g.strokePath (ring, juce::PathStrokeType (height * 0.012f, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }

    g.setColour (Palette::textBright);
    // The name and tagline sit in horizontal strips at 66% and 77% of the height. Their font sizes
    // and spacing are fractions of the height, so they scale with the splash.
    ArtFonts::drawSpaced (g, "QUORLIN", {0.0f, height * 0.66f, width, height * 0.1f},
                          ArtFonts::bold (height * 0.085f), height * 0.02f, juce::Justification::centred);
    g.setColour (Palette::caption);
    ArtFonts::drawSpaced (g, "POLYPHONIC SUBTRACTIVE SYNTHESIZER",
                          {0.0f, height * 0.77f, width, height * 0.04f}, ArtFonts::regular (height * 0.026f),
                          height * 0.006f, juce::Justification::centred);

    // The light band that carries the dark version text.
    const auto band = area.withTrimmedTop (height - 52.0f);
    g.setColour (juce::Colour (0xffd9d6cf));
    g.fillRect (band);
    g.setColour (Palette::amber);
    // A 3-pixel amber rule runs across the band's top edge. The text area below trims the same 3
    // pixels, so the text is centred in the remaining 49.
    g.fillRect (band.withHeight (3.0f));
    g.setColour (juce::Colour (0xff212020));
    // The text starts 24 pixels in. Its font and spacing are fixed pixel sizes, like the band
    // itself, unlike everything above, which scales with the height.
    ArtFonts::drawSpaced (g, "KESTROVAN", band.withTrimmedLeft (24.0f).withTrimmedTop (3.0f),
                          ArtFonts::bold (15.0f), 3.0f, juce::Justification::centredLeft);
}
