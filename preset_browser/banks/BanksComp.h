#pragma once

#include "preset_browser/alerts/AlertComponent.h"
#include "preset_browser/alerts/AlertDialog.h"
#include "ui_kit/widgets/KQImageButton.h"
#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class KQPresetHandler;
class PresetBrowserHost;

/** The bank pane of the preset browser: a tile for the factory bank and one per user bank, each
    with its name below, laid out in rows. A click opens the bank's presets in the table; a right
    click on a user bank offers "Delete", which removes the bank's folder with all its presets
    after a confirmation. The factory bank cannot be deleted. A bank that cannot be deleted whole
    (a read-only folder) says so; only what did go leaves the grid and the lists.

    Deleting goes through the preset library's checked bank deletion, so no bank name can reach
    anything outside the presets folder. Message thread.
*/
class BanksComp : public juce::Component, private juce::Button::Listener
{
public:
    explicit BanksComp (KQPresetHandler& handler);
    ~BanksComp() override;

    void setBrowser (PresetBrowserHost* newBrowser) { browser = newBrowser; }

    /** Recreates the user tiles and labels from the handler's bank names. */
    void rebuildBankThumbnails();

    /** Rebuilds the tiles and takes the height they need at the current width. */
    void refresh();

    /** The height that shows every row of tiles at this width. */
    int getRequiredHeight (int width) const;

    /** The right-click menu of a user bank, and what its choice does. */
    void showBankMenu (const juce::String& bank);
    void bankMenuResult (int result, const juce::String& bank);

    /** Asks whether to delete the bank; deleteBankResult runs with the answer. */
    void confirmDeleteBank (const juce::String& bank);
    void deleteBankResult (int result, const juce::String& bank);

    juce::Button& getFactoryThumbnail() noexcept { return factoryThumbnail; }
    /** The user tile of the bank; null when there is none. */
    juce::Button* findBankThumbnail (const juce::String& bank) const;
    int getNumBankThumbnails() const noexcept { return (int)userThumbnails.size(); }
    AlertComponent& getMessagePanel() noexcept { return messagePanel; }
    juce::DialogWindow* getDialog() const noexcept { return dialog.getWindow(); }

    void resized() override;

    static constexpr int kRadioGroupId = 5555;

    static const juce::String deleteQuestion;
    static const juce::String deleteFailedMessage;

private:
    struct Layout
    {
        int margin, gap, tile, labelHeight;
        float fontHeight;
    };

    static Layout layoutFor (int width);
    /** Rows of tiles the layout needs for the factory tile and `numBanks` user tiles. */
    static int rowsFor (int width, int numBanks);

    void buttonClicked (juce::Button* button) override;
    void setTileImages (KQImageButton& tile, bool isFactory);

    KQPresetHandler& handler;
    PresetBrowserHost* browser = nullptr;
    KQImageButton factoryThumbnail{"Factory Bank"};
    KQLabel factoryLabel{"Factory Bank", "Factory Bank"};
    std::vector<std::shared_ptr<KQImageButton>> userThumbnails;
    std::vector<std::shared_ptr<KQLabel>> userLabels;
    AlertComponent messagePanel;
    AlertDialog dialog{messagePanel};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BanksComp)
};
