#include "editor/factory/QuorlinEditorFactory.h"

#include "editor/frame/QuorlinAudioProcessorEditor.h"
#include "editor/splash/KQSplashScreen.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/ResourcesFolder.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
/** Looks up the interface's typefaces. The framework scans the system's font folders on the
    first lookup of the process; done here, in a turn of the loop of its own, that scan is not
    part of opening the first editor. Message thread. */
void lookUpTypefaces()
{
    getMyriadRegularTypeface();
    getMyriadBoldTypeface();
    getPixelTypeface();
}
} // namespace

std::unique_ptr<AnalogPluginProcessor> QuorlinEditorFactory::createProcessor()
{
    auto processor = std::make_unique<AnalogPluginProcessor>();
    processor->setEditorFactory (std::make_unique<QuorlinEditorFactory>());

    // Posted: a host may make the processor on a thread of its own, and the font lists may only
    // be touched on the message thread.
    juce::MessageManager::callAsync (lookUpTypefaces);
    return processor;
}

juce::AudioProcessorEditor* QuorlinEditorFactory::createEditor (KQPluginCore::AudioProcessorBase& processor)
{
    // Every picture the editor reads while it is built comes from one lookup of the folder.
    const ResourcesFolder::Scope resourcesFolder;
    return new QuorlinAudioProcessorEditor (processor);
}

QuorlinEditorFactory::~QuorlinEditorFactory()
{
    // A splash still waiting for its picture would wait for ever.
    if (pendingSplash != nullptr && !pendingSplash->isShown())
        delete pendingSplash.getComponent();
}

void QuorlinEditorFactory::showSplashScreen (const juce::File& pictureFile, const juce::String& versionText)
{
    // The window is made now, at the picture's size (read from its header), and shown once the
    // picture is decoded; nothing at all when there is no picture to read.
    const auto size = ResourcePictures::readSize (pictureFile);
    if (size.isEmpty())
        return;

    // The splash owns itself: its timer deletes it, or the framework at shut-down.
    auto* splash = new KQSplashScreen ({}, size);
    splash->setVersionText (versionText);
    splash->placeVersionLabel (juce::Colour (Palette::splashVersionText), getVersionLabelBounds());
    splash->scheduleClose (kSplashSeconds);
    pendingSplash = splash;

    if (splashLoader == nullptr)
        splashLoader = std::make_unique<PictureLoader>();

    // Decoded once and not kept: a key of its own, so the cache shares it with nobody.
    splashLoader->request (
        SharedFrameCache::keyFor ("splash\n" + juce::Uuid().toString()),
        [pictureFile]
        {
            FrameMap picture;
            if (auto decoded = ResourcePictures::read (pictureFile); decoded.isValid())
                picture[0] = std::move (decoded);
            return picture;
        },
        [this] (SharedFrames arrived)
        {
            if (pendingSplash == nullptr)
                return;
            const auto picture = ResourcePictures::pictureOf (arrived);
            if (picture.isValid())
                pendingSplash->showPicture (picture);
            else
                delete pendingSplash.getComponent(); // the file does not decode: nothing to show
        });
}

// The processor of both shells: the framework's VST3 wrapper calls this, and so does the
// standalone program's plug-in holder.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return QuorlinEditorFactory::createProcessor().release();
}
