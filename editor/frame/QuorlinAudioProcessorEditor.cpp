#include "editor/frame/QuorlinAudioProcessorEditor.h"

#include "editor/frame/EditorBackdrop.h"
#include "editor/frame/ResizeSnapshot.h"
#include "editor/mapping/MappingHeaderComponent.h"
#include "editor/mapping/MidiHeaderComponent.h"
#include "editor/panel/QuorlinMainComponent.h"
#include "editor/statusbar/StatusBar.h"
#include "plugin_core/Constants.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/ProcessorGuiResources.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr float kMappingPanelShare = 0.06f * 3.0f; // a mapping panel takes 18 % of the height
constexpr float kScrollingShare = 0.9f;            // the view's part under a mapping panel
constexpr double kSettingsShare = 0.4;             // the settings page's part of the width
constexpr double kBrowserShare = 0.7;              // the preset browser's part of the height
} // namespace

QuorlinAudioProcessorEditor::QuorlinAudioProcessorEditor (KQPluginCore::AudioProcessorBase& processorToUse)
    : KQPluginCore::PluginEditorBase (processorToUse, std::make_unique<QuorlinMainComponent> (processorToUse))
{
    // Every pixel is painted: the backdrop, or the placeholder in its colours.
    setOpaque (true);

    // The panel comes whole: hidden until every picture of it (and the backdrop) is ready to be
    // drawn, then shown at once; at first open the pictures are still being decoded.
    view.setVisible (false);
    if (auto* panel = dynamic_cast<QuorlinMainComponent*> (mainComponent.get()))
        panel->onPicturesShown = [this] { showPanelWhenReady(); };

    statusBar->setVersionText (JucePlugin_VersionString);
    header.addActionListener (this);
    fitToDisplay();
    constructed = true;

    // The size it opens at is the size a host stores from now on, not only once it is resized; a
    // size stored before (this editor's last) stays until the editor is resized.
    if (processor.getEditorWidth() <= 0.0f || processor.getEditorHeight() <= 0.0f)
        processor.setEditorSize ((float)getWidth(), (float)getHeight());

    // Opened again, everything may be ready at once.
    showPanelWhenReady();
}

QuorlinAudioProcessorEditor::~QuorlinAudioProcessorEditor()
{
    if (auto* panel = dynamic_cast<QuorlinMainComponent*> (mainComponent.get()))
        panel->onPicturesShown = nullptr;
    header.removeActionListener (this);
}

void QuorlinAudioProcessorEditor::actionListenerCallback (const juce::String& message)
{
    if (!message.startsWith (KQConstants::guiStatePrefix))
        return;

    // "Gui_State_" alone names no state: the null identifier, shown as "Default".
    const auto name = message.substring (KQConstants::guiStatePrefix.length());
    setGuiState (name.isEmpty() ? juce::Identifier() : juce::Identifier (name));
}

void QuorlinAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (!hasBeenPainted)
    {
        // Told after the paint, never from inside it: what it sets off (a window of its own) is
        // no part of drawing.
        hasBeenPainted = true;
        juce::MessageManager::callAsync (
            [safeThis = juce::Component::SafePointer<QuorlinAudioProcessorEditor> (this)]
            {
                if (safeThis != nullptr && safeThis->onFirstShown)
                    safeThis->onFirstShown();
            });
    }

    // Painted for a snapshot, as laid out.
    const auto area = isLayoutPending() ? laidOutArea : getLocalBounds();

    // Until the panel is shown, a placeholder in the backdrop's own colours, so the backdrop
    // and the panel appear together.
    if (!isPanelShown || !sizedBackdrop.getPicture().isValid())
    {
        g.setGradientFill (juce::ColourGradient::vertical (
            juce::Colour (Palette::backdropPlaceholderTop), 0.0f,
            juce::Colour (Palette::backdropPlaceholderBottom), (float)area.getHeight()));
        g.fillAll();
        return;
    }

    // Not where the panel's own picture hides it (about two thirds of the editor): that part is
    // painted over at once.
    if (const auto* panel = dynamic_cast<const QuorlinMainComponent*> (&getMainComponent()))
    {
        const auto& viewport = view.getViewport();
        const auto hidden = getLocalArea (panel, panel->getOpaqueArea())
                                .getIntersection (getLocalArea (&viewport, viewport.getLocalBounds()));
        if (!hidden.isEmpty())
            g.excludeClipRegion (hidden);
    }

    // Prepared at the editor's size, a plain copy; while a new size is being prepared, the copy
    // of the last size stretched.
    sizedBackdrop.draw (g, area);
}

bool QuorlinAudioProcessorEditor::isLoadingPictures() const noexcept
{
    const auto* panel = dynamic_cast<const QuorlinMainComponent*> (&getMainComponent());
    return isLayoutPending() || sizedBackdrop.isPreparing() ||
           (panel != nullptr && panel->isLoadingPictures());
}

void QuorlinAudioProcessorEditor::prepareBackdrop()
{
    sizedBackdrop.prepare (SharedFrameCache::keyFor ("editor backdrop"), [] { return EditorBackdrop::get(); },
                           getLocalBounds(), ProcessorGuiResources::of (processor).getComponentRegistry(),
                           [this]
                           {
                               repaint();
                               showPanelWhenReady();
                           });
}

void QuorlinAudioProcessorEditor::showPanelWhenReady()
{
    // Wanted: the backdrop at some size (one of an earlier size stands in for a new one).
    if (isPanelShown || !constructed || (sizedBackdrop.isPreparing() && !sizedBackdrop.getPicture().isValid()))
        return;
    if (const auto* panel = dynamic_cast<const QuorlinMainComponent*> (&getMainComponent()))
        if (panel->isWaitingToShow())
            return;

    isPanelShown = true;
    view.setVisible (true);
    repaint();
}

bool QuorlinAudioProcessorEditor::isMappingPanelShown() const
{
    return guiState == KQConstants::guiStateMacroHeader || guiState == KQConstants::guiStateMacroMapping ||
           guiState == KQConstants::guiStateMacroMasterMapping;
}

void QuorlinAudioProcessorEditor::resized()
{
    if (constructed)
        processor.setEditorSize ((float)getWidth(), (float)getHeight());

    // Once shown, a new size waits until it has rested (kRestMs without another): while the size
    // changes step after step (the corner dragged, or a host resizing its window from its own
    // frame, which this editor cannot see being dragged), laying out and painting its hundreds of
    // pictures at every step would take the host's thread several times what the step leaves.
    // Meanwhile the editor shows itself as last laid out. A size set before the editor was first
    // painted is laid out at once; so is a view state (or a panel made), which changes no size.
    const auto isNewSize = getLocalBounds() != lastSize;
    lastSize = getLocalBounds();
    if (hasBeenPainted && isNewSize)
    {
        if (getCachedComponentImage() == nullptr)
            setCachedComponentImage (new ResizeSnapshot (*this, laidOutArea));
        startTimer (PictureLoader::kRestMs);
        return;
    }

    layOut();
}

void QuorlinAudioProcessorEditor::layOut()
{
    stopTimer();
    laidOutArea = getLocalBounds();

    // The largest picture, asked for first (the panel's own come with its layout below).
    prepareBackdrop();

    const int w = getWidth();
    const int h = getHeight();
    const bool macroPanel = isMappingPanelShown();
    const bool midiPanel = guiState == KQConstants::guiStateMidiMapping;
    const float panelHeight = kMappingPanelShare * (float)h;

    // The header and the two mapping panels from the top; a panel not shown gets no height.
    juce::FlexBox column;
    column.flexDirection = juce::FlexBox::Direction::column;
    column.flexWrap = juce::FlexBox::Wrap::noWrap;
    column.alignContent = juce::FlexBox::AlignContent::center;
    column.alignItems = juce::FlexBox::AlignItems::stretch;
    column.justifyContent = juce::FlexBox::JustifyContent::flexStart;
    column.items.add (juce::FlexItem (header).withMinWidth ((float)w).withMinHeight ((float)kHeaderHeight));
    column.items.add (juce::FlexItem (*mappingHeader)
                          .withMinWidth ((float)w)
                          .withMinHeight (macroPanel ? panelHeight : 0.0f)
                          .withHeight (0.0f));
    column.items.add (juce::FlexItem (*midiHeader)
                          .withMinWidth ((float)w)
                          .withMinHeight (midiPanel ? panelHeight : 0.0f)
                          .withHeight (midiPanel ? (float)midiHeader->getHeight() : 0.0f));
    column.performLayout (getLocalBounds());

    layOutPanel();

    // Out of sight while the sound is on; over everything below the header while it is off.
    if (header.isSoundOn())
        soundOffCover.setBounds (-w, 0, w, h);
    else
        soundOffCover.setBounds (0, header.getHeight(), w, h);

    if (settingsPage != nullptr)
        settingsPage->setBounds ((int)(w - kSettingsShare * w), kHeaderHeight, (int)(kSettingsShare * w),
                                 h - kHeaderHeight);

    if (presetBrowser != nullptr)
        presetBrowser->setBounds (0, kHeaderHeight + 1, w, (int)(kBrowserShare * h - kHeaderHeight));
    statusBar->setBounds (0, h - kStatusBarHeight, w, kStatusBarHeight);

    // Live again, repainted whole.
    if (getCachedComponentImage() != nullptr)
        setCachedComponentImage (nullptr);
}

void QuorlinAudioProcessorEditor::layOutPanel()
{
    const int w = getWidth();
    const int h = getHeight();
    const bool macroPanel = isMappingPanelShown();
    const bool midiPanel = guiState == KQConstants::guiStateMidiMapping;

    // The view starts in the middle of the shown panel, which is drawn over its top half.
    auto& mainView = getMainView();
    mainView.setContentSize ((float)w, (float)h);
    mainView.setFactors (1.0f, macroPanel || midiPanel ? kScrollingShare : 1.0f);
    mainView.resized();
    int viewTop = 0;
    if (macroPanel)
        viewTop = (int)((float)mappingHeader->getY() + (float)mappingHeader->getHeight() / 2.0f);
    else if (midiPanel)
        viewTop = (int)((float)midiHeader->getY() + (float)midiHeader->getHeight() / 2.0f);
    mainView.setBounds (0, viewTop, w, h);
}

void QuorlinAudioProcessorEditor::timerCallback()
{
    layOut();
}
