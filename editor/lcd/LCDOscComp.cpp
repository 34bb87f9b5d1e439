/*
 * Builds one oscillator's LCD page and keeps it in step with its parameters in both directions.
 * Number fields reach their parameters through bindField, while the mode list goes through
 * comboBoxChanged into a hidden slider on the same Sub_Sync parameter. Drags in the pitch-envelope
 * view arrive through the listener callbacks and are written into the initial-pitch or time field,
 * between beginUserDrag and endUserDrag. refreshFromParameters goes the other way, setting the
 * mode list and the view silently, and both paths end by swapping the ratio and level widgets to
 * match the mode.
 */
#include "editor/lcd/LCDOscComp.h"

#include "editor/lcd/LCDDisplayVerticalSeparator.h"

namespace
{
// Item IDs of the mode list, compared against its selection and written as the Sub_Sync value;
// only kSubMode shows the level widgets.
constexpr int kSubMode = 1;
constexpr int kSyncMode = 2;
// The envelope time is 0..100 % of the view's width.
constexpr double kTimeToPercent = 100.0;

/** A percentage field: 0 decimals, suffix "%". */
void setPercent (LCDDisplayNumberBox& box, double minimum, double maximum)
{
    // Step 1 keeps these fields to whole percents.
    box.setRange (minimum, maximum, 1.0);
    box.setDecimals (0);
    box.setSuffix ("%");
}

/** An LFO amount: -1..1, 2 decimals. */
void setAmount (LCDDisplayNumberBox& box)
{
    // Step 0.01 matches the two decimals shown, so the field moves -1, -0.99 ... 1.
    box.setRange (-1.0, 1.0, 0.01);
    box.setDecimals (2);
}
} // namespace

LCDOscComp::LCDOscComp (const juce::String& pageKey, KQPluginCore::AudioProcessorBase& processorToUse,
                        ExtendedCompMappingManager& overlayRegistry)
    : LCDDisplayComp (pageKey, processorToUse, overlayRegistry)
{
    // Any key not starting with "Osc1" gets LFO 2, so only a page whose key starts with "Osc1"
    // binds its modulation fields to LFO 1.
    const auto lfo = pageKey.startsWith ("Osc1") ? juce::String ("LFO1") : juce::String ("LFO2");

    pitchView = addWidget<LCDPitchEnvComponent> ({38, 20, 300, 154}, "Pitch Envelope");

    addWidget<LCDDisplayVerticalSeparator> ({365, 10, 5, 51}, "67%", 2);
    addWidget<LCDDisplayLabel> (rowCell (371, 10, 176), "Pitch Env Initial");
    initialPitch = addWidget<LCDDisplayNumberBox> (rowCell (371, 38), "67%");
    setPercent (*initialPitch, -100.0, 100.0);
    addWidget<LCDDisplayVerticalSeparator> ({635, 10, 5, 51}, "67%", 2);
    addWidget<LCDDisplayLabel> (rowCell (641, 10), "Time");
    envelopeTime = addWidget<LCDDisplayNumberBox> (rowCell (641, 38), "26%");
    setPercent (*envelopeTime, 0.0, 100.0);

    addWidget<LCDDisplayVerticalSeparator> ({365, 94, 5, 80}, "67%", 3);
    addWidget<LCDDisplayLabel> (rowCell (371, 94, 176), "Pitch Mod");
    addWidget<LCDDisplayLabel> (rowCell (371, 122), "LFO");
    auto pitchByLfo = addWidget<LCDDisplayNumberBox> (rowCell (371, 150), "26%");
    setAmount (*pitchByLfo);
    addWidget<LCDDisplayLabel> (rowCell (453, 122), "Key");
    auto pitchByKey = addWidget<LCDDisplayNumberBox> (rowCell (453, 150), "26%");
    setPercent (*pitchByKey, 0.0, 200.0);

    addWidget<LCDDisplayVerticalSeparator> ({635, 94, 5, 80}, "67%", 3);
    addWidget<LCDDisplayLabel> (rowCell (641, 94, 176), "Pulse Width");
    addWidget<LCDDisplayLabel> (rowCell (641, 122), "Width");
    auto width = addWidget<LCDDisplayNumberBox> (rowCell (641, 150), "26%");
    setPercent (*width, 0.0, 100.0);
    addWidget<LCDDisplayLabel> (rowCell (731, 122), "LFO");
    auto widthByLfo = addWidget<LCDDisplayNumberBox> (rowCell (731, 150), "26%");
    setAmount (*widthByLfo);

    addWidget<LCDDisplayVerticalSeparator> ({905, 94, 5, 80}, "67%", 3);
    addWidget<LCDDisplayLabel> (rowCell (911, 94, 176), "Sub/Sync");
    addWidget<LCDDisplayLabel> (rowCell (911, 122), "Mode");
    modeList = addWidget<LCDDisplayComboBox> (rowCell (911, 150, 70), "26%");
    modeList->setItems ({"Sub", "Sync"}, 0);
    // The ratio and the level share one place; the mode shows one of them.
    ratioCaption = addWidget<LCDDisplayLabel> (rowCell (1001, 122), "Ratio");
    ratio = addWidget<LCDDisplayNumberBox> (rowCell (1001, 150), "26%");
    setPercent (*ratio, 0.0, 100.0);
    levelCaption = addWidget<LCDDisplayLabel> (rowCell (1001, 122), "Level");
    level = addWidget<LCDDisplayNumberBox> (rowCell (1001, 150), "26%");
    setPercent (*level, 0.0, 100.0);

    bindField (*initialPitch, parameterId ("Pitch Env Initial"));
    bindField (*envelopeTime, parameterId ("Pitch Env Time"));
    bindField (*pitchByLfo, parameterId ("Pitch Mod " + lfo));
    bindField (*pitchByKey, parameterId ("Pitch Mod Keyboard"));
    bindField (*width, parameterId ("Pulse Width"));
    bindField (*widthByLfo, parameterId ("Pulse Width " + lfo));
    bindField (*ratio, parameterId ("Sync Ratio"));
    bindField (*level, parameterId ("Sub Level"));
    // The mode list has no bindField; its value goes through this hidden slider, which
    // comboBoxChanged and refreshFromParameters both write.
    subSyncMode = &addHiddenSlider ("subSyncMode", parameterId ("Sub_Sync"));
    bindList (*modeList, parameterId ("Sub_Sync"));

    updateSubSyncVisibility();
    // Registered last and removed in the destructor, so drag callbacks only reach a fully built
    // page.
    getPitchView().addListener (this);
}

LCDOscComp::~LCDOscComp()
{
    getPitchView().removeListener (this);
}

// Any selection other than kSubMode, including Sync or no item (ID 0), shows the ratio and hides
// the level.
void LCDOscComp::updateSubSyncVisibility()
{
    const bool isSub = modeList->getComboBox().getSelectedId() == kSubMode;
    ratioCaption->setVisible (!isSub);
    ratio->setVisible (!isSub);
    levelCaption->setVisible (isSub);
    level->setVisible (isSub);
}

void LCDOscComp::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &modeList->getComboBox())
        return;

    const auto mode = box->getSelectedId();
    // An ID other than 1 or 2 is not written, but the widgets are still re-shown for the current
    // selection.
    if (mode == kSubMode || mode == kSyncMode)
        setFromUser (*subSyncMode, mode);
    updateSubSyncVisibility();
}

void LCDOscComp::pitchEnvelopeChanged (NewPitchEnvComponent* view)
{
    if (view == nullptr)
        return;

    // Only the dragged handle's value: the other would come back a rounding away and be
    // written as an edit.
    const auto values = view->getValues();
    // Example: a time handle at 0.3 writes 30 to the time field; an initial level of 0.25 writes
    // (0.25 + 0.5) * 200 - 100 = 50 %.
    if (view->getSelectedHandle() == NewPitchEnvComponent::timeHandle)
        setFromUser (envelopeTime->getSlider(), (double)values.time * kTimeToPercent);
    else
        setFromUser (initialPitch->getSlider(), levelToInitialPitch (values.initialLevel));
}

void LCDOscComp::pitchEnvelopeDragStarted (NewPitchEnvComponent*)
{
    // Brackets the setFromUser writes that pitchEnvelopeChanged makes between the press and the
    // release.
    beginUserDrag();
}

void LCDOscComp::pitchEnvelopeDragEnded (NewPitchEnvComponent*)
{
    endUserDrag();
}

void LCDOscComp::refreshFromParameters()
{
    const auto mode = getParameterValue (parameterId ("Sub_Sync"));
    // Set silently so the combo box does not call comboBoxChanged and write the value straight
    // back as a user edit.
    subSyncMode->setValue (mode, juce::dontSendNotification);
    modeList->getComboBox().setSelectedId ((int)mode, juce::dontSendNotification);
    updateSubSyncVisibility();

    // Ignored by the view while the user drags it.
    auto& view = getPitchView();
    // The view takes the fields' current values: 30 % becomes time 0.3, and an initial pitch of
    // -100 becomes level -0.5.
    view.setTime ((float)(envelopeTime->getSlider().getValue() / kTimeToPercent));
    view.setInitialLevel (initialPitchToLevel (initialPitch->getSlider().getValue()));
}
