#include "editor/panel/QuorlinMainComponent.h"

#include "editor/lcd/LCDAmpComp.h"
#include "editor/lcd/LCDDisplayComp.h"
#include "editor/lcd/LCDFilterComp.h"
#include "editor/lcd/LCDLfoComp.h"
#include "editor/lcd/LCDOscComp.h"
#include "editor/lcd/LCDPictures.h"
#include "editor/lcd/LCDVibratoUnisonComp.h"
#include "editor/panel/OnScreenAlert.h"
#include "ui_kit/description/ResourcesFolder.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/ProcessorGuiResources.h"
#include "ui_kit/controls/ResizableImageButtonComp.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/SharedFrameCache.h"
#include "ui_kit/lookandfeel/Palette.h"
#include "ui_kit/macros/MacroAssignment.h"
#include "ui_kit/overlays/ExtendedCompMappingManager.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
const juce::String kSectionParameterId{"1group_Selection"};
const juce::String kSectionButtonPrefix{"1group_Selection"};
const juce::String kBackgroundPicture{"Images/Background/background.png"};
const juce::String kBackground2xPicture{"Images/Background/background_2x.png"};
const juce::String kResourcesFolderName{"Resources"};

// The panel's current area: the middle 90 % of its width and 80 % of its height.
constexpr float kAreaLeft = 0.05f;
constexpr float kAreaTop = 0.1f;
constexpr float kAreaWidth = 0.9f;
constexpr float kAreaHeight = 0.8f;
// Below this many pixels of current area the controls keep their bounds.
constexpr float kMinimumAreaSide = 100.0f;

// The keyboard's back panel holds 36 white keys; below 10 pixels a key falls back to 30.
constexpr float kWhiteKeysOnPanel = 36.0f;
constexpr float kMinimumKeyWidth = 10.0f;
constexpr float kDefaultKeyWidth = 30.0f;
constexpr float kBlackKeyLength = 0.6432f;
constexpr int kMiddleCOctave = 4;
constexpr int kComputerKeyBaseOctave = 5;

/** The filter-mode buttons; each pair (plain, "_type2") lies at the same place. */
const std::array<const char*, 4> kFilterModeFamilies{"LP", "BP", "HP", "Formant"};

/** The 1x panel picture is never drawn (the 2x one is, at any size); only its rectangle is
    wanted, so its pixels are not decoded. */
juce::Rectangle<float> readDesignArea()
{
    return ResourcePictures::readSize (ResourcePictures::resolve (kBackgroundPicture)).toFloat();
}


/** Where a filter-mode button sits in the panel's list: filter by filter, family by family,
    the plain button before its twin. */
constexpr size_t filterModeSlot (int filterIndex, int family, bool isType2)
{
    return (size_t)((filterIndex * (int)kFilterModeFamilies.size() + family) * 2 + (isType2 ? 1 : 0));
}

juce::String filterModeButtonName (int filter, int family, bool isType2)
{
    return "Filter" + juce::String (filter) + " Mode_" + kFilterModeFamilies[(size_t)family] +
           (isType2 ? "_type2" : "");
}
} // namespace

QuorlinMainComponent::QuorlinMainComponent (KQPluginCore::AudioProcessorBase& processorToUse)
    : MainComponent (processorToUse, readDesignArea()), processor (processorToUse),
      keyboard (processorToUse.getKeyboardState()),
      backgroundFile (ResourcePictures::resolve (kBackground2xPicture)),
      backgroundKey (SharedFrameCache::keyFor ("picture\n" + backgroundFile.getRelativePathFrom (ResourcesFolder::get()))),
      backgroundSourceSize (ResourcePictures::readSize (backgroundFile))
{
    // Looked up once for everything this constructor reads (the base's controls were made inside
    // the editor's own scope, or looked it up themselves).
    const ResourcesFolder::Scope resourcesFolder;
    auto& resources = ProcessorGuiResources::of (processor);
    const auto& parser = resources.getGuiXmlParser();
    auto& registry = resources.getComponentRegistry();

    if (ResourcesFolder::get().getFileName() != kResourcesFolderName)
        showMissingResourcesWarning();

    keyboardBackPanel =
        std::make_unique<ResizableImageBackgroundComp> ("keyboardBackPanel", &parser, &registry);
    addAndMakeVisible (*keyboardBackPanel);
    keyboardBackPanel->setDesignArea (getDesignArea());

    keyboard.setDesignArea (getDesignArea());
    keyboard.setKeyRange();
    keyboard.setOctaveForMiddleC (kMiddleCOctave);
    // The computer keyboard plays no notes: the base octave is set, then every key mapping goes.
    keyboard.setKeyPressBaseOctave (kComputerKeyBaseOctave);
    keyboard.clearKeyMappings();
    keyboard.buildKeysFromGui (parser, &registry);
    if (keyboard.getKeyWidth() != kDefaultKeyWidth)
        keyboard.setKeyWidth (kDefaultKeyWidth);
    if (keyboard.getBlackNoteLengthProportion() != kBlackKeyLength)
        keyboard.setBlackNoteLengthProportion (kBlackKeyLength);
    addAndMakeVisible (keyboard);

    lcdDisplay = std::make_unique<ResizableImageBackgroundComp> ("lcdDisplay", &parser, &registry);
    addAndMakeVisible (*lcdDisplay);
    lcdDisplay->setDesignArea (getDesignArea());

    linkParamsWithAttachments();
    addKeyListener (this);

    for (auto* control : getControls())
    {
        control->addChangeListener (this);
        control->setIsButton (false);
        refreshControlMappingFlag (control);
        // Pictures decoded after the first layout: place the control at once, as a layout would.
        control->onFramesArrived = [this] (ResizableImageComponent& arrived)
        {
            layoutControl (arrived, getCurrentArea());
            if (auto* overlay = arrived.getOverlay())
                overlay->setScaledBounds (1.0f, 1.0f, 1.0f, 1.0f);
        };
        control->onPicturesReady = [this] (ResizableImageComponent&) { reportIfPicturesShown(); };
    }
    keyboard.onPicturesReady = [this] { reportIfPicturesShown(); };

    for (int filter = 0; filter < 2; ++filter)
        for (int family = 0; family < (int)kFilterModeFamilies.size(); ++family)
            for (const auto isType2 : {false, true})
                filterModeButtons[filterModeSlot (filter, family, isType2)] =
                    registry.getComponent (filterModeButtonName (filter + 1, family, isType2));
    updateFilterModeButtons();

    for (int lfo = 0; lfo < 2; ++lfo)
    {
        const auto prefix = "LFO" + juce::String (lfo + 1);
        auto& knobs = lfos[(size_t)lfo];
        knobs.syncParameterId = prefix + " Sync";
        knobs.freeRate = findControl (prefix + " Rate Free");
        knobs.syncRate = findControl (prefix + " Rate Sync");

        // A control bound as a button (the marks were all reset above; they come back below).
        auto* syncControl = findControl (knobs.syncParameterId);
        const auto& bound = getButtonControls();
        if (syncControl != nullptr && std::find (bound.begin(), bound.end(), syncControl) != bound.end())
            if (auto* buttonControl = dynamic_cast<ResizableImageButtonComp*> (syncControl))
            {
                knobs.syncButton = buttonControl->getButton();
                knobs.syncButton->addListener (this);
            }

        // Follows the parameter tree, which the parameter state updates on the message thread
        // after any change: automation, preset loads and restores move the knobs as clicks do.
        lfoSyncValues[(size_t)lfo].referTo (
            processor.getParameterState().getParameterAsValue (knobs.syncParameterId));
        lfoSyncValues[(size_t)lfo].addListener (this);
        updateLfoSyncVisibility (lfo);
    }

    registerPages();

    for (auto* control : getButtonControls())
    {
        control->addChangeListener (this);
        control->setIsButton (true);
        refreshControlMappingFlag (control);
        registerGroupButton (control);
    }

    getMidiHeader().addChangeListener (this);
    getMappingHeader().addChangeListener (this);
    refreshValue.referTo (processor.getRefreshValue());
    refreshValue.addListener (this);
    midiActivityValue.referTo (processor.getMidiActivityValue());
    midiActivityValue.addListener (this);
    for (auto* overlay : getOverlayRegistry()->getRegisteredOverlays())
        overlay->addChangeListener (this);

    selectPageFromParameter();

    // The pages share the display's glass; a page made later is given it when made.
    requestPicture (LCDPictures::kBackground,
                    [this] (const SharedFrames& picture)
                    {
                        displayGlass = ResourcePictures::pictureOf (picture);
                        for (auto* page : pages)
                            page->setBackgroundPicture (displayGlass);
                    });
}

QuorlinMainComponent::~QuorlinMainComponent()
{
    removeKeyListener (this);
    getMidiHeader().removeChangeListener (this);
    getMappingHeader().removeChangeListener (this);
    refreshValue.removeListener (this);
    midiActivityValue.removeListener (this);
    for (auto& value : lfoSyncValues)
        value.removeListener (this);
    for (auto& knobs : lfos)
        if (knobs.syncButton != nullptr)
            knobs.syncButton->removeListener (this);

    auto* registry = getOverlayRegistry();
    for (auto* overlay : registry->getRegisteredOverlays())
        overlay->removeChangeListener (this);
    keyboard.onPicturesReady = nullptr;
    for (auto* control : getControls())
    {
        control->removeChangeListener (this);
        control->onFramesArrived = nullptr;
        control->onPicturesReady = nullptr;
    }

    // The LCD fields' overlays go before the pages that hold them; the registry itself goes with
    // the base.
    registry->clearRegisteredComponents();

    for (auto* page : pages)
        removeChildComponent (page);
    pages.clear (true);
    pageKeysByButton.clear();
    pagesByKey.clear();
}

void QuorlinMainComponent::showMissingResourcesWarning()
{
    juce::LookAndFeel::getDefaultLookAndFeel().setColour (
        juce::AlertWindow::backgroundColourId, juce::Colour (Palette::missingResourcesAlertBackground));
    // Shown later on the message thread, never from here: a plug-in host may build the editor on
    // its own thread while holding the message thread's lock, and showing a box from such a
    // thread waits for the message thread, which waits for the lock. And only once the host has
    // mapped the window the panel lives in, or that window would cover it.
    missingResourcesAlert =
        std::make_unique<OnScreenAlert> (*this, juce::MessageBoxOptions()
                                                    .withIconType (juce::MessageBoxIconType::WarningIcon)
                                                    .withTitle (kMissingResourcesTitle)
                                                    .withMessage (kMissingResourcesText)
                                                    .withButton ("Cancel"));
}

void QuorlinMainComponent::requestPicture (const juce::String& relativePath, std::function<void (const SharedFrames&)> show)
{
    // Read-only pictures: one decoded copy for every processor, decoded off the message thread
    // (under the key of the file's picture), kept for the processor's later editors.
    const auto file = ResourcePictures::resolve (relativePath);
    const auto root = ResourcesFolder::get();
    const auto key = SharedFrameCache::keyFor ("picture\n" + file.getRelativePathFrom (root));

    picturesLoader.request (
        key,
        [file]
        {
            FrameMap picture;
            if (auto decoded = ResourcePictures::read (file); decoded.isValid())
                picture[0] = std::move (decoded);
            return picture;
        },
        [this, show = std::move (show)] (SharedFrames arrived)
        {
            ProcessorGuiResources::of (processor).getComponentRegistry().keepPictures ({arrived});
            show (arrived);
            keptPictures.push_back (std::move (arrived));
            reportIfPicturesShown();
        });
}

juce::Rectangle<int> QuorlinMainComponent::getBackgroundArea() const
{
    if (backgroundSourceSize.isEmpty())
        return {};

    // Centred in the current area, proportions kept, at whole pixels.
    const auto area = juce::RectanglePlacement (backgroundPlacement)
                          .appliedTo (backgroundSourceSize.toFloat(), getCurrentArea());
    return {juce::roundToInt (area.getX()), juce::roundToInt (area.getY()), juce::roundToInt (area.getWidth()),
            juce::roundToInt (area.getHeight())};
}

void QuorlinMainComponent::prepareBackground()
{
    // Read-only, so one copy at a size serves every processor of the process.
    sizedBackground.prepare (backgroundKey, [file = backgroundFile] { return ResourcePictures::read (file); },
                             getBackgroundArea(), ProcessorGuiResources::of (processor).getComponentRegistry(),
                             [this]
                             {
                                 repaint();
                                 reportIfPicturesShown();
                             });
}

bool QuorlinMainComponent::isLoadingPictures() const
{
    if (picturesLoader.isLoading() || sizedBackground.isPreparing() || keyboard.isLoadingPictures())
        return true;
    for (const auto* control : getControls())
        if (control->isLoadingFrames())
            return true;
    return false;
}

bool QuorlinMainComponent::isWaitingToShow() const
{
    // Pictures of an earlier size stand in for those of a new one.
    if (picturesLoader.isLoading() || (sizedBackground.isPreparing() && !sizedBackground.getPicture().isValid()) ||
        keyboard.isWaitingToShow())
        return true;
    for (const auto* control : getControls())
        if (control->isWaitingToShow())
            return true;
    return false;
}

void QuorlinMainComponent::reportIfPicturesShown()
{
    if (onPicturesShown && !isWaitingToShow())
        onPicturesShown();
}

void QuorlinMainComponent::registerPages()
{
    auto& overlays = *getOverlayRegistry();
    auto add = [this] (std::initializer_list<const char*> keys, std::function<LCDDisplayComp*()> make)
    {
        for (const auto* key : keys)
            pageMakers[key] = {*keys.begin(), make};
    };

    add ({"Osc1"}, [this, &overlays] { return new LCDOscComp ("Osc1", processor, overlays); });
    add ({"Osc2"}, [this, &overlays] { return new LCDOscComp ("Osc2", processor, overlays); });
    add ({"Filter1"}, [this, &overlays] { return new LCDFilterComp ("Filter1", processor, overlays); });
    add ({"Filter2"}, [this, &overlays] { return new LCDFilterComp ("Filter2", processor, overlays); });
    add ({"Amp1"}, [this, &overlays] { return new LCDAmpComp ("Amp1", processor, overlays); });
    add ({"Amp2"}, [this, &overlays] { return new LCDAmpComp ("Amp2", processor, overlays); });
    add ({"LFO1", "LFO2"}, [this, &overlays] { return new LCDLfoComp ("LFO1", processor, overlays); });
    add ({"Master", "Vibrato"},
         [this, &overlays] { return new LCDVibratoUnisonComp ("Master", processor, overlays); });
}

LCDDisplayComp* QuorlinMainComponent::makePage (const juce::String& key)
{
    if (const auto built = pagesByKey.find (key); built != pagesByKey.end())
        return built->second;

    auto& overlays = *getOverlayRegistry();
    const auto overlaysBefore = overlays.getRegisteredOverlays().size();

    // A section key of no known page gets a plain, empty page of its own.
    const auto maker = pageMakers.find (key);
    auto* page = pages.add (maker != pageMakers.end() ? maker->second.make()
                                                      : new LCDDisplayComp (key, processor, overlays));
    if (maker != pageMakers.end())
    {
        for (const auto& [otherKey, otherMaker] : pageMakers)
            if (otherMaker.firstKey == maker->second.firstKey)
                pagesByKey[otherKey] = page;
    }
    else
    {
        pagesByKey[key] = page;
    }

    addChildComponent (page);
    page->setDesignArea (getDesignArea());
    if (displayGlass.isValid())
        page->setBackgroundPicture (displayGlass);
    placePage (*page);

    // Its fields' overlays report their clicks, and follow the mapping view shown now.
    const auto& registered = overlays.getRegisteredOverlays();
    for (auto i = overlaysBefore; i < registered.size(); ++i)
        registered[i]->addChangeListener (this);
    if (isMidiLearnMode() || isMacroAssignMode())
    {
        overlays.setOverlaysMode (1);
        if (isMidiLearnMode())
            getMidiHeader().refresh();
        else
            getMappingHeader().refresh();
    }
    return page;
}

void QuorlinMainComponent::placePage (LCDDisplayComp& page)
{
    const auto area = getCurrentArea();
    if (area.getWidth() < kMinimumAreaSide || area.getHeight() < kMinimumAreaSide || lcdDisplay == nullptr)
        return;

    page.setCurrentArea (area);
    page.setBounds (lcdDisplay->getScaledBounds().getSmallestIntegerContainer());
}

void QuorlinMainComponent::registerGroupButton (ResizableImageComponent* control)
{
    if (control == nullptr || !control->getName().startsWith (kSectionButtonPrefix))
        return;

    groupButtons.push_back (control);
    if (pageKeysByButton.count (control) != 0)
        return;

    // The page is made when it is first shown.
    const auto& name = control->getName();
    const auto underscore = name.lastIndexOfChar ('_');
    pageKeysByButton[control] = underscore >= 0 ? name.substring (underscore + 1) : name;
}

void QuorlinMainComponent::selectPageFromParameter()
{
    const auto value = processor.getParameterValue (kSectionParameterId);
    const auto numButtons = (int)groupButtons.size();
    if (numButtons == 0)
        return;

    int index = 0;
    if (value >= (float)numButtons)
        index = numButtons - 1;
    else if (value < 1.0f)
        index = 0;
    else
        index = (int)value - 1;

    showPageForButton (groupButtons[(size_t)index]);
}

void QuorlinMainComponent::showPageForButton (ResizableImageComponent* sectionButton)
{
    if (sectionButton == nullptr)
        return;

    // The page that stays shown is left alone: hiding it, even for a moment, would take the
    // keyboard focus from its fields and close a text edit half-way.
    const auto found = pageKeysByButton.find (sectionButton);
    auto* shown = found != pageKeysByButton.end() ? makePage (found->second) : nullptr;
    for (auto* page : pages)
        if (page != shown)
            page->setVisible (false);

    if (shown != nullptr)
        shown->setVisible (true);
}

LCDDisplayComp* QuorlinMainComponent::getVisiblePage() const
{
    for (auto* page : pages)
        if (page->isVisible())
            return page;
    return nullptr;
}

LCDDisplayComp* QuorlinMainComponent::getPage (const juce::String& key)
{
    if (pageMakers.count (key) != 0 || pagesByKey.count (key) != 0)
        return makePage (key);
    for (const auto& [button, buttonKey] : pageKeysByButton)
        if (buttonKey == key)
            return makePage (key);
    return nullptr;
}

void QuorlinMainComponent::updateFilterModeButtons()
{
    for (int filter = 0; filter < 2; ++filter)
    {
        const auto mode = (int)processor.getParameterValue ("Filter" + juce::String (filter + 1) + " Mode");
        // Odd modes are the plain family members, even ones their "_type2" twins.
        const bool showsPlain = (mode % 2) != 0;

        for (int family = 0; family < (int)kFilterModeFamilies.size(); ++family)
        {
            auto* plain = filterModeButtons[filterModeSlot (filter, family, false)];
            auto* type2 = filterModeButtons[filterModeSlot (filter, family, true)];
            if (plain == nullptr || type2 == nullptr)
                continue;
            plain->setVisible (showsPlain);
            type2->setVisible (!showsPlain);
        }
    }
}

void QuorlinMainComponent::updateLfoSyncVisibility (int lfoIndex)
{
    if (!juce::isPositiveAndBelow (lfoIndex, (int)lfos.size()))
        return;

    const auto& knobs = lfos[(size_t)lfoIndex];
    if (knobs.syncButton == nullptr || knobs.freeRate == nullptr || knobs.syncRate == nullptr)
        return;

    const bool isSynced = processor.getParameterValue (knobs.syncParameterId) > 0.0f;
    if (knobs.syncRate->isVisible() == isSynced && knobs.freeRate->isVisible() == !isSynced)
        return; // every refresh asks; only a change needs the layout

    knobs.syncRate->setVisible (isSynced);
    knobs.freeRate->setVisible (!isSynced);
    resized();
}

void QuorlinMainComponent::refreshControlMappingFlag (ResizableImageComponent* control)
{
    if (control == nullptr)
        return;

    const auto& id = control->getComponentID();
    for (const auto& entry : processor.getMidiMappingManager().getEntries())
        if (entry.parameterId == id && entry.channel != -1)
            control->setMidiMapped (true);

    auto& macros = processor.getMacroMappingManager();
    for (int macro = 1; macro <= MacroMappingManager::kNumMacros; ++macro)
        if (macros.getAssignedParameters (macro).contains (id))
            control->setMacroMapped (true);
}

void QuorlinMainComponent::remarkAllControls()
{
    auto unmark = [] (ResizableImageComponent* control)
    {
        control->setMidiMapped (false);
        control->setMacroMapped (false);
        control->setHighlightMode (MappingMarks::kPlainMode);
    };

    for (auto* control : getControls())
        unmark (control);
    for (auto* control : getButtonControls())
        unmark (control);
    for (auto* control : getControls())
        refreshControlMappingFlag (control);
    for (auto* control : getButtonControls())
        refreshControlMappingFlag (control);
}

void QuorlinMainComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &getMidiHeader() || source == &getMappingHeader())
    {
        remarkAllControls();
        return;
    }

    handleMappingClick (source);

    if (auto* control = dynamic_cast<ResizableImageComponent*> (source))
        selectSectionOf (*control);
}

void QuorlinMainComponent::handleMappingClick (juce::ChangeBroadcaster* source)
{
    auto* control = dynamic_cast<ResizableImageComponent*> (source);
    auto* overlay = dynamic_cast<ExtendedUIOverlayComp*> (source);

    if (isMidiLearnMode())
    {
        auto& learn = processor.getMidiMappingManager();
        if (control != nullptr)
            learn.armLearn (control->getComponentID());
        else if (overlay != nullptr)
            learn.armLearn (overlay->getMappingName());
        getMidiHeader().refresh();
    }

    // Only what the view marks with an overlay can be assigned: a click on anything else (an
    // on/off switch, a section frame) is its ordinary click, and the armed macro stays armed.
    if (isMacroAssignMode() && showsOverlay (control, overlay))
    {
        auto& macros = processor.getMacroMappingManager();
        const auto& assignFlags = getMacroAssignFlags();
        if (control != nullptr)
        {
            control->setMacroMapped (false);
            control->setHighlightMode (MappingMarks::kPlainMode);
            MacroAssignment::assignControlToMacro (macros, *control, *assignFlags[0], *assignFlags[1],
                                                   *assignFlags[2], *assignFlags[3]);
        }
        else if (overlay != nullptr)
        {
            MacroAssignment::assignOverlayToMacro (macros, *overlay, *assignFlags[0], *assignFlags[1],
                                                   *assignFlags[2], *assignFlags[3]);
        }

        // Each button going off sends its view-state message: the editor returns to the macro
        // header view.
        auto& macroPanel = getMappingHeader().getMacroComponent();
        for (auto* button : macroPanel.getAssignButtonList())
            button->setToggleState (false, juce::sendNotification);
        macroPanel.updateMacroLabels();
        getMappingHeader().refresh();
    }
}

bool QuorlinMainComponent::showsOverlay (const ResizableImageComponent* control,
                                         const ExtendedUIOverlayComp* overlay)
{
    if (control != nullptr)
        return control->getOverlay() != nullptr && control->getOverlay()->isVisible();
    return overlay != nullptr && overlay->isVisible() && overlay->getMode() > 0;
}

void QuorlinMainComponent::selectSectionOf (ResizableImageComponent& control)
{
    const auto bounds = control.getBounds();
    for (auto* sectionButton : groupButtons)
    {
        if (!sectionButton->getBounds().contains (bounds))
            continue;

        if (auto* buttonControl = dynamic_cast<ResizableImageButtonComp*> (sectionButton))
            buttonControl->getButton()->setToggleState (true, juce::sendNotification);
        showPageForButton (sectionButton);
        return;
    }
}

void QuorlinMainComponent::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    const auto groupId = button->getRadioGroupId();
    if (button->getToggleState() && groupId > 0)
    {
        const auto found = getRadioGroups().find (groupId);
        if (found != getRadioGroups().end() && found->second.contains (button))
            for (auto* other : found->second)
                if (other != button)
                    other->setToggleState (false, juce::sendNotification);
    }

    if (auto* parent = button->getParentComponent())
        for (int lfo = 0; lfo < (int)lfos.size(); ++lfo)
            if (parent->getName() == lfos[(size_t)lfo].syncParameterId)
                updateLfoSyncVisibility (lfo);
}

void QuorlinMainComponent::valueChanged (juce::Value& value)
{
    // Notes that came with the audio (MIDI input, the on-screen keyboard's own) are shown now.
    if (value.refersToSameSourceAs (midiActivityValue))
        keyboard.checkKeysNow();

    for (int lfo = 0; lfo < (int)lfoSyncValues.size(); ++lfo)
        if (value.refersToSameSourceAs (lfoSyncValues[(size_t)lfo]))
        {
            updateLfoSyncVisibility (lfo);
            return;
        }

    updateFilterModeButtons();
    selectPageFromParameter();
    // After a preset load or restore the sync switches may have moved too.
    for (int lfo = 0; lfo < (int)lfos.size(); ++lfo)
        updateLfoSyncVisibility (lfo);

    // A learn completes with MIDI activity; a restore or preset load replaces the whole table.
    // Other refreshes leave the rows alone, so a range being typed into a row is not lost.
    if (isMidiLearnMode() &&
        (value.refersToSameSourceAs (midiActivityValue) || !getMidiHeader().getModel().matchesTable()))
        getMidiHeader().refresh();
    if (isMacroAssignMode() || isMacroHeaderMode())
        getMappingHeader().refresh();
}

bool QuorlinMainComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (keyboard.hasKeyboardFocus (false))
        return false;
    return keyboard.keyPressed (key);
}

bool QuorlinMainComponent::keyStateChanged (bool isKeyDown, juce::Component*)
{
    if (keyboard.hasKeyboardFocus (false))
        return false;
    return keyboard.keyStateChanged (isKeyDown);
}

juce::Rectangle<float> QuorlinMainComponent::getCurrentArea() const
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    return {kAreaLeft * w, kAreaTop * h, kAreaWidth * w, kAreaHeight * h};
}

void QuorlinMainComponent::layoutControl (ResizableImageComponent& control, juce::Rectangle<float> area)
{
    if (area.getWidth() < kMinimumAreaSide || area.getHeight() < kMinimumAreaSide)
        return;

    control.setCurrentArea (area);
    const auto bounds = control.getScaledBounds();
    control.setScaledBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void QuorlinMainComponent::resized()
{
    const auto area = getCurrentArea();
    if (area.getWidth() < kMinimumAreaSide || area.getHeight() < kMinimumAreaSide)
        return;

    // The largest picture of the panel, asked for first: the longest to prepare.
    prepareBackground();

    // A component moved in a window on the screen asks the window system whether the window is
    // minimised (the framework's isShowing), a round trip to the X server for each of the
    // panel's several hundred: laid out hidden, they ask nothing, and the panel is shown again
    // and repainted whole, as a new size needs anyway. Not while a field of the panel has the
    // keyboard focus, which hiding would take away.
    const auto hideWhileLayingOut = isVisible() && !hasKeyboardFocus (true) && isShowing();
    if (hideWhileLayingOut)
        setVisible (false);

    for (auto& [parameter, control] : getControlsByParameter())
        layoutControl (*control, area);
    for (const auto& [parameter, overlay] : getOverlaysByParameter())
        overlay->setScaledBounds (1.0f, 1.0f, 1.0f, 1.0f);

    layoutControl (*keyboardBackPanel, area);
    const auto backPanel = keyboardBackPanel->getScaledBounds();
    const auto keyWidth = backPanel.getWidth() / kWhiteKeysOnPanel > kMinimumKeyWidth
                              ? backPanel.getWidth() / kWhiteKeysOnPanel
                              : kDefaultKeyWidth;
    if (keyboard.getKeyWidth() != keyWidth)
        keyboard.setKeyWidth (keyWidth);
    keyboard.setCurrentArea (area);
    keyboard.setScaledBounds (backPanel.getX(), backPanel.getY(), backPanel.getWidth(),
                              backPanel.getHeight());

    layoutControl (*lcdDisplay, area);
    for (auto* page : pages)
        placePage (*page);

    if (hideWhileLayingOut)
        setVisible (true);
}

void QuorlinMainComponent::paint (juce::Graphics& g)
{
    // Nothing but the panel picture: the editor's backdrop shows around it. Prepared at the size
    // it is drawn at, a plain copy; while a new size is being prepared, the copy of the last
    // size stretched.
    sizedBackground.draw (g, getBackgroundArea());
}
