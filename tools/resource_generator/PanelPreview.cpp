/*
 * Builds a 1x preview of the whole panel from pictures already on disk. It loads the background,
 * walks the parsed description and stamps each knob, wheel and button picture at its recorded
 * position, then draws the 61 keys. Every picture is drawn at its own pixel size. A picture that
 * fails to load is skipped silently, so a missing file shows as a gap, not an error. Without a
 * readable background the result is an empty, invalid image.
 */
#include "tools/resource_generator/PanelPreview.h"

namespace
{
juce::Image load (const juce::File& file)
{
    return juce::ImageFileFormat::loadFrom (file);
}

juce::File firstPng (const juce::File& folder)
{
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.png");
    // Looks only directly inside the folder. With no PNG there it returns an empty File, which
    // then loads as an invalid image and is skipped.
    return files.isEmpty() ? juce::File() : files.getFirst();
}
} // namespace

juce::Image PanelPreview::compose (const juce::File& root, const GuiXmlParser& description,
                                   const juce::String& litSection)
{
    const auto background = load (root.getChildFile ("Images/Background/background.png"));
    if (!background.isValid())
        return {};

    juce::Image panel (juce::Image::ARGB, background.getWidth(), background.getHeight(), true);
    juce::Graphics g (panel);
    g.drawImageAt (background, 0, 0);

    // Draws at the picture's native size; invalid images are ignored, so callers need no checks.
    const auto at = [&g] (const juce::Image& image, float x, float y)
    {
        if (image.isValid())
            g.drawImage (image, {x, y, (float)image.getWidth(), (float)image.getHeight()});
    };

    for (const auto& [name, record] : description.dataMap)
    {
        switch (record.style)
        {
            case GuiXmlParser::imageSlider:
            case GuiXmlParser::imageFader:
                // Sync knobs are left out. The frame shown is 70% of maxValue, rounded: with
                // maxValue 128 the file is 100/90.png.
                if (!name.endsWith ("-Sync"))
                    at (load (root.getChildFile (record.image + "100/" +
                                                 juce::String (juce::roundToInt (record.maxValue * 0.7f)) +
                                                 ".png")),
                        record.x, record.y);
                break;
            case GuiXmlParser::imageButton:
            {
                // Shows the on picture for the named lit section plus a fixed set of selections:
                // sine, low-pass, Hz sync and every name starting BUTTON_VC.
                const auto isOn = name == "1group_Selection_" + litSection || name.endsWith ("_Sine") ||
                                  name.endsWith ("Mode_LP") || name.endsWith ("Sync_Hz") ||
                                  name.startsWith ("BUTTON_VC");
                // The _x_ in a picture path marks the scale folder; 100 picks the 1x picture.
                const auto path = (isOn ? record.onImage : record.offImage).replace ("_x_", "100");
                at (load (root.getChildFile (path)), record.x, record.y);
                break;
            }
            default:
                break;
        }
    }

    // Keys: white keys first, then black keys over them, as the keyboard draws them.
    for (const auto drawBlack : {false, true})
        for (int k = 0; k < 61; ++k)
        {
            const auto note = k % 12;
            // With index 0 as a C, notes 1, 3, 6, 8 and 10 of each octave are black; white keys go
            // first so black keys overlap them.
            const auto isBlack = note == 1 || note == 3 || note == 6 || note == 8 || note == 10;
            if (isBlack != drawBlack)
                continue;
            const auto record = description.getData ("key" + juce::String (k + 1));
            // Indices 24, 28 and 31, the description's key25, key29 and key32, are shown pressed.
            const auto isDown = k == 24 || k == 28 || k == 31;
            // Down keys live under the record's onImage folder, up keys under its image folder,
            // each followed by keyN/100.
            at (load (firstPng (root.getChildFile ((isDown ? record.onImage : record.image) + "key" +
                                                   juce::String (k + 1) + "/100"))),
                record.x, record.y);
        }

    return panel;
}
