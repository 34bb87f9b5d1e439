/*
 * Implements the LCD page base. The constructor wires the cover, the look-and-feel, the optional
 * section switch and the refresh listener. resized turns the fit of the design area into the
 * current area into one placement, and every widget is scaled with that placement. The binding
 * helpers create parameter attachments that the page owns. setFromUser sends page-driven edits
 * through slider drag notifications, so the host sees gestures. The destructor stops refreshes and
 * closes open gestures before it drops the attachments and detaches the look-and-feel.
 */
#include "editor/lcd/LCDDisplayComp.h"

#include "editor/lcd/LCDDisplayComboBox.h"
#include "editor/lcd/LCDDisplayNumberBox.h"
#include "editor/lcd/LCDPictures.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/lookandfeel/Palette.h"

#include <algorithm>

namespace
{
// Suffix of the section-switch parameter; parameterId turns it into "<key> Enabled".
const juce::String kSectionSwitchName{"Enabled"};
} // namespace

LCDDisplayComp::LCDDisplayComp (const juce::String& pageKey, KQPluginCore::AudioProcessorBase& processorToUse,
                                ExtendedCompMappingManager& overlayRegistry)
    : processor (processorToUse), overlays (overlayRegistry), key (pageKey)
{
    cover.setColour (juce::Label::backgroundColourId, juce::Colour (Palette::lcdSectionCover));
    addAndMakeVisible (cover);
    setLookAndFeel (&lookAndFeel);

    const auto switchId = parameterId (kSectionSwitchName);
    const auto& parameters = processor.getParametersById();
    // Checked first because getParameter throws std::out_of_range for an unknown ID. A page
    // without the switch keeps `enabled` true, so its cover stays shrunk.
    if (parameters.find (switchId) != parameters.end())
    {
        // The button is owned by hiddenSwitches for the page's lifetime. Its attachment has
        // already given it the parameter's current state, which setSectionEnabled reads on the
        // next line.
        sectionSwitch = &addHiddenSwitch (kSectionSwitchName, switchId);
        setSectionEnabled (sectionSwitch->getToggleState());
    }

    processor.getRefreshValue().addListener (this);
}

LCDDisplayComp::~LCDDisplayComp()
{
    // Removed first, so no refresh runs while the page is being torn down.
    processor.getRefreshValue().removeListener (this);
    // Closes any open drag gestures while their sliders and attachments still exist.
    endUserDrag();
    buttonAttachments.clear();
    sliderAttachments.clear();
    // Detaches the page from its lookAndFeel member before that member is destroyed.
    setLookAndFeel (nullptr);
}

void LCDDisplayComp::setSectionEnabled (bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;
    if (enabled)
    {
        // Empty bounds keep the cover in the hierarchy but give it no area, so it neither darkens
        // the page nor takes clicks.
        cover.setBounds ({});
    }
    else
    {
        // Raised without taking focus; keepCoverOnTop raises it again after each widget that is
        // added later.
        cover.toFront (false);
        cover.setBounds (getLocalBounds());
    }
}

void LCDDisplayComp::keepCoverOnTop()
{
    // Called by addWidget after every new widget, so a disabled page's cover stays above widgets
    // added after it.
    if (!enabled)
        cover.toFront (false);
}

void LCDDisplayComp::setBackgroundPicture (const juce::Image& picture)
{
    background = picture;
    repaint();
}

void LCDDisplayComp::paint (juce::Graphics& g)
{
    // Nothing is drawn until the glass picture has been set, and nothing is drawn when the clip
    // region is empty.
    if (background.isValid() && !g.isClipEmpty())
        g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement (placementFlags));
}

void LCDDisplayComp::resized()
{
    // When either area is still empty, the previous placement is kept (identity by default).
    if (currentArea.getWidth() > 0.0f && currentArea.getHeight() > 0.0f && designArea.getWidth() > 0.0f &&
        designArea.getHeight() > 0.0f)
    {
        // The framework's placement is the rule the image controls follow too.
        const auto transform =
            juce::RectanglePlacement (placementFlags).getTransformToFit (designArea, currentArea);
        // getTranslationX already subtracts designArea.x * scale, so adding it back gives where
        // the design area's corner lands. Example: design (20,0,1200,200) fitted centred into
        // (100,50,600,100) gives scale 0.5, translation 90, offset 100.
        placement = {transform.getTranslationX() + designArea.getX() * transform.mat00,
                     transform.getTranslationY() + designArea.getY() * transform.mat11, transform.mat00,
                     transform.mat11};
    }

    // Every widget gets the same offset and scale; each widget applies them to its own design
    // rectangle.
    for (auto& widget : widgets)
        widget->setScaledBounds (placement.offsetX, placement.offsetY, placement.scaleX, placement.scaleY);

    // Re-applied so a disabled page's cover matches the new bounds.
    setSectionEnabled (enabled);
}

void LCDDisplayComp::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button == sectionSwitch)
        setSectionEnabled (button->getToggleState());
}

void LCDDisplayComp::valueChanged (juce::Value&)
{
    refreshFromParameters();
}

juce::RangedAudioParameter& LCDDisplayComp::getParameter (const juce::String& id) const
{
    // at throws std::out_of_range for a missing ID; the stored pointer is dereferenced.
    return *processor.getParametersById().at (id);
}

float LCDDisplayComp::getParameterValue (const juce::String& id) const
{
    return processor.getParameterValue (id);
}

void LCDDisplayComp::bindField (LCDDisplayNumberBox& field, const juce::String& id, bool pageListens)
{
    // Looked up first, so an unknown ID throws before anything is attached or listened to.
    auto& parameter = getParameter (id);
    // The attachment lives in sliderAttachments until the destructor clears it.
    sliderAttachments.push_back (
        std::make_unique<juce::SliderParameterAttachment> (parameter, field.getSlider()));
    if (pageListens)
        field.getSlider().addListener (this);
    field.enableMappingOverlay (overlays);
    field.setMappingName (id);
}

juce::Slider& LCDDisplayComp::addHiddenSlider (const juce::String& name, const juce::String& id)
{
    auto& parameter = getParameter (id);
    // The OwnedArray owns the slider; addChildComponent leaves it invisible.
    auto* slider = hiddenSliders.add (std::make_unique<juce::Slider> (name));
    addChildComponent (slider);
    sliderAttachments.push_back (std::make_unique<juce::SliderParameterAttachment> (parameter, *slider));
    slider->addListener (this);
    return *slider;
}

void LCDDisplayComp::bindList (LCDDisplayComboBox& list, const juce::String& id)
{
    list.getComboBox().addListener (this);
    list.enableMappingOverlay (overlays);
    list.setMappingName (id);
}

juce::Button& LCDDisplayComp::addHiddenSwitch (const juce::String& name, const juce::String& id)
{
    auto& parameter = getParameter (id);
    auto* button = hiddenSwitches.add (std::make_unique<juce::TextButton> (name));
    addChildComponent (button);
    buttonAttachments.push_back (std::make_unique<juce::ButtonParameterAttachment> (parameter, *button));
    button->addListener (this);
    return *button;
}

void LCDDisplayComp::setFromUser (juce::Slider& slider, double value)
{
    // Outside a drag, the scoped notification opens and closes one host gesture around this single
    // change. The synchronous notification makes the attachment write the parameter inside that
    // gesture.
    if (!userDragging)
    {
        const juce::Slider::ScopedDragNotification gesture (slider);
        slider.setValue (value, juce::sendNotificationSync);
        return;
    }

    // Inside a drag, the first change to each slider opens a gesture that is kept until
    // endUserDrag. Later changes to the same slider reuse it. Example: dragging the sustain handle
    // opens two gestures, one for level and one for time.
    if (std::find (draggedSliders.begin(), draggedSliders.end(), &slider) == draggedSliders.end())
    {
        draggedSliders.push_back (&slider);
        dragGestures.push_back (std::make_unique<juce::Slider::ScopedDragNotification> (slider));
    }
    slider.setValue (value, juce::sendNotificationSync);
}

void LCDDisplayComp::beginUserDrag()
{
    // A drag that was never ended is closed first, so gestures never carry over from one drag into
    // the next.
    endUserDrag();
    userDragging = true;
}

void LCDDisplayComp::endUserDrag()
{
    userDragging = false;
    // Each notification's end closes its slider's gesture.
    dragGestures.clear();
    // Cleared after the gestures; the list only tracks which sliders already have one.
    draggedSliders.clear();
}
