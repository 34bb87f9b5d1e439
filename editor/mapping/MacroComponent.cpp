/*
 * Builds the macro panel: one dial, name label and assign button per macro, plus a master button.
 * The dials are bound to the macros' parameters through slider attachments, and label edits rename
 * macros in the processor's macro mapping manager. The assign buttons form a radio group that is
 * shown only while the master button is on. Macros are numbered from 1 in the manager and indexed
 * from 0 here, and assign clicks do nothing until setPanelHost supplies a host.
 */
#include "editor/mapping/MacroComponent.h"

#include "editor/header/EditorPanelHost.h"
#include "editor/header/GuiStateMessages.h"
#include "editor/mapping/MappingPanelHost.h"
#include "plugin_core/Constants.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
// The panel's layout, as proportions of its width W and height H.
constexpr double kDialSize = 0.6;         // of H
constexpr double kDialTop = 0.05;         // of H
constexpr double kFirstDialLeft = 0.05;   // of W
constexpr double kDialPitch = 1.4;        // dial widths from one dial's left edge to the next
constexpr float kLabelFontHeight = 0.03f; // of W
} // namespace

MacroComponent::MacroComponent (KQPluginCore::AudioProcessorBase& processorToUse,
                                MappingPanelHost& mainComponentToUse)
    : processor (processorToUse), mainComponent (mainComponentToUse), labelFont (getMyriadRegularTypeface())
{
    for (int k = 0; k < kNumMacros; ++k)
    {
        auto& dial = dials[(size_t)k];
        addAndMakeVisible (dial);
        dial.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        dial.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        dial.setRange (0.0, kDialRange, kDialStep);
        // Each dial gets this panel's look-and-feel, so the destructor has to clear it from every
        // dial.
        dial.setLookAndFeel (&dialLookAndFeel);
        dialList.add (&dial);
    }

    for (int k = 0; k < kNumMacros; ++k)
    {
        auto& label = labels[(size_t)k];
        const auto name = processor.getMacroMappingManager().getDefaultLabel (k + 1);
        label.setName (name);
        label.setText (name, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, juce::Colour (Palette::macroNameText));
        label.setFont (labelFont.withHeight (kInitialFontHeight));
        label.onTextChange = [this, k] { storeMacroNames (k); };
        addAndMakeVisible (label);
        labelList.add (&label);
    }
    // Labels are editable only in master view, and the master button starts off, so names start
    // read-only.
    applyMasterView();
    updateMacroLabels();

    for (int k = 0; k < kNumMacros; ++k)
    {
        auto& button = assignButtons[(size_t)k];
        addAndMakeVisible (button);
        button.setType (MacroButtonComp::kAssign);
        button.setClickingTogglesState (true);
        // Within the radio group, turning one button on turns the others off, so at most one macro
        // is armed.
        button.setRadioGroupId (kAssignRadioGroup);
        button.onClick = [this, k] { onAssignClicked (k); };
        assignButtonList.add (&button);
    }

    addAndMakeVisible (masterButton);
    masterButton.setType (MacroButtonComp::kMaster);
    masterButton.onClick = [this] { onMasterClicked(); };

    // The master button starts off, so the assign buttons start hidden and disabled.
    showAssignButtons (masterButton.getToggleState());

    // A copy of the map: looking up an ID that is not a parameter is a programming error and throws.
    const auto parameters = processor.getParametersById();
    for (int k = 0; k < kNumMacros; ++k)
    {
        auto* parameter = parameters.at (processor.getMacroMappingManager().getMacroParameterId (k + 1));
        attachments[(size_t)k] =
            std::make_unique<juce::SliderParameterAttachment> (*parameter, dials[(size_t)k], nullptr);
    }
}

MacroComponent::~MacroComponent()
{
    // The attachments are released first, while their dials still exist, whatever order the
    // members are destroyed in.
    for (auto& attachment : attachments)
        attachment.reset();
    for (auto& dial : dials)
        dial.setLookAndFeel (nullptr);
}

//==============================================================================
juce::String MacroComponent::currentName (int macroIndex) const
{
    // Returns the manager's stored name, so during a rename it still gives the old name.
    return processor.getMacroMappingManager().getLabel (macroIndex + 1);
}

void MacroComponent::updateMacroLabels()
{
    auto& macros = processor.getMacroMappingManager();
    for (int k = 0; k < kNumMacros; ++k)
    {
        // Example: macro index 0 with nothing assigned shows the manager's default label for macro
        // 1 with "(NA)" appended.
        const auto text = macros.getAssignedParameters (k + 1).isEmpty()
                              ? macros.getDefaultLabel (k + 1) + "(NA)"
                              : currentName (k);
        labels[(size_t)k].setText (text, juce::dontSendNotification);
    }
}

void MacroComponent::storeMacroNames (int macroIndex)
{
    if (!juce::isPositiveAndBelow (macroIndex, kNumMacros))
        return;

    // The label already holds the typed text, while currentName still gives the stored name, so
    // the manager receives both the old and the new name.
    processor.getMacroMappingManager().renameMacro (macroIndex + 1, currentName (macroIndex),
                                                    labels[(size_t)macroIndex].getText());
}

//==============================================================================
void MacroComponent::showAssignButtons (bool shouldBeShown)
{
    for (auto& button : assignButtons)
    {
        button.setVisible (shouldBeShown);
        button.setEnabled (shouldBeShown);
    }

    // Re-laying out also reapplies the master view to the labels; the parent is laid out and
    // repainted as well.
    resized();
    if (auto* parent = getParentComponent())
    {
        parent->resized();
        parent->repaint();
    }
}

void MacroComponent::setPanelHost (KQPluginCore::EditorPanelHost* host)
{
    // Moves the view-state action listener from the old host to the new one; passing null only
    // detaches it.
    if (panelHost != nullptr)
        removeActionListener (&panelHost->getViewStateListener());
    panelHost = host;
    if (panelHost != nullptr)
        addActionListener (&panelHost->getViewStateListener());
}

void MacroComponent::onAssignClicked (int macroIndex)
{
    if (panelHost == nullptr)
        return;

    const auto& button = assignButtons[(size_t)macroIndex];
    // The toggle is reported as a GUI state message, and then the main component is told whether
    // this macro is now armed for assigning.
    sendToggleGuiState (button, KQConstants::guiStateMacroMapping, KQConstants::guiStateMacroHeader, *this);
    mainComponent.setMacroAssignFlag (button.getToggleState(), macroIndex);

    // A change message goes out only when the macro is armed, not when it is disarmed.
    if (button.getToggleState())
        sendChangeMessage();
}

void MacroComponent::onMasterClicked()
{
    // Switching master off turns every assign button off with notification, so each one runs
    // onAssignClicked.
    if (!masterButton.getToggleState())
        for (auto& button : assignButtons)
            button.setToggleState (false, juce::sendNotification);

    showAssignButtons (masterButton.getToggleState());
    sendToggleGuiState (masterButton, KQConstants::guiStateMacroMasterMapping,
                        KQConstants::guiStateMacroHeader, *this);
}

//==============================================================================
void MacroComponent::applyMasterView()
{
    const bool isMasterView = masterButton.getToggleState();
    for (auto& label : labels)
    {
        // A single click edits; leaving the editor keeps what was typed.
        label.setEditable (isMasterView, false, false);
        // Clicked, a name keeps the keyboard focus also where it cannot be edited, so keys typed
        // at it (Return) reach no button the framework would pass the focus on to.
        label.setWantsKeyboardFocus (true);
        // Names carry a frame only while they can be edited.
        label.setColour (juce::Label::outlineColourId, isMasterView ? juce::Colour (Palette::macroNameFrame)
                                                                    : juce::Colours::transparentBlack);
    }
}

void MacroComponent::resized()
{
    // This runs on every layout, so label editability follows the master button whenever
    // showAssignButtons lays the panel out again.
    applyMasterView();

    const auto w = (double)getWidth();
    const auto h = (double)getHeight();
    // Example: a 600 x 200 panel gives 120-pixel dials at top 10, with the first lefts at 30, 198
    // and 366, and labels at y 124, 39 high, with font height 18.
    const int size = (int)(kDialSize * h);
    const int top = (int)(kDialTop * h);

    int left = (int)(kFirstDialLeft * w);
    for (auto& dial : dials)
    {
        dial.setBounds (left, top, size, size);
        left = (int)(dial.getX() + kDialPitch * dial.getWidth());
    }

    const auto fontHeight = kLabelFontHeight * (float)w;
    for (int k = 0; k < kNumMacros; ++k)
    {
        const auto dial = dials[(size_t)k].getBounds().toFloat();
        auto& label = labels[(size_t)k];
        label.setFont (labelFont.withHeight (fontHeight));
        label.setBounds ((int)dial.getX(), (int)(dial.getY() + 0.95f * dial.getHeight()),
                         (int)dial.getWidth(), (int)(0.33f * dial.getHeight()));
    }

    // In the 600 x 200 example, the master button sits at 540, 10 and is 60 x 30.
    masterButton.setBounds ((int)(0.9 * w), (int)(0.05 * h), (int)(0.1 * w), (int)(0.05 * w));

    const auto first = dials[0].getBounds();
    // In the example, the assign buttons start at 10 + 1.3 x 120 = 166 and are min(30, 34) = 30
    // high.
    const int assignTop = (int)(first.getY() + 1.3 * first.getHeight());
    // Ends at the panel's bottom edge at most: the proportions reach it within a pixel.
    const int assignHeight = juce::jmin ((int)(0.05 * w), getHeight() - assignTop);
    for (int k = 0; k < kNumMacros; ++k)
    {
        const auto dial = dials[(size_t)k].getBounds();
        // Each assign button starts 22 percent of a dial width to the right of its dial's left
        // edge: 56 for the first one in the example.
        assignButtons[(size_t)k].setBounds ((int)((float)dial.getX() + 0.22f * (float)dial.getWidth()),
                                            assignTop, (int)(0.1 * w), assignHeight);
    }
}

void MacroComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::macroDialsBackground));
}
