/*
 * Builds the settings page: a heading label and a backdrop label laid out behind the framework's
 * device selector. resized() places all three. childBoundsChanged() grows the page when the
 * selector changes its own size, but not while resized() is laying it out. The isResizing flag
 * tells the two cases apart.
 */
#include "standalone/SettingsComponent.h"

#include "plugin_core/ScopedFlag.h"

namespace
{
constexpr juce::uint32 kFieldArgb = 0xff242424; // combo boxes and the text highlight
constexpr float kHeadingFontHeight = 16.0f;

// A label that only paints a colour: neither it nor its children take mouse clicks.
std::unique_ptr<KQLabel> makeBackdropLabel (const juce::String& name, const juce::String& text,
                                            juce::uint32 argb)
{
    auto label = std::make_unique<KQLabel> (name, text);
    label->setColour (juce::Label::backgroundColourId, juce::Colour (argb));
    label->setInterceptsMouseClicks (false, false);
    return label;
}
} // namespace

using Page = KQStandalonePluginHolder::SettingsComponent;

Page::SettingsComponent (KQStandalonePluginHolder& holder, juce::AudioDeviceManager& deviceManager,
                         int maxAudioInputChannels, int maxAudioOutputChannels)
    : owner (holder),
      deviceSelector (deviceManager, 0, maxAudioInputChannels, 0, maxAudioOutputChannels, true,
                      holder.getProcessor() != nullptr && holder.getProcessor()->producesMidi(), true, false)
{
    // Set on the page rather than on each box, because the selector's children look colours up
    // through their parents when they have none of their own.
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (kFieldArgb));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (kFieldArgb));
    setLookAndFeel (&pageLookAndFeel);
    setOpaque (true);

    headingLabel = makeBackdropLabel ("audio_midi_settings", "Plugin Settings", kHeadingArgb);
    headingLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    headingLabel->setJustificationType (juce::Justification::centred);
    headingLabel->setFontHeight (kHeadingFontHeight);
    addAndMakeVisible (*headingLabel);

    backgroundLabel = makeBackdropLabel ("bgFill1", {}, kSelectorBackgroundArgb);
    addAndMakeVisible (*backgroundLabel);

    addAndMakeVisible (deviceSelector);
}

Page::~SettingsComponent()
{
    // Detaches the look and feel before the pageLookAndFeel member is destroyed, so that no child
    // still refers to it.
    setLookAndFeel (nullptr);
}

void Page::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (kPageArgb));
}

void Page::resized()
{
    // Laying out moves the selector, which calls childBoundsChanged(). The flag keeps that from
    // calling setToRecommendedSize(), which would resize the page and lay it out again.
    const ScopedFlag resizing (isResizing, true);

    const int w = getWidth();
    const int h = getHeight();
    // On a page shorter than the heading, for example h = 30, selectorTop is 30: the selector and
    // the backdrop both get height 0, never a negative one.
    const int selectorTop = juce::jmin (h, kHeadingHeight);

    headingLabel->setBounds (0, 0, w, kHeadingHeight);
    backgroundLabel->setBounds (0, kHeadingHeight, w, juce::jmax (0, h - kHeadingHeight));
    deviceSelector.setBounds (0, selectorTop, w, h - selectorTop);
}

void Page::childBoundsChanged (juce::Component* child)
{
    if (!isResizing && child == &deviceSelector)
        setToRecommendedSize();
}

void Page::setToRecommendedSize()
{
    const int itemHeight = deviceSelector.getItemHeight();
    // Example: an item height of 24 gives 24 + 12 = 36 extra pixels.
    const int extraHeight = owner.getProcessorHasPotentialFeedbackLoop() ? itemHeight + itemHeight / 2 : 0;
    // Adds to the current height rather than to a fixed base.
    setSize (getWidth(), getHeight() + extraHeight);
}
