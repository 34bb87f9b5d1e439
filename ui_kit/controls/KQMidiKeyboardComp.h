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
    own "keyboardNoteKey" picture. The key pictures of a resolution are decoded on a picture
    worker when a layout first uses that resolution (from the process-wide cache when another
    keyboard shows them); until they arrive the keyboard draws the other resolution's at the new
    scale, or nothing. They are rescaled for the scale on a picture worker too, when the scale
    or the pictures change (found ready when an editor of the processor prepared them before),
    and drawn as they are, never resampled while painting.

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

    /** Whether key pictures the layout asked for are still being decoded or prepared for the
        screen. Message thread. */
    bool isLoadingPictures() const noexcept { return loader.isLoading() || awaitingPrepared; }

    /** Called on the message thread when key pictures the keyboard waited for have arrived and
        been prepared, and it waits for nothing more. */
    std::function<void()> onPicturesReady;

    /** The prepared picture of key index k (normal or pressed); null when it has none. */
    juce::Image getPreparedImage (int keyIndex, bool pressed) const;

    /** The framework layout, then the scale from the note-key picture and the key pictures
        prepared for it. */
    void resized() override;

protected:
    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                        bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                        bool isOver, juce::Colour noteFillColour) override;

private:
    using ImageMap = std::map<int, juce::Image>;

    void requestKeyPictures (bool is2x);
    void prepareKeyImages();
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
    /** Per resolution (1x, 2x): every key's pictures, normal ones under the key index and pressed
        ones under kPressedKeys plus it; null while not decoded. */
    ImageFrameSet keyPictures;
    bool requested[2] = {false, false};
    /** The shared-cache keys of the key pictures of each resolution. */
    juce::String keyPicturesKeys[2];
    /** The key of the prepared pictures last asked for, and which request is the latest. */
    juce::String preparedKey;
    int preparedRequests = 0;
    bool awaitingPrepared = false;
    /** Set while a layout asks for the pictures, which it prepares itself afterwards, and while
        prepared pictures are asked for (found ready, they are shown inside the call). */
    bool isRequesting = false;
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
