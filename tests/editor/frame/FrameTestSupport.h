#pragma once

// The synthesizer's editor on a real processor over a generated resources folder, shown in a
// real top-level window on the X server, with a recorder of every view-state message the
// header and the macro panel send.

#include "editor/frame/QuorlinAudioProcessorEditor.h"
#include "editor/mapping/MacroComponent.h"
#include "editor/mapping/MappingHeaderComponent.h"
#include "editor/mapping/MidiHeaderComponent.h"
#include "editor/panel/MainComponent.h"
#include "editor/statusbar/StatusBar.h"
#include "plugin_core/Constants.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "ui_kit/controls/ResizableImageComponent.h"

#include "tests/editor/lcd/LcdTestSupport.h"
#include "tests/support/GeneratedResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorlin::test
{
inline std::string boundsOf (const juce::Component& c)
{
    return c.getBounds().toString().toStdString();
}

/** A real window on the desktop that holds an editor, as a host's or the program's does. */
class EditorWindow : public juce::DocumentWindow
{
public:
    explicit EditorWindow (juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow ("Quorlin", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (0);
        setContentNonOwned (&editor, true);
        setVisible (true);
        pumpUntil ([this] { return isShowing() && getPeer() != nullptr; }, 5000);
    }

    ~EditorWindow() override { clearContentComponent(); }
};

/** A left click in the middle of `target`, through the peer of the window it shows in (see
    PeerMouse): hit-testing decides which component gets it. */
inline void click (juce::Component& target)
{
    PeerMouse::click (target);
}

/** The mouse moved over the middle of `target`. */
inline void hover (juce::Component& target)
{
    PeerMouse::send (target, PeerMouse::centreOf (target), {}, PeerMouse::kGesturePauseMs);
}

/** Records the messages a broadcaster sends. */
struct MessageRecorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

/** The resources root for the whole test; generated once per process. */
struct ResourcesRoot
{
    ResourcesRoot()
    {
        EXPECT_TRUE (GeneratedResources::isComplete());
        ResourceLocator::setResourcesRootForTesting (GeneratedResources::root());
    }
    ~ResourcesRoot() { ResourceLocator::setResourcesRootForTesting ({}); }
};

/** A processor with its editor in a window of its own. */
struct OpenEditor
{
    explicit OpenEditor (AnalogPluginProcessor& processorToUse)
        : processor (processorToUse), editor (std::make_unique<QuorlinAudioProcessorEditor> (processorToUse)),
          window (std::make_unique<EditorWindow> (*editor))
    {
        editor->getHeader().addActionListener (&recorder);
        macroPanel().addActionListener (&recorder);
        // The backdrop and the panel's pictures arrive from loaders, as in a host.
        EXPECT_TRUE (pumpUntil ([this] { return !editor->isLoadingPictures(); }));
    }

    ~OpenEditor() { close(); }

    /** Closes the window and deletes the editor, as a host does. */
    void close()
    {
        if (editor == nullptr)
            return;
        editor->getHeader().removeActionListener (&recorder);
        macroPanel().removeActionListener (&recorder);
        window.reset();
        editor.reset();
    }

    void setState (const juce::Identifier& state)
    {
        editor->actionListenerCallback (KQConstants::guiStatePrefix + state.toString());
    }

    MainComponent& panel() { return editor->getMainComponent(); }

    /** Sets the editor's size as a host does, and waits until the editor has laid itself out
        for it (a size set once the editor is shown is laid out when it rests). */
    void resize (int width, int height)
    {
        editor->setSize (width, height);
        EXPECT_TRUE (pumpUntil ([this] { return !editor->isLayoutPending(); }));
    }

    /** Whether the editor's own pictures and every control's frames have arrived. */
    bool picturesLoaded()
    {
        if (editor->isLoadingPictures())
            return false;
        for (auto* control : panel().getControls())
            if (control->isLoadingFrames())
                return false;
        return true;
    }
    MacroComponent& macroPanel() { return panel().getMappingHeader().getMacroComponent(); }

    AnalogPluginProcessor& processor;
    std::unique_ptr<QuorlinAudioProcessorEditor> editor;
    std::unique_ptr<EditorWindow> window;
    MessageRecorder recorder;
};

class EditorFrameTest : public ::testing::Test
{
protected:
    ResourcesRoot resourcesRoot;
    AnalogPluginProcessor processor;
};
} // namespace quorlin::test
