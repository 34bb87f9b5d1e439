#include "editor/mapping/MidiHeaderComponent.h"

#include "editor/mapping/MappingPanelHost.h"
#include "editor/mapping/MappingPictures.h"
#include "plugin_core/ScopedFlag.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"
#include "ui_kit/overlays/ExtendedCompMappingManager.h"

#include <set>

namespace
{
constexpr int kHeadingGap = 2; // pixels between neighbouring headings
} // namespace

MidiHeaderComponent::MidiHeaderComponent (KQPluginCore::AudioProcessorBase& processorToUse,
                                          MappingPanelHost& mainComponentToUse)
    : processor (processorToUse), mainComponent (mainComponentToUse), gripPicture (MappingPictures::grip()),
      model (processorToUse, *this), font (getMyriadRegularTypeface())
{
    addAndMakeVisible (list);
    list.setModel (&model);
    // No bars, but the wheel still scrolls.
    list.getViewport()->setScrollBarsShown (false, false, true, false);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);

    static const std::array<const char*, numHeadings> texts{"Channel", "CC Number", "Param Name", "Minimum",
                                                            "Maximum"};
    for (size_t i = 0; i < headings.size(); ++i)
    {
        auto& heading = headings[i];
        addAndMakeVisible (heading);
        heading.setText (texts[i], juce::dontSendNotification);
        heading.setJustificationType (juce::Justification::centred);
        heading.setColour (juce::Label::textColourId, juce::Colour (Palette::mappingHeadingText));
    }
}

MidiHeaderComponent::~MidiHeaderComponent()
{
    list.setModel (nullptr);
}

//==============================================================================
void MidiHeaderComponent::refresh()
{
    model.rebuildRows();
    markMappedControls();
    list.updateContent();

    const int learned = processor.getMidiMappingManager().getLearnIndex();
    if (juce::isPositiveAndBelow (learned, model.getNumRows()))
        list.selectRow (learned);
    else
        list.deselectAllRows();
    repaint();
}

void MidiHeaderComponent::refreshLater()
{
    juce::MessageManager::callAsync (
        [safeThis = juce::Component::SafePointer<MidiHeaderComponent> (this)]
        {
            if (safeThis != nullptr)
                safeThis->refresh();
        });
}

void MidiHeaderComponent::markMappedControls()
{
    std::set<juce::String> mapped;
    for (const auto& entry : processor.getMidiMappingManager().getEntries())
        if (entry.controller != -1)
            mapped.insert (entry.parameterId);

    for (const auto& [name, control] : mainComponent.getControlsByParameter())
    {
        if (control == nullptr)
            continue;
        const bool isMapped = mapped.count (control->getComponentID()) > 0;
        control->setMidiMapped (isMapped);
        control->setOverlayMode ((float)(isMapped ? MappingMarks::kMappedMode : MappingMarks::kPlainMode));
    }

    if (auto* registry = mainComponent.getOverlayRegistry())
    {
        for (auto* overlay : registry->getRegisteredOverlays())
        {
            const bool isMapped = mapped.count (overlay->getMappingName()) > 0;
            overlay->setMidiMapped (isMapped);
            // An overlay outside the mapping views (mode 0) stays hidden; the view shows it.
            if (overlay->getMode() > 0)
                overlay->setMode (isMapped ? MappingMarks::kMappedMode : MappingMarks::kPlainMode);
        }
    }
}

bool MidiHeaderComponent::hasMappings() const
{
    return processor.getMidiMappingManager().getChannelsTree().getNumProperties() > 0;
}

//==============================================================================
juce::Range<double> MidiHeaderComponent::getLayoutSpan() const
{
    // The content reaches kContentShare of the width it is laid out in, less kContentRaise
    // pixels. The editor gives the panel a share of its height, so a wide, low editor would cut
    // the rows off: there the content is laid out in a narrower span, centred, that fits.
    const auto w = (double)getWidth();
    const auto fittingWidth = ((double)getHeight() + kContentRaise) / kContentShare;
    if (getHeight() <= 0 || fittingWidth >= w)
        return {0.0, w};
    return juce::Range<double>::withStartAndLength ((w - fittingWidth) / 2.0, fittingWidth);
}

void MidiHeaderComponent::resized()
{
    // Proportions of the span's width w, placed from its left edge x0; the span is the whole
    // width whenever the height allows it.
    const auto span = getLayoutSpan();
    const auto x0 = span.getStart();
    const auto w = span.getLength();

    panelBox = {(float)(x0 + 0.25 * w * 0.92), (float)(0.01 * w - kContentRaise), (float)(0.54 * w),
                (float)(0.07 * w)};
    innerBox = {panelBox.getX() + 0.01f * panelBox.getWidth(),
                panelBox.getY() + 0.075f * panelBox.getHeight(), 0.98f * panelBox.getWidth(),
                0.85f * panelBox.getHeight()};

    const int top = (int)(0.01 * w);
    const int narrow = (int)(0.08 * w);
    const int height = (int)(0.01 * w);
    headings[channel].setBounds ((int)(x0 + 0.25 * w), top, narrow, height);
    headings[controller].setBounds (headings[channel].getRight() + kHeadingGap, top, narrow, height);
    headings[parameter].setBounds (headings[controller].getRight() + kHeadingGap, top, (int)(0.16 * w),
                                   height);
    headings[minimum].setBounds (headings[parameter].getRight() + kHeadingGap, top, narrow, height);
    headings[maximum].setBounds ((int)(headings[minimum].getX() + 1.25 * headings[minimum].getWidth()), top,
                                 narrow, height);

    font.setHeight ((float)(0.0075 * w));
    for (auto& heading : headings)
        heading.setFont (font);

    list.setRowHeight (std::max (1, (int)(0.032 * panelBox.getWidth())));
    list.setBounds ((int)innerBox.getX(), (int)(panelBox.getY() + 0.25f * panelBox.getHeight()),
                    (int)innerBox.getWidth(), (int)(0.7f * panelBox.getHeight()));

    // Once there are rows the editor may want to give the panel more room. Asked once per
    // layout: the parent's layout may come back here.
    if (hasMappings() && !isAskingParentForLayout)
        if (auto* parent = getParentComponent())
        {
            const ScopedFlag asking (isAskingParentForLayout, true);
            parent->resized();
        }
}

void MidiHeaderComponent::paint (juce::Graphics& g)
{
    const auto span = getLayoutSpan();
    const auto x0 = (float)span.getStart();
    const auto w = (float)span.getLength();
    const auto h = (float)getHeight();

    if (hasMappings())
        g.drawImage (gripPicture,
                     {(float)(int)(x0 + 0.47f * w), (float)(int)(0.95f * h), (float)(int)(0.06f * w),
                      (float)(int)(0.06f * w * 0.03f)},
                     juce::RectanglePlacement::stretchToFit);

    g.setColour (juce::Colour (Palette::mappingPanelBackground));
    g.fillRect (panelBox);
    g.setColour (juce::Colour (Palette::mappingListBackground));
    g.fillRect (innerBox);

    // Column rules: at the left edge of every heading and the right edges of the two range
    // headings, from the inner box's top to its bottom; one line under the headings.
    g.setColour (juce::Colour (Palette::midiColumnRule));
    const auto ruleTop = innerBox.getY();
    const auto ruleBottom = innerBox.getBottom();
    for (const auto& heading : headings)
        g.drawVerticalLine (heading.getX(), ruleTop, ruleBottom);
    g.drawVerticalLine (headings[minimum].getRight(), ruleTop, ruleBottom);
    g.drawVerticalLine (headings[maximum].getRight(), ruleTop, ruleBottom);
    g.drawHorizontalLine (headings[channel].getBottom() + kHeadingGap, innerBox.getX(), innerBox.getRight());
}
