#pragma once

#include "editor/panel/MainComponent.h"
#include "ui_kit/controls/KQMidiKeyboardComp.h"
#include "ui_kit/controls/PictureLoader.h"
#include "ui_kit/controls/ResizableImageBackgroundComp.h"
#include "ui_kit/controls/SizedPicture.h"
#include "ui_kit/description/ImageFrameSet.h"

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class ExtendedUIOverlayComp;
class LCDDisplayComp;
class OnScreenAlert;

/** The synth panel: the image controls of MainComponent over the large background picture,
    plus the on-screen keyboard (notes 36 to 96) on its back panel, the LCD display with one page
    per section, and the ten section buttons ("1group_Selection_<key>") that choose the page
    through the host parameter "1group_Selection".

    Rules it keeps on every change, whatever made it (a click, automation, a preset load, a host
    state restore):
    - the page shown is the page of "1group_Selection";
    - of each filter-mode pair (plain and "_type2" button at the same place) only the one of the
      current mode's family shows;
    - of each LFO's two rate knobs only the free one shows while its sync is "Hz", only the
      synchronised one while it is "Note".

    In the MIDI-learn view a click on a control or an LCD-field overlay arms a learn for its
    parameter; in the macro-assign view a click on what the view marks with an overlay (a knob,
    an LCD field) goes to the armed macro, and any other click (an on/off switch) assigns
    nothing. A click on any control also selects the section whose frame holds it.

    A section's page is made the first time it is shown (opening the editor builds the page on
    show only), and from then on kept, laid out and refreshed like the others.

    Controls whose pictures arrive after the first layout are laid out again by the panel at
    once. The panel picture and the display's glass are read on a picture worker and drawn when
    they arrive, so opening the editor never waits for them; the panel picture is kept only at
    the size it is drawn at, prepared there once per size. onPicturesShown tells the owner when
    the last picture has arrived, so the editor can show the whole panel at once. When the
    resources folder is missing the user is warned with an asynchronous message box, shown over
    the panel once it is on screen; the panel is built all the same.

    Message thread only.
*/
class QuorlinMainComponent : public MainComponent,
                             public juce::Slider::Listener,
                             public juce::Button::Listener,
                             public juce::KeyListener,
                             public juce::Value::Listener
{
public:
    /** Number of filter-mode buttons: four pairs for each of the two filters. */
    static constexpr int kNumFilterModeButtons = 16;
    /** Title of the missing-resources warning. */
    static constexpr const char* kMissingResourcesTitle = "Kestrovan: ALERT!";
    static constexpr const char* kMissingResourcesText =
        "We can't seem to find important resources to properly load the plugin and its GUI. These "
        "resources were probably accidentaly deleted from Documents/Kestrovan, so please re-install "
        "this plugin to fix!";

    /** The processor must outlive the panel. Throws std::out_of_range when the processor lacks
        one of the parameters the panel is built around ("1group_Selection", "Filter1 Mode",
        "Filter2 Mode", "LFO1 Sync", "LFO2 Sync"). Message thread. */
    explicit QuorlinMainComponent (KQPluginCore::AudioProcessorBase& processor);
    ~QuorlinMainComponent() override;

    /** Shows the page of the section parameter's current value. */
    void selectPageFromParameter();
    /** Hides every page, then shows the button's page (nothing for null). */
    void showPageForButton (ResizableImageComponent* sectionButton);
    /** One of each filter-mode pair, from the modes' current values. */
    void updateFilterModeButtons();
    /** LFO `lfoIndex` (0 or 1): the rate knob its sync switch chooses; lays the panel out. */
    void updateLfoSyncVisibility (int lfoIndex);
    /** Adds a section button ("1group_Selection_<key>") and its page; ignores other controls. */
    void registerGroupButton (ResizableImageComponent* control);
    /** Sets (never clears) the control's MIDI-mapped and macro-mapped marks from the models. */
    void refreshControlMappingFlag (ResizableImageComponent* control);

    /** The page shown now (null when none). */
    LCDDisplayComp* getVisiblePage() const;
    /** The page of a section key ("Osc1", "LFO2" ...), made if it was not made yet; null for a
        key no page or section button knows. */
    LCDDisplayComp* getPage (const juce::String& key);
    const std::vector<ResizableImageComponent*>& getGroupButtons() const noexcept { return groupButtons; }
    KQMidiKeyboardComp& getKeyboard() noexcept { return keyboard; }
    ResizableImageBackgroundComp* getKeyboardBackPanel() const noexcept { return keyboardBackPanel.get(); }
    ResizableImageBackgroundComp* getLcdDisplay() const noexcept { return lcdDisplay.get(); }
    /** The panel picture drawn behind the controls (the 2x one at the size drawn, shared by
        every processor showing it at that size); null until it has first been prepared. */
    const juce::Image& getBackgroundPicture() const noexcept { return sizedBackground.getPicture(); }
    /** Where the panel picture as drawn now hides everything beneath it, in the panel's
        coordinates; empty when nowhere for sure. */
    juce::Rectangle<int> getOpaqueArea() const { return sizedBackground.getOpaqueArea (getBackgroundArea()); }

    /** Whether any picture the panel shows (the panel picture, the display's glass, the
        keyboard's keys, any control's frames) is still being decoded or prepared for the
        screen, including the knobs' whole strips kept for later. */
    bool isLoadingPictures() const;

    /** Whether the panel still waits for a picture it needs to draw itself whole. */
    bool isWaitingToShow() const;

    /** Called on the message thread when the last picture the panel waited for to draw itself
        whole has arrived. */
    std::function<void()> onPicturesShown;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button* button) override;
    void valueChanged (juce::Value& value) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    juce::Button::Listener* getControlButtonListener() override { return this; }
    juce::Slider::Listener* getControlSliderListener() override { return this; }

private:
    struct LfoRateKnobs
    {
        juce::Button* syncButton = nullptr;
        ResizableImageComponent* freeRate = nullptr;
        ResizableImageComponent* syncRate = nullptr;
        juce::String syncParameterId;
    };

    void showMissingResourcesWarning();
    /** Decodes the picture at `relativePath` on the loader (or takes it decoded) and hands it
        to `show` on the message thread. */
    void requestPicture (const juce::String& relativePath, std::function<void (const SharedFrames&)> show);
    /** Where the panel picture is drawn now, at whole pixels; empty without the picture. */
    juce::Rectangle<int> getBackgroundArea() const;
    /** Asks for the panel picture prepared at the size it is drawn at, unless it is (or is
        being) prepared at that size. */
    void prepareBackground();
    void reportIfPicturesShown();
    /** Records how each section's page is made; pages are made when first shown. */
    void registerPages();
    /** The page of `key`, made now if it was not made yet: placed, given the glass, its
        overlays listened to and set for the mapping view shown. */
    LCDDisplayComp* makePage (const juce::String& key);
    void placePage (LCDDisplayComp& page);
    /** Places one control from the current area, as every layout does. */
    void layoutControl (ResizableImageComponent& control, juce::Rectangle<float> area);
    juce::Rectangle<float> getCurrentArea() const;
    void handleMappingClick (juce::ChangeBroadcaster* source);
    /** Whether the clicked item shows a mapping overlay: a knob whose overlay the view shows, or
        a shown LCD-field overlay. */
    static bool showsOverlay (const ResizableImageComponent* control, const ExtendedUIOverlayComp* overlay);
    void selectSectionOf (ResizableImageComponent& control);
    void remarkAllControls();

    KQPluginCore::AudioProcessorBase& processor;
    const int backgroundPlacement = juce::RectanglePlacement::centred;
    std::unique_ptr<ResizableImageBackgroundComp> keyboardBackPanel;
    KQMidiKeyboardComp keyboard;
    /** The panel picture's file, the shared-cache key of what it holds, and the size of that
        picture (from the file's header). */
    juce::File backgroundFile;
    juce::String backgroundKey;
    juce::Rectangle<int> backgroundSourceSize;
    /** Keeps the shared decoded pictures the panel shows alive while it lives. */
    std::vector<SharedFrames> keptPictures;
    std::vector<ResizableImageComponent*> groupButtons;
    struct PageMaker
    {
        juce::String firstKey; // the key the page is made with; the others share it
        std::function<LCDDisplayComp*()> make;
    };
    /** How each section key's page is made (two keys share the LFO and the master pages). */
    std::unordered_map<juce::String, PageMaker> pageMakers;
    /** The section key of each section button. */
    std::unordered_map<ResizableImageComponent*, juce::String> pageKeysByButton;
    /** Every distinct page made so far, each once; owned (from the moment it is made). */
    juce::OwnedArray<LCDDisplayComp> pages;
    std::unordered_map<juce::String, LCDDisplayComp*> pagesByKey;
    juce::Image displayGlass;
    std::unique_ptr<ResizableImageBackgroundComp> lcdDisplay;
    std::array<LfoRateKnobs, 2> lfos;
    std::array<ResizableImageComponent*, kNumFilterModeButtons> filterModeButtons{};
    juce::Value refreshValue;
    juce::Value midiActivityValue;
    /** "LFO1 Sync" and "LFO2 Sync" as the parameter tree holds them: changed on the message
        thread after any change of the parameter, so the rate knobs follow automation, preset
        loads and restores, not only clicks. */
    std::array<juce::Value, 2> lfoSyncValues;
    /** The missing-resources warning, until the panel is on screen to show it over. */
    std::unique_ptr<OnScreenAlert> missingResourcesAlert;
    // Last: they go first, so their receivers never run on a panel being destroyed.
    PictureLoader picturesLoader;
    /** The panel picture at the size it is drawn at. */
    SizedPicture sizedBackground{"panel background"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorlinMainComponent)
};
