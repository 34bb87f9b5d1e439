/*
 * Drives the preset bar: the previous and next carets, a name box that opens the preset menu, and
 * toggles for the browser, saving and favourites. Each action goes through the handler, and then
 * refreshPresetName rereads the name, the modified mark and the favourite state. The handler's
 * refresh and favourites values trigger the same refresh through valueChanged. Failures in saving,
 * loading, stepping and favourites appear in the notice dialog instead of changing the bar. The
 * menu runs asynchronously and reaches the bar through a SafePointer and the handler through a
 * weak reference.
 */
#include "preset_browser/presetbar/KQPresetHeaderComp.h"

#include "plugin_core/presets/KQPresetHandler.h"
#include "plugin_core/presets/PresetPaths.h"
#include "preset_browser/BrowserMessages.h"
#include "ui_kit/controls/ResourcePictures.h"

namespace
{
const juce::String kHeaderPictures{"Images/HeaderComp/"};

juce::Image picture (const juce::String& fileName)
{
    return ResourcePictures::read (ResourcePictures::resolve (kHeaderPictures + fileName));
}

void setPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& over,
                  const juce::Image& down, bool keepProportions)
{
    const auto none = juce::Colours::transparentBlack;
    // The two leading true arguments size the button to its picture now and rescale the pictures
    // when the button is resized. All three states are drawn at full opacity with no overlay
    // colour.
    button.setImages (true, true, keepProportions, normal, 1.0f, none, over, 1.0f, none, down, 1.0f, none);
}

/** A menu button's three pictures, "btn-menu-NAME-default/hover/active@2x.png". */
void setMenuPictures (juce::ImageButton& button, const juce::String& name)
{
    const auto stem = "btn-menu-" + name + "-";
    setPictures (button, picture (stem + "default@2x.png"), picture (stem + "hover@2x.png"),
                 picture (stem + "active@2x.png"), true);
}
} // namespace

KQPresetHeaderComp::KQPresetHeaderComp (KQPresetHandler& presetHandler)
    : browserButton (makeImageButton()), saveButton (makeImageButton()), favouriteButton (makeImageButton()),
      caretDownIcon (makeImageButton()), handler (presetHandler)
{
    const auto box = picture ("preset-combobox@2x.png");
    // The box shows one picture in every state, and without kept proportions it stretches to the
    // box's bounds.
    setPictures (nameBox, box, box, box, false);
    setMenuPictures (*browserButton, "presetsearch");
    setMenuPictures (*saveButton, "presetsaved");
    setMenuPictures (*favouriteButton, "presetfave");
    // Without a down picture the carets show their over picture while pressed.
    setPictures (previousButton, picture ("btn-menu-caretleft-default@2x.png"),
                 picture ("btn-menu-caretleft-hover@2x.png"), {}, true);
    setPictures (nextButton, picture ("btn-menu-caretright-default@2x.png"),
                 picture ("btn-menu-caretright-hover@2x.png"), {}, true);
    setPictures (*caretDownIcon, picture ("ico-caret-down@2x.png"), {}, {}, true);

    // The name box, its text and its icon take no clicks: a press there reaches the bar.
    addAndMakeVisible (nameBox);
    nameBox.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*browserButton);
    addAndMakeVisible (*saveButton);
    addAndMakeVisible (*favouriteButton);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (*caretDownIcon);

    for (auto* button : {browserButton.get(), saveButton.get(), favouriteButton.get()})
        button->addListener (this);

    nameLabel.setText ({}, juce::dontSendNotification);
    nameLabel.setEditable (false, false, false);
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.setJustificationType (juce::Justification::centredLeft);

    for (auto* caret : {&previousButton, &nextButton})
    {
        addAndMakeVisible (caret);
        caret->setClickingTogglesState (false);
        caret->addListener (this);
        // The bar also receives the carets' mouse events; mouseDown filters them out by
        // eventComponent.
        caret->addMouseListener (this, false);
        caret->setWantsKeyboardFocus (false);
    }

    for (auto* button : {browserButton.get(), saveButton.get(), favouriteButton.get()})
        button->setClickingTogglesState (true);
    caretDownIcon->setInterceptsMouseClicks (false, false);

    // What other programs changed meanwhile (the favourites of a standalone beside the host).
    handler.refreshUserData();
    // The label is filled before listening starts, so the bar shows the current preset from the
    // start.
    refreshPresetName();
    handler.getRefreshValue().addListener (this);
    handler.getFavouritesChangedValue().addListener (this);
}

KQPresetHeaderComp::~KQPresetHeaderComp()
{
    handler.getRefreshValue().removeListener (this);
    handler.getFavouritesChangedValue().removeListener (this);

    for (auto* caret : {&previousButton, &nextButton})
    {
        caret->removeMouseListener (this);
        caret->removeListener (this);
    }
    for (auto* button : {browserButton.get(), saveButton.get(), favouriteButton.get()})
        button->removeListener (this);
}

//==============================================================================
void KQPresetHeaderComp::refreshFavourite()
{
    // The heart follows the handler's record for the current name and bank, not the click.
    favouriteButton->setToggleState (
        handler.isFavourite (handler.getCurrentPresetName(), handler.getCurrentBank()),
        juce::dontSendNotification);
}

void KQPresetHeaderComp::refreshPresetName()
{
    refreshFavourite();
    const auto name = handler.getCurrentPresetName();
    // A modified preset shows a trailing mark, so "Pad" appears as "Pad *".
    nameLabel.setText (handler.isPresetModified() ? name + " *" : name, juce::dontSendNotification);
}

void KQPresetHeaderComp::valueChanged (juce::Value&)
{
    refreshPresetName();
}

void KQPresetHeaderComp::showBrowserOpen (bool isOpen)
{
    browserButton->setToggleState (isOpen, juce::dontSendNotification);
    // Closing the browser also clears the save toggle; opening it leaves that toggle as it is.
    if (!isOpen)
        saveButton->setToggleState (false, juce::dontSendNotification);
}

void KQPresetHeaderComp::showSaveDialogClosed()
{
    saveButton->setToggleState (false, juce::dontSendNotification);
}

//==============================================================================
juce::PopupMenu KQPresetHeaderComp::buildPresetMenu()
{
    using Items = KQPresetHandler::PresetMenuItems;

    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);

    juce::PopupMenu factoryMenu;
    const auto factoryNames = handler.getFactoryPresetNames();
    // Entry i gets the id factoryItemBase + i. handlePresetMenuResult gets the id back together
    // with the factory count captured when the menu opened.
    for (int i = 0; i < factoryNames.size(); ++i)
        factoryMenu.addItem (Items::factoryItemBase + i, factoryNames[i]);

    juce::PopupMenu userMenu;
    const auto userNames = handler.getUserPresetNames();
    for (int j = 0; j < userNames.size(); ++j)
        userMenu.addItem (Items::userItemBase + j, userNames[j]);

    menu.addSubMenu ("Factory Presets", factoryMenu);
    menu.addSeparator();
    menu.addSubMenu ("User Presets", userMenu);
    menu.addSeparator();
    // Save is enabled only while a user preset is current; the favourites item shows a tick while
    // favourites-only browsing is on.
    menu.addItem (Items::save, "Save", handler.isUserPresetCurrent());
    menu.addItem (Items::saveAs, "Save as...");
    menu.addItem (Items::favouritesOnly, "Browse Favorites Only", true, handler.getFavouritesOnly());
    menu.addItem (Items::revealFolder, "Reveal Preset Folder in Explorer");
    menu.addSeparator();
    return menu;
}

void KQPresetHeaderComp::showPresetMenu()
{
    // The user entries are numbered from F as it is now. The menu may outlive the bar and even
    // the processor (a host can close the plug-in while it is open): the choice reaches the
    // handler only while it exists, and the menu's look is held weakly by the framework.
    const auto factoryCount = handler.getNumFactoryPresets();
    const juce::WeakReference<KQPresetHandler> weakHandler (&handler);
    const juce::Component::SafePointer<KQPresetHeaderComp> bar (this);

    buildPresetMenu().showMenuAsync (juce::PopupMenu::Options(),
                                     [weakHandler, bar, factoryCount] (int result)
                                     {
                                         auto* h = weakHandler.get();
                                         if (h == nullptr)
                                             return;
                                         // With the bar gone, the choice still reaches the
                                         // handler, but nothing is reported or refreshed, and Save
                                         // goes through handlePresetMenuResult instead of
                                         // saveCurrentPreset.
                                         if (bar != nullptr)
                                             bar->performMenuChoice (result, factoryCount);
                                         else
                                             (void)h->handlePresetMenuResult (result, factoryCount);
                                     });
}

void KQPresetHeaderComp::performMenuChoice (int itemId, int factoryCountWhenOpened)
{
    // Save is handled here so that a failed write can be reported. Every other id goes to the
    // handler, and any problem it returns is shown.
    if (itemId == KQPresetHandler::PresetMenuItems::save)
        saveCurrentPreset();
    else
        reportRefused (handler.handlePresetMenuResult (itemId, factoryCountWhenOpened));

    refreshPresetName();
}

void KQPresetHeaderComp::saveCurrentPreset()
{
    // A file that could not be written (a read-only bank folder or file, a link that leads
    // nowhere) stays as it was, and so does the " *" mark: the user is told why instead.
    if (!handler.saveCurrentPreset())
        notice.show (BrowserMessages::saveTitle,
                     BrowserMessages::presetNotSaved (PresetPaths::getPresetFileToWrite (
                         handler.getCurrentPresetName(), handler.getCurrentBank())));

    // The save toggle is cleared whether or not the write succeeded.
    saveButton->setToggleState (false, juce::dontSendNotification);
    refreshPresetName();
}

void KQPresetHeaderComp::reportRefused (KQPresetHandler::LoadProblem problem)
{
    // none means the choice went through, so no notice appears.
    if (problem != KQPresetHandler::LoadProblem::none)
        notice.show (BrowserMessages::loadTitle, BrowserMessages::presetRefused (problem));
}

void KQPresetHeaderComp::step (int direction)
{
    // Presets that cannot be loaded are stepped past; the user hears of them once.
    const auto result = handler.selectAdjacentPreset (direction);

    // One notice covers the whole step: every skipped name, the first problem and what was loaded
    // in the end.
    if (!result.refusedNames.isEmpty())
        notice.show (
            BrowserMessages::loadTitle,
            BrowserMessages::presetsSkipped (result.refusedNames, result.firstProblem, result.loaded));
}

void KQPresetHeaderComp::buttonClicked (juce::Button* button)
{
    // Every click sends a change message before acting. ChangeBroadcaster delivers these
    // asynchronously, so this one and the browser branch's second message may arrive as one.
    sendChangeMessage();

    if (button == favouriteButton.get())
    {
        const auto name = handler.getCurrentPresetName();
        const auto bank = handler.getCurrentBank();
        // The click has already flipped the toggle, so its new state decides between adding and
        // removing.
        const auto result = favouriteButton->getToggleState() ? handler.addFavourite (name, bank)
                                                              : handler.removeFavourite (name, bank);

        // The heart shows what the file holds: a preset that cannot become a favourite, or a
        // change that could not be written, leaves it as it was.
        refreshFavourite();
        if (result == KQPresetHandler::UserDataResult::notWritten)
            notice.show (BrowserMessages::favouritesTitle,
                         BrowserMessages::userDataNotWritten ("favourites", handler.getFavouritesFile()));
    }
    else if (button == browserButton.get())
    {
        // The browser's visibility follows the toggle's new state.
        handler.setBrowserVisible (browserButton->getToggleState());
        sendChangeMessage();
    }
    else if (button == saveButton.get())
    {
        // An index below the factory count means a factory preset is current, so Save opens the
        // dialog for a new preset instead of writing in place.
        if (handler.getCurrentIndex() < handler.getNumFactoryPresets())
        {
            // Stays on while the "Save New Preset" dialog is open; the editor turns it off.
            handler.requestSavePresetDialog();
        }
        else
        {
            saveCurrentPreset();
        }
    }
    else if (button == &previousButton || button == &nextButton)
    {
        // Previous steps by -1 and next by +1.
        step (button == &previousButton ? -1 : 1);
        refreshPresetName();
    }
}

void KQPresetHeaderComp::mouseDown (const juce::MouseEvent& event)
{
    // The bar also hears the carets' presses (as their mouse listener): those never open the menu.
    if (event.eventComponent != this)
        return;

    // Only presses inside the name box open the menu; the position is in the bar's own coordinates
    // because eventComponent is the bar.
    if (nameBox.getBounds().contains (event.getPosition()))
    {
        showPresetMenu();
        // The menu is asynchronous, so this refresh runs before any choice; performMenuChoice
        // refreshes again once a choice is made.
        refreshPresetName();
    }
}

//==============================================================================
void KQPresetHeaderComp::resized()
{
    // For a bar 600 wide and 30 high: the carets are at 0 and 28, and the name box is at 57 and
    // 234 wide. The label is at 67 and 195 wide. Browser is at 289, save at 317 and favourite at
    // 345. The down caret is 12 by 6 at 269, 12.
    const auto w = (double)getWidth();
    const auto h = getHeight();

    previousButton.setBounds (0, 0, h, h);
    // Neighbouring buttons overlap by 2 pixels, and the name box overlaps the next caret by 1.
    nextButton.setBounds (previousButton.getRight() - 2, 0, h, h);
    nameBox.setBounds (nextButton.getRight() - 1, 0, (int)(w * 0.39), h);

    nameLabel.setBounds ((int)(nextButton.getRight() + w * 0.016), 0, (int)(w * 0.325), h);
    nameLabel.setFontHeight ((float)h * 0.4f);
    nameLabel.setJustificationType (juce::Justification::centredLeft);

    browserButton->setBounds (nameBox.getRight() - 2, 0, h, h);
    // The down caret sits inside the right end of the name box, vertically centred as (h - w *
    // 0.01) / 2.
    caretDownIcon->setBounds ((int)(browserButton->getX() - w * 0.032), (int)((h - w * 0.01) * 0.5),
                              (int)(w * 0.02), (int)(w * 0.01));
    saveButton->setBounds (browserButton->getRight() - 2, 0, h, h);
    favouriteButton->setBounds (saveButton->getRight() - 2, 0, h, h);
}
