/*
 * Builds the two-LFO page and keeps each half's picture, wave list, rate fields and cover in step
 * with that LFO's parameters. The constructor lays out both halves, binds their fields and hidden
 * sliders, then adds the covers and the enabled switches. Every listener callback finds its half
 * in `halves` by comparing pointers. Slider changes redraw a picture or swap the rate fields. List
 * and button choices reach their parameters through the hidden sliders via setFromUser.
 * refreshFromParameters copies values in without notifications, then calls the same helpers the
 * listeners use.
 */
#include "editor/lcd/LCDLfoComp.h"

#include "editor/lcd/LCDDisplayLabel.h"
#include "editor/lcd/LCDDisplayTimeNumberBox.h"
#include "editor/lcd/LCDDisplayVerticalSeparator.h"
#include "plugin_core/parameters/EngineParameterUtilities.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/description/TooltipDescription.h"
#include "ui_kit/lookandfeel/Palette.h"
#include "ui_kit/tooltips/TooltipHelper.h"

namespace
{
const juce::StringArray kWaves{"Sin", "Tri", "Rect", "Noise", "Noise ramp"};
// "Rect", until the first refresh puts the parameter's wave there.
constexpr int kInitialWaveIndex = 2;
// The pulse width parameter runs 1..99 %; the picture's width is a fraction of a cycle.
constexpr double kPulseWidthScale = 99.0;

// Top of each half's rows, in design pixels: captions, then fields 28 below.
constexpr std::array<int, LCDLfoComp::kNumLfos> kCaptionTop{10, 122};
constexpr std::array<int, LCDLfoComp::kNumLfos> kPictureTop{10, 100};
constexpr int kFieldBelowCaption = 28;

/** The read-out rules of a synchronised rate: its note lengths ("1/4", "1/8t" ...), the words the
    panel's knob shows. Read once from the compiled-in description. */
const TooltipEntry& syncRateEntry (const juce::String& id)
{
    // Both statics are built on the first call and live until the program ends, so the reference
    // returned can be held by the field's lambdas.
    static const auto entries = TooltipHelper::parseDescription (TooltipDescription::getText());
    static const TooltipEntry none;
    const auto found = entries.find (id);
    return found != entries.end() ? found->second : none;
}

/** The synchronised rate's field shows and reads note lengths; a number typed is the rate's
    index. */
void showNoteLengths (NumberBoxComp& field, const juce::String& id)
{
    const auto& entry = syncRateEntry (id);
    // The value is rounded to the nearest index before formatting, so 2.6 reads as index 3's note
    // length.
    field.textFormatter = [&entry] (double index)
    { return TooltipHelper::formatWithEntry ((float)juce::roundToInt (index), entry); };
    field.textParser = [&entry] (const juce::String& text)
    {
        // The trimmed text is matched case-insensitively against the shown words, and the word's
        // position picks the engine value at the same position.
        const auto word = entry.readableValue.indexOf (text.trim(), true);
        if (word >= 0)
            return entry.engineValue[word].getDoubleValue();
        // Text that is no known word is read as a number, and getDoubleValue gives 0 when the text
        // has no leading number.
        return text.getDoubleValue();
    };
    // Redraws the current value with the new formatter.
    field.updateText();
}
} // namespace

float LCDLfoComp::offsetToPhase (double degrees)
{
    // 90 degrees gives about 1.5708.
    return (float)juce::degreesToRadians (degrees);
}

LCDLfoComp::LCDLfoComp (const juce::String& pageKey, KQPluginCore::AudioProcessorBase& processorToUse,
                        ExtendedCompMappingManager& overlayRegistry)
    : LCDDisplayComp (pageKey, processorToUse, overlayRegistry)
{
    // The names come first because buildHalf and bindHalf build every ID from them.
    halves[0].name = "LFO1";
    halves[1].name = "LFO2";
    for (int lfo = 0; lfo < kNumLfos; ++lfo)
        buildHalf (halves[(size_t)lfo], lfo);
    for (auto& half : halves)
        bindHalf (half);

    // The covers are added after all widgets, so they come later among the children and lie over
    // them. Each starts with empty bounds until updateCovers sizes it.
    for (auto& half : halves)
    {
        half.cover.setColour (juce::Label::backgroundColourId, juce::Colour (Palette::lcdSectionCover));
        addAndMakeVisible (half.cover);
    }
    // The switches must exist before updateCovers runs, which leaves a half uncovered while its
    // switch is null.
    for (auto& half : halves)
        half.enabledSwitch = &addHiddenSwitch (half.name + " Enabled", half.name + " Enabled");
    updateCovers();
}

void LCDLfoComp::buildHalf (Half& half, int lfo)
{
    const auto top = kCaptionTop[(size_t)lfo];
    // The upper half has captions at 10 and fields at 38; the lower half has captions at 122 and
    // fields at 150.
    const auto fieldTop = top + kFieldBelowCaption;
    const auto n = juce::String (lfo + 1);

    half.picture = addWidget<LCDWaveformSelComponent> ({10, kPictureTop[(size_t)lfo], 340, 80},
                                                       "Waveform Selection" + n);
    addWidget<LCDDisplayLabel> (rowCell (371, top), "Wave");
    half.waveList = addWidget<LCDDisplayComboBox> (rowCell (371, fieldTop, 70), "67%");
    half.waveList->setItems (kWaves, kInitialWaveIndex);

    addWidget<LCDDisplayLabel> (rowCell (461, top, 176), "Width");
    half.pulseWidth = addWidget<LCDDisplayNumberBox> (rowCell (461, fieldTop), "67%");
    half.pulseWidth->setSuffix ("%");

    addWidget<LCDDisplayVerticalSeparator> ({545, top, 5, 51}, "67%", 2);
    // The free and the synchronised rate share one place; the sync switch shows one of them.
    addWidget<LCDDisplayLabel> (rowCell (551, top), "Rate");
    half.freeRate = addWidget<LCDDisplayNumberBox> (rowCell (551, fieldTop), "67%");
    half.freeRate->setSuffix ("Hz");
    // This field shares freeRate's cell, and showRate makes exactly one of the two visible.
    half.syncRate = addWidget<LCDDisplayNumberBox> (rowCell (551, fieldTop), "67%");

    addWidget<LCDDisplayVerticalSeparator> ({635, top, 5, 51}, "67%", 2);
    addWidget<LCDDisplayLabel> (rowCell (641, top, 176), "Retrig");
    half.retrigger = addWidget<LCDDisplayButton> (juce::Rectangle<int> (645, fieldTop + 2, 20, 20), "R");

    addWidget<LCDDisplayVerticalSeparator> ({725, top, 5, 51}, "67%", 2);
    addWidget<LCDDisplayLabel> (rowCell (731, top, 176), "Offset");
    half.offset = addWidget<LCDDisplayNumberBox> (rowCell (731, fieldTop), "67%");

    addWidget<LCDDisplayVerticalSeparator> ({815, top, 5, 51}, "67%", 2);
    addWidget<LCDDisplayLabel> (rowCell (821, top), "Delay");
    auto delay = addWidget<LCDDisplayTimeNumberBox> (rowCell (821, fieldTop), "67%");

    addWidget<LCDDisplayVerticalSeparator> ({905, top, 5, 51}, "67%", 2);
    addWidget<LCDDisplayLabel> (rowCell (911, top), "Attack");
    auto attack = addWidget<LCDDisplayTimeNumberBox> (rowCell (911, fieldTop), "67%");

    bindField (*delay, half.name + " Delay");
    bindField (*attack, half.name + " Attack");
}

void LCDLfoComp::bindHalf (Half& half)
{
    bindField (*half.pulseWidth, half.name + " Pulse Width", true);
    bindField (*half.offset, half.name + " Offset", true);
    bindField (*half.freeRate, half.name + " Rate Free", true);
    bindField (*half.syncRate, half.name + " Rate Sync", true);
    // This runs after the field is bound, and its updateText then shows the bound value as a note
    // length.
    showNoteLengths (half.syncRate->getSlider(), half.name + " Rate Sync");

    // The hidden slider's name is lower-cased, for example "_lfo1WaveValue".
    half.waveValue = &addHiddenSlider ("_" + half.name.toLowerCase() + "WaveValue", half.name + " Waveform");
    bindList (*half.waveList, half.name + " Waveform");
    half.retriggerValue =
        &addHiddenSlider ("_" + half.name.toLowerCase() + "RetrigValue", half.name + " Retrig");
    // The page listens to the button directly, so its clicks reach buttonClicked, which writes the
    // retrigger value.
    half.retrigger->getButton().addListener (this);
    half.syncValue = &addHiddenSlider ("_" + half.name.toLowerCase() + "SyncValue", half.name + " Sync");

    // The attachments set the fields before the page listened: start the picture from them.
    half.picture->setPulseWidth ((float)(half.pulseWidth->getSlider().getValue() / kPulseWidthScale));
    half.picture->setPhase (offsetToPhase (half.offset->getSlider().getValue()));
    showRate (half);
}

void LCDLfoComp::showRate (Half& half)
{
    // Any positive sync value counts as on.
    const bool isSynced = half.syncValue->getValue() > 0.0;
    half.freeRate->setVisible (!isSynced);
    half.syncRate->setVisible (isSynced);

    // Synchronised: the rate's index (faster as it grows); free: the hertz the engine runs at,
    // which the parameter holds skewed.
    auto cycles = half.syncRate->getSlider().getValue();
    if (!isSynced)
    {
        const auto id = half.name + " Rate Free";
        cycles = half.freeRate->getSlider().getValue();
        const auto& records = processor.getParameterMap();
        // Without an engine, or when the ID has no record or no engine index, the picture uses the
        // field's raw value.
        const auto index = records.indexOf (id);
        if (auto* engine = processor.getEngine();
            engine != nullptr && index >= 0 && records[index].engineIndex >= 0)
            cycles = KQEngineUtilities::engineValueForHostValue (
                engine->getParameterRecord (records[index].engineIndex), (float)cycles);
    }
    half.picture->getView().setCycles ((float)cycles);
}

void LCDLfoComp::refreshFromParameters()
{
    for (auto& half : halves)
    {
        const auto wave = getParameterValue (half.name + " Waveform");
        half.waveValue->setValue (wave, juce::dontSendNotification);
        half.waveList->getComboBox().setSelectedId ((int)wave, juce::dontSendNotification);
        // The parameter counts waves from 1 and the picture from 0, so wave 3 ("Rect") gives type
        // 2. Out-of-range values are clamped to 0..4.
        half.picture->setWaveType (juce::jlimit (0, kWaves.size() - 1, (int)(wave - 1.0f)));
    }
    for (auto& half : halves)
    {
        const auto retrigger = getParameterValue (half.name + " Retrig");
        half.retriggerValue->setValue (retrigger, juce::dontSendNotification);
        // Any value above 0 lights the button.
        half.retrigger->getButton().setToggleState (retrigger > 0.0f, juce::dontSendNotification);
    }
    for (auto& half : halves)
    {
        // With no notification sliderValueChanged stays silent, so showRate is called here to
        // update the rate fields and picture.
        half.syncValue->setValue (getParameterValue (half.name + " Sync"), juce::dontSendNotification);
        showRate (half);
    }
}

void LCDLfoComp::setSectionEnabled (bool)
{
    updateCovers();
}

void LCDLfoComp::updateCovers()
{
    const auto w = getWidth();
    // The value is truncated, so a height of 301 gives an upper cover 150 tall and a lower one 151
    // tall.
    const auto half = (int)((float)getHeight() * 0.5f);
    const std::array<juce::Rectangle<int>, kNumLfos> areas{juce::Rectangle<int> (0, 0, w, half),
                                                           {0, half, w, getHeight() - half}};

    for (size_t i = 0; i < halves.size(); ++i)
    {
        auto& halfCover = halves[i].cover;
        const auto* lfoSwitch = halves[i].enabledSwitch;
        if (lfoSwitch == nullptr || lfoSwitch->getToggleState())
        {
            // Empty bounds hide the cover while its LFO is on or has no switch.
            halfCover.setBounds ({});
        }
        else
        {
            // The cover is raised without taking keyboard focus, so it lies over every sibling
            // present now.
            halfCover.toFront (false);
            halfCover.setBounds (areas[i]);
        }
    }
}

void LCDLfoComp::sliderValueChanged (juce::Slider* slider)
{
    for (auto& half : halves)
    {
        // Each slider is compared against both halves, so only its own half reacts. A pulse width
        // of 50 % draws a width of 50 / 99, about 0.505.
        if (slider == &half.pulseWidth->getSlider())
            half.picture->setPulseWidth ((float)(slider->getValue() / kPulseWidthScale));
        else if (slider == &half.offset->getSlider())
            half.picture->setPhase (offsetToPhase (slider->getValue()));
        else if (slider == half.syncValue || slider == &half.freeRate->getSlider() ||
                 slider == &half.syncRate->getSlider())
            showRate (half);
    }
}

void LCDLfoComp::buttonClicked (juce::Button* button)
{
    for (auto& half : halves)
    {
        // A click writes 1 or 0, from the toggle state the click left.
        if (button == &half.retrigger->getButton())
            setFromUser (*half.retriggerValue, button->getToggleState() ? 1.0 : 0.0);
        else if (button == half.enabledSwitch)
            updateCovers();
    }
}

void LCDLfoComp::comboBoxChanged (juce::ComboBox* box)
{
    for (auto& half : halves)
    {
        // An id of 0 means nothing is selected, and then nothing is written.
        if (box != &half.waveList->getComboBox() || box->getSelectedId() <= 0)
            continue;

        const auto wave = box->getSelectedId();
        setFromUser (*half.waveValue, wave);
        // The list's ids count from 1 and the picture's types from 0.
        half.picture->setWaveType (wave - 1);
    }
}
