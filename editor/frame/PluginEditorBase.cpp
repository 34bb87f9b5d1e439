#include "editor/frame/PluginEditorBase.h"

#include "editor/StandaloneSettingsSource.h"
#include "editor/mapping/MappingHeaderComponent.h"
#include "editor/mapping/MidiHeaderComponent.h"
#include "editor/panel/MainComponent.h"
#include "editor/statusbar/StatusBar.h"
#include "plugin_core/Constants.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/lookandfeel/Palette.h"

#include <algorithm>

namespace KQPluginCore
{
PluginEditorBase::PluginEditorBase (AudioProcessorBase& processorToUse,
                                    std::unique_ptr<MainComponent> mainComponentToOwn)
    : juce::AudioProcessorEditor (processorToUse), processor (processorToUse),
      mainComponent (std::move (mainComponentToOwn)), midiHeader (&mainComponent->getMidiHeader()),
      mappingHeader (&mainComponent->getMappingHeader()), view (*mainComponent, processorToUse),
      header (view, mappingHeader->getMacroComponent(), *mappingHeader, processorToUse, *midiHeader, *this),
      statusBar (&mainComponent->getStatusBar()), guiState (KQConstants::guiStateDefault)
{
    addAndMakeVisible (view);
    addAndMakeVisible (header);
    addAndMakeVisible (*mappingHeader);
    addAndMakeVisible (*midiHeader);
    addAndMakeVisible (*statusBar);

    soundOffCover.setColour (juce::Label::backgroundColourId, juce::Colour (Palette::soundOffCover));
    addAndMakeVisible (soundOffCover);

    mappingHeader->getMacroComponent().setPanelHost (this);
    triggerAsyncUpdate();
}

PluginEditorBase::~PluginEditorBase()
{
    cancelPendingUpdate();
    mappingHeader->getMacroComponent().setPanelHost (nullptr);

    // Learning follows the MIDI-learn view; with the view gone, a controller must not silently
    // rebind the armed parameter.
    if (guiState == KQConstants::guiStateMidiMapping)
        processor.getMidiMappingManager().setLearnMode (false);

    settingsPage.reset();

    // The mapping panels and the status bar are the synth panel's: they leave the editor before
    // the panel goes with the last member.
    for (auto* child : std::initializer_list<juce::Component*>{mappingHeader, midiHeader, statusBar})
        removeChildComponent (child);
}

//==============================================================================
void PluginEditorBase::setGuiState (const juce::Identifier& state)
{
    if (state != KQConstants::guiStateDefault && state != KQConstants::guiStateMacroMasterMapping)
        applyGuiState (KQConstants::guiStateDefault);

    applyGuiState (state);
    guiState = state;
    processor.getMidiMappingManager().setLearnMode (state == KQConstants::guiStateMidiMapping);
    resized();
}

void PluginEditorBase::applyGuiState (const juce::Identifier& state)
{
    if (state == KQConstants::guiStateMacroMasterMapping)
        return;

    const bool isMidi = state == KQConstants::guiStateMidiMapping;
    const bool isMacroAssign = state == KQConstants::guiStateMacroMapping;
    const bool isMacroHeader = state == KQConstants::guiStateMacroHeader;

    mainComponent->setMappingMode (isMidi || isMacroAssign, isMacroAssign, isMacroHeader);

    if (isMidi)
        midiHeader->refresh();
    else if (isMacroAssign || isMacroHeader)
        mappingHeader->refresh();

    header.getMidiLearnButton().setToggleState (isMidi, juce::dontSendNotification);
    header.getMacroPanelButton().setToggleState (isMacroAssign || isMacroHeader, juce::dontSendNotification);
}

//==============================================================================
PresetBrowser& PluginEditorBase::getPresetBrowser()
{
    if (presetBrowser == nullptr)
    {
        presetBrowser = std::make_unique<PresetBrowser> ("PRESETS BROWSER", processor);
        // Above the panel and the cover, as if it had been added with them.
        addChildComponent (*presetBrowser);
        if (settingsPage != nullptr)
            settingsPage->toFront (false);
        resized();
    }
    return *presetBrowser;
}

SaveComponent& PluginEditorBase::getSaveForm()
{
    if (saveForm == nullptr)
    {
        saveForm = std::make_unique<SaveComponent> (processor);
        // A browser made later reads the lists as they are then.
        saveForm->onPresetSaved = [this] (const PresetData&)
        {
            if (presetBrowser != nullptr)
                presetBrowser->reapplyViewMode();
        };
        saveDialog = std::make_unique<SavePresetDialog> (*saveForm);
    }
    return *saveForm;
}

SavePresetDialog& PluginEditorBase::getSaveDialog()
{
    getSaveForm();
    return *saveDialog;
}

void PluginEditorBase::showPresetBrowser (bool shouldBeVisible)
{
    if (shouldBeVisible)
    {
        auto& browser = getPresetBrowser();
        browser.setVisible (true);
        browser.selectCurrentPreset();
    }
    else if (presetBrowser != nullptr)
    {
        presetBrowser->setVisible (false);
    }

    header.getPresetBar().showBrowserOpen (shouldBeVisible);
}

void PluginEditorBase::showSavePresetDialog()
{
    // The dialog can end after this editor is gone (a host closing the window): the form's owner
    // is asked through a safe pointer.
    getSaveDialog().open (
        [safeThis = juce::Component::SafePointer<PluginEditorBase> (this)]
        {
            if (safeThis != nullptr)
                safeThis->header.getPresetBar().showSaveDialogClosed();
        });
}

//==============================================================================
void PluginEditorBase::showSettings (bool shouldBeShown)
{
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    if (settingsPage == nullptr)
        createSettingsPage();

    if (settingsPage != nullptr)
    {
        settingsPage->setVisible (shouldBeShown);
        resized();
    }
}

void PluginEditorBase::createSettingsPage()
{
    if (settingsSource == nullptr)
        return;

    // The window gives the page at its recommended size; the editor places it.
    settingsPage = settingsSource->createSettingsPage();
    if (settingsPage != nullptr)
        addChildComponent (*settingsPage);
}

//==============================================================================
PluginEditorBase::DisplayInfo PluginEditorBase::readDisplays()
{
    DisplayInfo info;
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    // A machine without a display (a host rendering off-screen) has no main display at all.
    if (const auto* mainDisplay = displays.getPrimaryDisplay())
        info.mainWidth = mainDisplay->userArea.getWidth();

    for (const auto& display : displays.displays)
    {
        info.largestWidth = std::max (info.largestWidth, display.userArea.getWidth());
        info.largestHeight = std::max (info.largestHeight, display.userArea.getHeight());
    }
    return info;
}

PluginEditorBase::Sizing PluginEditorBase::chooseSize (const DisplayInfo& displays, float storedWidth,
                                                       float storedHeight)
{
    Sizing sizing;
    sizing.minWidth = kMinimumWidth;
    sizing.minHeight = kMinimumHeight;

    if (displays.mainWidth <= 0 || displays.largestWidth <= 0 || displays.largestHeight <= 0)
    {
        // No display to measure: open at the smallest size, still resizable up to the design's
        // largest.
        sizing.maxWidth = maximumWidth;
        sizing.maxHeight = baseHeight;
        sizing.size = {kMinimumWidth, kMinimumHeight};
    }
    else
    {
        // Room for the mapping panels (6 % of the height each, two of them) and the header.
        const float panelShare = 0.06f * (float)displays.largestHeight; // single precision
        sizing.maxWidth = std::min (displays.largestWidth, maximumWidth);
        sizing.maxHeight =
            std::min (displays.largestHeight, (int)((float)baseHeight + 2.0f * panelShare + 40.0f));

        // Nearly the whole width of an ordinary display; less of a very wide one.
        const int width =
            displays.mainWidth <= 1920 ? (int)(0.9 * displays.mainWidth) : (int)(0.4 * displays.mainWidth);
        sizing.size = {width, (int)(0.445 * width)};
    }

    sizing.maxWidth = std::max (sizing.maxWidth, sizing.minWidth);
    sizing.maxHeight = std::max (sizing.maxHeight, sizing.minHeight);

    if (storedWidth != 0.0f)
        sizing.size = {(int)storedWidth, (int)storedHeight};

    // The limits win over every proposal, the stored size included.
    sizing.size = {juce::jlimit (sizing.minWidth, sizing.maxWidth, sizing.size.getWidth()),
                   juce::jlimit (sizing.minHeight, sizing.maxHeight, sizing.size.getHeight())};
    return sizing;
}

void PluginEditorBase::fitToDisplay()
{
    fitToDisplay (readDisplays());
}

void PluginEditorBase::fitToDisplay (const DisplayInfo& displays)
{
    const auto sizing = chooseSize (displays, processor.getEditorWidth(), processor.getEditorHeight());

    setResizable (true, true);
    setSize (sizing.size.getWidth(), sizing.size.getHeight());
    setResizeLimits (sizing.minWidth, sizing.minHeight, sizing.maxWidth, sizing.maxHeight);
}

void PluginEditorBase::handleAsyncUpdate()
{
    auto& refresh = processor.getRefreshValue();
    refresh = !(bool)refresh.getValue();
}
} // namespace KQPluginCore
