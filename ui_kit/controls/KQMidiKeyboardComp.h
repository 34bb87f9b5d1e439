#pragma once

#include "ui_kit/controls/PictureLoader.h"
#include "ui_kit/controls/ResizableImageBackgroundComp.h"
#include "ui_kit/controls/ResizableImageMidiKeyComp.h"
#include "ui_kit/description/GuiXmlParser.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

/** The synth panel's on-screen keyboard, notes 36 to 96, drawn from pictures.

    The framework keyboard turns presses into notes on the processor's keyboard state and shows
    notes held from any source; its own key geometry only decides which note the mouse hits,
    and everything it would draw itself is made transparent. Each key k (note 36 + k, controls
    and records "key1" to "key61") is drawn from its normal or pressed picture into the scaled
    rectangle of the key control of the same name; the current scale comes from the keyboard's
    own "keyboardNoteKey" picture. For each layout the key pictures of its resolution are read
    and brought to their size on screen on a picture worker, only the prepared pictures kept
    (found ready when an editor of the process prepared them for that layout); until they arrive
    the keyboard draws the ones it has stretched, or nothing, and while it has some, new ones are
    asked for once sizes have rested. They are drawn as they are, never resampled while
    painting.

    Keys held or released are shown without the framework's 20 Hz check of the state, which
    woke the message thread all the time: a change made on the message thread (the mouse, the
    computer keys, a panic) is shown in the next turn of the loop; notes that come with the
    audio (MIDI input) are shown when the owner calls checkKeysNow, as the synth panel does on
    the processor's MIDI activity.

    Message thread. The keyboard state is the framework's thread-safe one.
*/
class KQMidiKeyboardComp : public juce::MidiKeyboardComponent
{
public:
    static constexpr int kLowestNote = 36;
    static constexpr int kHighestNote = 96;

    explicit KQMidiKeyboardComp (juce::MidiKeyboardState& keyboardState);
    ~KQMidiKeyboardComp() override;

    /** Available range 36 to 96, the lowest visible key kept inside it. */
    void setKeyRange();

    /** Copies the description and finds the key controls "key1" .. "key61" in `registry` (may
        be null; it keeps the decoded pictures for later editors). Each key's pictures are the
        first PNG file of `image`/key/"100" and "200" (normal) and `onImage`/key/"100" and "200"
        (pressed). The sizes of the 1x normal pictures of keys 0 and 1 (a white and a black key,
        read from the files' headers) set the black keys' width and length proportions. Only the
        first call does anything. */
    void buildKeysFromGui (const GuiXmlParser& parserToCopy, GuiComponentRegistry* registry);

    /** Store only; the owner then lays the keyboard out. */
    void setDesignArea (juce::Rectangle<float> area) noexcept { designArea = area; }
    void setCurrentArea (juce::Rectangle<float> area) noexcept { currentArea = area; }

    /** Stores the rectangle and sets the bounds to the smallest integer rectangle containing
        it. */
    void setScaledBounds (float x, float y, float width, float height);

    /** Repaints the keys whose state changed since they were drawn. Message thread. */
    void checkKeysNow();

    /** Number of keys in the range (61). */
    int getNumKeys() const noexcept { return getRangeEnd() - getRangeStart() + 1; }

    /** Whether the layout uses the 2x pictures. */
    bool isUsing2x() const noexcept { return use2x; }

    /** Whether key pictures the layout asked for are still being read and prepared for the
        screen. Message thread. */
    bool isLoadingPictures() const noexcept { return awaitingPrepared; }

    /** Whether the keyboard still waits for pictures to draw its keys with (pictures of an
        earlier layout stand in for new ones). Message thread. */
    bool isWaitingToShow() const noexcept { return awaitingPrepared && !hasPictures; }

    /** Called on the message thread when key pictures the keyboard waited for have arrived and
        been prepared, and it waits for nothing more. */
    std::function<void()> onPicturesReady;

    /** The prepared picture of key index k (normal or pressed); null when it has none. */
    juce::Image getPreparedImage (int keyIndex, bool pressed) const;

    /** The framework layout, then the scale from the note-key picture and the key pictures
        asked for at it. */
    void resized() override;

protected:
    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                        bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                        bool isOver, juce::Colour noteFillColour) override;

private:
    using ImageMap = std::map<int, juce::Image>;

    /** The shared-cache key of the key pictures' files of a resolution. */
    juce::String keyPicturesKey (bool is2x);
    /** Each key's folder of a resolution, normal and pressed (kPressedKeys + key), relative to
        the resources folder. */
    std::vector<std::pair<int, juce::String>> keyFolders (bool is2x) const;
    /** Asks for the key pictures of the layout now, unless they are shown or asked for. */
    void prepareKeyImages();
    void askForKeyPictures (bool isInsideLayout);
    void showPrepared (const FrameMap& prepared);
    void reportIfReady();
    void drawKey (int midiNoteNumber, juce::Graphics& g, bool isDown);

    /** This keyboard as the framework keyboard's listener, a private base of it: a C-style cast
        is the one conversion the language allows past that. */
    juce::MidiKeyboardState::Listener* asStateListener() noexcept;

    juce::MidiKeyboardState& listenedState;
    bool use2x = false;
    ImageMap scaledNormalImages;
    ImageMap scaledDownImages;
    /** Whether prepared pictures (of this layout or an earlier one) are shown. */
    bool hasPictures = false;
    /** The shared-cache keys of the key pictures' files of each resolution. */
    juce::String keyPicturesKeys[2];
    /** How the pictures last asked for are prepared, and whether they have not come yet. */
    ResourcePictures::Scaling askedScaling;
    bool hasAsked = false;
    bool awaitingPrepared = false;
    /** Set while a layout asks for pictures (found ready, they are shown inside the call). */
    bool isPreparing = false;
    GuiComponentRegistry* registry = nullptr;
    juce::Rectangle<float> designArea;
    juce::Rectangle<float> currentArea;
    GuiXmlParser parser;
    std::unique_ptr<ResizableImageBackgroundComp> noteKeyPicture;
    std::map<int, ResizableImageMidiKeyComp*> keyControls;
    juce::Rectangle<float> scaledBounds{1.0f, 1.0f, 1.0f, 1.0f};
    /** Watches the keyboard state for changes made on the message thread; registered while it
        lives, so it leaves the state before the keyboard does. */
    class StateWatch : public juce::MidiKeyboardState::Listener, private juce::AsyncUpdater
    {
    public:
        StateWatch (juce::MidiKeyboardState& state, KQMidiKeyboardComp& keyboard);
        ~StateWatch() override;

    private:
        void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { changed(); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override { changed(); }
        /** Audio thread: nothing (no message may be posted from there). */
        void changed();
        void handleAsyncUpdate() override;

        juce::MidiKeyboardState& state;
        KQMidiKeyboardComp& keyboard;
    };

    StateWatch stateWatch;
    // Last: it goes first, so no decode runs while the rest of the keyboard is destroyed.
    PictureLoader loader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQMidiKeyboardComp)
};
