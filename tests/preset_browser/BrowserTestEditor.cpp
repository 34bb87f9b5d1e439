// The editor layer is not part of this test binary: the tests hand the processor an editor
// factory of their own, so it opens an editor that holds the preset browser and answers the
// browser's requests the way the real editor base does.
#include "tests/preset_browser/BrowserTestSupport.h"

namespace quorlin::test
{
BrowserTestEditor::BrowserTestEditor (AnalogPluginProcessor& p)
    : juce::AudioProcessorEditor (p), presetBrowser ("PRESETS BROWSER", p), presetBar (p), saveForm (p)
{
    saveForm.onPresetSaved = [this] (const PresetData&) { presetBrowser.reapplyViewMode(); };
    addAndMakeVisible (presetBar);
    addChildComponent (presetBrowser);
    setSize (1400, 640);
}

BrowserTestEditor::~BrowserTestEditor() = default;

void BrowserTestEditor::showPresetBrowser (bool shouldBeVisible)
{
    browserRequests.add (shouldBeVisible);
    presetBrowser.setVisible (shouldBeVisible);
    if (shouldBeVisible)
        presetBrowser.selectCurrentPreset();
    presetBar.showBrowserOpen (shouldBeVisible);
}

void BrowserTestEditor::showSavePresetDialog()
{
    ++saveDialogRequests;
    const juce::Component::SafePointer<BrowserTestEditor> self (this);
    saveDialog.open (
        [self]
        {
            if (self != nullptr)
                self->presetBar.showSaveDialogClosed();
        });
}

void BrowserTestEditor::resized()
{
    // The header's preset bar: 0.4 of the width, 0.75 of the header's height, as the header
    // places it.
    const auto h = headerHeight;
    presetBar.setBounds (h == 0 ? juce::Rectangle<int>()
                                : juce::Rectangle<int> ((int)(0.15 * h), (int)(0.15 * h),
                                                        (int)(0.4 * getWidth()), (int)(0.75 * h)));
    presetBrowser.setBounds (getLocalBounds().withTrimmedTop (h));
}

juce::AudioProcessorEditor*
BrowserTestEditorFactory::createEditor (KQPluginCore::AudioProcessorBase& processor)
{
    return new BrowserTestEditor (dynamic_cast<AnalogPluginProcessor&> (processor));
}
} // namespace quorlin::test
