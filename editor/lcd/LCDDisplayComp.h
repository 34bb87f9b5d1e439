#pragma once

/*  The LCD display of the synth panel: one page per synth section, shown one at a time.

    - LCDDisplayComp: the page base. It scales its widgets from the page's design pixels like the
      panel's image controls, darkens itself with a cover while its section ("<key> Enabled") is
      off, and re-reads its parameters (refreshFromParameters) whenever the processor's refresh
      value changes. A plain LCDDisplayComp is a valid, empty page.
    - LCDDisplayChildComp and its kinds (label, button, number field, time field, list,
      separator) are the widgets; LCDDisplayCompLookAndFeel gives them the pixel-font look.
    - The views: EnvelopComp / NewAdsrComponent (ADSR curve), NewPitchEnvComponent (pitch
      envelope) and WaveformComponent (LFO wave), each inside a widget holder.
    - Section pages derive from LCDDisplayComp: LCDOscComp, LCDEnvelopePageComp (shared by the
      amplifier page LCDAmpComp and the filter page), and so on.

    Who calls whom: the synth panel builds the pages, gives each its design area (the panel's
    background picture), its current area, its bounds and its glass picture, and shows the
    selected one. Values
    reach the host parameters only through the framework's parameter attachments, which the
    page makes with the binding helpers below; a refresh sets widgets without notification and
    never writes a parameter. Mapping overlays of the fields go to the registry of the editor the
    page belongs to.

    Thread: message thread only.
*/

#include "editor/lcd/LCDDisplayChildComp.h"
#include "editor/lcd/LCDDisplayCompLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace KQPluginCore
{
class AudioProcessorBase;
}
class ExtendedCompMappingManager;
class LCDDisplayComboBox;
class LCDDisplayNumberBox;

class LCDDisplayComp : public juce::Component,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       public juce::Value::Listener
{
public:
    /** Centred, uniformly scaled: how the design area is placed into the current area. */
    static constexpr int kDefaultPlacement = juce::RectanglePlacement::centred;

    /** Where the design area lands in the current area. */
    struct Placement
    {
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
    };

    /** `key` names the section ("Osc1", "Amp2" ...) and prefixes the page's parameter IDs;
        `overlays` is the mapping-overlay registry of the page's own editor. When the processor
        has "<key> Enabled", the page follows it with its cover. */
    LCDDisplayComp (const juce::String& key, KQPluginCore::AudioProcessorBase& processor,
                    ExtendedCompMappingManager& overlays);
    ~LCDDisplayComp() override;

    /** On: the cover shrinks to nothing. Off: the cover lies over the whole page, on top, and
        takes its clicks. Called again after every layout. A page with covers of its own (one per
        part of the page) overrides it; the base cover then never gets a size. */
    virtual void setSectionEnabled (bool shouldBeEnabled);
    /** Re-reads the page's parameters into the widgets that no attachment keeps in step; never
        writes a parameter. Empty here. */
    virtual void refreshFromParameters() {}

    /** The rectangle the design pixels refer to (the panel's background picture), and where that
        rectangle lies now; both before the page is given its bounds. */
    void setDesignArea (juce::Rectangle<float> area) noexcept { designArea = area; }
    void setCurrentArea (juce::Rectangle<float> area) noexcept { currentArea = area; }

    const juce::String& getKey() const noexcept { return key; }
    bool isSectionEnabled() const noexcept { return enabled; }
    const juce::Label& getCover() const noexcept { return cover; }
    Placement getPlacement() const noexcept { return placement; }
    const std::vector<std::shared_ptr<LCDDisplayChildComp>>& getWidgets() const noexcept { return widgets; }

    /** The display's glass picture (LCDPictures::kBackground), which the panel decodes off the
        message thread and hands to every page when it arrives; repaints. */
    void setBackgroundPicture (const juce::Image& picture);
    const juce::Image& getBackgroundPicture() const noexcept { return background; }

    /** The display's glass picture, scaled uniformly and centred; nothing before it arrives. */
    void paint (juce::Graphics& g) override;
    /** Places the design area, scales every widget, and keeps the cover in step. */
    void resized() override;

    void sliderValueChanged (juce::Slider*) override {}
    /** The section switch: shows or hides the cover. Other buttons are the pages' own. */
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    /** The processor's refresh value: refreshFromParameters. */
    void valueChanged (juce::Value&) override;

protected:
    /** "<key> <suffix>". */
    juce::String parameterId (const juce::String& suffix) const { return key + " " + suffix; }

    /** The host parameter; throws std::out_of_range for an ID the processor lacks (a
        programming error). */
    juce::RangedAudioParameter& getParameter (const juce::String& id) const;
    /** Its plain value (-1 for a parameter that is not a float parameter); throws like above. */
    float getParameterValue (const juce::String& id) const;

    // Building a page. Everything a page binds goes through these, so that the attachments, which
    // the base owns, go before what they are attached to.

    /** The design rectangle of one row's cell (a caption, a field or a list): 24 high and, unless
        said otherwise, 84 wide. */
    static juce::Rectangle<int> rowCell (int x, int y, int width = 84) { return {x, y, width, 24}; }

    /** Makes a widget, gives it its design rectangle, adds it visible and to the scaled list. */
    template <typename Widget, typename... Args>
    std::shared_ptr<Widget> addWidget (juce::Rectangle<int> designBounds, Args&&... args)
    {
        auto widget = std::make_shared<Widget> (std::forward<Args> (args)...);
        widget->setDesignBounds (designBounds);
        widgets.push_back (widget);
        addAndMakeVisible (*widget);
        keepCoverOnTop();
        return widget;
    }

    /** Binds a number or time field to a host parameter: its range, step and text from then on
        are the parameter's; `pageListens` makes the page its slider listener; its mapping
        overlay is made and named after the parameter. */
    void bindField (LCDDisplayNumberBox& field, const juce::String& id, bool pageListens = false);

    /** An invisible slider, owned by the page and bound to a choice or switch parameter that the
        page shows in a list or button of its own; the page listens to it. */
    juce::Slider& addHiddenSlider (const juce::String& name, const juce::String& id);

    /** The page listens to the list, which gets a mapping overlay named after `id`. */
    void bindList (LCDDisplayComboBox& list, const juce::String& id);

    /** An invisible toggle button, owned by the page and bound to an on/off parameter; the page
        listens to it. The section switch is one. */
    juce::Button& addHiddenSwitch (const juce::String& name, const juce::String& id);

    /** Sets a bound slider to a value the user chose on the page (in a list, a button or a view).
        Inside a drag (beginUserDrag / endUserDrag) the change joins that slider's gesture for
        the drag; otherwise it is one host gesture of its own. */
    void setFromUser (juce::Slider& slider, double value);
    void beginUserDrag();
    void endUserDrag();

    KQPluginCore::AudioProcessorBase& processor;
    ExtendedCompMappingManager& overlays;

private:
    void keepCoverOnTop();

    juce::String key;
    // Declared before everything drawn with it, so it goes after them.
    LCDDisplayCompLookAndFeel lookAndFeel;
    bool enabled = true;
    juce::Button* sectionSwitch = nullptr;
    juce::Label cover;
    juce::Image background;
    juce::Rectangle<float> designArea;
    juce::Rectangle<float> currentArea;
    Placement placement;
    int placementFlags = kDefaultPlacement;

    std::vector<std::shared_ptr<LCDDisplayChildComp>> widgets;
    juce::OwnedArray<juce::Slider> hiddenSliders;
    juce::OwnedArray<juce::TextButton> hiddenSwitches;
    // After the widgets and hidden controls: attachments go first, while what they are attached
    // to is still there.
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::ButtonParameterAttachment>> buttonAttachments;

    bool userDragging = false;
    std::vector<std::unique_ptr<juce::Slider::ScopedDragNotification>> dragGestures;
    std::vector<juce::Slider*> draggedSliders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDDisplayComp)
};
