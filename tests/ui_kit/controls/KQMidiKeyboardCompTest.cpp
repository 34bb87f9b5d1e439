#include "ui_kit/controls/KQMidiKeyboardComp.h"

#include "ui_kit/controls/ImageControlFactory.h"
#include "ui_kit/description/SharedFrameCache.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"

#include <atomic>
#include <thread>

using namespace quorlin::test;

namespace
{
// key1 (note 36, white) at 126, key2 (note 37, black) at 200: apart, so each shows alone.
const char* const kKeys = R"(
  <uiControl name="keyboardNoteKey" style="imageBgComponent" x="126" y="300"
             image="Images/Keyboard/white.png" image2xPath="Images/Keyboard/white_200.png"/>
  <uiControl name="key1" style="imageMidiKeyComponent" x="126" y="300" maxValue="1"
             image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/"/>
  <uiControl name="key2" style="imageMidiKeyComponent" x="200" y="300" maxValue="1"
             image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/"/>
)";

const juce::Colour kWhiteNormal (0xff'10'20'64), kWhiteDown (0xff'30'40'64), kBlackNormal (0xff'50'60'64);

struct Keyboard : ::testing::Test
{
    Keyboard()
    {
        pictures.write ("Images/Keyboard/white.png", 40, 200, juce::Colours::white);
        pictures.write ("Images/Keyboard/white_200.png", 80, 400, juce::Colours::white);
        pictures.write ("Images/Keyboard/Normal/key1/100/k.png", 40, 200, kWhiteNormal);
        pictures.write ("Images/Keyboard/Normal/key1/200/k.png", 80, 400, kWhiteNormal);
        pictures.write ("Images/Keyboard/Down/key1/100/k.png", 40, 200, kWhiteDown);
        pictures.write ("Images/Keyboard/Down/key1/200/k.png", 80, 400, kWhiteDown);
        pictures.write ("Images/Keyboard/Normal/key2/100/k.png", 24, 130, kBlackNormal);
        pictures.write ("Images/Keyboard/Normal/key2/200/k.png", 48, 260, kBlackNormal);
        // key2 has no pressed pictures.

        ImageControlFactory::install();
        registry.setParser (parserFor (kKeys));
        for (const auto* name : {"key1", "key2"})
        {
            keys.emplace_back (registry.createComponent (name, registry.getGuiXmlParser().getData (name)));
            panel.addAndMakeVisible (*keys.back());
        }
        panel.setBounds (0, 0, 1000, 500);
        panel.addAndMakeVisible (keyboard);
    }

    ~Keyboard() override { GuiComponentRegistry::setControlFactory ({}); }

    /** The editor's layout: keys first, then the keyboard over the area they cover; then,
        unless told not to, the message loop runs until the key pictures asked for are there. */
    void layOutAt (juce::Rectangle<float> current, bool waitForPictures = true)
    {
        layOutAt (keyboard, current);
        if (waitForPictures)
        {
            EXPECT_TRUE (pumpUntil ([this] { return !keyboard.isLoadingPictures(); }));
        }
    }

    void layOutAt (KQMidiKeyboardComp& target, juce::Rectangle<float> current)
    {
        for (auto& key : keys)
            layOut (*key, current);
        target.setDesignArea ({0, 0, 1000, 500});
        target.setCurrentArea (current);
        const auto s = current.getWidth() / 1000.0f;
        target.setScaledBounds (100.0f * s, 290.0f * s, 200.0f * s, 220.0f * s);
    }

    /** The rendered keyboard's pixel at the centre of a key control. */
    juce::Colour pixelOfKey (int index)
    {
        const auto snapshot = keyboard.createComponentSnapshot (keyboard.getLocalBounds());
        const auto centre = keys[(size_t)index]->getBounds().getCentre() - keyboard.getPosition();
        return snapshot.getPixelAt (centre.x, centre.y);
    }

    PictureFolder pictures;
    GuiComponentRegistry::ParameterMap parameters;
    GuiComponentRegistry registry{parameters};
    std::vector<std::unique_ptr<ResizableImageComponent>> keys;
    juce::MidiKeyboardState state;
    KQMidiKeyboardComp keyboard{state};
    juce::Component panel;
};
} // namespace

TEST_F (Keyboard, CoversNotes36To96)
{
    EXPECT_EQ (36, keyboard.getRangeStart());
    EXPECT_EQ (96, keyboard.getRangeEnd());
    EXPECT_EQ (61, keyboard.getNumKeys());
    EXPECT_GE (keyboard.getLowestVisibleKey(), 36);
    EXPECT_LE (keyboard.getLowestVisibleKey(), 96);
}

TEST_F (Keyboard, FirstTwoKeyPicturesSetTheBlackKeyProportionsOnce)
{
    keyboard.buildKeysFromGui (registry.getGuiXmlParser(), &registry);
    EXPECT_FLOAT_EQ (0.6f, keyboard.getBlackNoteWidthProportion());   // 24 / 40
    EXPECT_FLOAT_EQ (0.65f, keyboard.getBlackNoteLengthProportion()); // 130 / 200

    // A second call changes nothing, even with another description.
    keyboard.setBlackNoteLengthProportion (0.6432f);
    keyboard.buildKeysFromGui (GuiXmlParser(), nullptr);
    EXPECT_FLOAT_EQ (0.6432f, keyboard.getBlackNoteLengthProportion());
    layOutAt ({0, 0, 1000, 500});
    EXPECT_EQ (kWhiteNormal, pixelOfKey (0));
}

TEST_F (Keyboard, DrawsEachKeyFromItsPictureInItsControlsPlace)
{
    keyboard.buildKeysFromGui (registry.getGuiXmlParser(), &registry);
    layOutAt ({0, 0, 1000, 500});

    EXPECT_EQ (kWhiteNormal, pixelOfKey (0));
    EXPECT_EQ (kBlackNormal, pixelOfKey (1));

    state.noteOn (1, 36, 1.0f);
    state.noteOn (1, 37, 1.0f);
    EXPECT_EQ (kWhiteDown, pixelOfKey (0));
    // A held key without a pressed picture draws nothing.
    EXPECT_EQ (0, pixelOfKey (1).getAlpha());

    state.allNotesOff (1);
    EXPECT_EQ (kBlackNormal, pixelOfKey (1));
}

TEST_F (Keyboard, RescalesItsPicturesOnlyAwayFromTheDesignSize)
{
    keyboard.buildKeysFromGui (registry.getGuiXmlParser(), &registry);

    const struct
    {
        juce::Rectangle<float> area;
        int whiteWidth, blackHeight;
        bool use2x;
    } cases[] = {{{0, 0, 1000, 500}, 40, 130, false},
                 {{0, 0, 500, 250}, 20, 65, false},
                 {{0, 0, 2000, 1000}, 80, 260, true}};

    for (const auto& c : cases)
    {
        layOutAt (c.area);
        EXPECT_EQ (c.use2x, keyboard.isUsing2x());
        EXPECT_EQ (c.whiteWidth, keyboard.getPreparedImage (0, false).getWidth()) << c.area.toString();
        EXPECT_EQ (c.blackHeight, keyboard.getPreparedImage (1, false).getHeight()) << c.area.toString();
        EXPECT_EQ (kWhiteNormal, pixelOfKey (0)) << c.area.toString();
        EXPECT_FALSE (keyboard.getPreparedImage (1, true).isValid());
        EXPECT_FALSE (keyboard.getPreparedImage (5, false).isValid()); // a key with no pictures
    }
}

// The key pictures are decoded on the keyboard's loader, one resolution when a layout first uses
// it; meanwhile the keyboard draws the other resolution's at the new scale (or nothing at all).
// A second keyboard of the process takes them decoded.
TEST_F (Keyboard, DecodesTheResolutionInUseOnItsLoaderOnly)
{
    const auto decodesBefore = SharedFrameCache::getNumDecodes();
    keyboard.buildKeysFromGui (registry.getGuiXmlParser(), &registry);
    EXPECT_EQ (decodesBefore, SharedFrameCache::getNumDecodes()) << "proportions come from headers";

    layOutAt ({0, 0, 1000, 500}, false);
    EXPECT_FALSE (keyboard.getPreparedImage (0, false).isValid()) << "nothing decoded on the message thread";
    ASSERT_TRUE (pumpUntil ([&] { return !keyboard.isLoadingPictures(); }));
    EXPECT_EQ (kWhiteNormal, pixelOfKey (0));
    EXPECT_EQ (decodesBefore + 1, SharedFrameCache::getNumDecodes()) << "the 2x pictures are not decoded";

    layOutAt ({0, 0, 2000, 1000}, false);
    ASSERT_TRUE (keyboard.isLoadingPictures());
    EXPECT_EQ (kWhiteNormal, pixelOfKey (0)) << "the 1x picture, stretched, until the 2x one is ready";
    ASSERT_TRUE (pumpUntil ([&] { return !keyboard.isLoadingPictures(); }));
    EXPECT_EQ (80, keyboard.getPreparedImage (0, false).getWidth());
    EXPECT_EQ (decodesBefore + 2, SharedFrameCache::getNumDecodes());

    juce::MidiKeyboardState otherState;
    KQMidiKeyboardComp other (otherState);
    panel.addAndMakeVisible (other);
    other.buildKeysFromGui (registry.getGuiXmlParser(), &registry);
    layOutAt (other, {0, 0, 2000, 1000});
    EXPECT_FALSE (other.isLoadingPictures());
    EXPECT_EQ (80, other.getPreparedImage (0, false).getWidth());
    EXPECT_EQ (decodesBefore + 2, SharedFrameCache::getNumDecodes());
}

// The audio thread delivers notes to the keyboard's state while editors open and close on the
// message thread: a keyboard coming or going never takes a note call half built or half destroyed.
// Only the thread sanitizer sees the fault itself (a virtual call racing the destructor); the test
// gives it every chance to, with many keyboards made and closed while notes play. The counters
// are relaxed on purpose: they must not order the threads for the sanitizer, as nothing orders
// a host's audio thread and its editor.
TEST_F (Keyboard, OpensAndClosesWhileNotesPlayFromAnotherThread)
{
    std::atomic<bool> playing{true};
    std::atomic<int> notesPlayed{0};
    std::thread audio (
        [&]
        {
            juce::MidiBuffer block;
            for (int i = 0; playing.load (std::memory_order_relaxed); ++i)
            {
                const int note = 36 + i % 61;
                block.clear();
                block.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), 0);
                block.addEvent (juce::MidiMessage::noteOff (1, note), 16);
                state.processNextMidiBuffer (block, 0, 32, true);
                notesPlayed.fetch_add (1, std::memory_order_relaxed);
                std::this_thread::yield();
            }
        });

    for (int editor = 0; editor < 100; ++editor)
    {
        auto opened = std::make_unique<KQMidiKeyboardComp> (state);
        panel.addAndMakeVisible (*opened);
        // Notes reach the new keyboard before it goes.
        const int before = notesPlayed.load (std::memory_order_relaxed);
        EXPECT_TRUE (pumpUntil ([&] { return notesPlayed.load (std::memory_order_relaxed) > before + 2; }));
        opened.reset();
    }

    playing.store (false, std::memory_order_relaxed);
    audio.join();
}
