/*
 * Holds the macro dials panel, the assignment list box with its model, and four column headings,
 * and keeps the synth panel's control highlights in step with the macro model. Arming a macro on
 * the dials panel broadcasts a change. changeListenerCallback then picks the armed macro, re-marks
 * every control from the model's parameter trees, collects the controls it has seen and calls
 * refresh. refresh refills the list for the selected macro, updates the highlights and dial
 * labels, and lays everything out again; refreshLater defers the same call. Layout and painting
 * use proportions of a span that fits the height.
 */
#include "editor/mapping/MappingHeaderComponent.h"

#include "editor/mapping/MappingPanelHost.h"
#include "editor/mapping/MappingPictures.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"
#include "ui_kit/overlays/ExtendedCompMappingManager.h"

#include <algorithm>

namespace
{
constexpr int kNormalMode = MappingMarks::kPlainMode;
constexpr int kMappedMode = MappingMarks::kMappedMode;
// Indexed in the order layOutHeadings reads the headings: 0 macro name, 1 parameter name, 2
// minimum, 3 maximum.
const std::array<const char*, 4> kHeadingTexts{"MACRO NAME", "NAME", "MINIMUM", "MAXIMUM"};

// A linear search by pointer.
bool listHolds (const std::vector<ResizableImageComponent*>& list, const ResizableImageComponent* control)
{
    return std::find (list.begin(), list.end(), control) != list.end();
}

bool treeHoldsValue (const juce::ValueTree& tree, const juce::String& value)
{
    // Looks at property values, not names, compared as text: a tree holds a parameter when any
    // property's value equals the ID.
    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (tree.getProperty (tree.getPropertyName (i)).toString() == value)
            return true;
    return false;
}
} // namespace

MappingHeaderComponent::MappingHeaderComponent (KQPluginCore::AudioProcessorBase& processorToUse,
                                                MappingPanelHost& mainComponentToUse)
    : processor (processorToUse), mainComponent (mainComponentToUse),
      macroComponent (processorToUse, mainComponentToUse), listModel (processorToUse, macroComponent, *this),
      headingFont (getMyriadRegularTypeface()), grip (MappingPictures::grip())
{
    addAndMakeVisible (macroComponent);
    // Registered on the dials panel so that arming a macro reaches changeListenerCallback.
    macroComponent.addChangeListener (this);

    addAndMakeVisible (assignmentList);
    assignmentList.setModel (&listModel);
    assignmentList.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    // No scroll bars, but the mouse wheel still scrolls the rows.
    assignmentList.getViewport()->setScrollBarsShown (false, false, true, false);

    for (size_t i = 0; i < headings.size(); ++i)
    {
        auto& heading = headings[i];
        heading.setText (kHeadingTexts[i], juce::dontSendNotification);
        heading.setJustificationType (juce::Justification::centred);
        heading.setColour (juce::Label::textColourId, juce::Colour (Palette::mappingHeadingText));
        heading.setFont (headingFont);
        addAndMakeVisible (heading);
    }
}

MappingHeaderComponent::~MappingHeaderComponent()
{
    macroComponent.removeChangeListener (this);
    // Detaches the model so the list box no longer refers to it while the members are destroyed.
    assignmentList.setModel (nullptr);
}

//==============================================================================
void MappingHeaderComponent::selectMacro()
{
    // The first armed macro wins. With none armed, selectedMacro keeps whatever it held before.
    for (int k = 0; k < MacroMappingManager::kNumMacros; ++k)
    {
        if (mainComponent.getMacroAssignFlag (k))
        {
            selectedMacro = k;
            return;
        }
    }
}

juce::StringArray MappingHeaderComponent::targetsOfSelectedMacro()
{
    // Before any macro was armed the highlights show macro 1's targets.
    return processor.getMacroMappingManager().getAssignedParameters (juce::jmax (0, selectedMacro) + 1);
}

void MappingHeaderComponent::refresh()
{
    selectMacro();
    // updateContent must follow so the list box asks the model for the new rows. The closing
    // resized lays out the list with the rows now shown.
    listModel.setMacro (selectedMacro);
    assignmentList.updateContent();
    highlightMacroTargets();
    macroComponent.updateMacroLabels();
    resized();
}

void MappingHeaderComponent::refreshLater()
{
    // The SafePointer turns the call into nothing when the header was deleted before the message
    // loop runs it.
    juce::MessageManager::callAsync (
        [safeThis = juce::Component::SafePointer<MappingHeaderComponent> (this)]
        {
            if (safeThis != nullptr)
                safeThis->refresh();
        });
}

void MappingHeaderComponent::highlightMacroTargets()
{
    const auto targets = targetsOfSelectedMacro();

    macroTargets.clear();
    // Only controls gathered by changeListenerCallback are checked, so before its first call no
    // control is highlighted here. Each control's component ID is matched against the parameter
    // IDs.
    for (auto* control : knownControls)
    {
        const bool isTarget = targets.contains (control->getComponentID());
        if (isTarget)
            macroTargets.push_back (control);
        if (auto* overlay = control->getOverlay())
            overlay->setHighlightMode (isTarget ? kMappedMode : kNormalMode);
    }

    if (auto* registry = mainComponent.getOverlayRegistry())
    {
        // Registered overlays are matched by mapping name instead, and their glow is removed when
        // they are not targets.
        for (auto* overlay : registry->getRegisteredOverlays())
        {
            const bool isTarget = targets.contains (overlay->getMappingName());
            overlay->setHighlighted (isTarget);
            overlay->setMode (isTarget ? kMappedMode : kNormalMode);
            overlay->setComponentEffect (isTarget ? &overlay->getGlow() : nullptr);
            overlay->repaint();
        }
    }
}

bool MappingHeaderComponent::isMacroTarget (const ResizableImageComponent* control) const
{
    // Answers from the last highlight pass, not from the model.
    return listHolds (macroTargets, control);
}

void MappingHeaderComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    selectMacro();

    auto& macros = processor.getMacroMappingManager();
    for (const auto& [name, control] : mainComponent.getControlsByParameter())
    {
        if (control == nullptr)
            continue;

        // Cleared first so that a control in no macro ends up unmarked.
        control->setMappingHighlight (false);
        // The last macro that holds the parameter decides.
        for (int k = 0; k < MacroMappingManager::kNumMacros; ++k)
            if (treeHoldsValue (macros.getMacroParameterTree (k + 1), control->getComponentID()))
                control->setMappingHighlight (mainComponent.getMacroAssignFlag (k));

        // Each control is remembered once, for later highlight passes.
        if (!listHolds (knownControls, control))
            knownControls.push_back (control);
    }

    refresh();
}

//==============================================================================
juce::Range<double> MappingHeaderComponent::getLayoutSpan() const
{
    // The content reaches down as far as the dials' panel, whose place is a share of the width
    // it is laid out in. The editor gives the strip a share of its height, so a wide, low editor
    // would cut the assign buttons and the rows off: there the content is laid out in a
    // narrower span, centred, that fits the height.
    const auto w = (double)getWidth();
    // Each term is truncated on its own before the sum is compared with the height.
    const int contentBottom = (int)(kPanelTopShare * w) + (int)(kPanelHeightShare * w);
    if (getHeight() <= 0 || contentBottom <= getHeight())
        return {0.0, w};
    // Solving contentBottom = (top share + height share) × width for the height gives the widest
    // span that fits. Centring it puts its start (w − fittingWidth) / 2 in from the left.
    const auto fittingWidth = (double)getHeight() / (kPanelTopShare + kPanelHeightShare);
    return juce::Range<double>::withStartAndLength ((w - fittingWidth) / 2.0, fittingWidth);
}

void MappingHeaderComponent::resized()
{
    // Proportions of the span's width w, placed from its left edge x0; the span is the whole
    // width whenever the height allows it.
    const auto span = getLayoutSpan();
    const auto x0 = span.getStart();
    const auto w = span.getLength();
    const bool isMasterView = macroComponent.getMasterButton().getToggleState();

    // At a span width of 1000 starting at 0, the panel is 250 wide, placed at 120 in the master
    // view and at 370 otherwise.
    macroComponent.setBounds ((int)(x0 + (isMasterView ? 0.12 : 0.37) * w), (int)(kPanelTopShare * w),
                              (int)(0.25 * w), (int)(kPanelHeightShare * w));
    const auto panel = macroComponent.getBounds().toDouble();

    // Beside the dials in the master view, else beyond the right edge.
    const double areaLeft = isMasterView ? panel.getX() + 1.05 * panel.getWidth() : (double)getWidth();
    listArea =
        juce::Rectangle<double> (areaLeft, panel.getY(), 2.0 * panel.getWidth(), panel.getHeight()).toFloat();
    innerListArea =
        listArea.withSizeKeepingCentre (0.98f * listArea.getWidth(), 0.85f * listArea.getHeight());

    layOutHeadings (x0, w);

    const auto area = listArea.toDouble();
    // Rows are 23.1 % of the list area's height, at least 1 pixel: a 100-high area gives rows of
    // 23.
    assignmentList.setRowHeight (juce::jmax (1, (int)(area.getHeight() * 0.33 * 0.7)));
    assignmentList.updateContent();
    assignmentList.setBounds ((int)innerListArea.getX(), (int)(area.getY() + 0.25 * area.getHeight()),
                              (int)innerListArea.getWidth(), (int)(0.7 * area.getHeight()));
}

void MappingHeaderComponent::layOutHeadings (double x0, double w)
{
    headingFont.setHeight ((float)(0.009 * w));
    for (auto& heading : headings)
        heading.setFont (headingFont);

    // Scaling the inner area's top by 1.18 places the headings further down the lower the area
    // sits.
    const int top = (int)(1.18 * (double)innerListArea.getY());
    const int height = (int)(0.01 * w);
    const double column = 0.12 * w;

    auto& macroName = headings[0];
    auto& name = headings[1];
    auto& minimum = headings[2];
    auto& maximum = headings[3];
    // Starts 5 % of the distance from x0 to the list area's left edge beyond that edge. With x0 at
    // 0, w at 1000 and listArea at 382.5, the macro name heading spans 401..521, the name heading
    // 521..666 and the minimum heading 666..752.
    macroName.setBounds ((int)(x0 + 1.05 * ((double)listArea.getX() - x0)), top, (int)column, height);
    name.setBounds (macroName.getRight(), top, (int)(column * 1.215), height);
    minimum.setBounds (name.getRight(), top, (int)(column * 0.72), height);
    // Starts 1.25 minimum-heading widths after the minimum heading's left edge: 666 + 1.25 × 86
    // gives 773.
    maximum.setBounds ((int)(1.25 * minimum.getWidth() + minimum.getX()), top, (int)(column * 0.72), height);
}

void MappingHeaderComponent::paint (juce::Graphics& g)
{
    const auto span = getLayoutSpan();
    const auto w = span.getLength();
    // The grip sits at 92 % of the height, and its size follows the span width: 60 by 1 pixel at
    // width 1000.
    const auto h = (double)getHeight();

    // The grip shows once any macro has a target.
    if (processor.getMacroMappingManager().getMacrosTree().getNumProperties() > 0 && grip.isValid())
        g.drawImage (grip,
                     juce::Rectangle<int> ((int)(span.getStart() + 0.47 * w), (int)(0.92 * h),
                                           (int)(0.06 * w), (int)(0.06 * w * 0.029))
                         .toFloat(),
                     juce::RectanglePlacement::stretchToFit);

    g.setColour (juce::Colour (Palette::mappingPanelBackground));
    g.fillRect (listArea);
    g.setColour (juce::Colour (Palette::mappingListBackground));
    g.fillRect (innerListArea);
}
