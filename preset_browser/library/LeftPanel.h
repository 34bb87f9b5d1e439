#pragma once

#include "ui_kit/widgets/KQTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PresetBrowserHost;

/** The preset browser's left column: the title and the library entries "Explore" (all
    presets), "My Library" (a heading), "Liked" (the favourites), "Saved" (the user presets) and
    "My Banks" (the bank grid). The four entries that can be chosen form a radio group; the
    highlight follows the user's clicks only. Message thread.
*/
class LeftPanel : public juce::Component, private juce::Button::Listener
{
public:
    explicit LeftPanel (PresetBrowserHost& browser);
    ~LeftPanel() override;

    juce::Button& getExploreButton() noexcept { return *explore; }
    juce::Button& getMyLibraryButton() noexcept { return *myLibrary; }
    juce::Button& getLikedButton() noexcept { return *liked; }
    juce::Button& getSavedButton() noexcept { return *saved; }
    juce::Button& getMyBanksButton() noexcept { return *myBanks; }
    juce::Button& getTitleButton() noexcept { return *title; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct Entry
    {
        KQTextButton* button;
        const char* iconOff;
        const char* iconOn;
    };

    void buttonClicked (juce::Button* button) override;
    void scaleIcons (int iconSize);

    PresetBrowserHost& browser;
    std::unique_ptr<KQTextButton> title, explore, myLibrary, liked, saved, myBanks;
    int shownIconSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftPanel)
};
