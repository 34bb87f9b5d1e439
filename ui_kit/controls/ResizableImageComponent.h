#pragma once

#include "ui_kit/controls/MidiFader.h"
#include "ui_kit/controls/PictureLoader.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/ImageFrameSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class GuiComponentRegistry;
class GuiXmlParser;
class ResizableImageOverlayComp;

/** The base of every picture-drawn control of the synth panel.

    A control belongs to one record of the GUI description (looked up by name). It scales
    uniformly from the panel's design area (the 1x panel picture) to the area the panel has now:
    the smaller of the two ratios, centred. It picks the 2x pictures while the panel is wider
    than its design, keeps the picture shown and a copy rescaled to the current scale (remade
    only when the scale or the picture changes, never while painting), and holds the invisible
    slider that carries its value. A press (any button but the right one) on the control or its
    slider sends a change message, which the editor listens to.

    Layout is the owner's: once setDesignArea, then on every layout setCurrentArea followed by
    setScaledBounds with the values of getScaledBounds(). Controls whose pictures come later
    (below) repeat that last step themselves when the pictures arrive, with the areas the owner
    gave them, and repaint: a control is never left blank or at a stale size.

    Knobs, faders and buttons keep only pictures at the size they are drawn at: for the
    resolution and scale a layout chose, a picture worker (PictureLoader) reads the files and
    brings each picture to its size on screen, letting the picture as read go at once. A set
    prepared already is taken at once: the registry holds the set each control showed last (an
    editor opened again at the same size), and SharedFrameCache shares it with every processor
    of the process showing the control at that size. Until the set for a new layout arrives,
    the control keeps drawing the set it has, stretched to its new bounds; while it has one,
    a new set is asked for only once sizes have rested (a corner being dragged asks for a new
    size at every step). Closing the editor while pictures load never waits for them.

    The shown picture is drawn at whole pixels, unscaled: it was prepared for its size on screen.

    Threads: message thread, except the decoders the kinds make (makeFramesDecoder), which run
    on a picture worker and use only what they captured.
*/
class ResizableImageComponent : public juce::Component, public juce::ChangeBroadcaster
{
public:
    /** Reads the record called `name` from `parser` (which must outlive the control) and the
        picture its `image` names, when that is a file. `registry` may be null for controls the
        editor makes directly; else it must outlive the control, which leaves it when
        destroyed. Message thread. */
    ResizableImageComponent (const juce::String& name, const GuiXmlParser* parser,
                             GuiComponentRegistry* registry);
    ~ResizableImageComponent() override;

    /** The value-holding slider, for binding it to a host parameter. Message thread. */
    virtual juce::Slider* getSlider();
    virtual MidiFader* getMidiFader();

    /** Stores the rectangle (parent coordinates) and sets the bounds to the smallest integer
        rectangle containing it. Message thread. */
    virtual void setScaledBounds (float x, float y, float width, float height);

    /** Brings the shown picture up to date with the value, state and scale; repaints when
        asked. Nothing in the base. Message thread. */
    virtual void updateImage (bool repaintNow);

    /** The panel's design rectangle: origin 0, 0 and the size of its 1x picture. Message thread. */
    void setDesignArea (juce::Rectangle<float> area);
    /** The rectangle the panel occupies now; recomputes the scale (resized()). Message thread. */
    void setCurrentArea (juce::Rectangle<float> area);

    /** Where the control belongs now: the scaled position and the shown picture's size at the
        current scale, or else the measured size of the resolution in use (0 by 0 without
        either). Message thread. */
    juce::Rectangle<float> getScaledBounds() const;
    /** The rectangle of the last setScaledBounds, in the control's own coordinates. */
    juce::Rectangle<float> getScaledBoundsInControl() const;

    /** Writes the current scale, each factor only when it is not 0. */
    void getScale (float& x, float& y) const;
    float getScaleX() const noexcept { return scaleX; }
    float getScaleY() const noexcept { return scaleY; }
    juce::Point<float> getScaledPosition() const noexcept { return scaledPosition; }
    /** The picture shown, as prepared for the screen (null when none). */
    const juce::Image& getCurrentImage() const noexcept { return currentImage; }
    /** The size of the shown picture as its file holds it (empty when none is shown). */
    juce::Rectangle<int> getCurrentSourceSize() const;
    /** Whether the 2x pictures are shown. */
    bool isUsing2x() const noexcept { return use2x; }
    /** Index of the frame shown (knobs and faders). */
    int getFrameIndex() const noexcept { return frameIndex; }
    /** The picture drawn: the shown picture, prepared for its size on screen. */
    juce::Image getScaledImage() const;

    const juce::String& getName() const noexcept { return name; }
    const juce::String& getParam() const noexcept { return param; }
    std::int32_t getStyle() const noexcept { return style; }
    bool getWantsOverlay() const noexcept { return wantsOverlay; }

    /** Whether frames the layout asked for are still being read and prepared for the screen.
        Message thread. */
    bool isLoadingFrames() const noexcept { return awaiting; }

    /** Whether the control still waits for what it needs to draw itself: a kind that shows
        itself from its first frames waits only for those. Message thread. */
    bool isWaitingToShow() const noexcept;

    /** Called on the message thread after frames from the control's loader (none, if nothing
        loaded) have arrived and the control has laid itself out again and repainted. Not
        called for frames found decoded already. */
    std::function<void (ResizableImageComponent&)> onFramesArrived;

    /** Called on the message thread when pictures the control waited for (frames, or frames
        prepared for the screen) have arrived and it has what it needs to draw itself
        (isWaitingToShow is false). Not called for pictures found ready while it was being laid
        out. */
    std::function<void (ResizableImageComponent&)> onPicturesReady;

    // Mapping views (message thread).
    void setOverlay (ResizableImageOverlayComp* overlayToUse) noexcept { overlay = overlayToUse; }
    ResizableImageOverlayComp* getOverlay() const noexcept { return overlay; }
    /** Sets the flag; the overlay, if any, gets mode 4 when on, else 1. */
    void setMappingHighlight (bool on);
    bool isMappingHighlighted() const noexcept { return highlighted; }
    /** Passes the mode to the overlay, if any. */
    void setOverlayMode (float mode);
    /** The highlight mode of the mapping views (1 plain, 4 mapped): a control hands it to its
        overlay, if any; an overlay stores it and glows above 1. */
    virtual void setHighlightMode (double mode);
    /** Shows or hides the overlay (mode 4 when the control is mapped in the shown view, else 1);
        the slider jumps to the mouse only while the overlay is hidden. */
    void showOverlay (bool visible, bool macroView);
    void setMidiMapped (bool mapped) noexcept { midiMapped = mapped; }
    bool isMidiMapped() const noexcept { return midiMapped; }
    void setMacroMapped (bool mapped) noexcept { macroMapped = mapped; }
    bool isMacroMapped() const noexcept { return macroMapped; }
    /** A mark the editor keeps on button controls. */
    void setIsButton (bool button) noexcept { isButtonMark = button; }
    bool isButton() const noexcept { return isButtonMark; }

    /** Draws the prepared picture at whole pixels where the control's rectangle starts. */
    void paint (juce::Graphics& g) override;
    /** Recomputes the scale from the design and current areas and picks 1x or 2x. */
    void resized() override;
    /** Sends a change message unless the right button is down. */
    void mouseDown (const juce::MouseEvent& e) override;

protected:
    /** Makes this control one that loads frames. Called last by the constructor of the most
        derived kind, which makes the decoders. */
    void enableFrameLoading();
    /** For kinds that load frames, right after the base's resized(): asks for the frames of
        the resolution and scale the layout chose and keeps the set it has shown until they are
        there. Message thread. */
    void followLayoutResolution();
    /** Drops the requests still waiting; a decode in progress finishes into the shared cache
        without the control. Never waits. Message thread. */
    void stopLoading();

    /** A decoder, made on the message thread and run on a picture worker, of the frames of one
        resolution read from the picture files and prepared with `scaling` (FilePreparer): it
        captures what it reads by value (record, resolved folder) and never uses the control.
        None in the base. Message thread. */
    virtual SharedFrameCache::Decoder makeFramesDecoder (bool is2x, const ResourcePictures::Scaling& scaling) const;
    /** What the decoder reads, as a key of the process-wide cache (the resources folder is
        added by the cache); empty when the frames must not be shared. Message thread. */
    virtual juce::String framesKey (bool is2x) const;

    /** For kinds that can show themselves from a few of their frames: a decoder, run before
        anything kept for later, of a set that lists every frame the whole set will hold (the
        same keys) but prepares only those needed now; the others are null pictures, which the
        kind reads when it must show one before the whole set has come (readFrameNow). Null (the
        default) when the whole set is needed at once. Message thread. */
    virtual SharedFrameCache::Decoder makeShownFramesDecoder (bool is2x, const ResourcePictures::Scaling& scaling) const;

    /** Whether the set shown may still be the first frames only. */
    bool isShowingFirstFramesOnly() const noexcept { return isPartial; }

    /** Draws a picture prepared for the control's size on screen: a plain copy at whole pixels
        where the last setScaledBounds rectangle starts. One prepared for another scale (while
        the new one is on its way) is stretched into the rectangle instead. */
    void drawPrepared (juce::Graphics& g, const juce::Image& picture) const;

    /** The frames of the set shown, prepared for the screen. */
    const FrameMap& framesInUse() const noexcept;

    /** How the set shown was prepared. */
    ResourcePictures::Scaling shownScaling() const noexcept;

    /** Adds a frame read now (FilePreparer, at the shown set's scaling) to the set shown.
        Message thread. */
    void addShownFrame (int key, const juce::Image& prepared);

    /** Counts the sets taken, so that a kind can tell a new one from the one it applied. */
    int getShownSetNumber() const noexcept { return shownSetNumber; }

    juce::Point<float> designPosition{100.0f, 100.0f};
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    juce::Rectangle<float> scaledBounds{1.0f, 1.0f, 1.0f, 1.0f};
    juce::Point<float> scaledPosition;
    GuiComponentRegistry* registry = nullptr;
    MidiFader slider;
    int frameIndex = 0;
    juce::Image currentImage;
    juce::Image scaledImage;
    bool use2x = false;
    bool wantsOverlay = false;
    std::int32_t style = 1;
    juce::String param;
    juce::String name;
    const GuiXmlParser* parser = nullptr;
    const int placementFlags = juce::RectanglePlacement::xMid | juce::RectanglePlacement::yMid;
    juce::Rectangle<float> designArea;
    juce::Rectangle<float> currentArea;
    ResizableImageOverlayComp* overlay = nullptr;
    bool highlighted = false;
    bool midiMapped = false;
    bool macroMapped = false;
    bool isButtonMark = false;
    /** Sizes (1x, 2x) of pictures that only place the control and are never drawn, read from
        the files' headers: a control without a picture shown takes its size from here. */
    juce::Rectangle<int> pictureSizes[2];

private:
    /** A resolution and a scale: what a set of frames is prepared for. */
    struct Preparation
    {
        bool is2x = false;
        float scaleX = 0.0f, scaleY = 0.0f;

        bool operator== (const Preparation& other) const noexcept
        {
            return is2x == other.is2x && scaleX == other.scaleX && scaleY == other.scaleY;
        }
        ResourcePictures::Scaling toScaling() const noexcept { return {is2x ? 2.0f : 1.0f, scaleX, scaleY, {}}; }
    };

    /** Asks for the frames prepared for `wanted`, unless they are shown or on their way: at
        once when nothing is shown, else once sizes have rested. */
    void requestFrames (const Preparation& wanted);
    /** Asks the loader for the frames `awaited` names (or takes them, prepared already). */
    void askForFrames (bool isInsideLayout);
    /** Shows a set that arrived (or was found) for the preparation asked for. */
    void takeFrames (SharedFrames arrived, bool partial);
    /** Takes a whole set that arrived from the loader, shows it and lays the control out again. */
    void completeLoading (SharedFrames arrived);
    /** Takes the first frames, unless the whole set came first. */
    void showFirstFrames (SharedFrames arrived);
    void placeAfterArrival();
    /** Tells onPicturesReady, when nothing is pending any more. */
    void reportIfReady();

    bool loadsFrames = false;
    /** The resolution the layout chose; `use2x` follows it once its frames are there. */
    bool wants2x = false;
    /** Set by the first setScaledBounds: from then on the control has a place to return to. */
    bool isPlaced = false;
    /** The set shown (prepared for `shown`), null before the first arrives. */
    SharedFrames shownFrames;
    Preparation shown;
    int shownSetNumber = 0;
    /** The set shown may be the first frames only (the whole set is coming). */
    bool isPartial = false;
    /** Frames for `awaited` are asked for (or will be, once sizes rest) and their whole set has
        not arrived. */
    bool awaiting = false;
    Preparation awaited;
    /** onFramesArrived was called. */
    bool toldArrival = false;
    /** The shared-cache key of the files of each resolution; empty until first needed. */
    juce::String sourceKeys[2];
    /** Set while frames are asked for: what is handed over at once is taken as found. */
    bool isRequestingFrames = false;
    /** Made when the control first asks for pictures it cannot find ready. */
    std::unique_ptr<PictureLoader> loader;

    const juce::String& sourceKey (bool is2x);
    PictureLoader& getLoader();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageComponent)
};
