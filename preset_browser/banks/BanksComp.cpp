#include "preset_browser/banks/BanksComp.h"

#include "plugin_core/presets/KQPresetHandler.h"
#include "preset_browser/BrowserPictures.h"
#include "preset_browser/PresetBrowserHost.h"

namespace
{
// Proportions of the grid's width.
constexpr float kMarginRatio = 0.02f;
constexpr float kGapRatio = 0.005f; // between a tile and its label
constexpr float kTileRatio = 0.09f;
constexpr float kLabelRatio = 0.027f;
constexpr float kTileFontRatio = 0.15f; // of the tile size, in design points

constexpr int kDeleteItem = 1;

const juce::String kDeleteBankTitle{"Delete Bank"};
} // namespace

const juce::String BanksComp::deleteQuestion{"Are you sure you want to delete the bank?"};
const juce::String BanksComp::deleteFailedMessage{
    "The bank could not be deleted.\n Please check that its folder is writable."};

BanksComp::BanksComp (KQPresetHandler& presetHandler)
    : handler (presetHandler), messagePanel (3, "Delete Bank...", deleteQuestion)
{
    setTileImages (factoryThumbnail, true);
    addAndMakeVisible (factoryThumbnail);
    factoryThumbnail.addListener (this);

    factoryLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (factoryLabel);

    rebuildBankThumbnails();
}

BanksComp::~BanksComp()
{
    factoryThumbnail.removeListener (this);
    for (auto& tile : userThumbnails)
        tile->removeListener (this);
}

void BanksComp::setTileImages (KQImageButton& tile, bool isFactory)
{
    const juce::String stem = isFactory ? "Images/PresetBrowser/preset-bank-thumb-kestrovan-"
                                        : "Images/PresetBrowser/preset-bank-thumb-mybank-";
    const auto normal = BrowserPictures::cached (stem + "default.png");
    const auto hover = BrowserPictures::cached (stem + "hover.png");
    tile.setButtonImages (normal, hover, hover);

    // All tiles share one radio group: the last one chosen stays lit.
    tile.setClickingTogglesState (true);
    tile.setRadioGroupId (kRadioGroupId);
}

void BanksComp::rebuildBankThumbnails()
{
    for (auto& tile : userThumbnails)
        tile->removeListener (this);

    userThumbnails.clear();
    userLabels.clear();

    for (const auto& bank : handler.getBankNames())
    {
        auto tile = std::make_shared<KQImageButton> (bank);
        auto label = std::make_shared<KQLabel> (bank, bank);

        addAndMakeVisible (*tile);
        tile->addListener (this);
        setTileImages (*tile, false);
        // Fired on press, so that a right click is still held when the tile reacts and can offer
        // the bank's menu.
        tile->setTriggeredOnMouseDown (true);

        addAndMakeVisible (*label);
        label->setJustificationType (juce::Justification::centred);

        userThumbnails.push_back (std::move (tile));
        userLabels.push_back (std::move (label));
    }
}

void BanksComp::refresh()
{
    rebuildBankThumbnails();

    const auto height = getRequiredHeight (getWidth());
    if (height != getHeight())
        setSize (getWidth(), height);
    else
        resized();
}

juce::Button* BanksComp::findBankThumbnail (const juce::String& bank) const
{
    for (const auto& tile : userThumbnails)
        if (tile->getName() == bank)
            return tile.get();

    return nullptr;
}

BanksComp::Layout BanksComp::layoutFor (int width)
{
    const auto w = (float)width;
    const auto tile = (int)(w * kTileRatio);
    return {(int)(w * kMarginRatio), (int)(w * kGapRatio), tile, (int)(w * kLabelRatio),
            (float)tile * kTileFontRatio};
}

int BanksComp::rowsFor (int width, int numBanks)
{
    // The same walk as resized(): the factory tile and the first bank share the first row.
    const auto l = layoutFor (width);
    const auto step = l.tile + l.margin;
    int rows = 1;
    int remaining = width - 2 * step;

    for (int i = 1; i < numBanks; ++i)
    {
        if (remaining < step)
        {
            ++rows;
            remaining = width;
        }
        remaining -= step;
    }

    return rows;
}

int BanksComp::getRequiredHeight (int width) const
{
    // Asked for the rows the layout really places, so the last row can always be scrolled to.
    const auto l = layoutFor (width);
    const auto rowHeight = l.labelHeight + l.tile + l.gap + l.margin;
    return rowsFor (width, (int)userThumbnails.size()) * rowHeight;
}

void BanksComp::resized()
{
    const auto w = getWidth();
    const auto l = layoutFor (w);

    factoryThumbnail.setBounds (l.margin, l.margin, l.tile, l.tile);
    factoryLabel.setBounds (l.margin, factoryThumbnail.getBottom() + l.gap, l.tile, l.labelHeight);
    factoryLabel.setFontHeight (l.fontHeight);

    if (userThumbnails.empty())
        return;

    auto& first = *userThumbnails.front();
    first.setBounds (factoryThumbnail.getRight() + l.margin, l.margin, l.tile, l.tile);
    userLabels.front()->setBounds (first.getX(), first.getBottom() + l.gap, l.tile, l.labelHeight);
    userLabels.front()->setFontHeight (l.fontHeight);

    const auto step = l.tile + l.margin;
    auto remaining = w - 2 * step;
    auto x = first.getRight() + l.margin;
    auto y = l.margin;

    for (size_t i = 1; i < userThumbnails.size(); ++i)
    {
        if (remaining < step)
        {
            remaining = w;
            x = l.margin;
            y += l.labelHeight + l.gap + l.tile + l.margin;
        }

        userThumbnails[i]->setBounds (x, y, l.tile, l.tile);
        userLabels[i]->setBounds (x, y + l.tile + l.gap, l.tile, l.labelHeight);
        userLabels[i]->setFontHeight (l.fontHeight);
        remaining -= step;
        x += step;
    }
}

void BanksComp::buttonClicked (juce::Button* button)
{
    if (button == &factoryThumbnail)
    {
        if (browser != nullptr)
            browser->setViewMode (PresetBrowserHost::factoryBankView);
        return;
    }

    const auto bank = button->getName();

    if (juce::ModifierKeys::getCurrentModifiers().isRightButtonDown())
    {
        showBankMenu (bank);
        return;
    }

    handler.setSelectedBank (bank);

    if (browser != nullptr)
        browser->setViewMode (PresetBrowserHost::userBankView);
}

void BanksComp::showBankMenu (const juce::String& bank)
{
    juce::PopupMenu menu;
    menu.addItem (kDeleteItem, "Delete");

    const juce::Component::SafePointer<BanksComp> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options(),
                        [self, bank] (int result)
                        {
                            if (self != nullptr)
                                self->bankMenuResult (result, bank);
                        });
}

void BanksComp::bankMenuResult (int result, const juce::String& bank)
{
    if (result != kDeleteItem)
        return;

    messagePanel.setMode (3);
    messagePanel.setMessage (deleteQuestion);
    confirmDeleteBank (bank);
}

void BanksComp::confirmDeleteBank (const juce::String& bank)
{
    const juce::Component::SafePointer<BanksComp> self (this);
    dialog.show (kDeleteBankTitle,
                 [self, bank] (int result)
                 {
                     if (self != nullptr)
                         self->deleteBankResult (result, bank);
                 });
}

void BanksComp::deleteBankResult (int result, const juce::String& bank)
{
    if (result != 1 || !messagePanel.isConfirmed())
        return;

    // The library checks the name (a plain folder directly below the presets folder, never a
    // link) before it deletes anything, drops the bank's presets and loads the first preset.
    if (handler.deleteBank (bank))
    {
        refresh();
        return;
    }

    // Whatever part of the bank did go has left the lists; what stays on the disk stays shown.
    // A bank still listed was refused or could not go whole: the user is told.
    refresh();

    if (handler.getBankNames().contains (bank))
    {
        messagePanel.setMode (0);
        messagePanel.setMessage (deleteFailedMessage);
        dialog.show (kDeleteBankTitle, {});
    }
}
