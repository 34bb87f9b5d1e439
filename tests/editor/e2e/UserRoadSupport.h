#pragma once

// The road a user takes: a processor made as both shells make it, its editor asked for through
// the processor (as a host asks), shown in a real top-level window, and driven by mouse events
// sent through that window's peer.

#include "editor/factory/QuorlinEditorFactory.h"
#include "editor/panel/QuorlinMainComponent.h"
#include "editor/splash/KQSplashScreen.h"
#include "tests/support/SplashWindows.h"
#include "ui_kit/ProcessorGuiResources.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"

#include "tests/editor/frame/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorlin::test
{
/** The top-level windows of this process whose name is `name`. */
inline int countWindowsNamed (const juce::String& name)
{
    int n = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        n += desktop.getComponent (i)->getName() == name ? 1 : 0;
    return n;
}

/** The user's mouse on the window that shows `target`. Points are in the target's own
    coordinates; the press must land on the target, a child of it or the component said to cover
    it, or the step fails, so a
    control hidden by the view's scrolling is reported instead of clicked past. */
class UserMouse
{
public:
    static void click (juce::Component& target, juce::Point<float> local, int msAfterLast = 1000,
                       juce::Component* coveringTarget = nullptr)
    {
        auto* topLevel = target.getTopLevelComponent();
        auto* peer = topLevel->getPeer();
        ASSERT_NE (peer, nullptr) << "not on screen: " << target.getName();
        const auto point = topLevel->getLocalPoint (&target, local);
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            ASSERT_FALSE (target.isCurrentlyBlockedByAnotherModalComponent())
                << "a modal " << typeid (*modal).name() << " \"" << modal->getName() << "\" blocks "
                << target.getName();
        }
        ASSERT_TRUE (topLevel->contains (point))
            << "another window of this process lies over " << target.getName();
        // What lies over the target for a moment (a panel still being laid out or faded out on a
        // loaded machine) is waited for, as a user waits to see the control; what stays there fails.
        juce::Component* hit = nullptr;
        const auto reaches = [&]
        {
            hit = topLevel->getComponentAt (point.roundToInt());
            return hit == &target || target.isParentOf (hit) || (hit != nullptr && hit == coveringTarget);
        };
        ASSERT_TRUE (pumpUntil (reaches, 10000))
            << target.getName() << " is covered by " << (hit != nullptr ? hit->getName() : "nothing");

        PeerMouse::click (target, local, juce::ModifierKeys::leftButtonModifier, msAfterLast);
        pump (20);
    }

    static void click (juce::Component& target) { click (target, ownPoint (target)); }

    /** A point of `target` where the mouse reaches the target itself (or a child), not a control
        that lies over it or a see-through part of its picture; the middle if there is none. */
    static juce::Point<float> ownPoint (juce::Component& target)
    {
        auto* topLevel = target.getTopLevelComponent();
        const auto reaches = [&] (juce::Point<int> p)
        {
            auto* hit = topLevel->getComponentAt (topLevel->getLocalPoint (&target, p));
            return hit == &target || target.isParentOf (hit);
        };
        const auto centre = target.getLocalBounds().getCentre();
        if (reaches (centre))
            return centre.toFloat();
        for (int y = 2; y < target.getHeight(); y += 3)
            for (int x = 2; x < target.getWidth(); x += 3)
                if (reaches ({x, y}))
                    return {(float)x, (float)y};
        return centre.toFloat();
    }

    /** A knob in a mapping view: its overlay lies over it and takes the click. */
    static void clickUnderOverlay (ResizableImageComponent& knob)
    {
        click (knob, knob.getLocalBounds().getCentre().toFloat() + juce::Point<float> (6.0f, 6.0f), 1000,
               knob.getOverlay());
    }

    static void doubleClick (juce::Component& target, juce::Point<float> local)
    {
        click (target, local);
        click (target, local, 100);
    }

    /** Press in the middle, move up by `pixels` in steps, release. */
    static void dragUp (juce::Component& target, float pixels)
    {
        PeerMouse::drag (target, PeerMouse::centreOf (target), PeerMouse::centreOf (target).translated (0.0f, -pixels));
    }
};

/** A processor made by the shells' factory, playing, with its start-up preset loaded. */
inline std::unique_ptr<AnalogPluginProcessor> makeShellProcessor()
{
    auto processor = QuorlinEditorFactory::createProcessor();
    processor->prepareToPlay (44100.0, 512);
    EXPECT_TRUE (waitForLoadToEnd (*processor));
    return processor;
}

/** The processor's active editor, asked for as a host asks for it, in a window of its own;
    closing deletes it as a host does. */
struct HostedEditor
{
    explicit HostedEditor (AnalogPluginProcessor& processorToUse, int width = 1728, int height = 768)
        : processor (processorToUse)
    {
        auto* made = processor.createEditorIfNeeded();
        editor.reset (dynamic_cast<QuorlinAudioProcessorEditor*> (made));
        EXPECT_NE (editor, nullptr) << "the factory's editor";
        EXPECT_EQ (processor.getActiveEditor(), editor.get());
        editor->setSize (width, height);
        window = std::make_unique<EditorWindow> (*editor);
        // The first editor of a processor brings the splash; it closes by itself.
        EXPECT_TRUE (pumpUntil ([] { return !isSplashOnDesktop(); }, 10000));
        EXPECT_TRUE (pumpUntil ([this] { return framesLoaded(); }, 120000));
        pump (50);
    }

    ~HostedEditor() { close(); }

    void close()
    {
        window.reset();
        editor.reset();
    }

    bool framesLoaded()
    {
        for (auto* control : panel().getControls())
            if (control->isLoadingFrames())
                return false;
        return true;
    }

    QuorlinMainComponent& panel() { return dynamic_cast<QuorlinMainComponent&> (editor->getMainComponent()); }

    /** The control made for the description entry `name`. */
    ResizableImageComponent& control (const juce::String& name)
    {
        auto* found = ProcessorGuiResources::of (processor).getComponentRegistry().getComponent (name);
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    AnalogPluginProcessor& processor;
    std::unique_ptr<QuorlinAudioProcessorEditor> editor;
    std::unique_ptr<EditorWindow> window;
};

/** One block through the processor, as the host's audio callback sends it. */
inline void renderBlock (AnalogPluginProcessor& processor, const juce::MidiBuffer& events = {})
{
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    auto midi = events;
    processor.processBlock (buffer, midi);
}

inline void sendController (AnalogPluginProcessor& processor, int channel, int number, int value)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (channel, number, value), 0);
    renderBlock (processor, midi);
}
} // namespace quorlin::test
