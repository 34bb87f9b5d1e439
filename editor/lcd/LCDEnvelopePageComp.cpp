/*
 * Builds an envelope page: a row of captioned velocity, time, sustain and loop fields, plus an
 * ADSR view, all bound to envelope parameters. Attachments carry the field values to the host. The
 * page listens to the time and sustain fields and to hidden loop, slope, legato and free sliders,
 * and redraws the view from them. Edits made in the view return through setFromUser, so each drag
 * is one gesture per slider. refreshFromParameters re-reads what no attachment feeds to the view
 * and the list. Times map onto the view's 0..1 positions through a skewed curve.
 */
#include "editor/lcd/LCDEnvelopePageComp.h"

#include "plugin_core/processor/AudioProcessorBase.h"

#include <array>
#include <cmath>

namespace
{
constexpr float kShortestTimeMs = 5.0f;
constexpr float kTimeRangeMs = 14995.0f; // 5 ms to 15 s
constexpr float kTimeSkew = 0.3f;
constexpr float kMsPerSecond = 1000.0f;
// The sustain time parameter is 0..1000; the view draws value / 1000 of a segment.
constexpr float kSustainTimeRange = 1000.0f;

const juce::StringArray kLoopModes{"OFF", "AD - R", "ADR - R", "ADS - AR"};

// Columns of the top row, in design pixels: separator, caption and field x.
constexpr int kRowTop = 10;
constexpr int kFieldTop = 38;
constexpr int kFieldWidth = 84;
constexpr int kListWidth = 70;
constexpr int kRowHeight = 24;

juce::Rectangle<int> envelopeCaption (int x, int y = kRowTop, int width = kFieldWidth)
{
    return {x, y, width, kRowHeight};
}

juce::Rectangle<int> envelopeField (int x, int y = kFieldTop)
{
    return {x, y, kFieldWidth, kRowHeight};
}
} // namespace

float LCDEnvelopePageComp::timeToPosition (float milliseconds)
{
    // Times are clamped to 5..15000 ms, then skewed. Example: 1504 ms is linear 0.1, and 0.1^0.3
    // gives about 0.50, so short times get most of the view's width.
    const auto linear = juce::jlimit (0.0f, 1.0f, (milliseconds - kShortestTimeMs) / kTimeRangeMs);
    return std::pow (linear, kTimeSkew);
}

float LCDEnvelopePageComp::positionToTime (float position)
{
    auto p = juce::jlimit (0.0f, 1.0f, position);
    // Inverse of timeToPosition; 0 maps straight to 5 ms. Example: 0.5^(1/0.3) is about 0.099,
    // which gives about 1493 ms.
    if (p > 0.0f)
        p = std::pow (p, 1.0f / kTimeSkew);
    return kShortestTimeMs + kTimeRangeMs * p;
}

LCDEnvelopePageComp::LCDEnvelopePageComp (const juce::String& pageKey,
                                          KQPluginCore::AudioProcessorBase& processorToUse,
                                          ExtendedCompMappingManager& overlayRegistry,
                                          const juce::String& envelopePrefix)
    : LCDDisplayComp (pageKey, processorToUse, overlayRegistry), prefix (envelopePrefix)
{
    // Six separators between the top-row columns, then two taller ones for the second row.
    for (const auto x : {545, 635, 725, 815, 905, 995})
        addWidget<LCDDisplayVerticalSeparator> ({x, kRowTop, 5, 51}, "67%", 2);
    for (const auto x : {545, 815})
        addWidget<LCDDisplayVerticalSeparator> ({x, 95, 5, 80}, "67%", 3);

    // Captions sit at y 10 and fields at y 38; the second velocity pair sits one row lower, at 66
    // and 94.
    addWidget<LCDDisplayLabel> (envelopeCaption (371), "Att<Vel");
    attackVelocity = addWidget<LCDDisplayNumberBox> (envelopeField (371), "67%");
    addWidget<LCDDisplayLabel> (envelopeCaption (371, 66), "Env<Vel");
    envelopeVelocity = addWidget<LCDDisplayNumberBox> (envelopeField (371, 94), "26%");
    addWidget<LCDDisplayLabel> (envelopeCaption (551), "Attack");
    attackTime = addWidget<LCDDisplayTimeNumberBox> (envelopeField (551), "67%");
    addWidget<LCDDisplayLabel> (envelopeCaption (641), "Decay");
    decayTime = addWidget<LCDDisplayTimeNumberBox> (envelopeField (641), "67%");
    addWidget<LCDDisplayLabel> (envelopeCaption (731), "Sustain");
    sustainLevel = addWidget<LCDDisplayNumberBox> (envelopeField (731), "67%");
    addWidget<LCDDisplayLabel> (envelopeCaption (821), "S.Time");
    sustainTime =
        addWidget<LCDDisplayTimeNumberBox> (envelopeField (821), LCDDisplayTimeNumberBox::kSecondsFieldName);
    addWidget<LCDDisplayLabel> (envelopeCaption (911), "Release");
    releaseTime = addWidget<LCDDisplayTimeNumberBox> (envelopeField (911), "67%");
    addWidget<LCDDisplayLabel> (envelopeCaption (1001), "Loop");
    loopList =
        addWidget<LCDDisplayComboBox> (juce::Rectangle<int> (1001, kFieldTop, kListWidth, kRowHeight), "67%");
    envelopeView = addWidget<LCDAdsrComponent> ({14, 10, 330, 166}, "ADSR Component");

    for (auto* velocity : {attackVelocity.get(), envelopeVelocity.get()})
    {
        velocity->setRange (0.0, 8.0, 0.08);
        velocity->setDecimals (2);
    }
    for (auto* time : {attackTime.get(), decayTime.get(), releaseTime.get()})
    {
        time->setRange (5.0, 15000.0, 5.0);
        time->setDecimals (0);
    }
    sustainLevel->setRange (0.0, 1.0, 0.01);
    sustainLevel->setDecimals (2);
    sustainTime->setRange (0.0, 1000.0, 5.0);
    sustainTime->setDecimals (0);
    // The list IDs 1 to 4 equal the Loop parameter's values, which refreshFromParameters and
    // comboBoxChanged rely on.
    loopList->setItems (kLoopModes, 1);

    // Bound after the local ranges are set; the view listener comes last, once every slider
    // exists.
    bindEnvelope();
    getEnvelopeView().addListener (this);
}

LCDEnvelopePageComp::~LCDEnvelopePageComp()
{
    // Removed while the view is still alive, before the base class releases its widgets.
    getEnvelopeView().removeListener (this);
}

void LCDEnvelopePageComp::bindEnvelope()
{
    bindField (*attackVelocity, envelopeId ("Vel_Att"));
    bindField (*envelopeVelocity, envelopeId ("Vel_Env"));
    // The page listens to the time and sustain fields so the view follows typed edits; the
    // velocity fields are not drawn in the view.
    bindField (*attackTime, envelopeId ("Attack"), true);
    bindField (*decayTime, envelopeId ("Decay"), true);
    bindField (*sustainLevel, envelopeId ("Sustain"), true);
    bindField (*sustainTime, envelopeId ("Sustain Time"), true);
    bindField (*releaseTime, envelopeId ("Release"), true);
    // Replaces the default seconds scale of the sustain time field when the engine can supply its
    // mapping.
    showSustainTimeAsEngineTime();

    // The list itself has no attachment: comboBoxChanged forwards its choice to this hidden
    // slider, which is bound to Loop.
    loopMode = &addHiddenSlider ("loopMode", envelopeId ("Loop"));
    bindList (*loopList, envelopeId ("Loop"));
    slopeValue = &addHiddenSlider ("_envSlopeValue", envelopeId ("Slope"));
    legatoValue = &addHiddenSlider ("_envLegatoValue", envelopeId ("Legato"));
    freeValue = &addHiddenSlider ("_envFreeValue", envelopeId ("Free"));
}

void LCDEnvelopePageComp::showSustainTimeAsEngineTime()
{
    // The parameter is linear for the host, but the engine cubes it: its value 250 is 15.6 s
    // of sustain, and its top holds the sustain until the key is released. The field shows and
    // reads the time the engine uses.
    const auto& records = processor.getParameterMap();
    const auto index = records.indexOf (envelopeId ("Sustain Time"));
    auto* engine = processor.getEngine();
    // Without a map entry, an engine or an engine index, the field keeps its default seconds
    // scale.
    if (index < 0 || engine == nullptr || records[index].engineIndex < 0)
        return;

    // The record is copied into both lambdas, so the scale does not depend on this local.
    const auto record = engine->getParameterRecord (records[index].engineIndex);
    sustainTime->setTimeScale (
        {[record] (double value)
         {
             const auto seconds = record.fromLinear (record.applySkew (record.toLinear ((float)value)));
             return (double)seconds * kMsPerSecond;
         },
         [record] (double milliseconds)
         {
             const auto seconds = (float)(milliseconds / kMsPerSecond);
             return (double)record.fromLinear (record.removeSkew (record.toLinear (seconds)));
         },
         true});
}

void LCDEnvelopePageComp::addModulationGroup (int x, const juce::String& title, int titleWidth,
                                              std::initializer_list<juce::String> ids)
{
    static constexpr std::array<const char*, 3> sources{"LFO", "Key", "Env"};
    // IDs pair in order with LFO, Key and Env, so at most three are accepted.
    jassert (ids.size() <= sources.size());

    // Title at y 94, source captions at y 122 and fields at y 150, in columns 90 apart. Example: x
    // 551 with two IDs gives columns 551 and 641.
    addWidget<LCDDisplayLabel> (rowCell (x, 94, titleWidth), title);
    auto column = x;
    auto source = sources.begin();
    for (const auto& id : ids)
    {
        addWidget<LCDDisplayLabel> (rowCell (column, 122), *source++);
        auto box = addWidget<LCDDisplayNumberBox> (rowCell (column, 150), "26%");
        box->setRange (-1.0, 1.0, 0.01);
        box->setDecimals (2);
        bindField (*box, id);
        column += 90;
    }
}

void LCDEnvelopePageComp::refreshFromParameters()
{
    const auto loop = getParameterValue (envelopeId ("Loop"));
    // Set without notification, so a refresh never writes a parameter back. A Loop value of 0
    // selects ID 0, which leaves the list with no selection.
    loopMode->setValue (loop, juce::dontSendNotification);
    loopList->getComboBox().setSelectedId ((int)loop, juce::dontSendNotification);

    const auto slope = getParameterValue (envelopeId ("Slope"));
    slopeValue->setValue (slope, juce::dontSendNotification);
    // The int casts truncate the plain parameter values.
    getEnvelopeView().setSlope ((int)slope);

    const auto legato = getParameterValue (envelopeId ("Legato"));
    legatoValue->setValue (legato, juce::dontSendNotification);
    getEnvelopeView().setLegato ((int)legato);

    const auto free = getParameterValue (envelopeId ("Free"));
    freeValue->setValue (free, juce::dontSendNotification);
    getEnvelopeView().setFree ((int)free);

    auto& view = getEnvelopeView();
    view.setAttack (timeToPosition (getParameterValue (envelopeId ("Attack"))));
    view.setDecay (timeToPosition (getParameterValue (envelopeId ("Decay"))));
    view.setSustainLevel (getParameterValue (envelopeId ("Sustain")));
    view.setRelease (timeToPosition (getParameterValue (envelopeId ("Release"))));
    // Example: a sustain time of 250 draws 0.25 of the sustain segment.
    view.setSustainTime (getParameterValue (envelopeId ("Sustain Time")) / kSustainTimeRange);
}

void LCDEnvelopePageComp::sliderValueChanged (juce::Slider* slider)
{
    auto& view = getEnvelopeView();
    // A null slider matches no branch below, so its value is never used.
    const auto value = slider != nullptr ? (float)slider->getValue() : 0.0f;

    if (slider == &attackTime->getSlider())
        view.setAttack (timeToPosition (value));
    else if (slider == &decayTime->getSlider())
        view.setDecay (timeToPosition (value));
    else if (slider == &releaseTime->getSlider())
        view.setRelease (timeToPosition (value));
    else if (slider == &sustainLevel->getSlider())
        view.setSustainLevel (value);
    else if (slider == &sustainTime->getSlider())
        view.setSustainTime (value / kSustainTimeRange);
    else if (slider == slopeValue)
        view.setSlope ((int)value);
    else if (slider == legatoValue)
        view.setLegato ((int)value);
    else if (slider == freeValue)
        view.setFree ((int)value);
}

void LCDEnvelopePageComp::comboBoxChanged (juce::ComboBox* box)
{
    // ID 0 means no selection and is ignored. Otherwise the ID becomes the loop value, as its own
    // gesture unless a drag is running.
    if (box == &loopList->getComboBox() && box->getSelectedId() > 0)
        setFromUser (*loopMode, box->getSelectedId());
}

void LCDEnvelopePageComp::envelopeChanged (const EnvelopeValues& values)
{
    // Only what the dragged handle changes: the other fields would come back through the
    // position mapping a rounding away from their values and be written as edits.
    switch (getEnvelopeView().getEnvelope().getSelectedHandle())
    {
        case EnvelopComp::attackHandle:
            setFromUser (attackTime->getSlider(), positionToTime (values.attack));
            break;
        case EnvelopComp::decayHandle:
            setFromUser (decayTime->getSlider(), positionToTime (values.decay));
            break;
        case EnvelopComp::sustainHandle:
            // The sustain handle moves both level and time, so one drag opens two gestures.
            // Example: a drawn sustain time of 0.4 sets the field to 400.
            setFromUser (sustainLevel->getSlider(), values.sustainLevel);
            setFromUser (sustainTime->getSlider(), values.sustainTime * kSustainTimeRange);
            break;
        case EnvelopComp::releaseHandle:
            setFromUser (releaseTime->getSlider(), positionToTime (values.release));
            break;
        default:
            break;
    }
}

void LCDEnvelopePageComp::slopeChanged (bool isExponential)
{
    // 1 means exponential, 0 linear.
    setFromUser (*slopeValue, isExponential ? 1.0 : 0.0);
}

void LCDEnvelopePageComp::legatoChanged (bool isOn)
{
    setFromUser (*legatoValue, isOn ? 1.0 : 0.0);
}

void LCDEnvelopePageComp::freeChanged (bool isOn)
{
    setFromUser (*freeValue, isOn ? 1.0 : 0.0);
}

void LCDEnvelopePageComp::envelopeDragStarted()
{
    // Starts the drag that groups the view's edits into per-slider gestures until
    // envelopeDragEnded.
    beginUserDrag();
}

void LCDEnvelopePageComp::envelopeDragEnded()
{
    endUserDrag();
}
