#pragma once

#include "tools/resource_generator/PictureWriter.h"
#include "ui_kit/description/GuiXmlParser.h"

#include <juce_graphics/juce_graphics.h>

/*  Draws, from code, every picture the program reads from its resources folder: the synth
    panel (background, knob and wheel frames, buttons, section frames, keys, display) laid out
    from the compiled-in GUI description, and the pictures of the header bar, the preset
    browser, the window title bar, the dialogs and the splash.

    Every picture is written at the paths the program reads, below `root` (the resources
    folder); a 2x picture is exactly twice the size of its 1x twin. Message thread.
*/
class ResourceGenerator
{
public:
    explicit ResourceGenerator (juce::File resourcesRoot);

    /** Writes every picture. Returns false when any file could not be written. */
    [[nodiscard]] bool generateAll();

    /** Writes only the pictures around the synth panel (header bar, preset browser, title bar,
        dialogs, splash): a small fraction of the work, for callers that show no synth panel.
        Returns false when any file could not be written. */
    [[nodiscard]] bool generateInterfacePictures();

    /** Writes the LCD display's pictures only (its glass and column dividers), for what needs
        no more. Returns false when any file could not be written. */
    [[nodiscard]] bool generateDisplay();

    int getNumWritten() const noexcept { return writer.getNumWritten(); }

    // Design sizes of the panel's pictures, in pixels of the 1x background.
    static constexpr int kPanelWidth = 1440;
    static constexpr int kPanelHeight = 660;
    static constexpr int kKnobSize = 42;
    static constexpr int kKnobFrames = 64;
    static constexpr int kWheelWidth = 30;
    static constexpr int kWheelHeight = 90;
    static constexpr int kLcdWidth = 1100;
    static constexpr int kLcdHeight = 180;
    static constexpr int kWhiteKeyWidth = 36;
    static constexpr int kWhiteKeyHeight = 171;
    // 25/36 and 110/171 are the black-key proportions the keyboard reads from its first two
    // keys: close to the framework's 0.7 width ratio, and the length ratio the editor sets.
    static constexpr int kBlackKeyWidth = 25;
    static constexpr int kBlackKeyHeight = 110;
    static constexpr int kBackPanelWidth = 1287;

    /** Size of a button picture, from its file name (without "_On.png" or "_Off.png"). */
    static juce::Rectangle<int> buttonPictureSize (const juce::String& pictureName);

private:
    void generatePanel();
    void generateInterface();

    void writeKnobFolder (const juce::String& folder, const juce::String& controlName);
    void writeWheelFolder (const juce::String& folder, const juce::String& controlName);
    void writeButtonPictures (const ComponentData& record);
    void writeKeys();
    void writeDisplay();
    void writeBackground();
    void writeHeader();
    void writeBrowser();
    void writeTitleBar();

    PictureWriter writer;
    GuiXmlParser description;
    juce::StringArray writtenFolders;
    juce::StringArray writtenButtons;
};
