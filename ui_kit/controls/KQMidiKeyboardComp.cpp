#include "ui_kit/controls/KQMidiKeyboardComp.h"

#include "ui_kit/description/ResourcesFolder.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiComponentRegistry.h"

#include <cmath>

namespace
{
// Everything the framework keyboard would draw itself: labels, keys, separators, hover and
// key-down shading, scroll buttons and the shadow.
constexpr int kHiddenColourIds[] = {0x1005005, 0x1005000, 0x1005001, 0x1005002, 0x1005003,
                                    0x1005004, 0x1004000, 0x1004001, 0x1005006};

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
      listenedState (keyboardState), stateWatch (keyboardState, *this)
{
    // The framework keyboard starts listening to the state in its own constructor, before this
    // object is whole, and the audio thread delivers notes meanwhile. Listening again from here,
    // through the state's lock, puts every later note call after this object's construction.
    listenedState.removeListener (asStateListener());
    listenedState.addListener (asStateListener());

    for (const auto id : kHiddenColourIds)
        setColour (id, juce::Colours::transparentWhite);

    setKeyRange();
    setScrollButtonsVisible (false);

    // The framework keyboard checks its state 20 times a second on a timer of its own, a
    // private base: reached through a C-style cast (which may name an inaccessible base) only
    // to stop it. Changes are shown as they are made instead (checkKeysNow, StateWatch).
    ((juce::Timer*)this)->stopTimer();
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

void KQMidiKeyboardComp::checkKeysNow()
{
    juce::MidiKeyboardComponent::timerCallback();
}

KQMidiKeyboardComp::StateWatch::StateWatch (juce::MidiKeyboardState& stateToWatch, KQMidiKeyboardComp& owner)
    : state (stateToWatch), keyboard (owner)
{
    state.addListener (this);
}

KQMidiKeyboardComp::StateWatch::~StateWatch()
{
    state.removeListener (this);
    cancelPendingUpdate();
}

void KQMidiKeyboardComp::StateWatch::changed()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        triggerAsyncUpdate();
}

void KQMidiKeyboardComp::StateWatch::handleAsyncUpdate()
{
    keyboard.checkKeysNow();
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

    const auto root = ResourcesFolder::get();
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

    keyPicturesKeys[is2x] = SharedFrameCache::keyFor (what);
    loader.request (keyPicturesKeys[is2x], std::move (decode),
                    [this, is2x] (SharedFrames arrived)
                    {
                        if (registry != nullptr)
                            registry->keepPictures ({arrived});
                        keyPictures.slot (is2x) = std::move (arrived);
                        if (isRequesting)
                            return;
                        prepareKeyImages();
                        reportIfReady();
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
    {
        // Pictures found decoded are prepared below, once.
        const juce::ScopedValueSetter<bool> requesting (isRequesting, true);
        requestKeyPictures (use2x);
    }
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
    const auto& source = keyPictures.slot (shows2x);
    if (source == nullptr)
        return;

    // At the design size the loaded pictures are drawn as they are.
    if (sx == 1.0f && sy == 1.0f)
    {
        preparedKey = {};
        ++preparedRequests;
        awaitingPrepared = false;
        showPrepared (*source);
        return;
    }

    const ResourcePictures::Scaling scaling{shows2x ? 2.0f : 1.0f, sx, sy, {}};
    const auto key = ResourcePictures::preparedKey (keyPicturesKeys[shows2x], scaling);
    if (key == preparedKey)
        return; // prepared, or being prepared, for this scale already
    preparedKey = key;

    // Rescaled on a picture worker, or found ready (an earlier editor prepared them); until
    // they come the keys are drawn from the pictures they have, stretched.
    const auto ticket = ++preparedRequests;
    awaitingPrepared = true;
    const juce::ScopedValueSetter<bool> preparing (isPreparing, true);
    loader.request (key, ResourcePictures::makePreparer (source, scaling),
                    [this, ticket] (SharedFrames prepared)
                    {
                        if (ticket != preparedRequests)
                            return; // a newer scale was asked for meanwhile
                        awaitingPrepared = false;
                        if (registry != nullptr)
                            registry->keepPrepared ("keyboard", prepared);
                        showPrepared (prepared != nullptr ? *prepared : FrameMap());
                        if (!isPreparing)
                            reportIfReady();
                    },
                    PictureLoader::Urgency::now, PictureLoader::Work::prepare);
}

void KQMidiKeyboardComp::reportIfReady()
{
    if (!isLoadingPictures() && onPicturesReady)
        onPicturesReady();
}

void KQMidiKeyboardComp::showPrepared (const FrameMap& prepared)
{
    for (int k = 0; k <= getRangeEnd() - getRangeStart(); ++k)
    {
        scaledNormalImages[k] = ResourcePictures::pictureAt (prepared, k);
        scaledDownImages[k] = ResourcePictures::pictureAt (prepared, kPressedKeys + k);
    }
    repaint();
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

    if (!picture.isValid())
        return;

    // Prepared at its size on screen: a plain copy at whole pixels; prepared for another scale
    // (a new one on its way), stretched.
    const auto area = control->getScaledBoundsInControl();
    if (picture.getWidth() == (int)area.getWidth() && picture.getHeight() == (int)area.getHeight())
        g.drawImageAt (picture, juce::roundToInt (area.getX()), juce::roundToInt (area.getY()));
    else
        g.drawImage (picture, area, juce::RectanglePlacement::stretchToFit);
}
