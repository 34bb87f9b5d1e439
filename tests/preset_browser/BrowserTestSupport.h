#pragma once

#include "plugin_core/presets/PresetPaths.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "preset_browser/PresetBrowser.h"
#include "preset_browser/presetbar/KQPresetHeaderComp.h"
#include "preset_browser/save/SaveComponent.h"
#include "preset_browser/save/SavePresetDialog.h"

#include "tests/support/GeneratedResources.h"
#include "tests/support/GuiTestKit.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quorlin::test
{
/** The editor the processor makes in these tests (see BrowserTestEditor.cpp): it owns a preset
    browser, a preset bar and the save form with its dialog, and answers the processor's preset
    requests as the editor base does: showing the browser (selecting the current preset) or
    hiding it, the bar's browser button following; opening the "Save New Preset" dialog (the
    bar's save button off when it closes) and refreshing the browser after a save. With a header height the
   bar sits in a header row above the browser, as in the real editor; without, the bar is not placed and the
   browser takes the whole editor. */
class BrowserTestEditor : public juce::AudioProcessorEditor, public KQPluginCore::PresetEditorRequests
{
public:
    explicit BrowserTestEditor (AnalogPluginProcessor& processor);
    ~BrowserTestEditor() override;

    void showPresetBrowser (bool shouldBeVisible) override;
    void showSavePresetDialog() override;
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1b1b1b)); }
    void resized() override;

    void setHeaderHeight (int height)
    {
        headerHeight = height;
        resized();
    }

    PresetBrowser presetBrowser;
    KQPresetHeaderComp presetBar;
    SaveComponent saveForm;
    SavePresetDialog saveDialog{saveForm};
    juce::Array<bool> browserRequests;
    int saveDialogRequests = 0;
    int headerHeight = 0;
};

/** Makes a BrowserTestEditor for every editor the processor opens; no splash. */
class BrowserTestEditorFactory : public KQPluginCore::EditorFactory
{
public:
    juce::AudioProcessorEditor* createEditor (KQPluginCore::AudioProcessorBase& processor) override;
    void showSplashScreen (const juce::File&, const juce::String&) override {}
};

/** The message loop for a fixed time: lets what was posted arrive. */
inline void pump (int milliseconds = 50)
{
    pumpFor (milliseconds);
}

/** Mouse and keys through the window's peer, as the windowing system delivers them: the
    framework finds the component under the pointer, counts double clicks and moves the keyboard
    focus itself. Every gesture happens a second after the last one unless asked otherwise, so
    separate clicks never merge into a double click. */
class Gestures
{
public:
    static void click (juce::Component& target, juce::Point<int> local,
                       juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier,
                       int msAfterLast = PeerMouse::kGesturePauseMs)
    {
        ASSERT_NE (target.getPeer(), nullptr) << "the component is not on screen";
        PeerMouse::send (target, local.toFloat(), buttons, msAfterLast);
        PeerMouse::send (target, local.toFloat(), {}, 30);
    }

    static void clickCentre (juce::Component& target,
                             juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        click (target, target.getLocalBounds().getCentre(), buttons);
    }

    static void doubleClick (juce::Component& target, juce::Point<int> local)
    {
        click (target, local);
        click (target, local, juce::ModifierKeys::leftButtonModifier, 100);
    }

    /** A key pressed in the window of `anyComponent`, reaching the focused component first. */
    static bool press (juce::Component& anyComponent, const juce::KeyPress& key)
    {
        auto* peer = anyComponent.getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }

    /** The text typed key by key into the window of `anyComponent`. */
    static void type (juce::Component& anyComponent, const juce::String& text)
    {
        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
            press (anyComponent, juce::KeyPress ((int)*p, {}, *p));
    }

    /** Chooses the first item of the popup menu that is open (the newest window), with the keyboard. */
    static void chooseFirstMenuItem()
    {
        auto& desktop = juce::Desktop::getInstance();
        auto* menu = desktop.getComponent (desktop.getNumComponents() - 1);
        ASSERT_NE (menu, nullptr);
        press (*menu, juce::KeyPress (juce::KeyPress::downKey));
        press (*menu, juce::KeyPress (juce::KeyPress::returnKey));
    }
};

/** Each test: a private HOME (user banks, favourites), the generated resources folder (pictures
    and the factory bank), and a real processor built on request after the test laid out its user
    presets. The editor is a real top-level window on the X server. */
class BrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (GeneratedInterfaceResources::isComplete());
        // As the processor sets them; some tests build panels without one.
        ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");
        ResourceLocator::setResourcesRootForTesting (GeneratedInterfaceResources::root());
    }

    void TearDown() override
    {
        closeEditor();
        processor.reset();
        // Dialogs and menus that deleted themselves finish on the message loop.
        pump (20);
        ResourceLocator::setResourcesRootForTesting (juce::File());
    }

    /** A user preset made from a factory preset's file, with its own "Info". */
    static juce::File writeUserPreset (const juce::String& bank, const juce::String& name,
                                       const juce::String& types = "Pad",
                                       const juce::String& designer = "Tester",
                                       const juce::String& source = "Warm Pad")
    {
        const auto factory = GeneratedInterfaceResources::resources()
                                 .getChildFile ("Presets")
                                 .getChildFile ("Factory")
                                 .getChildFile (source + ".Quorlin");
        auto root = juce::parseXML (factory);
        EXPECT_NE (root, nullptr) << factory.getFullPathName();
        if (root == nullptr)
            return {};

        auto* info = root->getChildByName ("Info");
        info->setAttribute ("Category", "User");
        info->setAttribute ("Types", types);
        info->setAttribute ("Designer", designer);

        const auto folder = PresetPaths::getPresetsFolder().getChildFile (bank);
        (void)folder.createDirectory();
        const auto file = folder.getChildFile (name + ".Quorlin");
        EXPECT_TRUE (root->writeTo (file));
        return file;
    }

    AnalogPluginProcessor& makeProcessor()
    {
        processor = std::make_unique<AnalogPluginProcessor>();
        processor->setEditorFactory (std::make_unique<BrowserTestEditorFactory>());
        return *processor;
    }

    /** The processor's editor as a top-level window of the given size. */
    BrowserTestEditor& openEditor (int width = 1400, int height = 640)
    {
        if (processor == nullptr)
            makeProcessor();

        editor.reset (dynamic_cast<BrowserTestEditor*> (processor->createEditorIfNeeded()));
        EXPECT_NE (editor, nullptr);
        editor->setSize (width, height);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (20);
        return *editor;
    }

    /** The browser shown, as the preset bar's browser button shows it. */
    PresetBrowser& showBrowser (int width = 1400, int height = 640)
    {
        auto& e = editor != nullptr ? *editor : openEditor (width, height);
        processor->setBrowserVisible (true);
        pump (20);
        return e.presetBrowser;
    }

    /** Deletes the editor, as a host closes its window. */
    void closeEditor() { editor.reset(); }

    /** The user data folder's favourites file. */
    static juce::File favouritesFile()
    {
        return ResourceLocator::getInstance().getUserDataFolder().getChildFile ("Presets").getChildFile (
            "Favorites");
    }

    /** A snapshot of the component, written to the build folder for people to look at. */
    static juce::Image snapshot (juce::Component& component, const juce::String& fileName)
    {
        const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
        writeArtefact (image, fileName);
        return image;
    }

    /** Waits for the panel's dialog to show the message with "Ok", checks that each of the
        message's lines is drawn whole inside the panel (a band of light text, clear of both
        edges), keeps a snapshot when asked, and closes the dialog with "Ok". */
    static void expectMessage (AlertComponent& panel, const std::function<juce::DialogWindow*()>& dialog,
                               const juce::String& message, const juce::String& artefact = {})
    {
        ASSERT_TRUE (pumpUntil (
            [&] { return dialog() != nullptr && dialog()->isShowing() && panel.getMessage() == message; }));
        EXPECT_TRUE (panel.getOkButton().isShowing());
        if (artefact.isNotEmpty())
            snapshot (*dialog(), artefact);

        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        const auto textArea = panel.getLocalBounds().withTrimmedBottom (52);
        // A line's i-dots and descenders may stand a row apart from its letters; lines stand
        // further apart than that.
        constexpr int kRowsWithinALine = 2;
        int bands = 0, left = textArea.getRight(), right = 0, lastInkRow = -1000;
        for (int y = textArea.getY(); y < textArea.getBottom(); ++y)
        {
            bool ink = false;
            for (int x = textArea.getX(); x < textArea.getRight(); ++x)
            {
                if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                {
                    ink = true;
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                }
            }
            if (ink)
            {
                bands += y - lastInkRow > kRowsWithinALine + 1 ? 1 : 0;
                lastInkRow = y;
            }
        }
        EXPECT_EQ (bands, juce::StringArray::fromLines (message).size()) << message;
        EXPECT_GT (left, textArea.getX() + 4) << message;
        EXPECT_LT (right, textArea.getRight() - 5) << message;

        Gestures::clickCentre (panel.getOkButton());
        ASSERT_TRUE (pumpUntil ([&] { return dialog() == nullptr; }));
    }

    ScopedTemporaryHome home;
    std::unique_ptr<AnalogPluginProcessor> processor;
    std::unique_ptr<BrowserTestEditor> editor;
};
} // namespace quorlin::test
