/*
 * Builds the left column's six text buttons and turns clicks on the four selectable entries into
 * the browser's view modes. Each panel takes a fresh radio group id from a process-wide counter.
 * resized derives every row, font and icon size from one height, 8.5% of the width. scaleIcons
 * fetches the pictures through the shared picture cache and rescales them when the size changes.
 */
#include "preset_browser/library/LeftPanel.h"

#include "preset_browser/BrowserPictures.h"
#include "preset_browser/PresetBrowserHost.h"
#include "ui_kit/lookandfeel/Palette.h"

#include <atomic>

namespace
{
/** Every library panel of the process takes its own radio group, counting up from 400, so two
    editors side by side never switch each other's entries. */
int nextRadioGroupId()
{
    // The counter is atomic, so panels created on different threads still get distinct ids: the
    // first gets 400, the next 401.
    static std::atomic<int> next{400};
    return next++;
}

constexpr float kButtonHeightRatio = 0.085f; // of the panel's width
constexpr float kButtonFontRatio = 0.6f;     // of the button height, in design points
constexpr float kIconRatio = 0.6f;           // of the button height

const juce::String kPanelPictures{"Images/PresetBrowser/"};

juce::Image icon (const char* name)
{
    return BrowserPictures::cached (kPanelPictures + name);
}
} // namespace

LeftPanel::LeftPanel (PresetBrowserHost& owner)
    : browser (owner), title (std::make_unique<KQTextButton> ("PRESETS BROWSER")),
      explore (std::make_unique<KQTextButton> ("Explore")),
      myLibrary (std::make_unique<KQTextButton> ("My Library")),
      liked (std::make_unique<KQTextButton> ("Liked")), saved (std::make_unique<KQTextButton> ("Saved")),
      myBanks (std::make_unique<KQTextButton> ("My Banks"))
{
    // The four entries share this one id, so choosing one clears the others.
    const auto radioGroup = nextRadioGroupId();

    for (auto* button :
         {title.get(), explore.get(), myLibrary.get(), liked.get(), saved.get(), myBanks.get()})
    {
        addAndMakeVisible (button);
        button->setColourType (1);
        button->setTextJustification (juce::Justification::centredLeft);
    }

    // The title and the "My Library" heading take no clicks.
    for (auto* heading : {title.get(), myLibrary.get()})
        heading->setInterceptsMouseClicks (false, false);

    for (auto* entry : {explore.get(), liked.get(), saved.get(), myBanks.get()})
    {
        entry->setRadioGroupId (radioGroup);
        entry->addListener (this);
    }

    // Size 0 sets the pictures unscaled until the first layout, and scaleIcons never skips size 0.
    scaleIcons (0);
    // dontSendNotification selects Explore without a click, so setViewMode is not called here.
    explore->setToggleState (true, juce::dontSendNotification);
}

LeftPanel::~LeftPanel()
{
    for (auto* entry : {explore.get(), liked.get(), saved.get(), myBanks.get()})
        entry->removeListener (this);
}

void LeftPanel::buttonClicked (juce::Button* button)
{
    // Only the four entries have this listener, so the title and heading never reach it.
    if (button == explore.get())
        browser.setViewMode (PresetBrowserHost::exploreView);
    else if (button == liked.get())
        browser.setViewMode (PresetBrowserHost::likedView);
    else if (button == saved.get())
        browser.setViewMode (PresetBrowserHost::savedView);
    else if (button == myBanks.get())
        browser.setViewMode (PresetBrowserHost::myBanksView);
}

void LeftPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::browserLibraryBackground));
}

void LeftPanel::resized()
{
    const auto w = getWidth();
    // For a width of 200, b is 17. The title is 27 high, and the rows start at 32, 54, 76, 98 and
    // 120, each 17 high, with fonts at 10.2 and icons at 10 pixels.
    const auto b = (int)((float)w * kButtonHeightRatio);

    title->setBounds (0, 0, w, b + 10);
    explore->setBounds (10, b + 15, w - 10, b);
    myLibrary->setBounds (10, 2 * b + 20, w - 10, b);
    // Liked, Saved and My Banks are indented to 30, under the My Library heading.
    liked->setBounds (30, 3 * b + 25, w - 30, b);
    saved->setBounds (30, 4 * b + 30, w - 30, b);
    myBanks->setBounds (30, 5 * b + 35, w - 30, b);

    for (auto* button :
         {title.get(), explore.get(), myLibrary.get(), liked.get(), saved.get(), myBanks.get()})
        button->setFontHeight ((float)b * kButtonFontRatio);

    scaleIcons ((int)((float)b * kIconRatio));
}

void LeftPanel::scaleIcons (int iconSize)
{
    // The buttons draw their icons at the pictures' own size, and the pictures are drawn for
    // sharp high-density screens: they are shown scaled to the row height instead.
    if (iconSize == shownIconSize && iconSize != 0)
        return;

    shownIconSize = iconSize;

    const Entry entries[] = {
        {title.get(), "icon-preset-default.png", "icon-preset-default.png"},
        {explore.get(), "icon-folder-default.png", "icon-folder-active.png"},
        {myLibrary.get(), "icon-folder-default.png", "icon-folder-active.png"},
        {liked.get(), "icon-favorite-default.png", "icon-favorite-active.png"},
        {saved.get(), "icon-save-default.png", "icon-save-active.png"},
        {myBanks.get(), "icon-bank-default.png", "icon-bank-active.png"},
    };

    const auto scaled = [iconSize] (const juce::Image& picture)
    {
        // Size 0, or a picture that did not load, is passed on as it is.
        if (iconSize <= 0 || !picture.isValid())
            return picture;
        return picture.rescaled (iconSize, iconSize, juce::Graphics::highResamplingQuality);
    };

    for (const auto& entry : entries)
        entry.button->setIcons (scaled (icon (entry.iconOff)), scaled (icon (entry.iconOn)));
}
