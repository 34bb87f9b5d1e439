#pragma once

// The header bar, the status bar and the macro panels on a real synth processor, inside a
// small stand-in for the editor frame: an editor that applies the view states the panels ask
// for, and a synth panel that keeps the macro-assign flags, holds real knobs with their
// overlays and hands a clicked knob to the macro model in the macro-assign view.

#include "editor/header/EditorPanelHost.h"
#include "editor/header/HeaderComponent.h"
#include "editor/mapping/MappingHeaderComponent.h"
#include "editor/mapping/MappingPanelHost.h"
#include "editor/statusbar/StatusBar.h"
#include "plugin_core/Constants.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "ui_kit/controls/ResizableImageKnobComp.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/description/GuiXmlParser.h"
#include "ui_kit/macros/MacroAssignment.h"

#include "tests/editor/lcd/LcdTestSupport.h"
#include "tests/support/GeneratedResources.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace quorlin::test
{
/** Bounds as a short text, so a table mismatch reads at once. */
inline std::string boundsText (juce::Rectangle<int> r)
{
    return r.toString().toStdString();
}

/** The synth panel's part: flags, knobs by parameter, the overlay registry and the reaction to
    a click on a knob in the macro-assign view (the knob goes to the armed macro, every assign
    button goes off, the panels refresh). */
class TestSynthPanel : public juce::Component, public MappingPanelHost, public juce::ChangeListener
{
public:
    explicit TestSynthPanel (KQPluginCore::AudioProcessorBase& processorToUse)
        : processor (processorToUse), mappingHeader (processorToUse, *this)
    {
        addAndMakeVisible (statusBar);
        addAndMakeVisible (mappingHeader);
    }

    ~TestSynthPanel() override
    {
        for (auto& knob : knobs)
        {
            knob.control->removeChangeListener (this);
            knob.control->setOverlay (nullptr);
        }
        registry->clearRegisteredComponents();
        ExtendedCompMappingManager::deleteInstance (registry);
    }

    /** A knob bound (by component ID) to `parameterId`, with its overlay. */
    ResizableImageComponent& addKnob (const juce::String& parameterId)
    {
        auto& knob = knobs.emplace_back();
        knob.control = std::make_unique<ResizableImageKnobComp> ("knob", &parser, nullptr);
        knob.overlay = std::make_unique<ResizableImageOverlayComp> ("knob_Overlay", &parser, nullptr);
        knob.control->setComponentID (parameterId);
        knob.control->setOverlay (knob.overlay.get());
        knob.overlay->setTarget (knob.control.get());
        knob.overlay->setHighlightMode (1);
        knob.control->addChangeListener (this);
        addAndMakeVisible (*knob.control);
        addChildComponent (*knob.overlay);
        controls.emplace (parameterId, knob.control.get());
        resized();
        return *knob.control;
    }

    // MappingPanelHost
    void setMacroAssignFlag (bool value, int index) override
    {
        if (juce::isPositiveAndBelow (index, 4))
            flags[(size_t)index] = value;
    }
    bool getMacroAssignFlag (int index) const override
    {
        return juce::isPositiveAndBelow (index, 4) && flags[(size_t)index];
    }
    ControlMap& getControlsByParameter() override { return controls; }
    ResizableImageComponent* findControl (const juce::String& parameterId) override
    {
        const auto found = controls.find (parameterId);
        return found != controls.end() ? found->second : nullptr;
    }
    ExtendedCompMappingManager* getOverlayRegistry() override { return registry; }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        auto* control = dynamic_cast<ResizableImageComponent*> (source);
        if (control == nullptr || !macroAssignMode)
            return;

        control->setMacroMapped (false);
        MacroAssignment::assignControlToMacro (processor.getMacroMappingManager(), *control, flags[0],
                                               flags[1], flags[2], flags[3]);
        auto& macroPanel = mappingHeader.getMacroComponent();
        for (auto* button : macroPanel.getAssignButtonList())
            button->setToggleState (false, juce::sendNotification);
        macroPanel.updateMacroLabels();
        mappingHeader.refresh();
    }

    /** Knobs in a row under the mapping header's strip; the status bar at the bottom. */
    void resized() override
    {
        int x = 40;
        for (auto& knob : knobs)
        {
            knob.control->setBounds (x, getHeight() / 2, 48, 48);
            // Without pictures the knob does not size its slider: it takes the mouse as on the panel.
            knob.control->getSlider()->setBounds (knob.control->getLocalBounds());
            knob.overlay->setBounds (knob.control->getBounds());
            x += 80;
        }
        statusBar.setBounds (0, getHeight() - 35, getWidth(), 35);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff2a2c30));
        g.setColour (juce::Colour (0xff6a6d73));
        for (auto& knob : knobs)
            g.fillEllipse (knob.control->getBounds().toFloat().reduced (4.0f));
    }

    KQPluginCore::AudioProcessorBase& processor;
    // Made before the panels, as the main component does: the LCD fields register with it.
    ExtendedCompMappingManager* registry = ExtendedCompMappingManager::createInstance();
    StatusBar statusBar;
    MappingHeaderComponent mappingHeader;
    std::array<bool, 4> flags{};
    bool macroAssignMode = false;

private:
    struct Knob
    {
        std::unique_ptr<ResizableImageKnobComp> control;
        std::unique_ptr<ResizableImageOverlayComp> overlay;
    };

    GuiXmlParser parser = makeParser();
    std::vector<Knob> knobs;
    ControlMap controls;

    static GuiXmlParser makeParser()
    {
        GuiXmlParser p;
        p.parseText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mainNode>"
                     "<uiControl name=\"knob\" style=\"imageSlider\"/>"
                     "<uiControl name=\"knob_Overlay\" style=\"imageOverlay\"/></mainNode>");
        return p;
    }
};

/** The editor's part: receives the panels' view-state messages (recorded in order) and applies
    them as the editor base does: the synth panel's macro-assign view, the header's toggles
    without notification, the mapping header's refresh; lays out the header, the mapping strip
    and the synth panel. */
class TestEditor : public juce::Component, public KQPluginCore::EditorPanelHost, public juce::ActionListener
{
public:
    explicit TestEditor (AnalogPluginProcessor& processorToUse)
        : processor (processorToUse), synthPanel (processorToUse),
          header (mainView, synthPanel.mappingHeader.getMacroComponent(), synthPanel.mappingHeader,
                  processorToUse, midiHeader, *this)
    {
        addAndMakeVisible (synthPanel);
        addAndMakeVisible (header);
        header.addActionListener (this);
        synthPanel.mappingHeader.getMacroComponent().setPanelHost (this);
        setSize (1728, 768);
    }

    ~TestEditor() override
    {
        synthPanel.mappingHeader.getMacroComponent().setPanelHost (nullptr);
        header.removeActionListener (this);
    }

    juce::ActionListener& getViewStateListener() override { return *this; }
    void showSettings (bool shouldBeShown) override { settingsRequests.add (shouldBeShown); }

    void actionListenerCallback (const juce::String& message) override
    {
        messages.add (message);
        const auto state = KQConstants::getViewStateFromMessage (message);
        if (state == KQConstants::guiStateMacroMasterMapping.toString())
            return; // keeps the mode and the toggles as they are

        synthPanel.macroAssignMode = state == KQConstants::guiStateMacroMapping.toString();
        const bool isMacroState = state == KQConstants::guiStateMacroMapping.toString() ||
                                  state == KQConstants::guiStateMacroHeader.toString();
        header.getMacroPanelButton().setToggleState (isMacroState, juce::dontSendNotification);
        header.getMidiLearnButton().setToggleState (state == KQConstants::guiStateMidiMapping.toString(),
                                                    juce::dontSendNotification);
        if (isMacroState)
            synthPanel.mappingHeader.refresh();
        guiState = state;
        resized();
    }

    void resized() override
    {
        ++layouts;
        const int w = getWidth(), h = getHeight();
        header.setBounds (0, 0, w, 40);
        synthPanel.setBounds (0, 40, w, h - 40);
        synthPanel.mappingHeader.setBounds (0, 0, w, (int)(0.06 * 3 * h));
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1b1c1f)); }

    /** Waits for the messages sent so far to arrive. */
    void deliverMessages() { EXPECT_TRUE (deliverPostedMessages()); }

    MacroComponent& macroPanel() { return synthPanel.mappingHeader.getMacroComponent(); }

    AnalogPluginProcessor& processor;
    juce::Component mainView, midiHeader;
    TestSynthPanel synthPanel;
    HeaderComponent header;
    juce::StringArray messages;
    juce::Array<bool> settingsRequests;
    juce::String guiState{"Default"};
    int layouts = 0;
};

/** The real processor over a generated resources folder (the header's pictures). */
class PanelTest : public ::testing::Test
{
protected:
    struct ResourcesRoot
    {
        ResourcesRoot()
        {
            EXPECT_TRUE (GeneratedInterfaceResources::isComplete());
            ResourceLocator::setResourcesRootForTesting (GeneratedInterfaceResources::root());
        }
        ~ResourcesRoot() { ResourceLocator::setResourcesRootForTesting ({}); }
    };

    static juce::String stateMessage (const juce::Identifier& state)
    {
        return KQConstants::guiStatePrefix + state.toString();
    }

    MacroMappingManager& macros() { return processor.getMacroMappingManager(); }

    ResourcesRoot resourcesRoot;
    AnalogPluginProcessor processor;
};
} // namespace quorlin::test
