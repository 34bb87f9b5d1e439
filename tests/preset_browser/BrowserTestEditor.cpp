// The editor layer is not part of this test binary: the processor's editor factory is defined
// here instead, so the processor opens an editor that holds the preset browser and answers the
// browser's requests the way the real editor base does.
#include "tests/preset_browser/BrowserTestSupport.h"

namespace quorlin::test
{
BrowserTestEditor::BrowserTestEditor (AnalogPluginProcessor& p)
    : juce::AudioProcessorEditor (p), presetBrowser ("PRESETS BROWSER", p)
{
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
}

void BrowserTestEditor::resized()
{
    presetBrowser.setBounds (getLocalBounds());
}
} // namespace quorlin::test

namespace KQPluginCore
{
juce::AudioProcessorEditor* createEditorFor (AudioProcessorBase& processor)
{
    return new quorlin::test::BrowserTestEditor (dynamic_cast<AnalogPluginProcessor&> (processor));
}

void showSplashScreen (const juce::Image&, const juce::String&) {}
} // namespace KQPluginCore
