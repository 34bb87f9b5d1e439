#pragma once

#include "ui_kit/controls/MidiButton.h"
#include "ui_kit/controls/ResizableImageComponent.h"

/** A button of the synth panel (style "imageButton"): four pictures, off and on, each also held
    down, chosen by the toggle state of its invisible MidiButton (what the editor binds to the
    host parameter, with the record's radio group).

    The picture paths carry the placeholder "_x_", replaced by "100" for 1x and by "200" for
    2x. Frame keys: 0 off, 1 on, 2 off held down, 3 on held down; an empty off-down path uses
    the off picture, a missing held-down picture its plain one (shared, not copied: frames are
    never drawn into). Without the 1x off picture the button has no frames and shows nothing,
    but its MidiButton still works. Only the resolution shown is read, and the four pictures are
    kept prepared for the size they are drawn at.

    Threads: message thread; the decoder it makes runs on a picture worker and reads only the
    picture files.
*/
class ResizableImageButtonComp final : public ResizableImageComponent, public juce::Button::Listener
{
public:
    ResizableImageButtonComp (const juce::String& name, const GuiXmlParser* parser,
                              GuiComponentRegistry* registry);
    ~ResizableImageButtonComp() override;

    /** The value-holding button, for binding and tooltips. Message thread. */
    MidiButton* getButton() noexcept { return &button; }

    /** Gives the button the four pictures of a newly shown set. */
    void updateImage (bool repaintNow) override;
    void resized() override;
    /** Draws the picture for the button's toggle and mouse state, at opacity 0.4 when
        disabled. */
    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button*) override;

protected:
    SharedFrameCache::Decoder makeFramesDecoder (bool is2x, const ResourcePictures::Scaling& scaling) const override;
    juce::String framesKey (bool is2x) const override;

private:
    MidiButton button;
    /** The number of the set whose pictures the button holds. */
    int appliedSet = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageButtonComp)
};
