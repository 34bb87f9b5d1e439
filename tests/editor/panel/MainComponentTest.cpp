#include "tests/editor/panel/SynthPanelTestSupport.h"

#include "editor/mapping/MacroComponent.h"
#include "tests/support/TempFolder.h"
#include "ui_kit/lookandfeel/Palette.h"

using namespace quorlin::test;

namespace
{
/** Completes a MIDI learn of `parameterId` to controller 20 on channel 1, as the editor's
    learn view and a controller message do. */
void learnController (AnalogPluginProcessor& processor, const juce::String& parameterId)
{
    auto& learn = processor.getMidiMappingManager();
    learn.setLearnMode (true);
    learn.armLearn (parameterId);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 64), 0);
    processor.processBlock (buffer, midi);
    learn.setLearnMode (false);
    learn.handlePendingLearns();
}

std::vector<ResizableImageComponent*> knobsOf (QuorlinMainComponent& panel)
{
    std::vector<ResizableImageComponent*> knobs;
    for (auto* control : panel.getControls())
        if (control->getOverlay() != nullptr)
            knobs.push_back (control);
    return knobs;
}
} // namespace

// Both mapping views show an overlay over every knob (no knob of this panel is refused for
// MIDI learn or macros; the wheels and the section frames ask for none) and the LCD fields'
// overlays; leaving hides them all, gives the knobs back their snapping, and keeps a mapped
// knob's mark.
TEST_F (SynthPanelTest, MappingViewsShowTheOverlaysAndLeavingHidesThem)
{
    learnController (processor, "Master Volume");
    auto& p = openPanel();
    const auto knobs = knobsOf (p);
    ASSERT_EQ (33u, knobs.size());
    for (const auto* wheel : {"WHEEL_Pitch", "WHEEL_Mod", "1group_Selection_Osc1"})
        EXPECT_EQ (nullptr, control (wheel).getOverlay()) << wheel;
    auto& volume = control ("KNOBS_MASTER-VOLUME");
    EXPECT_TRUE (volume.isMidiMapped());
    const auto lcdOverlays = p.getOverlayRegistry()->getRegisteredOverlays();
    ASSERT_FALSE (lcdOverlays.empty());

    auto expectHidden = [&] (const char* when)
    {
        for (auto* knob : knobs)
        {
            EXPECT_FALSE (knob->getOverlay()->isVisible()) << when << " " << knob->getName();
            EXPECT_TRUE (knob->getSlider()->getSliderSnapsToMousePosition())
                << when << " " << knob->getName();
        }
        // An LCD overlay in mode 0 draws nothing and lets clicks through to its field.
        for (auto* overlay : lcdOverlays)
            EXPECT_TRUE (!overlay->isVisible() || overlay->getMode() <= 0)
                << when << " " << overlay->getMappingName();
    };
    expectHidden ("opened");

    for (const bool macroAssign : {false, true})
    {
        p.setMappingMode (true, macroAssign, macroAssign);
        EXPECT_EQ (macroAssign, p.isMacroAssignMode());
        EXPECT_EQ (!macroAssign, p.isMidiLearnMode());
        for (auto* knob : knobs)
        {
            EXPECT_TRUE (knob->getOverlay()->isVisible()) << knob->getName();
            EXPECT_FALSE (knob->getSlider()->getSliderSnapsToMousePosition()) << knob->getName();
            // Mapped in the view shown: MIDI-learned in the learn view; no macro has targets.
            const bool marked = !macroAssign && knob == &volume;
            EXPECT_EQ (marked ? 4 : 1, knob->getOverlay()->getHighlightMode())
                << macroAssign << knob->getName();
        }
        for (auto* overlay : lcdOverlays)
        {
            EXPECT_TRUE (overlay->isVisible()) << overlay->getMappingName();
            EXPECT_GE (overlay->getMode(), 1) << overlay->getMappingName();
        }
        if (!macroAssign)
            writeArtefact (p.createComponentSnapshot (p.getLocalBounds()), "synth-panel-midi-learn");

        p.setMappingMode (false, false, false);
        EXPECT_FALSE (p.isMidiLearnMode() || p.isMacroAssignMode() || p.isMacroHeaderMode());
        expectHidden (macroAssign ? "after the macro view" : "after the learn view");
        for (auto* overlay : lcdOverlays)
            EXPECT_FALSE (overlay->isVisible()) << overlay->getMappingName();
        EXPECT_EQ (4, volume.getOverlay()->getHighlightMode())
            << "the mapped knob keeps its mark while hidden";
    }
}

TEST_F (SynthPanelTest, LearnViewArmsTheClickedKnobOrField)
{
    auto& p = openPanel();
    auto& learn = processor.getMidiMappingManager();
    learn.setLearnMode (true);
    p.setMappingMode (true, false, false);
    auto m = mouse();

    auto& cutoff = control ("KNOBS_VCF-1-CUTOFF");
    const auto before = hostValue ("Filter1 Frequency");
    m.click (cutoff, cutoff.getLocalBounds().getCentre().toFloat() + juce::Point<float> (6.0f, 6.0f));
    pump();
    EXPECT_EQ (juce::String ("Filter1 Frequency"), learn.getLearnTarget());
    EXPECT_EQ (before, hostValue ("Filter1 Frequency")) << "picking a knob does not move it";
    EXPECT_EQ (1, p.getMidiHeader().getModel().getNumRows());

    // A field of the page shown; its overlay stands for the field's parameter.
    ExtendedUIOverlayComp* field = nullptr;
    for (auto* overlay : p.getOverlayRegistry()->getRegisteredOverlays())
        if (overlay->isShowing() && overlay->getMappingName().isNotEmpty())
        {
            field = overlay;
            break;
        }
    ASSERT_NE (nullptr, field);
    m.click (*field);
    pump();
    EXPECT_EQ (field->getMappingName(), learn.getLearnTarget());

    // The knob's row still waited for a controller: the field took it over.
    EXPECT_EQ (1, p.getMidiHeader().getModel().getNumRows());

    // The controller arrives; on the processor's MIDI activity the panel refreshes the learn
    // panel, which marks the field as mapped.
    EXPECT_NE (4, field->getMode());
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 21, 10), 0);
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (pumpUntil ([&] { return field->getMode() == 4; }, 2000));
    const auto& entries = learn.getEntries();
    ASSERT_EQ (1u, entries.size());
    EXPECT_EQ (field->getMappingName(), entries.front().parameterId);
    EXPECT_EQ (3, entries.front().channel);
    learn.setLearnMode (false);
}

// A section's page is made when it is first shown. Made while the learn view is shown, its
// fields' overlays show as the others do, a click on one arms its learn, and leaving the view
// hides them.
TEST_F (SynthPanelTest, APageFirstShownInTheLearnViewShowsItsFieldsOverlays)
{
    auto& p = openPanel();
    auto& learn = processor.getMidiMappingManager();
    learn.setLearnMode (true);
    p.setMappingMode (true, false, false);
    const auto madeBefore = p.getOverlayRegistry()->getRegisteredOverlays().size();

    auto m = mouse();
    m.click (control ("1group_Selection_Osc2"));
    pump();
    ASSERT_EQ (p.getPage ("Osc2"), p.getVisiblePage());
    const auto overlays = p.getOverlayRegistry()->getRegisteredOverlays();
    ASSERT_GT (overlays.size(), madeBefore) << "the Osc2 page's fields";

    ExtendedUIOverlayComp* field = nullptr;
    for (auto i = madeBefore; i < overlays.size(); ++i)
    {
        // Visible itself (a field the page hides keeps its overlay out of sight with it).
        EXPECT_TRUE (overlays[i]->isVisible()) << overlays[i]->getMappingName();
        EXPECT_GE (overlays[i]->getMode(), 1) << overlays[i]->getMappingName();
        if (field == nullptr && overlays[i]->isShowing() && overlays[i]->getMappingName().isNotEmpty())
            field = overlays[i];
    }
    ASSERT_NE (nullptr, field);
    m.click (*field);
    pump();
    EXPECT_EQ (field->getMappingName(), learn.getLearnTarget());

    p.setMappingMode (false, false, false);
    for (auto i = madeBefore; i < overlays.size(); ++i)
        EXPECT_FALSE (overlays[i]->isVisible()) << overlays[i]->getMappingName();
    learn.setLearnMode (false);
}

TEST_F (SynthPanelTest, MacroViewHandsTheClickedKnobOrFieldToTheArmedMacroAndNoSwitch)
{
    auto& p = openPanel();
    auto& macros = processor.getMacroMappingManager();
    auto& macroPanel = p.getMappingHeader().getMacroComponent();
    auto m = mouse();
    p.setMappingMode (true, true, false);

    // As the macro panel does inside the editor: one armed macro at a time.
    auto arm = [&] (int index)
    {
        for (int i = 0; i < 4; ++i)
            p.setMacroAssignFlag (i == index, i);
        macroPanel.getAssignButton (index).setToggleState (true, juce::dontSendNotification);
    };
    auto expectAllDisarmed = [&] (const char* after)
    {
        for (auto* button : macroPanel.getAssignButtonList())
            EXPECT_FALSE (button->getToggleState()) << after;
    };

    // An on/off switch shows no overlay in this view: it is not assigned (a macro would write
    // 0.5 into it), and the macro stays armed for a knob.
    arm (0);
    auto& unison = control ("BUTTON_UNISON");
    m.click (unison);
    pump();
    EXPECT_EQ (0, macros.getNumAssignments());
    EXPECT_FALSE (unison.isMacroMapped());
    EXPECT_TRUE (macroPanel.getAssignButton (0).getToggleState());
    EXPECT_TRUE (p.getMacroAssignFlag (0));

    arm (1);
    auto& level = control ("KNOBS_VCO-1-LEVEL");
    m.click (level, level.getLocalBounds().getCentre().toFloat() + juce::Point<float> (6.0f, 6.0f));
    pump();
    EXPECT_TRUE (macros.getAssignedParameters (2).contains ("Osc1 Level"));
    EXPECT_TRUE (level.isMacroMapped());
    expectAllDisarmed ("a knob");

    arm (3);
    ExtendedUIOverlayComp* field = nullptr;
    for (auto* overlay : p.getOverlayRegistry()->getRegisteredOverlays())
        if (overlay->isShowing() && overlay->getMappingName().isNotEmpty())
        {
            field = overlay;
            break;
        }
    ASSERT_NE (nullptr, field);
    m.click (*field);
    pump();
    EXPECT_TRUE (macros.getAssignedParameters (4).contains (field->getMappingName()))
        << field->getMappingName();
    expectAllDisarmed ("a field");
}

// Two plug-in instances with their editors open: each panel has its own registry of LCD-field
// overlays, and closing one leaves the other's working.
TEST_F (SynthPanelTest, TwoPanelsKeepTheirOwnOverlayRegistries)
{
    AnalogPluginProcessor second;
    openPanel();
    auto other = std::make_unique<QuorlinMainComponent> (second);
    other->setSize (kPanelWidth, kPanelHeight);

    auto* mine = panel->getOverlayRegistry();
    auto* theirs = other->getOverlayRegistry();
    ASSERT_NE (mine, theirs);
    // Each holds the overlays of the pages its panel has made (the page shown, so far).
    const auto numMine = mine->getNumLiveOverlays();
    EXPECT_GT (numMine, 0);
    EXPECT_GT (theirs->getNumLiveOverlays(), 0);
    const auto inProcess = ExtendedCompMappingManager::getNumLiveOverlaysInProcess();

    window.reset();
    panel.reset();
    EXPECT_EQ (inProcess - numMine, ExtendedCompMappingManager::getNumLiveOverlaysInProcess());

    DesktopWindow otherWindow (*other, kPanelWidth, kPanelHeight);
    pumpUntil ([&] { return framesLoaded (*other); }, 120000);
    second.getMidiMappingManager().setLearnMode (true);
    other->setMappingMode (true, false, false);
    ExtendedUIOverlayComp* field = nullptr;
    for (auto* overlay : theirs->getRegisteredOverlays())
        if (overlay->isShowing() && overlay->getMappingName().isNotEmpty())
            field = overlay;
    ASSERT_NE (nullptr, field);
    EXPECT_EQ (1, field->getMode());
    Mouse (otherWindow).click (*field);
    pump();
    EXPECT_EQ (field->getMappingName(), second.getMidiMappingManager().getLearnTarget());
    EXPECT_TRUE (processor.getMidiMappingManager().getLearnTarget().isEmpty());
    second.getMidiMappingManager().setLearnMode (false);
}

// Without its resources folder the panel warns once, asynchronously, and is built all the same.
// The box waits for the panel to be on screen (a host maps its window after making the editor),
// then shows over the middle of it.
TEST (SynthPanelWithoutResources, WarnsWithAMessageBoxAndBuildsThePanel)
{
    const auto emptyRoot =
        quorlin::test::makeTemporaryFolder ("quorlin-no-resources");
    ASSERT_TRUE (emptyRoot.createDirectory());
    ResourceLocator::setResourcesRootForTesting (emptyRoot);

    auto findAlert = []() -> juce::AlertWindow*
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* alert =
                    dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                return alert;
        return nullptr;
    };

    {
        AnalogPluginProcessor processor;
        QuorlinMainComponent panel (processor);
        EXPECT_EQ (148u + 33u, panel.getControls().size()) << "every control and knob overlay";
        EXPECT_EQ (10u, panel.getGroupButtons().size());
        EXPECT_NE (nullptr, panel.getVisiblePage());

        pumpFor (300);
        EXPECT_EQ (nullptr, findAlert()) << "shown before the panel is on screen, it would lie under it";
        panel.setSize (kPanelWidth, kPanelHeight);
        DesktopWindow window (panel, kPanelWidth, kPanelHeight);
        ASSERT_TRUE (pumpUntil ([&] { return findAlert() != nullptr && findAlert()->isShowing(); }, 5000));
        auto* alert = findAlert();
        EXPECT_EQ (alert->getScreenBounds().getCentre(), panel.getScreenBounds().getCentre());
        EXPECT_EQ (juce::String ("Kestrovan: ALERT!"), alert->getName());
        EXPECT_EQ (juce::Colour (Palette::missingResourcesAlertBackground),
                   alert->findColour (juce::AlertWindow::backgroundColourId));

        juce::StringArray texts;
        std::vector<juce::Button*> buttons;
        for (auto* child : alert->getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child))
                texts.add (label->getText());
            if (auto* button = dynamic_cast<juce::Button*> (child))
                buttons.push_back (button);
        }
        // The window's accessible text: its title, then the message.
        EXPECT_TRUE (texts.joinIntoString ("\n").contains (QuorlinMainComponent::kMissingResourcesText))
            << texts.joinIntoString ("|");
        ASSERT_EQ (1u, buttons.size());
        EXPECT_EQ (juce::String ("Cancel"), buttons.front()->getButtonText());

        buttons.front()->triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return findAlert() == nullptr; }, 5000)) << "dismissed";
    }

    ResourceLocator::setResourcesRootForTesting ({});
    emptyRoot.deleteRecursively();
}
