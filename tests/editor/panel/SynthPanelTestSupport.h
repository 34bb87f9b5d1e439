#pragma once

// The synth panel on a real synth processor over the generated resources folder, in a real
// top-level window, driven by the mouse through the window's peer.

#include "editor/lcd/LCDDisplayComp.h"
#include "editor/panel/QuorlinMainComponent.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "ui_kit/ProcessorGuiResources.h"
#include "ui_kit/controls/ResizableImageButtonComp.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/overlays/ExtendedCompMappingManager.h"

#include "tests/editor/lcd/LcdTestSupport.h"
#include "tests/support/GeneratedResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorlin::test
{
/** The generated panel picture is 1440 by 660; the panel's controls use the middle 90 % of its
    width and 80 % of its height, so at this size they are drawn at scale 1, offset by the
    margins below. */
constexpr int kPanelWidth = 1600;
constexpr int kPanelHeight = 825;
constexpr float kMarginX = 80.0f;
constexpr float kMarginY = 82.5f;

class SynthPanelTest : public ::testing::Test
{
protected:
    struct ResourcesRoot
    {
        ResourcesRoot()
        {
            EXPECT_TRUE (GeneratedResources::isComplete());
            ResourceLocator::setResourcesRootForTesting (GeneratedResources::root());
        }
        ~ResourcesRoot() { ResourceLocator::setResourcesRootForTesting ({}); }
    };

    SynthPanelTest()
    {
        processor.prepareToPlay (44100.0, 512);
        // The start-up preset loads at the first asynchronous update; its loading phase ends
        // 300 ms later.
        EXPECT_TRUE (waitForLoadToEnd (processor));
    }

    ~SynthPanelTest() override
    {
        window.reset();
        panel.reset();
    }

    /** Builds the panel, lays it out at once (before any frame has arrived) and shows it in a
        window; waits for every control's frames and the panel's own pictures. */
    QuorlinMainComponent& openPanel()
    {
        panel = std::make_unique<QuorlinMainComponent> (processor);
        panel->setSize (kPanelWidth, kPanelHeight);
        window = std::make_unique<DesktopWindow> (*panel, kPanelWidth, kPanelHeight);
        // As the editor does once it is built: the pages read their parameters.
        auto& refresh = processor.getRefreshValue();
        refresh.setValue (!(bool)refresh.getValue());
        EXPECT_TRUE (pumpUntil ([this] { return framesLoaded (*panel); }, 120000));
        pump();
        return *panel;
    }

    static bool framesLoaded (QuorlinMainComponent& p)
    {
        if (p.isLoadingPictures())
            return false;
        for (auto* control : p.getControls())
            if (control->isLoadingFrames())
                return false;
        return true;
    }

    /** The control made for the description entry `name`. */
    ResizableImageComponent& control (const juce::String& name)
    {
        auto* found = ProcessorGuiResources::of (processor).getComponentRegistry().getComponent (name);
        EXPECT_NE (nullptr, found) << name;
        return *found;
    }

    juce::Button& buttonOf (const juce::String& name)
    {
        return *dynamic_cast<ResizableImageButtonComp&> (control (name)).getButton();
    }

    /** The plain value of a host parameter. */
    float hostValue (const juce::String& id) { return processor.getParameterValue (id); }

    /** Sets a host parameter as a host does (automation), from plain units. */
    void setHostValue (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.getParametersById().at (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    /** Waits for the parameter state's timer to copy the changes into its tree, and for the
        notifications that follow. */
    void deliverParameterChanges() { EXPECT_TRUE (waitForParameterTree (processor)); }

    Mouse mouse() { return Mouse (*window); }

    ResourcesRoot resourcesRoot;
    AnalogPluginProcessor processor;
    std::unique_ptr<QuorlinMainComponent> panel;
    std::unique_ptr<DesktopWindow> window;
};
} // namespace quorlin::test
