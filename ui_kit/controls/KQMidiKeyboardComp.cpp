#include "ui_kit/controls/KQMidiKeyboardComp.h"

#include "plugin_core/ScopedFlag.h"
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

juce::String KQMidiKeyboardComp::keyPicturesKey (bool is2x)
{
    auto& key = keyPicturesKeys[is2x];
    if (key.isNotEmpty())
        return key;

    // What the decoder reads, relative to the resources folder: the key of the shared entry.
    juce::String what ("keys");
    for (const auto& [index, folder] : keyFolders (is2x))
        what << "\n" << folder;
    return key = SharedFrameCache::keyFor (what);
}

std::vector<std::pair<int, juce::String>> KQMidiKeyboardComp::keyFolders (bool is2x) const
{
    std::vector<std::pair<int, juce::String>> folders;
    for (int k = 0; k <= getRangeEnd() - getRangeStart(); ++k)
    {
        const auto keyName = "key" + juce::String (k + 1);
        const auto record = parser.getData (keyName);
        folders.emplace_back (k, keyFolder (record.image, keyName, is2x));
        folders.emplace_back (kPressedKeys + k, keyFolder (record.onImage, keyName, is2x));
    }
    return folders;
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

    // At the design size the pictures are drawn as they were read (the preparer leaves them).
    const ResourcePictures::Scaling scaling{use2x ? 2.0f : 1.0f, sx, sy, {}};
    if (hasAsked && scaling.describe() == askedScaling.describe())
        return; // prepared, or being prepared, for this layout already
    hasAsked = true;
    askedScaling = scaling;
    awaitingPrepared = true;
    loader.cancelAll();

    // Until they come the keys are drawn from the pictures they have, stretched, and while there
    // are some, new ones are asked for once sizes have rested (a corner being dragged asks for
    // a new scale at every step).
    if (hasPictures)
        loader.afterSizesRest ([this] { askForKeyPictures (false); });
    else
        askForKeyPictures (true);
}

void KQMidiKeyboardComp::askForKeyPictures (bool isInsideLayout)
{
    // Read and prepared on a picture worker, or found ready (an editor of the process prepared
    // them for this layout).
    const auto is2x = askedScaling.k > 1.0f;
    const auto root = ResourcesFolder::get();
    auto decode = [root, folders = keyFolders (is2x), scaling = askedScaling]
    {
        FrameMap pictures;
        ResourcePictures::FilePreparer preparer (scaling);
        for (const auto& [index, folder] : folders)
            if (auto picture = preparer.prepare (ResourcePictures::firstPng (ResourcePictures::join (root, folder)));
                picture.isValid())
                pictures[index] = std::move (picture);
        return pictures;
    };

    // Inside a layout, pictures found ready are shown without telling: the layout is the owner's.
    const ScopedFlag preparing (isPreparing, isInsideLayout);
    loader.request (ResourcePictures::preparedKey (keyPicturesKey (is2x), askedScaling), std::move (decode),
                    [this] (SharedFrames prepared)
                    {
                        awaitingPrepared = false;
                        if (registry != nullptr)
                            registry->keepPrepared ("keyboard", prepared);
                        showPrepared (prepared != nullptr ? *prepared : FrameMap());
                        if (!isPreparing)
                            reportIfReady();
                    });
}

void KQMidiKeyboardComp::reportIfReady()
{
    if (!isLoadingPictures() && onPicturesReady)
        onPicturesReady();
}

void KQMidiKeyboardComp::showPrepared (const FrameMap& prepared)
{
    hasPictures = true;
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
        ResourcePictures::drawStandIn (g, picture, area);
}
