#include "ui_kit/controls/KQMidiKeyboardComp.h"

#include "plugin_core/presets/ResourceLocator.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiComponentRegistry.h"

#include <cmath>

namespace
{
// Everything the framework keyboard would draw itself: labels, keys, separators, hover and
// key-down shading, scroll buttons and the shadow.
constexpr int kHiddenColourIds[] = {0x1005005, 0x1005000, 0x1005001, 0x1005002, 0x1005003,
                                    0x1005004, 0x1004000, 0x1004001, 0x1005006};
constexpr juce::uint32 kTransparentWhite = 0x00FFFFFF;

// Pressed pictures are stored under this offset plus the key index.
constexpr int kPressedKeys = 1000;

const char* resolutionFolder (bool is2x)
{
    return is2x ? "200" : "100";
}

/** The folder holding one key's picture at one resolution, relative to the resources folder. */
juce::String keyFolder (const juce::String& folder, const juce::String& keyName, bool is2x)
{
    return ResourcePictures::normalised (folder + "/" + keyName + "/" + resolutionFolder (is2x));
}
} // namespace

KQMidiKeyboardComp::KQMidiKeyboardComp (juce::MidiKeyboardState& keyboardState)
    : juce::MidiKeyboardComponent (keyboardState, juce::KeyboardComponentBase::horizontalKeyboard),
      listenedState (keyboardState)
{
    // The framework keyboard starts listening to the state in its own constructor, before this
    // object is whole, and the audio thread delivers notes meanwhile. Listening again from here,
    // through the state's lock, puts every later note call after this object's construction.
    listenedState.removeListener (asStateListener());
    listenedState.addListener (asStateListener());

    for (const auto id : kHiddenColourIds)
        setColour (id, juce::Colour (kTransparentWhite));

    setKeyRange();
    setScrollButtonsVisible (false);
}

KQMidiKeyboardComp::~KQMidiKeyboardComp()
{
    // The framework keyboard listens to the state and only stops in its own destructor, after this
    // object is gone: notes played meanwhile (the audio thread delivers them while the editor
    // closes) would call a listener that is half destroyed. The state's lock makes sure no call
    // is under way once this returns.
    listenedState.removeListener (asStateListener());
}

juce::MidiKeyboardState::Listener* KQMidiKeyboardComp::asStateListener() noexcept
{
    return (juce::MidiKeyboardState::Listener*)this;
}

void KQMidiKeyboardComp::setKeyRange()
{
    // The framework keeps the lowest visible key inside the range and lays out again.
    setAvailableRange (kLowestNote, kHighestNote);
}

void KQMidiKeyboardComp::buildKeysFromGui (const GuiXmlParser& parserToCopy,
                                           GuiComponentRegistry* registryToUse)
{
    if (noteKeyPicture != nullptr)
        return;

    parser = parserToCopy;
    registry = registryToUse;
    noteKeyPicture = std::make_unique<ResizableImageBackgroundComp> ("keyboardNoteKey", &parser, nullptr);
    addChildComponent (*noteKeyPicture);

    if (registry != nullptr)
        for (int k = 0; k <= getRangeEnd() - getRangeStart(); ++k)
            if (auto* control = dynamic_cast<ResizableImageMidiKeyComp*> (
                    registry->getComponent ("key" + juce::String (k + 1))))
                keyControls[k] = control;

    // Keys 0 and 1 are note 36 (white) and note 37 (black): their pictures give the proportions
    // by which the framework tells which key the mouse hits.
    const auto sizeOf = [this] (const char* keyName)
    {
        const auto folder = keyFolder (parser.getData (keyName).image, keyName, false);
        return ResourcePictures::readSize (ResourcePictures::firstPng (ResourcePictures::resolve (folder)));
    };
    const auto white = sizeOf ("key1");
    const auto black = sizeOf ("key2");
    if (!white.isEmpty() && !black.isEmpty())
    {
        setBlackNoteWidthProportion ((float)black.getWidth() / (float)white.getWidth());
        setBlackNoteLengthProportion ((float)black.getHeight() / (float)white.getHeight());
    }
}

void KQMidiKeyboardComp::requestKeyPictures (bool is2x)
{
    if (noteKeyPicture == nullptr || requested[is2x])
        return;
    requested[is2x] = true;

    // What the decoder reads, relative to the resources folder: the key of the shared entry.
    std::vector<std::pair<int, juce::String>> folders;
    juce::String what ("keys");
    for (int k = 0; k <= getRangeEnd() - getRangeStart(); ++k)
    {
        const auto keyName = "key" + juce::String (k + 1);
        const auto record = parser.getData (keyName);
        folders.emplace_back (k, keyFolder (record.image, keyName, is2x));
        folders.emplace_back (kPressedKeys + k, keyFolder (record.onImage, keyName, is2x));
    }
    for (const auto& [index, folder] : folders)
        what << "\n" << folder;

    const auto root = ResourceLocator::getInstance().getResourcesFolder();
    auto decode = [root, folders]
    {
        FrameMap pictures;
        for (const auto& [index, folder] : folders)
            if (auto picture = ResourcePictures::read (
                    ResourcePictures::firstPng (ResourcePictures::join (root, folder)));
                picture.isValid())
                pictures[index] = std::move (picture);
        return pictures;
    };

    loader.request (SharedFrameCache::keyFor (what), std::move (decode),
                    [this, is2x] (SharedFrames arrived)
                    {
                        if (registry != nullptr)
                            registry->keepPictures ({arrived});
                        keyPictures.slot (is2x) = std::move (arrived);
                        prepareKeyImages();
                        repaint();
                    });
}

void KQMidiKeyboardComp::setScaledBounds (float x, float y, float width, float height)
{
    scaledBounds = {x, y, width, height};

    const auto left = (int)std::floor (x);
    const auto top = (int)std::floor (y);
    setBounds (left, top, (int)std::ceil (x + width) - left, (int)std::ceil (y + height) - top);
}

juce::Image KQMidiKeyboardComp::getPreparedImage (int keyIndex, bool pressed) const
{
    return ResourcePictures::pictureAt (pressed ? scaledDownImages : scaledNormalImages, keyIndex);
}

void KQMidiKeyboardComp::resized()
{
    juce::MidiKeyboardComponent::resized();

    if (noteKeyPicture != nullptr)
    {
        noteKeyPicture->setDesignArea (designArea);
        noteKeyPicture->setCurrentArea (currentArea);
    }

    use2x = currentArea.getWidth() > designArea.getWidth();
    if (!currentArea.isEmpty() && !designArea.isEmpty())
        requestKeyPictures (use2x);
    prepareKeyImages();
}

void KQMidiKeyboardComp::prepareKeyImages()
{
    if (noteKeyPicture == nullptr)
        return;

    auto sx = noteKeyPicture->getScaleX();
    auto sy = noteKeyPicture->getScaleY();
    if (sx == 0.0f)
        sx = 1.0f;
    if (sy == 0.0f)
        sy = 1.0f;

    // The resolution in use, or the other one at the new scale until it arrives.
    const auto shows2x = keyPictures.has (use2x) ? use2x : !use2x;
    const auto& pictures = keyPictures.get (shows2x);
    const auto f = shows2x ? 2.0f : 1.0f;
    // At the design size the loaded pictures are drawn as they are.
    const auto unscaled = sx == 1.0f && sy == 1.0f;

    for (int k = 0; k <= getRangeEnd() - getRangeStart(); ++k)
    {
        const auto normalPicture = ResourcePictures::pictureAt (pictures, k);
        const auto downPicture = ResourcePictures::pictureAt (pictures, kPressedKeys + k);
        scaledNormalImages[k] =
            unscaled ? normalPicture : ResourcePictures::scaledForDisplay (normalPicture, f, sx, sy);
        scaledDownImages[k] =
            unscaled ? downPicture : ResourcePictures::scaledForDisplay (downPicture, f, sx, sy);
    }
}

void KQMidiKeyboardComp::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float>,
                                        bool isDown, bool, juce::Colour, juce::Colour)
{
    drawKey (midiNoteNumber, g, isDown);
}

void KQMidiKeyboardComp::drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float>,
                                        bool isDown, bool, juce::Colour)
{
    drawKey (midiNoteNumber, g, isDown);
}

void KQMidiKeyboardComp::drawKey (int midiNoteNumber, juce::Graphics& g, bool isDown)
{
    const auto k = midiNoteNumber - getRangeStart();
    const auto found = keyControls.find (k);
    if (found == keyControls.end() || found->second == nullptr)
        return;

    const auto* control = found->second;
    const auto picture = ResourcePictures::pictureAt (isDown ? scaledDownImages : scaledNormalImages, k);
    const auto relative = control->getBounds().translated (-getX(), -getY());

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (relative);
    g.setOrigin (relative.getPosition());

    if (picture.isValid())
        g.drawImage (picture, control->getScaledBoundsInControl(), juce::RectanglePlacement::stretchToFit);
}
