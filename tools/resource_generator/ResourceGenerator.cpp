/*
 * Generates the synth's picture set from drawing code. generatePanel writes the background, one
 * frame folder per knob or wheel, the button pictures, the keys and the display. generateInterface
 * writes the header, preset browser, title bar and splash pictures. Paths and positions come from
 * the description parsed in the constructor, so each file lands where that description points.
 * Each public entry returns true only when the writer's failure count is zero, and that count,
 * like the sets that stop a shared folder or path being written twice, carries over between calls
 * on the same object.
 */
#include "tools/resource_generator/ResourceGenerator.h"

#include "tools/resource_generator/ArtFonts.h"
#include "tools/resource_generator/InterfaceArt.h"
#include "tools/resource_generator/PanelArt.h"
#include "tools/resource_generator/Palette.h"

#include <map>

namespace
{
// key matches the suffix of description names (Frame_<key>, 1group_Selection_<key>); title is the
// text drawn on the frame; sizes are design pixels.
struct FrameInfo
{
    const char* key;
    const char* title;
    int width;
    int height;
};

// Section frames enclose their controls; sizes match the layout of the GUI description.
constexpr FrameInfo kFrames[] = {
    {"Master", "Master", 82, 277},    {"LFO1", "LFO 1", 170, 86},       {"LFO2", "LFO 2", 170, 86},
    {"Filter1", "Filter 1", 375, 86}, {"Filter2", "Filter 2", 370, 86}, {"Vibrato", "Vibrato", 195, 277},
    {"Osc1", "Osc 1", 284, 122},      {"Osc2", "Osc 2", 284, 122},      {"Amp1", "Amp 1", 290, 122},
    {"Amp2", "Amp 2", 290, 122},
};

// The noise controls have no section of their own: the background draws their box.
const juce::Rectangle<float> kNoiseBox{609.0f, 348.0f, 220.0f, 122.0f};
// The background draws the display glass here, inside a bezel 4 pixels wider on each side.
const juce::Rectangle<float> kLcdArea{117.0f, 157.0f, 1100.0f, 180.0f};

// Exact, case-sensitive match; nullptr when no frame has that key.
const FrameInfo* findFrame (const juce::String& key)
{
    for (const auto& frame : kFrames)
        if (key == frame.key)
            return &frame;
    return nullptr;
}

// Looks the exact name up in the table first; otherwise it falls back on the name's ending. A name
// such as KNOBS_VCO-1-OCTAVE, not in the table, gets OCTAVE.
juce::String knobCaption (const juce::String& name)
{
    static const std::map<juce::String, juce::String> captions{
        {"KNOBS_MASTER-VOLUME", "VOLUME"},  {"KNOBS_UNISON-DETUNE", "DETUNE"},
        {"KNOBS_LFO-1-RATE", "RATE"},       {"KNOBS_LFO-2-RATE", "RATE"},
        {"KNOBS_VCF-1-CUTOFF", "CUTOFF"},   {"KNOBS_VCF-1-RESO", "RESO"},
        {"KNOBS_VCF-1-LEVEL", "ENV"},       {"KNOBS_VCF-1-TO-VCF-2", "TO F2"},
        {"KNOBS_VCF-2-CUTOFF", "CUTOFF"},   {"KNOBS_VCO-2-RESO", "RESO"},
        {"KNOBS_VCF-2-LEVEL", "ENV"},       {"KNOBS_VIBREATO-DEPTH", "DEPTH"},
        {"KNOBS_VIBREATO-RATE", "RATE"},    {"KNOBS_UNISON-GLIDE", "TIME"},
        {"KNOBS_NOISE-LEVEL", "LEVEL"},     {"KNOBS_NOISE-COLOR", "COLOR"},
        {"KNOBS_NOISE-1-VCF-2", "F1 / F2"}, {"KNOBS_VCA-1-LEVEL", "LEVEL"},
        {"KNOBS_VCA-1-PAN", "PAN"},         {"KNOBS_VCA-2-LEVEL", "LEVEL"},
        {"KNOBS_VCA-2-PAN", "PAN"},
    };
    if (const auto found = captions.find (name); found != captions.end())
        return found->second;

    // Checked in this order. A name matching none of these endings, nor 1-VCF-2, gets an empty
    // caption.
    for (const auto* part : {"OCTAVE", "SEMI", "DETUNE", "LEVEL"})
        if (name.endsWith (part))
            return part;
    return name.endsWith ("1-VCF-2") ? "F1 / F2" : juce::String();
}

// Matches a part anywhere in the name, not only at its end. KNOBS_VCA-1-PAN is bipolar;
// KNOBS_VCA-1-LEVEL is not.
bool isBipolarKnob (const juce::String& name)
{
    for (const auto* part : {"-PAN", "-DETUNE", "-SEMI", "-OCTAVE", "VCF-1-LEVEL", "VCF-2-LEVEL"})
        if (name.contains (part))
            return true;
    return false;
}

bool isBlackKey (int keyIndex)
{
    const auto note = keyIndex % 12;
    // Index 25 gives note 1, so key26 is black.
    return note == 1 || note == 3 || note == 6 || note == 8 || note == 10;
}

// Drops the folder part and everything from the last _O, so both _On and _Off pictures of one
// button give the same name. For example, a path ending /LFO_SAW_On.png gives LFO_SAW.
juce::String pictureName (const juce::String& path)
{
    return path.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf ("_O", false, false);
}

void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                  juce::Colour colour = Palette::caption)
{
    g.setColour (colour);
    // Bold 8-pixel text with 0.8 extra spacing, centred in the area.
    ArtFonts::drawSpaced (g, text, area, ArtFonts::bold (8.0f), 0.8f, juce::Justification::centred);
}
} // namespace

ResourceGenerator::ResourceGenerator (juce::File resourcesRoot) : writer (std::move (resourcesRoot))
{
    // Parsed once; every generate call reads this same description.
    description.parse();
}

bool ResourceGenerator::generateAll()
{
    generatePanel();
    generateInterface();
    // False if any write failed in this call or an earlier one on this generator.
    return writer.getNumFailed() == 0;
}

bool ResourceGenerator::generateInterfacePictures()
{
    generateInterface();
    return writer.getNumFailed() == 0;
}

bool ResourceGenerator::generateDisplay()
{
    writeDisplay();
    return writer.getNumFailed() == 0;
}

// A Frame_ name without a table entry falls through to the suffix rules. Only the fallback is 40
// wide, and writeButtonPictures relies on that to pick the on/off switch style.
juce::Rectangle<int> ResourceGenerator::buttonPictureSize (const juce::String& name)
{
    if (name.startsWith ("Frame_"))
        if (const auto* frame = findFrame (name.fromFirstOccurrenceOf ("Frame_", false, false)))
            return {frame->width, frame->height};

    if (name.endsWith ("_SINE") || name.endsWith ("_SAW") || name.endsWith ("_RECT"))
        return {36, 20};
    if (name.endsWith ("_LP") || name.endsWith ("_BP") || name.endsWith ("_HP") || name.endsWith ("_FORMANT"))
        return {42, 20};
    if (name.endsWith ("_HZ") || name.endsWith ("_NOTE"))
        return {44, 20};
    return {40, 20};
}

void ResourceGenerator::generatePanel()
{
    writeBackground();

    // Because of the dedupe sets, the first control visited that names a folder or picture path
    // decides how it is drawn.
    for (const auto& [name, record] : description.dataMap)
    {
        if (record.style == GuiXmlParser::imageSlider)
            writeKnobFolder (record.image, name);
        else if (record.style == GuiXmlParser::imageFader)
            writeWheelFolder (record.image, name);
        else if (record.style == GuiXmlParser::imageButton)
            writeButtonPictures (record);
    }

    writeKeys();

    // The display pictures are written here as well as by generateDisplay.
    writeDisplay();
}

void ResourceGenerator::writeDisplay()
{
    writer.writePair ("Images/lcd_display.png", "Images/lcd_display_2x.png", kLcdWidth, kLcdHeight,
                      [] (juce::Graphics& g) { PanelArt::drawLcd (g, (float)kLcdWidth, (float)kLcdHeight); });

    // The display pages draw separator n scaled into a 5-pixel-wide strip; each picture is made
    // at twice that strip's design height so it stays crisp on large screens.
    for (const auto& [number, height] : {std::pair{2, 51}, {3, 80}, {4, 106}, {5, 134}, {6, 164}})
        writer.write ("Images/lcdDisplay/" + juce::String (number) + ".png", 5, height, 2,
                      [h = (float)height] (juce::Graphics& g) { PanelArt::drawLcdSeparator (g, 5.0f, h); });
}

void ResourceGenerator::writeKnobFolder (const juce::String& folder, const juce::String& controlName)
{
    // Knobs sharing a folder get one set of frames, drawn with the bipolar choice of the first
    // control seen for it.
    if (writtenFolders.contains (folder))
        return;
    writtenFolders.add (folder);

    const auto bipolar = isBipolarKnob (controlName);
    for (int frame = 1; frame <= kKnobFrames; ++frame)
    {
        // Frame 1 is position 0 and the last frame is position 1; with 101 frames, frame 51 is
        // 0.5.
        const auto position = (float)(frame - 1) / (float)(kKnobFrames - 1);
        const auto file = juce::String (frame) + ".png";
        writer.writePair (folder + "100/" + file, folder + "200/" + file, kKnobSize, kKnobSize,
                          [=] (juce::Graphics& g)
                          { PanelArt::drawKnob (g, (float)kKnobSize, position, bipolar); });
    }
}

void ResourceGenerator::writeWheelFolder (const juce::String& folder, const juce::String& controlName)
{
    if (writtenFolders.contains (folder))
        return;
    writtenFolders.add (folder);

    // The frame count is maxValue rounded; a value below 1 writes no frames.
    const auto numFrames = juce::roundToInt (description.getData (controlName).maxValue);
    // Any name containing Pitch, in any case, is drawn springing back to centre.
    const auto springs = controlName.containsIgnoreCase ("Pitch");
    for (int frame = 1; frame <= numFrames; ++frame)
    {
        // jmax keeps a one-frame wheel from dividing by zero, so it sits at position 0. With 3
        // frames the positions are 0, 0.5 and 1.
        const auto position = (float)(frame - 1) / (float)juce::jmax (1, numFrames - 1);
        const auto file = juce::String (frame) + ".png";
        writer.writePair (
            folder + "100/" + file, folder + "200/" + file, kWheelWidth, kWheelHeight,
            [=] (juce::Graphics& g)
            { PanelArt::drawWheel (g, (float)kWheelWidth, (float)kWheelHeight, position, springs); });
    }
}

void ResourceGenerator::writeButtonPictures (const ComponentData& record)
{
    // Each state picture is written once per path across all buttons; empty paths are skipped.
    for (const auto& path : {record.offImage, record.onImage, record.offDownImage, record.onDownImage})
    {
        if (path.isEmpty() || writtenButtons.contains (path))
            continue;
        writtenButtons.add (path);

        const auto name = pictureName (path);
        // Only the _On.png suffix decides the lit look, so down pictures follow the same rule.
        const auto isOn = path.endsWith ("_On.png");
        const auto size = buttonPictureSize (name);
        const auto w = (float)size.getWidth();
        const auto h = (float)size.getHeight();

        PictureWriter::Painter paint;
        // Style is picked in this order: frame, wave selector, word selector by size, then switch.
        if (name.startsWith ("Frame_"))
        {
            const auto* frame = findFrame (name.fromFirstOccurrenceOf ("Frame_", false, false));
            const juce::String title = frame != nullptr ? frame->title : name;
            paint = [=] (juce::Graphics& g) { PanelArt::drawFrame (g, w, h, title, isOn); };
        }
        else if (name.endsWith ("_SINE") || name.endsWith ("_SAW") || name.endsWith ("_RECT"))
        {
            const auto wave = name.endsWith ("_SINE")
                                  ? PanelArt::Wave::sine
                                  : (name.endsWith ("_SAW") ? PanelArt::Wave::saw : PanelArt::Wave::rect);
            paint = [=] (juce::Graphics& g) { PanelArt::drawWaveButton (g, w, h, wave, isOn); };
        }
        else if (size.getWidth() != 40)
        {
            auto word = name.fromLastOccurrenceOf ("_", false, false);
            if (word == "FORMANT")
                word = "FORM";
            paint = [=] (juce::Graphics& g) { PanelArt::drawTextButton (g, w, h, word, isOn); };
        }
        else
        {
            // A name containing Amber gets the amber LED and one containing SLAVE the FLW label;
            // otherwise blue and ON.
            const auto led = name.contains ("Amber") ? Palette::amber : Palette::blueLed;
            const juce::String label = name.contains ("SLAVE") ? "FLW" : "ON";
            paint = [=] (juce::Graphics& g) { PanelArt::drawSwitch (g, w, h, label, led, isOn); };
        }

        // _x_ becomes 100 and 200 for the 1x and 2x paths.
        writer.writePair (path.replace ("_x_", "100"), path.replace ("_x_", "200"), size.getWidth(),
                          size.getHeight(), paint);
    }
}

void ResourceGenerator::writeKeys()
{
    // Factories returning painters, so the same drawing serves up and down keys and the note-key
    // picture.
    const auto white = [] (bool isDown)
    {
        return [isDown] (juce::Graphics& g)
        { PanelArt::drawWhiteKey (g, (float)kWhiteKeyWidth, (float)kWhiteKeyHeight, isDown); };
    };
    const auto black = [] (bool isDown)
    {
        return [isDown] (juce::Graphics& g)
        { PanelArt::drawBlackKey (g, (float)kBlackKeyWidth, (float)kBlackKeyHeight, isDown); };
    };

    // 61 keys, key1 to key61 in the description; black or white decides the picture size.
    for (int k = 0; k < 61; ++k)
    {
        const auto keyName = "key" + juce::String (k + 1);
        const auto record = description.getData (keyName);
        const auto isBlack = isBlackKey (k);
        const auto w = isBlack ? kBlackKeyWidth : kWhiteKeyWidth;
        const auto h = isBlack ? kBlackKeyHeight : kWhiteKeyHeight;

        for (const auto isDown : {false, true})
        {
            // Up pictures go below the record's image folder and down pictures below its onImage
            // folder, each followed by the key name.
            const auto folder = (isDown ? record.onImage : record.image) + keyName;
            const auto paint =
                isBlack ? PictureWriter::Painter (black (isDown)) : PictureWriter::Painter (white (isDown));
            writer.writePair (folder + "/100/key.png", folder + "/200/key.png", w, h, paint);
        }
    }

    const auto noteKey = description.getData ("keyboardNoteKey");
    // The note key reuses the up white key; both of its paths come from the description.
    writer.writePair (noteKey.image, noteKey.image2xPath, kWhiteKeyWidth, kWhiteKeyHeight, white (false));

    const auto backPanel = description.getData ("keyboardBackPanel");
    writer.writePair (backPanel.image, backPanel.image2xPath, kBackPanelWidth, kWhiteKeyHeight,
                      [] (juce::Graphics& g) {
                          PanelArt::drawKeyBed (g, {(float)kBackPanelWidth, (float)kWhiteKeyHeight});
                      });
}

void ResourceGenerator::writeBackground()
{
    // Captures this to read the description; writePair calls it once per scale.
    auto paint = [this] (juce::Graphics& g)
    {
        const auto panel = juce::Rectangle<float> ((float)kPanelWidth, (float)kPanelHeight);
        g.setGradientFill (juce::ColourGradient (Palette::panelTop, 0.0f, 0.0f, Palette::panelBottom, 0.0f,
                                                 panel.getHeight(), false));
        g.fillRoundedRectangle (panel, 10.0f);

        // Fine brushed lines, seeded so every run draws the same panel.
        juce::Random random (0x51u);
        // The seed is set inside the painter, so the 1x and 2x renders get the same lines. One
        // line every 1.5 pixels, inset 2 from top and bottom and 4 from the sides, each with alpha
        // between 0.008 and 0.02.
        for (float y = 2.0f; y < panel.getHeight() - 2.0f; y += 1.5f)
        {
            g.setColour (juce::Colours::white.withAlpha (0.008f + 0.012f * random.nextFloat()));
            g.fillRect (4.0f, y, panel.getWidth() - 8.0f, 0.5f);
        }
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        // Inset half a pixel so the 1-pixel stroke stays inside the panel.
        g.drawRoundedRectangle (panel.reduced (0.5f), 10.0f, 1.0f);

        // Header: the instrument's name and the maker.
        g.setColour (Palette::textBright);
        // Header positions are fixed design coordinates, not taken from the description.
        ArtFonts::drawSpaced (g, "QUORLIN", {31.0f, 14.0f, 300.0f, 32.0f}, ArtFonts::bold (26.0f), 6.0f,
                              juce::Justification::centredLeft);
        g.setColour (Palette::captionDim);
        ArtFonts::drawSpaced (g, "POLYPHONIC SYNTHESIZER", {205.0f, 22.0f, 300.0f, 18.0f},
                              ArtFonts::bold (9.0f), 2.2f, juce::Justification::centredLeft);
        ArtFonts::drawSpaced (g, "KESTROVAN", {1120.0f, 22.0f, 300.0f, 18.0f}, ArtFonts::bold (9.0f), 3.0f,
                              juce::Justification::centredRight);
        g.setColour (Palette::amber);
        g.fillRoundedRectangle (31.0f, 50.0f, 60.0f, 2.0f, 1.0f);

        // Recessed plates under every section frame and the noise box.
        auto plateFor = [&g] (juce::Rectangle<float> area)
        {
            // The fill is inset 1 pixel; its outline is lifted half a pixel so the dark line sits
            // toward the top edge.
            g.setColour (Palette::plate.withAlpha (0.85f));
            g.fillRoundedRectangle (area.reduced (1.0f), 6.0f);
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.drawRoundedRectangle (area.reduced (1.0f).translated (0.0f, -0.5f), 6.0f, 1.0f);
        };
        for (const auto& frame : kFrames)
        {
            // Position comes from the section's selection button, size from kFrames, so each
            // kFrames key needs a 1group_Selection_ entry.
            const auto record = description.getData ("1group_Selection_" + juce::String (frame.key));
            plateFor ({record.x, record.y, (float)frame.width, (float)frame.height});
        }
        plateFor (kNoiseBox);
        {
            // Restores the transform afterwards so the following drawing stays in panel
            // coordinates.
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (juce::AffineTransform::translation (kNoiseBox.getX(), kNoiseBox.getY()));
            PanelArt::drawFrame (g, kNoiseBox.getWidth(), kNoiseBox.getHeight(), "Noise", false);
        }

        // Display bezel.
        g.setColour (Palette::plateEdge);
        // The bezel reaches 4 pixels past the glass; the faint ring sits half a pixel further out.
        g.fillRoundedRectangle (kLcdArea.expanded (4.0f), 9.0f);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.drawRoundedRectangle (kLcdArea.expanded (4.5f), 9.0f, 1.0f);
        {
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (juce::AffineTransform::translation (kLcdArea.getX(), kLcdArea.getY()));
            PanelArt::drawLcd (g, kLcdArea.getWidth(), kLcdArea.getHeight());
        }

        // A plate at fixed coordinates, not tied to any description entry.
        plateFor ({27.0f, 530.0f, 90.0f, 124.0f});

        // Captions under the knobs and wheels, and the small headings inside two sections.
        for (const auto& [name, record] : description.dataMap)
        {
            // The caption box is 28 pixels wider than the knob, so it stays centred under it,
            // starting 1 pixel below. Sync knobs get none.
            if (record.style == GuiXmlParser::imageSlider && !name.endsWith ("-Sync"))
                drawCaption (
                    g, knobCaption (name),
                    {record.x - 14.0f, record.y + (float)kKnobSize + 1.0f, (float)kKnobSize + 28.0f, 11.0f});
            else if (record.style == GuiXmlParser::imageFader)
                drawCaption (g, name.containsIgnoreCase ("Pitch") ? "PITCH" : "MOD",
                             {record.x - 6.0f, record.y + (float)kWheelHeight + 2.0f,
                              (float)kWheelWidth + 12.0f, 11.0f});
        }

        // Headings sit at fixed offsets above their controls: 16 pixels over the unison button, 24
        // over the glide knob.
        const auto unison = description.getData ("BUTTON_UNISON");
        drawCaption (g, "UNISON", {unison.x - 10.0f, unison.y - 16.0f, 60.0f, 12.0f},
                     Palette::textBright.withAlpha (0.7f));
        const auto glide = description.getData ("KNOBS_UNISON-GLIDE");
        drawCaption (g, "GLIDE", {glide.x - 9.0f, glide.y - 24.0f, 60.0f, 12.0f},
                     Palette::textBright.withAlpha (0.7f));
        g.setColour (Palette::frameOff);
        // Two fixed 1-pixel rules drawn in the colour of an off frame.
        g.fillRect (1237.0f, 196.0f, 171.0f, 1.0f);
        g.fillRect (41.0f, 176.0f, 62.0f, 1.0f);

        for (const auto* osc : {"BUTTON_VCO-1", "BUTTON_VCO-2"})
        {
            const auto button = description.getData (osc);
            // WAVE is placed 44 pixels right of each oscillator button's position.
            drawCaption (g, "WAVE", {button.x + 44.0f, button.y + 4.0f, 46.0f, 12.0f});
        }
        for (const auto* lfo : {"LFO1 Sync_Hz", "LFO2 Sync_Hz"})
        {
            const auto button = description.getData (lfo);
            // SYNC sits 14 pixels above each LFO's Hz button, in the dim caption colour.
            drawCaption (g, "SYNC", {button.x, button.y - 14.0f, 44.0f, 11.0f}, Palette::captionDim);
        }

        // The keys rest in a bed along the bottom; the wheels sit in a well to their left.
        const auto backPanel = description.getData ("keyboardBackPanel");
        // Drawn before the bed, this well leaves a dark rim of 6 pixels at the sides, 5 above and
        // 4 below the bed.
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (backPanel.x - 6.0f, backPanel.y - 6.0f, (float)kBackPanelWidth + 12.0f,
                                (float)kWhiteKeyHeight + 10.0f, 5.0f);
        PanelArt::drawKeyBed (
            g, {backPanel.x, backPanel.y - 1.0f, (float)kBackPanelWidth, (float)kWhiteKeyHeight + 1.0f});
    };

    // The whole panel is one painter, so the 2x background is the same drawing at double size.
    writer.writePair ("Images/Background/background.png", "Images/Background/background_2x.png", kPanelWidth,
                      kPanelHeight, paint);
}

void ResourceGenerator::generateInterface()
{
    writeHeader();
    writeBrowser();
    writeTitleBar();

    // The splash is written at 1x only.
    writer.write ("Images/Splash.png", 720, 660, 1,
                  [] (juce::Graphics& g) { InterfaceArt::drawSplash (g, 720.0f, 660.0f); });
}

void ResourceGenerator::writeHeader()
{
    using InterfaceArt::ButtonState;
    using InterfaceArt::Icon;

    const std::pair<const char*, Icon> buttons[] = {
        {"soundoff", Icon::speaker},      {"settings", Icon::gear},
        {"midinolight", Icon::midiPlug},  {"midilight", Icon::midiPlugLit},
        {"addtcontrols", Icon::sliders},  {"presetsearch", Icon::presetList},
        {"presetsaved", Icon::disk},      {"presetfave", Icon::heart},
        {"caretleft", Icon::chevronLeft}, {"caretright", Icon::chevronRight},
    };
    const std::pair<const char*, ButtonState> states[] = {
        {"default", ButtonState::idle}, {"hover", ButtonState::hover}, {"active", ButtonState::active}};

    // The header shows its buttons 30 pixels square (three quarters of its 40-pixel height); the
    // "@2x" pictures hold twice that.
    for (const auto& [name, icon] : buttons)
        for (const auto& [stateName, state] : states)
        {
            // Carets have no active picture, and the heart turns filled when active. That gives 10
            // icons times 3 states minus 2 = 28 files.
            const auto isCaret = juce::String (name).startsWith ("caret");
            if (isCaret && state == ButtonState::active)
                continue;
            const auto iconToDraw =
                (icon == Icon::heart && state == ButtonState::active) ? Icon::heartFilled : icon;
            // Only the @2x file is written, at scale 2, so each is 60x60 pixels.
            writer.write ("Images/HeaderComp/btn-menu-" + juce::String (name) + "-" + stateName + "@2x.png",
                          30, 30, 2,
                          [iconToDraw, state = state] (juce::Graphics& g)
                          { InterfaceArt::drawHeaderButton (g, 30.0f, iconToDraw, state); });
        }

    // At scale 2 this caret file is 16x8 pixels.
    writer.write (
        "Images/HeaderComp/ico-caret-down@2x.png", 8, 4, 2,
        [] (juce::Graphics& g) {
            InterfaceArt::drawIcon (g, InterfaceArt::Icon::caretDown, {8.0f, 4.0f}, Palette::iconIdle);
        });
    writer.write ("Images/HeaderComp/preset-combobox@2x.png", 171, 30, 2,
                  [] (juce::Graphics& g) { InterfaceArt::drawNameBox (g, 171.0f, 30.0f); });
    writer.write ("Images/HeaderComp/bg-menu-cpu@2x.png", 60, 30, 2,
                  [] (juce::Graphics& g) { InterfaceArt::drawMeterBox (g, 60.0f, 30.0f); });
    writer.write ("Images/HeaderComp/Kestrovan_text_white@2x.png", 100, 20, 2,
                  [] (juce::Graphics& g) { InterfaceArt::drawWordMark (g, 100.0f, 20.0f); });
    // Written at scale 2 though the name has no @2x suffix, so each of these two files is 152x60
    // pixels.
    writer.write ("Images/HeaderComp/Donate_normal.png", 76, 30, 2,
                  [] (juce::Graphics& g)
                  { InterfaceArt::drawWordButton (g, 76.0f, 30.0f, "Donate", ButtonState::idle); });
    writer.write ("Images/HeaderComp/Donate_over.png", 76, 30, 2,
                  [] (juce::Graphics& g)
                  { InterfaceArt::drawWordButton (g, 76.0f, 30.0f, "Donate", ButtonState::hover); });
}

void ResourceGenerator::writeBrowser()
{
    using InterfaceArt::ButtonState;
    using InterfaceArt::Icon;
    const juce::String folder = "Images/PresetBrowser/";

    // A 20-pixel icon placed 1 pixel down in a 20x22 picture.
    writer.write (
        folder + "search-icon.png", 20, 22, 2,
        [] (juce::Graphics& g) {
            InterfaceArt::drawIcon (g, Icon::magnifier, {0.0f, 1.0f, 20.0f, 20.0f}, Palette::iconIdle);
        });

    // 3 tabs times 3 states gives 9 files, each showing its own tab name.
    for (const auto* tab : {"type", "style", "bank"})
        for (const auto& [stateName, state] :
             {std::pair{"default", ButtonState::idle}, std::pair{"hover", ButtonState::hover},
              std::pair{"active", ButtonState::active}})
            writer.write (folder + "btn-" + tab + "-" + stateName + ".png", 56, 26, 2,
                          [word = juce::String (tab), state = state] (juce::Graphics& g)
                          { InterfaceArt::drawWordButton (g, 56.0f, 26.0f, word, state); });
    writer.write (folder + "btn-clear-default.png", 40, 24, 2,
                  [] (juce::Graphics& g)
                  { InterfaceArt::drawWordButton (g, 40.0f, 24.0f, "Clear", ButtonState::idle); });

    // Default, active and on variants differ only in colour, or in the filled heart.
    const std::tuple<const char*, Icon, juce::Colour> icons[] = {
        {"icon-preset-default", Icon::presetList, Palette::iconIdle},
        {"icon-folder-default", Icon::folder, Palette::iconIdle},
        {"icon-folder-active", Icon::folder, Palette::amber},
        {"icon-favorite-default", Icon::heart, Palette::iconIdle},
        {"icon-favorite-active", Icon::heart, Palette::amber},
        {"icon-favorite-on-default", Icon::heartFilled, Palette::amber},
        {"icon-save-default", Icon::disk, Palette::iconIdle},
        {"icon-save-active", Icon::disk, Palette::amber},
        {"icon-bank-default", Icon::bank, Palette::iconIdle},
        {"icon-bank-active", Icon::bank, Palette::amber},
    };
    for (const auto& [name, icon, colour] : icons)
        writer.write (folder + name + ".png", 20, 20, 2,
                      [icon = icon, colour = colour] (juce::Graphics& g) {
                          InterfaceArt::drawIcon (g, icon, {20.0f, 20.0f}, colour);
                      });

    // The factory and hover flags pick the tile look; 4 files.
    for (const auto& [name, isFactory, isHover] :
         {std::tuple{"kestrovan-default", true, false}, std::tuple{"kestrovan-hover", true, true},
          std::tuple{"mybank-default", false, false}, std::tuple{"mybank-hover", false, true}})
        writer.write (folder + "preset-bank-thumb-" + name + ".png", 100, 100, 2,
                      [factory = isFactory, hover = isHover] (juce::Graphics& g)
                      { InterfaceArt::drawBankTile (g, 100.0f, factory, hover); });

    // One icon per built-in preset type category.
    for (const auto* type : {"Bass", "Strings", "Drums", "Sound Effects", "Brass and Winds", "Sequence",
                             "Electric Piano", "Organ", "Vocal", "Lead", "Keys", "Pad"})
        writer.write (folder + type + "_icon.png", 60, 60, 2,
                      [name = juce::String (type)] (juce::Graphics& g)
                      { InterfaceArt::drawTypeIcon (g, 60.0f, name); });
}

void ResourceGenerator::writeTitleBar()
{
    using InterfaceArt::Icon;
    const juce::String folder = "Images/TitleBar/";

    // 3 buttons times default and hover gives 6 files.
    for (const auto& [name, icon] : {std::pair{"close", Icon::close}, std::pair{"minimize", Icon::minimise},
                                     std::pair{"maximize", Icon::maximise}})
        for (const auto isHover : {false, true})
            writer.write (folder + "win-" + name + (isHover ? "-hover.png" : "-default.png"), 47, 26, 2,
                          [icon = icon, isHover] (juce::Graphics& g)
                          { InterfaceArt::drawWindowButton (g, 47.0f, 26.0f, icon, isHover); });

    writer.write (folder + "New/close_icon.png", 12, 12, 2,
                  [] (juce::Graphics& g) {
                      InterfaceArt::drawIcon (g, Icon::close, {12.0f, 12.0f}, Palette::iconIdle);
                  });
    writer.write (folder + "New/close_hover_icon.png", 12, 12, 2,
                  [] (juce::Graphics& g) {
                      InterfaceArt::drawIcon (g, Icon::close, {12.0f, 12.0f}, Palette::amber);
                  });
    // Written at 1x only, like the splash.
    writer.write (folder + "New/Modal_Dailog_bg.png", 600, 640, 1,
                  [] (juce::Graphics& g) { InterfaceArt::drawDialogBackground (g, 600.0f, 640.0f); });
}
