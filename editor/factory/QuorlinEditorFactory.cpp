#include "editor/factory/QuorlinEditorFactory.h"

#include "editor/frame/QuorlinAudioProcessorEditor.h"
#include "editor/splash/KQSplashScreen.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/ResourcesFolder.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
/** What the first editor of the process would otherwise wait for. The framework scans the
    system's font folders on the first typeface looked up. Its desktop, made on first use, asks
    the system whether a dark theme is on: on Linux, without a settings daemon to ask, it starts
    a child process (gsettings) and waits up to 200 ms for it, and starting a process costs more
    the larger the host's process is. Message thread. */
void prepareForFirstEditor()
{
    getMyriadRegularTypeface();
    getMyriadBoldTypeface();
    getPixelTypeface();
    juce::Desktop::getInstance();
}
} // namespace

std::unique_ptr<AnalogPluginProcessor> QuorlinEditorFactory::createProcessor()
{
    auto processor = std::make_unique<AnalogPluginProcessor>();
    processor->setEditorFactory (std::make_unique<QuorlinEditorFactory>());

    // Posted: a host may make the processor on a thread of its own, and the font lists and the
    // desktop may only be touched on the message thread. In a VST3 host that is, until an editor
    // is attached, the module's own message thread, so the host's waits for none of it.
    juce::MessageManager::callAsync (prepareForFirstEditor);
    return processor;
}

juce::AudioProcessorEditor* QuorlinEditorFactory::createEditor (KQPluginCore::AudioProcessorBase& processor)
{
    // Every picture the editor reads while it is built comes from one lookup of the folder.
    const ResourcesFolder::Scope resourcesFolder;
    auto* editor = new QuorlinAudioProcessorEditor (processor);

    // The splash comes with this editor's window. The editor goes before the processor, and so
    // before this factory.
    if (pendingSplash != nullptr && !isSplashEditorShown)
        editor->onFirstShown = [this] { startTimer (kSplashAfterEditorMs); };
    return editor;
}

void QuorlinEditorFactory::timerCallback()
{
    stopTimer();
    isSplashEditorShown = true;
    showSplashWhenReady();
}

QuorlinEditorFactory::~QuorlinEditorFactory()
{
    // A splash still waiting for its picture or its editor would wait for ever.
    if (pendingSplash != nullptr && !pendingSplash->isShown())
        delete pendingSplash.getComponent();
}

void QuorlinEditorFactory::showSplashScreen (const juce::File& pictureFile, const juce::String& versionText)
{
    // Placed now, at the picture's size (read from its header); its window is made and shown
    // once the picture is decoded and the editor has painted, so that the editor being made
    // waits for none of the window's round trips to the X server. Nothing at all when there is
    // no picture to read.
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
            splashPicture = ResourcePictures::pictureOf (arrived);
            if (!splashPicture.isValid())
                delete pendingSplash.getComponent(); // the file does not decode: nothing to show
            else
                showSplashWhenReady();
        });
}

void QuorlinEditorFactory::showSplashWhenReady()
{
    if (pendingSplash == nullptr || !splashPicture.isValid() || !isSplashEditorShown)
        return;

    pendingSplash->showPicture (splashPicture);
    pendingSplash = nullptr;
    splashPicture = {};
}

// The processor of both shells: the framework's VST3 wrapper calls this, and so does the
// standalone program's plug-in holder.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return QuorlinEditorFactory::createProcessor().release();
}
