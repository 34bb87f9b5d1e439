#pragma once

#include "preset_browser/chips/Item.h"
#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class KQPresetHandler;
class PresetBrowserHost;

/** A titled group of toggle chips (Item), one per word of a vocabulary, flowing in rows of 25
    pixels under the title.

    Types: 0 the type names of the category named by the title; 1 genres, 2 characteristics,
    3 styles (each the built-in words followed by the user's own); 8 the options text given by
    the owner. A group linked to the browser turns chip clicks into search terms. With the add
    button the user adds own words (types 1 to 3, never a word the vocabulary already offers,
    ignoring case); a right click on an own word of a chip clicked before offers "Delete". A word
    whose addition or deletion could not be written stays as the file has it (no new chip, the
    deleted one kept) and onTagsNotWritten tells the owner.

    The selection survives a rebuild of the chips, so words added in one group show up in the
    others of the same vocabulary the next time they are rebuilt. Message thread.
*/
class SearchOptionHolderComp : public juce::Component,
                               private juce::Button::Listener,
                               private juce::TextEditor::Listener
{
public:
    /** The type of a group whose chips come from the options text its owner gives. */
    static constexpr int optionsTextType = 8;

    SearchOptionHolderComp (int type, const juce::String& title, KQPresetHandler& handler, bool showAddButton,
                            bool showIcon);
    ~SearchOptionHolderComp() override;

    /** Rebuilds the chips from the vocabulary. The words in `selected` are switched on, or, when
        it is empty, the words that are on now; relayout lays the group out afterwards. */
    void setOptions (bool relayout, const juce::StringArray& selected);

    /** The group's height for a width. */
    int getRequiredHeight (int width) const;

    /** Every chip that is on, in chip order, each followed by the separator. */
    juce::String getSelectedString (const juce::String& separator) const;

    /** The first chip of this text (exact) gets the state, without notification. */
    void setChipSelected (const juce::String& text, bool on);

    /** Runs with the group's type when an added or deleted word could not be written (nothing
        changed): the owner tells the user. */
    std::function<void (int type)> onTagsNotWritten;

    void setOptionsText (const juce::String& text) { optionsText = text; }
    void setBrowser (PresetBrowserHost* newBrowser) { browser = newBrowser; }

    /** The source text of the type's words, "|"-separated. */
    juce::String getVocabulary (int vocabularyType) const;

    /** Remembers the word as the new word and, for types 1 to 3, appends it to the handler's user
        words unless the vocabulary offers it already (ignoring case). Empty words and the
        separator "|" never reach the vocabulary. */
    void addUserTag (const juce::String& word);

    /** True when the word is one of the user's own words of the group's vocabulary (types 1 to 3;
        whole word, exact case). */
    bool isUserTag (const juce::String& word) const;

    /** Opens the word editor at the add button, as a click on it does. */
    void openWordEditor();

    // What tests and owners reach.
    int getType() const noexcept { return type; }
    int getNumChips() const noexcept { return chips.size(); }
    Item* getChip (int index) const noexcept { return chips[index]; }
    Item* findChip (const juce::String& text) const;
    Item& getAddButton() noexcept { return addButton; }
    juce::TextEditor& getWordEditor() noexcept { return wordEditor; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::ImageComponent& getIcon() noexcept { return icon; }

    void resized() override;

    static constexpr int kRowHeight = 25;
    static constexpr int kChipHeight = 20;
    static constexpr int kIconSize = 60;
    static constexpr int kMaxWordLength = 16;
    static constexpr int kDeleteItem = 1;

private:
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    void finishWordEntry();
    void keepHeightFor (int previousHeight);
    void showDeleteMenu (const juce::String& word);
    void deleteMenuResult (int result, const juce::String& word);
    int iconWidth() const { return showIcon ? kIconSize : 0; }
    int addButtonWidth (int rowWidth) const;
    juce::String userWords() const;

    KQPresetHandler& handler;
    int type;
    KQLabel titleLabel;
    juce::OwnedArray<Item> chips;
    juce::String newWord;
    PresetBrowserHost* browser = nullptr;
    Item addButton{"   + ", {}};
    bool showAddButton;
    juce::Font font;
    juce::TextEditor wordEditor;
    juce::String optionsText;
    juce::ImageComponent icon;
    bool showIcon;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SearchOptionHolderComp)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchOptionHolderComp)
};
