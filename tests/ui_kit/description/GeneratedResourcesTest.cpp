/*
 * Checks the pictures in the generated resources folder against what the shipped GUI description
 * and the rest of the program ask for. Paths are built per control style: sliders and faders have
 * numbered frames under "100" and "200" folders, buttons have four state pictures with "_x_"
 * replaced by the scale, backgrounds name a 1x and a 2x file, and keys are folders from which the
 * first PNG is taken. controlBounds turns a record into its 1x rectangle on the panel, which the
 * layout tests use for section frames, the panel's edges and the key geometry the framework
 * expects. A last test makes the disk refuse part of a PictureWriter picture and checks that it
 * counts as failed.
 */
#include "tests/support/GeneratedResources.h"
#include "tools/resource_generator/PictureWriter.h"
#include "ui_kit/description/GuiXmlParser.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <cmath>
#include <csignal>

#include <sys/resource.h>

namespace
{
using quorlin::test::GeneratedResources;

juce::Image loadPicture (const juce::String& relativePath)
{
    // The path is relative to the resources folder; a missing or unreadable file gives an invalid
    // image, which callers test with isValid.
    return juce::ImageFileFormat::loadFrom (GeneratedResources::resources().getChildFile (relativePath));
}

juce::Image firstPngIn (const juce::String& relativeFolder)
{
    // Not recursive and only PNG files; a missing or empty folder gives an invalid image.
    const auto files = GeneratedResources::resources()
                           .getChildFile (relativeFolder)
                           .findChildFiles (juce::File::findFiles, false, "*.png");
    return files.isEmpty() ? juce::Image() : juce::ImageFileFormat::loadFrom (files.getFirst());
}

/** Both pictures load, and the 2x one is exactly twice the 1x one. */
void expectPair (const juce::Image& oneX, const juce::Image& twoX, const juce::String& what)
{
    // An assert in a void helper returns only from the helper, so the test goes on to the next
    // pair.
    ASSERT_TRUE (oneX.isValid()) << what;
    ASSERT_TRUE (twoX.isValid()) << what;
    EXPECT_EQ (oneX.getWidth() * 2, twoX.getWidth()) << what;
    EXPECT_EQ (oneX.getHeight() * 2, twoX.getHeight()) << what;
}

GuiXmlParser shippedDescription()
{
    // A fresh parse for each caller, so no test sees another's changes.
    GuiXmlParser parser;
    parser.parse();
    return parser;
}

/** The 1x size of the picture a control shows: that is its size on the panel at scale 1. */
juce::Rectangle<float> controlBounds (const ComponentData& record)
{
    // Any style not handled below leaves this picture invalid, giving a 0 x 0 rectangle that the
    // layout test reports as empty.
    juce::Image picture;
    switch (record.style)
    {
        case GuiXmlParser::imageSlider:
        case GuiXmlParser::imageFader:
            // Frame 1 stands for all the frames; the first test checks they all exist.
            picture = loadPicture (record.image + "100/1.png");
            break;
        case GuiXmlParser::imageButton:
            // "_x_" in the path takes the scale, so the 1x picture lives under "100".
            picture = loadPicture (record.offImage.replace ("_x_", "100"));
            break;
        case GuiXmlParser::imageBgComponent:
            picture = loadPicture (record.image);
            break;
        case GuiXmlParser::imageMidiKeyComponent:
            picture = firstPngIn (record.image + "/" + record.name + "/100");
            break;
        default:
            break;
    }
    // The position comes from the record, the size only from the picture.
    return {record.x, record.y, (float)picture.getWidth(), (float)picture.getHeight()};
}
} // namespace

TEST (GeneratedResources, EveryPictureTheDescriptionNamesExistsAtBothSizes)
{
    ASSERT_TRUE (GeneratedResources::isComplete());

    for (const auto& [name, record] : shippedDescription().dataMap)
    {
        SCOPED_TRACE (name);
        switch (record.style)
        {
            case GuiXmlParser::imageSlider:
            case GuiXmlParser::imageFader:
                // Frames run from 1 to maxValue rounded up, so a maxValue of 127.5 needs 128
                // frames in each folder.
                for (int frame = 1; frame <= (int)std::ceil (record.maxValue); ++frame)
                {
                    const auto file = juce::String (frame) + ".png";
                    expectPair (loadPicture (record.image + "100/" + file),
                                loadPicture (record.image + "200/" + file), file);
                }
                break;
            case GuiXmlParser::imageButton:
                for (const auto& path :
                     {record.offImage, record.onImage, record.offDownImage, record.onDownImage})
                    expectPair (loadPicture (path.replace ("_x_", "100")),
                                loadPicture (path.replace ("_x_", "200")), path);
                break;
            case GuiXmlParser::imageBgComponent:
                // A background names its 2x file outright instead of using a scale folder.
                expectPair (loadPicture (record.image), loadPicture (record.image2xPath), record.image);
                break;
            case GuiXmlParser::imageMidiKeyComponent:
                // Both the record's image folder and its onImage folder must hold a 1x and a 2x
                // picture for this key.
                for (const auto& folder : {record.image, record.onImage})
                    expectPair (firstPngIn (folder + "/" + name + "/100"),
                                firstPngIn (folder + "/" + name + "/200"), folder);
                break;
            default:
                // A new style in the description fails here until the test learns its paths.
                ADD_FAILURE() << "unexpected style " << record.style;
        }
    }
}

TEST (GeneratedResources, EveryOtherPictureTheProgramReadsExists)
{
    ASSERT_TRUE (GeneratedResources::isComplete());

    expectPair (loadPicture ("Images/Background/background.png"),
                loadPicture ("Images/Background/background_2x.png"), "background");
    expectPair (loadPicture ("Images/lcd_display.png"), loadPicture ("Images/lcd_display_2x.png"), "display");

    // These pictures are only required to load; no 2x size is checked for them.
    juce::StringArray single{"Images/Splash.png",
                             "Images/TitleBar/New/Modal_Dailog_bg.png",
                             "Images/TitleBar/New/close_icon.png",
                             "Images/TitleBar/New/close_hover_icon.png",
                             "Images/HeaderComp/Donate_normal.png",
                             "Images/HeaderComp/Donate_over.png",
                             "Images/HeaderComp/Kestrovan_text_white@2x.png",
                             "Images/HeaderComp/bg-menu-cpu@2x.png",
                             "Images/HeaderComp/ico-caret-down@2x.png",
                             "Images/HeaderComp/preset-combobox@2x.png",
                             "Images/PresetBrowser/search-icon.png",
                             "Images/PresetBrowser/btn-clear-default.png",
                             "Images/PresetBrowser/icon-preset-default.png",
                             "Images/PresetBrowser/icon-favorite-on-default.png"};

    // 8 names times 3 states gives 24 files.
    for (const auto* name : {"soundoff", "settings", "midinolight", "midilight", "addtcontrols",
                             "presetsearch", "presetsaved", "presetfave"})
        for (const auto* state : {"default", "hover", "active"})
            single.add ("Images/HeaderComp/btn-menu-" + juce::String (name) + "-" + state + "@2x.png");
    for (const auto* caret : {"caretleft", "caretright"})
        for (const auto* state : {"default", "hover"})
            single.add ("Images/HeaderComp/btn-menu-" + juce::String (caret) + "-" + state + "@2x.png");
    for (const auto* tab : {"type", "style", "bank"})
        for (const auto* state : {"default", "hover", "active"})
            single.add ("Images/PresetBrowser/btn-" + juce::String (tab) + "-" + state + ".png");
    for (const auto* icon : {"folder", "favorite", "save", "bank"})
        for (const auto* state : {"default", "active"})
            single.add ("Images/PresetBrowser/icon-" + juce::String (icon) + "-" + state + ".png");
    for (const auto* thumb : {"kestrovan-default", "kestrovan-hover", "mybank-default", "mybank-hover"})
        single.add ("Images/PresetBrowser/preset-bank-thumb-" + juce::String (thumb) + ".png");
    for (const auto* type : {"Bass", "Strings", "Drums", "Sound Effects", "Brass and Winds", "Sequence",
                             "Electric Piano", "Organ", "Vocal", "Lead", "Keys", "Pad"})
        single.add ("Images/PresetBrowser/" + juce::String (type) + "_icon.png");
    for (const auto* button : {"close", "minimize", "maximize"})
        for (const auto* state : {"default", "hover"})
            single.add ("Images/TitleBar/win-" + juce::String (button) + "-" + state + ".png");
    // Separators 2 to 6, five files in all.
    for (int separator = 2; separator <= 6; ++separator)
        single.add ("Images/lcdDisplay/" + juce::String (separator) + ".png");

    for (const auto& path : single)
        EXPECT_TRUE (loadPicture (path).isValid()) << path;
}

TEST (GeneratedResources, FramesEncloseTheirSectionsAndNothingLeavesThePanel)
{
    ASSERT_TRUE (GeneratedResources::isComplete());
    const auto description = shippedDescription();
    const auto background = loadPicture ("Images/Background/background.png");
    // The panel is the 1x background picture placed at the origin.
    const auto panel = background.getBounds().toFloat();

    std::vector<std::pair<juce::String, juce::Rectangle<float>>> frames;
    for (const auto& [name, record] : description.dataMap)
        if (name.startsWith ("1group_Selection_"))
            frames.emplace_back (name, controlBounds (record));

    // Each pair of frames is checked once, since j starts after i.
    for (size_t i = 0; i < frames.size(); ++i)
        for (size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE (frames[i].second.intersects (frames[j].second))
                << frames[i].first << " / " << frames[j].first;

    for (const auto& [name, record] : description.dataMap)
    {
        SCOPED_TRACE (name);
        const auto bounds = controlBounds (record);
        // Every record must have a picture with a size, which also catches a style controlBounds
        // does not handle.
        EXPECT_FALSE (bounds.isEmpty());
        EXPECT_TRUE (panel.contains (bounds));

        // Only sliders and buttons count; faders, keys, backgrounds and the frames themselves are
        // skipped.
        const auto isSectionControl =
            (record.style == GuiXmlParser::imageSlider || record.style == GuiXmlParser::imageButton) &&
            !name.startsWith ("1group_Selection_");
        if (!isSectionControl)
            continue;

        // A click selects the first frame containing the control's whole bounds; the noise
        // source has no section, so its controls lie outside every frame.
        int enclosing = 0;
        for (const auto& frame : frames)
            enclosing += frame.second.contains (bounds) ? 1 : 0;
        // Noise controls are found by a case-insensitive "NOISE" in their names; every other
        // section control needs exactly one frame, so nested or overlapping frames would also
        // fail.
        EXPECT_EQ (name.containsIgnoreCase ("NOISE") ? 0 : 1, enclosing);
    }

    // The display and the keyboard do not collide with any section.
    for (const auto* name : {"lcdDisplay", "keyboardBackPanel"})
        for (const auto& frame : frames)
            EXPECT_FALSE (frame.second.intersects (controlBounds (description.getData (name))))
                << name << " / " << frame.first;
}

TEST (GeneratedResources, KeyPicturesMatchTheFrameworkKeyGeometry)
{
    ASSERT_TRUE (GeneratedResources::isComplete());
    const auto description = shippedDescription();

    const auto firstWhite = controlBounds (description.getData ("key1"));
    const auto firstBlack = controlBounds (description.getData ("key2"));
    const auto backPanel = controlBounds (description.getData ("keyboardBackPanel"));

    // The keyboard as the editor sets it up: the back panel's area, a key width of its width / 36,
    // and the black-key proportions read from the pictures of the first two keys.
    juce::MidiKeyboardState state;
    // Notes 36 to 96 are 61 keys, five octaves plus one, with 5 x 7 + 1 = 36 white keys; hence a
    // key width of the back panel's width over 36.
    juce::MidiKeyboardComponent keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setAvailableRange (36, 96);
    keyboard.setBounds (0, 0, (int)backPanel.getWidth(), (int)backPanel.getHeight());
    keyboard.setKeyWidth (backPanel.getWidth() / 36.0f);
    keyboard.setBlackNoteWidthProportion (firstBlack.getWidth() / firstWhite.getWidth());
    keyboard.setBlackNoteLengthProportion (firstBlack.getHeight() / firstWhite.getHeight());
    keyboard.setLowestVisibleKey (36);

    // A black key is about 0.6432 of a white key's height and about 0.7 of its width.
    EXPECT_NEAR (0.6432, firstBlack.getHeight() / firstWhite.getHeight(), 0.001);
    EXPECT_NEAR (0.7, firstBlack.getWidth() / firstWhite.getWidth(), 0.01);
    // White keys are as tall as the back panel, within one pixel.
    EXPECT_NEAR (firstWhite.getHeight(), backPanel.getHeight(), 1.0f);

    // Note 36 is a C (36 % 12 == 0), so this pattern, starting at C, marks black keys by k % 12,
    // and key k + 1 is note 36 + k.
    const bool black[] = {false, true, false, true, false, false, true, false, true, false, true, false};
    for (int k = 0; k < 61; ++k)
    {
        // Moved into the back panel's coordinates, matching the keyboard's bounds at the origin.
        const auto key = controlBounds (description.getData ("key" + juce::String (k + 1)))
                             .translated (-backPanel.getX(), -backPanel.getY());
        // Press where a player would: the middle of a black key, the exposed front of a white key.
        // The framework must find that key there, and no black key over a white key's front.
        const auto press =
            black[k % 12] ? key.getCentre() : juce::Point<float> (key.getCentreX(), key.getBottom() - 10.0f);
        EXPECT_TRUE (keyboard.getRectangleForKey (36 + k).contains (press)) << "key" << k + 1;
        for (int other = 0; other < 61; ++other)
        {
            // Only black keys can lie over another key's press point, so white neighbours are not
            // tested.
            if (other != k && black[other % 12])
            {
                EXPECT_FALSE (keyboard.getRectangleForKey (36 + other).contains (press)) << "key" << k + 1;
            }
        }
    }
}

TEST (PictureWriter, APictureCutShortOnDiskCountsAsFailed)
{
    // A file size limit makes the disk refuse the picture part way, as a full disk would.
    const auto folder = quorlin::test::makeTemporaryFolder ("quorlin-art");
    const auto noise = [] (juce::Graphics& g)
    {
        juce::Random random (7);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                g.setColour (juce::Colour (random.nextInt())), g.fillRect (x, y, 1, 1);
    };

    PictureWriter writer (folder);
    // Written with no limit, this one must succeed.
    writer.write ("whole.png", 64, 64, 1, noise);

    rlimit saved{};
    ASSERT_EQ (0, getrlimit (RLIMIT_FSIZE, &saved));
    // Beyond the size limit the process would get SIGXFSZ, which by default ends it; ignored, the
    // write fails instead.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 1024 bytes is below the size of this noise picture, which hardly compresses; the size check
    // at the end proves the limit really cut it.
    small.rlim_cur = 1024;
    ASSERT_EQ (0, setrlimit (RLIMIT_FSIZE, &small));
    writer.write ("cut.png", 64, 64, 1, noise);
    // The limit and the handler go back before any check, so a failing expectation leaves no limit
    // behind for later tests.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previousHandler);

    // One good picture and one cut short: the writer counts each once.
    EXPECT_EQ (1, writer.getNumWritten());
    EXPECT_EQ (1, writer.getNumFailed());
    EXPECT_GT (folder.getChildFile ("whole.png").getSize(), 1024);
    folder.deleteRecursively();
}
