/*
 * Builds and lays out the header bar: a preset bar, the sound-off, macro-panel, MIDI-learn and
 * settings toggles, a CPU read-out and a donate button. The toggles act in different ways. The
 * macro-panel and MIDI buttons only broadcast "Gui_State_" messages to the action listeners added
 * on this component, and the settings button goes to the panel host. The sound-off button re-lays
 * out the parent and updates the processor. A timer polls the processor's CPU load into the
 * read-out, a change from the preset bar closes an open macro panel, and the layout branches on
 * whether the processor runs as the standalone program.
 */
#include "editor/header/HeaderComponent.h"

#include "editor/header/EditorPanelHost.h"
#include "editor/header/GuiStateMessages.h"
#include "editor/mapping/MacroComponent.h"
#include "plugin_core/Constants.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/lookandfeel/Palette.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <cmath>

namespace
{
// The project has no web page to ask for donations on; the button opens nothing while this
// stays empty.
const char* const kDonateAddress = "";

// The file name is taken relative to the header's picture folder, as ResourcePictures resolves it.
juce::Image readHeaderPicture (const char* fileName)
{
    return ResourcePictures::read (
        ResourcePictures::resolve (juce::String ("Images/HeaderComp/") + fileName));
}

// The same call for each header button: the button keeps its bounds, and its pictures scale with
// it, keeping their proportions, at full opacity with a transparent overlay, so no state is
// tinted.
void setPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& over,
                  const juce::Image& down)
{
    const auto none = juce::Colours::transparentBlack;
    button.setImages (false, true, true, normal, 1.0f, none, over, 1.0f, none, down, 1.0f, none);
}
} // namespace

HeaderComponent::HeaderComponent (juce::Component& mainViewToUse, MacroComponent& macroPanelToUse,
                                  MappingHeaderComponent& mappingHeaderToUse,
                                  KQPluginCore::AudioProcessorBase& processorToUse,
                                  juce::Component& midiHeaderToUse, KQPluginCore::EditorPanelHost& host)
    : mainView (mainViewToUse), macroPanel (macroPanelToUse), mappingHeader (mappingHeaderToUse),
      processor (processorToUse), midiHeader (midiHeaderToUse), panelHost (host), presetBar (processorToUse)
{
    setName ("Header");

    setPictures (soundOffButton, readHeaderPicture ("btn-menu-soundoff-default@2x.png"),
                 readHeaderPicture ("btn-menu-soundoff-hover@2x.png"),
                 readHeaderPicture ("btn-menu-soundoff-active@2x.png"));
    soundOffButton.setClickingTogglesState (true);
    // On means sound on; a new editor shows the flag the processor kept.
    soundOffButton.setToggleState (!processor.isSoundOff(), juce::dontSendNotification);
    soundOffButton.onClick = [this] { onSoundOffClicked(); };
    addAndMakeVisible (soundOffButton);

    macroPanelButton.setType (HeaderButtonComp::kMacroPanel);
    macroPanelButton.onClick = [this] { onMacroPanelClicked(); };
    addAndMakeVisible (macroPanelButton);

    // Chosen once: a device connected later does not change the pictures.
    midiLearnButton.setType (juce::MidiInput::getAvailableDevices().isEmpty()
                                 ? HeaderButtonComp::kMidiNoDevice
                                 : HeaderButtonComp::kMidiWithDevice);
    midiLearnButton.onClick = [this] { onMidiLearnClicked(); };
    addAndMakeVisible (midiLearnButton);

    settingsButton.setType (HeaderButtonComp::kSettings);
    settingsButton.onClick = [this] { onSettingsClicked(); };
    addAndMakeVisible (settingsButton);

    // Only a normal picture is given; it serves as the frame the CPU value label sits on.
    setPictures (cpuMeterBackground, readHeaderPicture ("bg-menu-cpu@2x.png"), {}, {});
    addAndMakeVisible (cpuMeterBackground);

    for (auto* label : {&cpuCaptionLabel, &cpuValueLabel})
    {
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    addAndMakeVisible (presetBar);

    // The pressed state reuses the normal picture, so only hovering changes how it looks.
    setPictures (donateButton, readHeaderPicture ("Donate_normal.png"), readHeaderPicture ("Donate_over.png"),
                 readHeaderPicture ("Donate_normal.png"));
    donateButton.onClick = [this] { openDonatePage(); };
    addAndMakeVisible (donateButton);

    // The read-out is polled from the first moment on; the destructor stops the timer and removes
    // the listener, mirroring these two calls.
    startTimer (kCpuIntervalMs);
    presetBar.addChangeListener (this);

    // Rescaled once here to the fixed logo size, so paint only copies it; a picture that failed to
    // load leaves the logo invalid and paint skips it.
    const auto logoPicture = readHeaderPicture ("Kestrovan_text_white@2x.png");
    if (logoPicture.isValid())
        logo = logoPicture.rescaled (kLogoWidth, kLogoHeight, juce::Graphics::highResamplingQuality);
}

HeaderComponent::~HeaderComponent()
{
    stopTimer();
    presetBar.removeChangeListener (this);
}

//==============================================================================
void HeaderComponent::onSoundOffClicked()
{
    // The editor places its cover from this button's state.
    if (auto* parent = getParentComponent())
        parent->resized();

    // Each click silences held notes, whether it turns the sound off or back on.
    processor.allNotesOff();
    // Inverted: the button is on while the sound plays.
    processor.setSoundOff (!soundOffButton.getToggleState());
}

void HeaderComponent::onMacroPanelClicked()
{
    // On after the click names the macro header; off names the default view.
    sendToggleGuiState (macroPanelButton, KQConstants::guiStateMacroHeader, KQConstants::guiStateDefault,
                        *this);

    // Leaves the master view; when it was on, its own handler disarms the macros and asks for
    // the macro header after this message.
    macroPanel.getMasterButton().setToggleState (false, juce::sendNotification);
}

void HeaderComponent::onMidiLearnClicked()
{
    // The same pattern for the MIDI mapping panel: on names its state, off the default view.
    sendToggleGuiState (midiLearnButton, KQConstants::guiStateMidiMapping, KQConstants::guiStateDefault,
                        *this);
}

void HeaderComponent::onSettingsClicked()
{
    // Forwarded with the button's new state; what shows is decided by the host.
    panelHost.showSettings (settingsButton.getToggleState());
}

void HeaderComponent::openDonatePage()
{
    const juce::String address (kDonateAddress);
    if (address.isNotEmpty())
        juce::URL (address).launchInDefaultBrowser();
}

//==============================================================================
void HeaderComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A preset change while the macro panel is open closes it: the simulated click toggles the
    // button off and runs onMacroPanelClicked, which sends the default state. Other broadcasters
    // are ignored.
    if (source == &presetBar && macroPanelButton.getToggleState())
        macroPanelButton.triggerClick();
}

juce::String HeaderComponent::formatCpuLoad (float percent)
{
    // Non-finite loads read 0; others are clamped to 0–100, so 137.2 reads "100 %" and -3 reads "0
    // %".
    const auto limited = std::isfinite (percent) ? juce::jlimit (0.0f, 100.0f, percent) : 0.0f;
    // Half away from zero (12.5 reads 13); the framework's rounding would give 12.
    return juce::String (std::lround (limited)) + " %";
}

void HeaderComponent::timerCallback()
{
    // Only the read-out is redrawn, and only when its text changed (the label repaints itself).
    cpuValueLabel.setText (formatCpuLoad (processor.getCpuLoadPercent()), juce::dontSendNotification);
}

//==============================================================================
bool HeaderComponent::isStandalone() const
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

// Every size scales with the header's height. With h = 40 and w = 1000: y = 6, size = 30, and
// right = (1000 - 31.2) * 0.998 ≈ 966.86. In the standalone program the settings button goes at
// 966 and x0 = 936, so MIDI sits at 936, the macro button at 906, and the donate button at 906 -
// kDonateGap.
void HeaderComponent::resized()
{
    const auto w = (double)getWidth();
    const auto h = (double)getHeight();
    const int y = (int)(0.15 * h);
    const int size = (int)(0.75 * h);
    // The right group ends one button (plus a little) before the right edge.
    const double right = (w - 1.04 * 0.75 * h) * 0.998;

    // Filled in by the group laid out below with the left edge the MIDI button takes.
    int x0 = 0;
    if (isStandalone())
        layOutStandaloneGroup (y, size, right, x0);
    else
        layOutPluginGroup (y, size, right, x0);

    // Right to left from x0, each button one button width left of the one before it.
    midiLearnButton.setBounds (x0, y, size, size);
    macroPanelButton.setBounds (midiLearnButton.getX() - midiLearnButton.getWidth(), y, size, size);
    donateButton.setBounds (macroPanelButton.getX() - kDonateGap, y, kDonateWidth, size);

    int presetBarX = y; // int (0.15 H), the same as the top margin
    if (!isStandalone())
    {
        // Only a plug-in places the sound-off button; in the standalone program the preset bar
        // starts at the margin instead.
        soundOffButton.setBounds (y, y, size, size);
        presetBarX = soundOffButton.getRight() + kPresetBarGap;
    }
    // The preset bar is 40 % of the header's width, whatever lies to its right.
    presetBar.setBounds (presetBarX, y, (int)(0.4 * w), size);
}

void HeaderComponent::layOutStandaloneGroup (int y, int size, double right, int& x0)
{
    settingsButton.setBounds ((int)right, y, size, size);
    // The next button to the left goes exactly one button width further left.
    x0 = settingsButton.getX() - settingsButton.getWidth();
}

void HeaderComponent::layOutPluginGroup (int y, int size, double right, int& x0)
{
    const auto h = (double)getHeight();
    // The meter's frame starts at 98.4 % of right and is 1.5 h wide; the value label lies exactly
    // on it.
    cpuMeterBackground.setBounds ((int)(0.984 * right), y, (int)(1.5 * h), (int)(0.75 * h));
    cpuValueLabel.setBounds (cpuMeterBackground.getBounds());
    cpuValueLabel.setFontHeight ((float)(0.25 * h));

    const auto value = cpuValueLabel.getBounds();
    // The caption starts 0.6 of the value's width left of it and is 0.7 of the frame's width wide,
    // so it overlaps the frame's left part.
    cpuCaptionLabel.setBounds ((int)(value.getX() - 0.6 * value.getWidth()), y, (int)(1.5 * h * 0.7), size);
    cpuCaptionLabel.setFontHeight ((float)(0.3 * h));
    // With h = 40 and right ≈ 966.86: frame x = 951 and width 60, caption x = 915 and width 42, so
    // x0 = (int)(915 - 33.6) = 881.
    x0 = (int)(cpuCaptionLabel.getX() - 0.8 * cpuCaptionLabel.getWidth());
}

void HeaderComponent::paint (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    g.setColour (juce::Colour (Palette::headerBottomLine));
    g.drawLine (0.0f, h, w, h, 2.0f); // only its upper half falls inside

    // Centred on the whole header and drawn before the children, so any button or bar overlapping
    // the centre draws over it.
    if (logo.isValid())
        g.drawImageAt (logo, (int)((w - (float)kLogoWidth) * 0.5f), (int)((h - (float)kLogoHeight) * 0.5f));
}
