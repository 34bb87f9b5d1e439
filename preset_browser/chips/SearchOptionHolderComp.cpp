/*
 * Builds a titled group of toggle chips from a "|"-separated vocabulary and flows them into rows.
 * A row wraps whenever the next chip, or the last chip together with the add button, would not
 * fit. setOptions rebuilds the chips while keeping the words that are on, and getRequiredHeight
 * predicts the height that resized then lays out. The add button opens an inline editor whose word
 * goes through addUserTag into the handler's user words before the chips are rebuilt. Chip clicks
 * forward search terms to the browser and, on a right press over a user word, offer deletion
 * through an asynchronous menu.
 */
#include "preset_browser/chips/SearchOptionHolderComp.h"

#include "plugin_core/presets/KQPresetHandler.h"
#include "plugin_core/presets/TagVocabulary.h"
#include "preset_browser/BrowserPictures.h"
#include "preset_browser/PresetBrowserHost.h"
#include "ui_kit/fonts/Typefaces.h"

namespace
{
constexpr int kTitleWidth = 100;
constexpr int kTitleHeight = 20;
constexpr int kFirstRowY = 25;
constexpr int kChipGap = 5;
constexpr float kAddButtonRatio = 0.033f; // of the row width, plus 5
constexpr float kTitleFontRatio = 0.15f;  // of the title width
constexpr float kWordEditorRatio = 0.1f;  // of the group width

// The one place where both layout and height measure a chip, so the two agree on widths.
int chipWidth (const Item& chip)
{
    return chip.getRequiredWidth();
}

// Splits on "|" and drops the empty pieces, so "a||b|" gives just a and b.
juce::StringArray splitWords (const juce::String& text)
{
    juce::StringArray words;
    words.addTokens (text, "|", {});
    words.removeEmptyStrings (false);
    return words;
}
} // namespace

SearchOptionHolderComp::SearchOptionHolderComp (int groupType, const juce::String& title,
                                                KQPresetHandler& presetHandler, bool shouldShowAddButton,
                                                bool shouldShowIcon)
    : handler (presetHandler), type (groupType), titleLabel ({}, title), showAddButton (shouldShowAddButton),
      font (getMyriadRegularTypeface()), showIcon (shouldShowIcon)
{
    icon.setImagePlacement (juce::RectanglePlacement::centred);

    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    // Builds the first chips; there are no old chips yet whose on state could be kept.
    setOptions (false, {});

    addButton.addListener (this);
    addChildComponent (addButton);
    addButton.setVisible (showAddButton);
    addButton.setTextJustification (juce::Justification::centred);
    addButton.setClickingTogglesState (false);

    addChildComponent (wordEditor);
    wordEditor.setFont (font);
    wordEditor.addListener (this);
    // Caps a typed word at kMaxWordLength (16) characters.
    wordEditor.setInputRestrictions (kMaxWordLength);
    wordEditor.setPopupMenuEnabled (false);

    addChildComponent (icon);
    icon.setVisible (showIcon);
    // The picture path comes from the title: a title Genres loads
    // Images/PresetBrowser/Genres_icon.png.
    if (showIcon)
        icon.setImage (BrowserPictures::cached ("Images/PresetBrowser/" + title + "_icon.png"));
}

SearchOptionHolderComp::~SearchOptionHolderComp()
{
    wordEditor.removeListener (this);
}

//==============================================================================
juce::String SearchOptionHolderComp::getVocabulary (int vocabularyType) const
{
    // Type 0 looks up the title in the handler's type map and joins that category's names with
    // "|", so an unknown title gives an empty text and no chips. The tag types put the handler's
    // built-in text before the user's text.
    switch (vocabularyType)
    {
        case 0:
        {
            const auto types = handler.getTypeMap();
            const auto found = types.find (titleLabel.getText());
            return found == types.end() ? juce::String() : found->second.joinIntoString ("|");
        }
        case TagVocabulary::genres:
            return handler.getBuiltInGenres() + handler.getUserGenres();
        case TagVocabulary::characteristics:
            return handler.getBuiltInCharacteristics() + handler.getUserCharacteristics();
        case TagVocabulary::styles:
            return handler.getBuiltInStyles() + handler.getUserStyles();
        case optionsTextType:
            return optionsText;
        default:
            return {};
    }
}

juce::String SearchOptionHolderComp::userWords() const
{
    // Only the user's part of the vocabulary, used to test and extend the user list without the
    // built-in words. Other types have none.
    switch (type)
    {
        case TagVocabulary::genres:
            return handler.getUserGenres();
        case TagVocabulary::characteristics:
            return handler.getUserCharacteristics();
        case TagVocabulary::styles:
            return handler.getUserStyles();
        default:
            return {};
    }
}

void SearchOptionHolderComp::setOptions (bool relayout, const juce::StringArray& selected)
{
    // An empty selection means keep the chips that are on right now, read before the old chips are
    // destroyed.
    juce::StringArray shownOn = selected;
    if (shownOn.isEmpty())
        for (auto* chip : chips)
            if (chip->getToggleState())
                shownOn.add (chip->getButtonText());

    // Listeners come off before clear() deletes the chips, which the owned array owns.
    for (auto* chip : chips)
        chip->removeListener (this);
    chips.clear();

    for (const auto& word : splitWords (getVocabulary (type)))
    {
        auto* chip = chips.add (new Item (word, {}));
        chip->setName (word);
        addAndMakeVisible (chip);
        chip->addListener (this);

        // A word just added is switched on once and then forgotten, so later rebuilds do not force
        // it on again. For example, adding "Dark" sets newWord, the rebuild turns its chip on and
        // clears newWord.
        if (newWord.isNotEmpty() && word == newWord)
        {
            chip->setToggleState (true, juce::dontSendNotification);
            newWord.clear();
        }
        else if (shownOn.contains (word))
        {
            chip->setToggleState (true, juce::dontSendNotification);
        }
    }

    // Callers that lay the group out themselves afterwards pass false.
    if (relayout)
        resized();
}

Item* SearchOptionHolderComp::findChip (const juce::String& text) const
{
    for (auto* chip : chips)
        if (chip->getButtonText() == text)
            return chip;
    return nullptr;
}

juce::String SearchOptionHolderComp::getSelectedString (const juce::String& separator) const
{
    juce::String selected;
    // Every word carries the separator, the last one included: chips A and C on with ", " give "A,
    // C, ".
    for (auto* chip : chips)
        if (chip->getToggleState())
            selected << chip->getButtonText() << separator;
    return selected;
}

void SearchOptionHolderComp::setChipSelected (const juce::String& text, bool on)
{
    if (auto* chip = findChip (text))
        chip->setToggleState (on, juce::dontSendNotification);
}

//==============================================================================
int SearchOptionHolderComp::addButtonWidth (int rowWidth) const
{
    // The button is 3.3% of the row width plus 5, truncated: a 300-pixel row gives 9.9 + 5 = 14.9,
    // so 14. It is 0 without an add button.
    return showAddButton ? (int)((float)rowWidth * kAddButtonRatio + 5.0f) : 0;
}

int SearchOptionHolderComp::getRequiredHeight (int width) const
{
    const auto c = iconWidth();
    // Without chips the group only needs the icon's room plus 10: 10 with no icon, 70 with one.
    if (chips.isEmpty())
        return c + 10;

    // The row width here is 10 less than the layout's, so the height errs on the generous side.
    const auto d = width - c - 10;
    const auto a = addButtonWidth (d);
    // 55 is the first row's top (25) plus its 20-pixel height plus 10. Each wrap adds a 25-pixel
    // row.
    auto height = 55;
    auto free = d;

    for (int i = 0; i < chips.size(); ++i)
    {
        const auto w = chipWidth (*chips[i]);
        // The last chip must also leave room for the add button, so it can wrap where it alone
        // would fit. With d = 200, three 60-pixel chips and a = 11, the third needs 76 but only 70
        // is left, so it wraps and the height becomes 80.
        const auto need = w + kChipGap + (i == chips.size() - 1 ? a : 0);
        if (need > free)
        {
            height += kRowHeight;
            free = d;
        }
        free -= w + kChipGap;
    }
    return height;
}

void SearchOptionHolderComp::resized()
{
    // Uses the same wrapping rule as getRequiredHeight, but with the full width right of the icon.
    const auto c = iconWidth();
    if (showIcon)
        icon.setBounds (0, -10, kIconSize, kIconSize);

    // Without chips the title is as tall as the icon column, which is 0 with no icon.
    titleLabel.setBounds (c, 0, kTitleWidth, chips.isEmpty() ? c : kTitleHeight);
    // The title font is 15% of the title width: 100 pixels wide gives 15.
    titleLabel.setFontHeight ((float)titleLabel.getWidth() * kTitleFontRatio);

    const auto r = getWidth() - c;
    const auto a = addButtonWidth (r);
    auto x = c + kChipGap;
    auto y = kFirstRowY;
    auto free = r;

    for (int i = 0; i < chips.size(); ++i)
    {
        auto* chip = chips[i];
        const auto w = chipWidth (*chip);
        const auto need = w + kChipGap + (i == chips.size() - 1 ? a : 0);
        if (need > free)
        {
            x = c + kChipGap;
            y += kRowHeight;
            free = r;
        }
        chip->setBounds (x, y, w, kChipHeight);
        x += w + kChipGap;
        free -= w + kChipGap;
    }

    // The add button follows the last chip on its row, at the width reserved for it when wrapping.
    addButton.setBounds (x, y, a, kChipHeight);
}

//==============================================================================
void SearchOptionHolderComp::openWordEditor()
{
    // The editor takes the add button's place, 10% of the group width wide. It grabs keyboard
    // focus, so losing focus later hides it again.
    wordEditor.clear();
    wordEditor.setBounds (addButton.getX(), addButton.getY(), (int)((float)getWidth() * kWordEditorRatio),
                          addButton.getHeight());
    wordEditor.setVisible (true);
    wordEditor.setCaretVisible (true);
    wordEditor.grabKeyboardFocus();
}

void SearchOptionHolderComp::addUserTag (const juce::String& typedWord)
{
    // "|" separates the words of a vocabulary and of a preset's tags: it cannot be part of one.
    const auto word = typedWord.removeCharacters ("|").trim();
    // A word made only of separators or spaces is dropped without touching newWord.
    if (word.isEmpty())
        return;

    // newWord is set even for types without user words, so a matching vocabulary chip is switched
    // on at the next rebuild.
    newWord = word;

    if (type < TagVocabulary::genres || type > TagVocabulary::styles)
        return;

    const auto builtIn = type == TagVocabulary::genres            ? handler.getBuiltInGenres()
                         : type == TagVocabulary::characteristics ? handler.getBuiltInCharacteristics()
                                                                  : handler.getBuiltInStyles();

    // The check ignores case against built-in and user words: typing "dark" when "Dark" exists
    // stores nothing.
    for (const auto& known : splitWords (builtIn + "|" + userWords()))
        if (known.equalsIgnoreCase (word))
            return;

    // Appends with a leading separator: user words "Warm" plus "Dark" give "Warm|Dark", and with
    // no user words "|Dark", whose empty piece splitWords drops.
    const auto text = userWords() + "|" + word;
    const auto result = type == TagVocabulary::genres            ? handler.setUserGenres (text)
                        : type == TagVocabulary::characteristics ? handler.setUserCharacteristics (text)
                                                                 : handler.setUserStyles (text);

    if (result == KQPresetHandler::UserDataResult::notWritten)
    {
        // Not in the vocabulary, so no chip for it: it must not turn up switched on later either.
        newWord.clear();
        if (onTagsNotWritten)
            onTagsNotWritten (type);
    }
}

bool SearchOptionHolderComp::isUserTag (const juce::String& word) const
{
    return splitWords (userWords()).contains (word);
}

void SearchOptionHolderComp::keepHeightFor (int previousHeight)
{
    // setSize with an unchanged size does not trigger a layout, so resized is called directly in
    // that case.
    const auto height = getRequiredHeight (getWidth());
    if (height == previousHeight)
        resized();
    else
        setSize (getWidth(), height); // lays the group out too
}

void SearchOptionHolderComp::finishWordEntry()
{
    // Return and Escape both commit the typed word here. Once the editor is hidden, a further call
    // does nothing.
    if (!wordEditor.isVisible())
        return;

    // The height is taken before the rebuild, so keepHeightFor can tell whether the new chips
    // change it.
    const auto before = getRequiredHeight (getWidth());
    addUserTag (wordEditor.getText().trim());
    setOptions (false, {});
    wordEditor.setVisible (false);
    keepHeightFor (before);
}

void SearchOptionHolderComp::textEditorReturnKeyPressed (juce::TextEditor&)
{
    finishWordEntry();
}

void SearchOptionHolderComp::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    finishWordEntry();
}

void SearchOptionHolderComp::textEditorFocusLost (juce::TextEditor&)
{
    // Losing focus drops the typed word: the editor is hidden without adding anything.
    wordEditor.setVisible (false);
    resized();
}

//==============================================================================
void SearchOptionHolderComp::buttonClicked (juce::Button* button)
{
    // From the second click on, a chip reacts on press, which is what lets a right click reach
    // the "Delete" menu below.
    button->setTriggeredOnMouseDown (true);

    // The add button opens the editor instead of toggling, since its click toggling is switched
    // off.
    if (button == &addButton)
    {
        openWordEditor();
        return;
    }

    auto* chip = dynamic_cast<Item*> (button);
    // Only the chips this group currently owns go on.
    if (chip == nullptr || !chips.contains (chip))
        return;

    const auto word = chip->getName();
    // The weak reference lets the code after the browser call notice if this group was deleted
    // during that call.
    const juce::WeakReference<SearchOptionHolderComp> self (this);

    if (browser != nullptr)
    {
        if (chip->getToggleState())
            browser->addSearchTerm (word);
        else
            browser->removeSearchTerm (word);
    }

    // The right button is read at the moment of the click, and only user words offer deletion.
    if (self != nullptr && isUserTag (word) && juce::ModifierKeys::getCurrentModifiers().isRightButtonDown())
        showDeleteMenu (word);
}

void SearchOptionHolderComp::showDeleteMenu (const juce::String& word)
{
    juce::PopupMenu menu;
    menu.addItem (kDeleteItem, "Delete");

    const juce::WeakReference<SearchOptionHolderComp> self (this);
    // The menu runs asynchronously. The lambda holds a weak reference and its own copy of the
    // word, so a choice made after the group is gone is ignored.
    menu.showMenuAsync (juce::PopupMenu::Options(),
                        [self, word] (int result)
                        {
                            if (auto* group = self.get())
                                group->deleteMenuResult (result, word);
                        });
}

void SearchOptionHolderComp::deleteMenuResult (int result, const juce::String& word)
{
    // Dismissing the menu gives 0, which ends here.
    if (result != kDeleteItem)
        return;

    const auto removal = handler.removeTag (word, type);
    // Only a written removal rebuilds the chips; other results leave them as they are.
    if (removal == KQPresetHandler::UserDataResult::done)
    {
        const auto before = getRequiredHeight (getWidth());
        // The rebuild keeps the words that are on, and keepHeightFor then resizes the group if a
        // row disappeared.
        setOptions (true, {});
        keepHeightFor (before);
    }
    else if (removal == KQPresetHandler::UserDataResult::notWritten && onTagsNotWritten)
    {
        onTagsNotWritten (type);
    }
}
