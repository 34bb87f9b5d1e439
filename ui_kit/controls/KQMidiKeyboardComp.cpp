#include "ui_kit/controls/KQMidiKeyboardComp.h"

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

SharedFrames keyPicture (const juce::String& folder, const juce::String& keyName, const char* resolution)
{
    return ResourcePictures::readFirstPngShared (
        ResourcePictures::resolve (folder).getChildFile (keyName).getChildFile (resolution));
}

void storeIfValid (std::map<int, juce::Image>& map, int key, const SharedFrames& shared,
                   std::vector<SharedFrames>& holders)
{
    if (const auto picture = ResourcePictures::pictureOf (shared); picture.isValid())
    {
        map[key] = picture;
        holders.push_back (shared);
    }
}
} // namespace

KQMidiKeyboardComp::KQMidiKeyboardComp (juce::MidiKeyboardState& keyboardState)
    : juce::MidiKeyboardComponent (keyboardState, juce::KeyboardComponentBase::horizontalKeyboard)
{
    for (const auto id : kHiddenColourIds)
        setColour (id, juce::Colour (kTransparentWhite));

    setKeyRange();
    setScrollButtonsVisible (false);
}

KQMidiKeyboardComp::~KQMidiKeyboardComp() = default;

void KQMidiKeyboardComp::setKeyRange()
{
    // The framework keeps the lowest visible key inside the range and lays out again.
    setAvailableRange (kLowestNote, kHighestNote);
}

void KQMidiKeyboardComp::buildKeysFromGui (const GuiXmlParser& parserToCopy, GuiComponentRegistry* registry)
{
    if (noteKeyPicture != nullptr)
        return;

    parser = parserToCopy;
    noteKeyPicture = std::make_unique<ResizableImageBackgroundComp> ("keyboardNoteKey", &parser, nullptr);
    addChildComponent (*noteKeyPicture);

    for (int k = 0; k <= getRangeEnd() - getRangeStart(); ++k)
    {
        const auto keyName = "key" + juce::String (k + 1);

        if (registry != nullptr)
            if (auto* control = dynamic_cast<ResizableImageMidiKeyComp*> (registry->getComponent (keyName)))
                keyControls[k] = control;

        const auto record = parser.getData (keyName);
        storeIfValid (normalImages1x, k, keyPicture (record.image, keyName, "100"), sharedPictures);
        storeIfValid (normalImages2x, k, keyPicture (record.image, keyName, "200"), sharedPictures);
        storeIfValid (downImages1x, k, keyPicture (record.onImage, keyName, "100"), sharedPictures);
        storeIfValid (downImages2x, k, keyPicture (record.onImage, keyName, "200"), sharedPictures);
    }
    if (registry != nullptr)
        registry->keepPictures (sharedPictures);

    // Keys 0 and 1 are note 36 (white) and note 37 (black): their pictures give the proportions
    // by which the framework tells which key the mouse hits.
    const auto white = ResourcePictures::pictureAt (normalImages1x, 0);
    const auto black = ResourcePictures::pictureAt (normalImages1x, 1);
    if (white.isValid() && black.isValid())
    {
        setBlackNoteWidthProportion ((float)black.getWidth() / (float)white.getWidth());
        setBlackNoteLengthProportion ((float)black.getHeight() / (float)white.getHeight());
    }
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

    const auto& normal = use2x ? normalImages2x : normalImages1x;
    const auto& down = use2x ? downImages2x : downImages1x;
    const auto f = use2x ? 2.0f : 1.0f;
    // At the design size the loaded pictures are drawn as they are.
    const auto unscaled = sx == 1.0f && sy == 1.0f;

    for (int k = 0; k <= getRangeEnd() - getRangeStart(); ++k)
    {
        const auto normalPicture = ResourcePictures::pictureAt (normal, k);
        const auto downPicture = ResourcePictures::pictureAt (down, k);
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
