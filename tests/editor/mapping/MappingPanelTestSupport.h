#pragma once

#include "editor/mapping/MappingPanelHost.h"
#include "editor/mapping/MidiHeaderComponent.h"
#include "editor/mapping/MidiListComp.h"
#include "editor/mapping/MacroListComp.h"
#include "editor/mapping/MacroListboxContents.h"
#include "editor/mapping/MappingHeaderComponent.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "ui_kit/ProcessorGuiResources.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/overlays/ExtendedCompMappingManager.h"

#include "tests/editor/lcd/LcdTestSupport.h"
#include "tests/support/AudioAnalysis.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace quorlin::test
{
// The two parameters the mapping tests learn and assign: ranges in dB and in percent.
inline const juce::String kVolume ("Master Volume");        // -80 .. 6 dB
inline const juce::String kResonance ("Filter1 Resonance"); // 0 .. 100 %

/** Stands in for the editor frame and the synth panel around the mapping panels, as the main
    component and the editor base will be: it owns two knobs of the synth panel (with their
    overlays, bound to their parameters by component ID), an LCD field's overlay in its own
    registry and the four macro-assign flags, and builds both panels with itself as their host.
    It shows the MIDI-learn panel where the editor puts it in the "MidiMapping" view and
    refreshes it when the processor's MIDI activity value changes, as the synth panel does in
    that view; the mapping header sits under it. */
class EditorStandIn : public juce::Component, public MappingPanelHost, private juce::Value::Listener
{
public:
    static constexpr int kWidth = 1400;
    static constexpr int kHeight = 620;

    explicit EditorStandIn (AnalogPluginProcessor& p)
        : processor (p), registry (ExtendedCompMappingManager::createInstance()), midiHeader (p, *this),
          mappingHeader (p, *this)
    {
        addKnob ("KNOBS_MASTER-VOLUME");
        addKnob ("KNOBS_VCF-1-RESO");

        lcdOverlay = new ExtendedUIOverlayComp();
        lcdOverlay->setMappingName ("Osc1 Pulse Width");
        addChildComponent (lcdOverlay);
        registry->registerComponent (lcdOverlay);
        registry->setOverlaysMode (1); // the mapping view shows the LCD overlays

        addAndMakeVisible (midiHeader);
        addAndMakeVisible (mappingHeader);
        activity.referTo (processor.getMidiActivityValue());
        activity.addListener (this);
        setSize (kWidth, kHeight);
    }

    ~EditorStandIn() override
    {
        activity.removeListener (this);
        removeAllChildren();
        registry->clearRegisteredComponents();
        ExtendedCompMappingManager::deleteInstance (registry);
        overlays.clear();
        knobs.clear();
    }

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

    void resized() override
    {
        // Header bar 40 pixels, then the panel with 18 % of the height, as in "MidiMapping";
        // the mapping header below it, as high as the editor makes it in the macro views.
        const int panelHeight = (int)(0.06 * 3 * getHeight());
        midiHeader.setBounds (0, 40, getWidth(), panelHeight);
        mappingHeader.setBounds (0, midiHeader.getBottom(), getWidth(), panelHeight);
    }

    ResizableImageComponent& knob (const juce::String& parameterId) { return *findControl (parameterId); }
    int overlayMode (const juce::String& parameterId)
    {
        return knob (parameterId).getOverlay()->getHighlightMode();
    }
    MidiListComp* midiRow (int index)
    {
        return dynamic_cast<MidiListComp*> (midiHeader.getListBox().getComponentForRowNumber (index));
    }

    AnalogPluginProcessor& processor;
    ExtendedCompMappingManager* registry;
    ExtendedUIOverlayComp* lcdOverlay = nullptr;
    /** Opens the macro panel's master view, where the assignment list shows beside the dials. */
    void openMasterView()
    {
        mappingHeader.getMacroComponent().getMasterButton().setToggleState (true, juce::sendNotification);
    }

    /** Selects macro `index` in the mapping header as arming it does: the first armed macro
        becomes the selected one at the next refresh, and stays selected once disarmed. */
    void selectMacro (int index)
    {
        setMacroAssignFlag (true, index);
        mappingHeader.refresh();
        setMacroAssignFlag (false, index);
    }

    MacroListboxContents& macroListModel() { return mappingHeader.getAssignmentListModel(); }
    MacroListComp* macroRow (int index)
    {
        return dynamic_cast<MacroListComp*> (
            mappingHeader.getAssignmentList().getComponentForRowNumber (index));
    }

    std::array<bool, 4> flags{};
    MidiHeaderComponent midiHeader;
    MappingHeaderComponent mappingHeader;
    int activityRefreshes = 0;

private:
    void valueChanged (juce::Value&) override
    {
        ++activityRefreshes;
        midiHeader.refresh();
    }

    void addKnob (const juce::String& name)
    {
        auto& resources = ProcessorGuiResources::of (processor);
        const auto record = resources.getGuiXmlParser().getData (name);
        knobs.emplace_back (resources.getComponentRegistry().createComponent (name, record));
        auto& control = *knobs.back();
        control.setComponentID (control.getParam());
        controls.emplace (control.getParam(), &control);
        overlays.push_back (std::make_unique<ResizableImageOverlayComp> (
            name + "_Overlay", &resources.getGuiXmlParser(), &resources.getComponentRegistry()));
        control.setOverlay (overlays.back().get());
        overlays.back()->setTarget (&control);
    }

    std::vector<std::unique_ptr<ResizableImageComponent>> knobs;
    std::vector<std::unique_ptr<ResizableImageOverlayComp>> overlays;
    ControlMap controls;
    juce::Value activity;
};

/** A real synth processor over a generated resources folder, prepared, with its start-up
    preset loaded, and the editor stand-in around the mapping panels in a real window. */
class MappingPanelTest : public ::testing::Test
{
protected:
    struct ResourcesRoot
    {
        ResourcesRoot()
        {
            EXPECT_TRUE (GeneratedDisplayResources::isComplete());
            ResourceLocator::setResourcesRootForTesting (GeneratedDisplayResources::root());
        }
        ~ResourcesRoot() { ResourceLocator::setResourcesRootForTesting ({}); }
    };

    static constexpr double kSampleRate = 44100.0;
    static constexpr int kBlockSize = 512;

    MappingPanelTest()
    {
        processor.prepareToPlay (kSampleRate, kBlockSize);
        // The start-up preset loads at the first asynchronous update; its loading phase ends
        // 300 ms later.
        EXPECT_TRUE (waitForLoadToEnd (processor));
    }

    ~MappingPanelTest() override
    {
        window.reset();
        editor.reset();
    }

    /** Builds the stand-in and puts it into a real top-level window. */
    EditorStandIn& openEditor()
    {
        editor = std::make_unique<EditorStandIn> (processor);
        window = std::make_unique<DesktopWindow> (*editor, EditorStandIn::kWidth, EditorStandIn::kHeight);
        pump();
        return *editor;
    }

    MidiMappingManager& learn() { return processor.getMidiMappingManager(); }
    MacroMappingManager& macros() { return processor.getMacroMappingManager(); }
    KQUtilities::ParameterData& record (const juce::String& id)
    {
        auto& map = processor.getParameterMap();
        return map[map.indexOf (id)];
    }

    /** The plain value of a host parameter. */
    float hostValue (const juce::String& id)
    {
        auto* parameter = processor.getParametersById().at (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    /** One block with these messages, rendered into silence (its audio is not looked at). */
    void sendBlock (const juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> buffer (2, kBlockSize);
        buffer.clear();
        auto copy = midi;
        processor.processBlock (buffer, copy);
    }

    void sendController (int channel, int number, int value)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, number, value), 0);
        sendBlock (midi);
    }

    /** Plays middle C for `seconds` and returns the level of its last tenth, in dB. */
    double noteLevelDb (double seconds = 0.4)
    {
        // Silences what an earlier note left ringing: with the sound off every block resets
        // the engine.
        processor.setSoundOff (true);
        sendBlock ({});
        processor.setSoundOff (false);

        juce::MidiBuffer on;
        on.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (2, kBlockSize);
        const int numBlocks = (int)(seconds * kSampleRate / kBlockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            if (block == 0)
                midi = on;
            processor.processBlock (buffer, midi);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlockSize);
        }
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        sendBlock (off);
        processor.allNotesOff();
        const auto tail = left.size() / 10;
        return gainToDb (rms (left.data() + left.size() - tail, tail));
    }

    /** The processor's host state, as a host would store it. */
    juce::MemoryBlock hostState()
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    ResourcesRoot resourcesRoot;
    AnalogPluginProcessor processor;
    std::unique_ptr<EditorStandIn> editor;
    std::unique_ptr<DesktopWindow> window;
};

/** Types `text` into a number box's text field and presses return, as a user does. */
inline void typeInto (juce::Slider& box, const juce::String& text)
{
    for (auto* child : box.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            label->showEditor();
            auto* editor = label->getCurrentTextEditor();
            ASSERT_NE (nullptr, editor);
            editor->setText (text, false);
            editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            // The editor hands the return key over through a posted message.
            EXPECT_TRUE (pumpUntil ([label] { return label->getCurrentTextEditor() == nullptr; }, 2000));
            return;
        }
    }
    FAIL() << "the box has no text field";
}

/** What the first number box shows, read from its text field. */
inline double shownValue (juce::Slider& box)
{
    return shownText (box).getDoubleValue();
}
} // namespace quorlin::test
