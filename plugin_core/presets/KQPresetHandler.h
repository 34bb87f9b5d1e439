#pragma once

/*  The preset library.

    KQPresetHandler keeps the library in memory: factory presets (found recursively below the
    resources folder's "Presets/Factory"), user presets (one folder per bank directly below the
    presets folder), favourites, tag vocabularies and the current preset. It decides which file to
    load; reading and writing preset files is the processor's, through the pure virtual
    operations below. The processor base derives from it, so every processor has one handler.

    Positions: 0 to F-1 are the factory presets sorted by name (case-sensitive, by code point),
    F onwards the user presets in scan order followed by presets saved since; -1 means none.
    The preset browser, the preset bar, host programs and host state all use these positions.

    Parts: PresetData (records), PresetFolderScanner and PresetFileReader (scans), PresetPaths
    (the only way a name becomes a file that is written or deleted), SharedUserData (favourites
    and user tags: one set per user, shared by every handler of the process and merged with
    other processes through the files), FavouritesFile, UserDataEntries and TagVocabulary (the
    user data files' texts), ResourceLocator (folders), PresetSearchModel (the browser's tag
    search, kept here so that it outlives every editor).

    Thread: message thread; the processor hands program changes from other threads over to it.
*/

#include "plugin_core/presets/PresetData.h"
#include "plugin_core/presets/PresetFileReader.h"
#include "plugin_core/presets/PresetSearchModel.h"
#include "plugin_core/presets/SharedUserData.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>
#include <optional>

class KQPresetHandler : private SharedUserData::Listener
{
public:
    /** Why a chosen preset was not loaded; none when it was (or when there was no file). */
    using LoadProblem = PresetFileReader::Problem;

    KQPresetHandler();

    /** Writes the user data files the user data folder does not hold yet (when the library was
        loaded; never over files that are there), then releases everything. */
    ~KQPresetHandler() override;

    //==============================================================================
    // Implemented by the processor. Message thread unless the processor says otherwise.
    virtual void setBrowserVisible (bool visible) = 0;
    virtual void requestSavePresetDialog() = 0;
    /** Both return false when nothing was written (invalid name, failed write). */
    virtual bool savePreset (const PresetData& preset) = 0;
    virtual bool saveCurrentPreset() = 0;
    /** Loads the file; a file that is no preset changes nothing and its problem is returned. An
        empty path or a missing file loads nothing (none). */
    virtual LoadProblem loadPreset (const juce::String& filePath) = 0;
    virtual std::unique_ptr<juce::XmlElement> createEngineData() = 0;
    virtual void loadEngineData (const juce::XmlElement& engineData) = 0;
    virtual void loadPresetByName (const juce::String& name) = 0;

    /** Hooks that nothing overrides yet. */
    virtual void beforePresetSave() {}
    virtual void afterPresetLoad (juce::XmlElement& root) { juce::ignoreUnused (root); }

    /** At the start of selectPreset and selectAdjacentPreset, before the current position is
        read or changed: the processor carries out selections host threads made meanwhile. */
    virtual void beforePresetSelection() {}

    /** The current preset stayed, with its sound, but its position moved: presets before it left
        the lists. The processor tells host threads. */
    virtual void currentPresetMoved() {}

    //==============================================================================
    // Library loading. Message thread.

    /** Fills every list and the user data from disk: factory scan, removal of empty bank folders,
        user scan, type table, favourites, vocabularies. Called once, after the folder names of
        the ResourceLocator are set. */
    void loadUserData();

    void scanFactoryPresets();
    void removeEmptyBankFolders();
    void scanUserPresets();

    /** The per-user presets folder, each missing level created. Any thread. */
    static juce::File getPresetsFolder();

    /** Fills a preset file's "Info" element ("Category" is always "User"). Any thread. */
    static void writePresetInfo (juce::XmlElement* info, const PresetData& preset);

    //==============================================================================
    // Lookups and selection. Message thread.

    /** Makes a preset current and hands its file to loadPreset, also when nothing matched (then
        with an empty path). With a name, the preset is found by name and bank; without, by the
        record at the index (truncated towards zero). A file that is no preset, or that is gone,
        is not loaded and does not become current: the preset before stays, with its edits, and
        the problem is returned. A user preset whose file is gone also leaves the lists, unless
        it is the current one (a save writes it again). */
    LoadProblem selectPreset (float index, const juce::String& name, const juce::String& bank);

    /** What one step of selectAdjacentPreset did. */
    struct StepResult
    {
        /** The presets that could not be loaded, in the order they were tried. */
        juce::StringArray refusedNames;
        /** Why the first of them could not. */
        LoadProblem firstProblem = LoadProblem::none;
        /** A preset was loaded: the one after those refused. False when none on the way could
            be, or there was none to load: then the current preset stays, with its edits. */
        bool loaded = false;
    };

    /** Moves by step (-1 or +1) without wrapping, through all presets or, in favourites-only
        mode, through the favourites, and loads the result; at an end the current preset loads
        again. A preset that cannot be loaded (as selectPreset refuses it) is stepped past: the
        next one in the same direction is tried, up to the end. */
    StepResult selectAdjacentPreset (int step);

    /** Enters a record the preset writer has just saved: replaced in place when a record with the
        same name and file path is listed, else appended at the last user position. */
    void addOrUpdatePreset (const PresetData& record);

    PresetData getPreset (const juce::String& name, const juce::String& bank) const;
    PresetData findPreset (const juce::String& name) const;
    PresetData findPresetInBank (const juce::String& name, const juce::String& bank) const;
    int getPresetIndex (const juce::String& name, const juce::String& bank) const;
    int indexOfUserPreset (const juce::String& name, const juce::String& bank) const;
    int indexOfPreset (const juce::String& name, const juce::String& bank) const;
    static int indexOfRecord (const PresetData& record, const PresetDataArray& list);

    juce::String getCurrentPresetName() const;
    juce::String getCurrentBank() const;

    //==============================================================================
    // Deletion. Message thread. Names are checked by PresetPaths before anything is deleted.

    /** Deletes the user preset's file (found by its name and bank, not its stored path) and drops
        it from the lists. Position 0 is selected only when it was the current preset; otherwise
        the current preset stays, with its sound and unsaved edits, at its new position. False,
        with nothing changed, when the names are not valid, no such file exists or the file could
        not be deleted (a read-only bank folder): a preset is dropped only once its file is really
        gone, so it never comes back at the next start. */
    bool deletePreset (const PresetData& record);

    /** Drops a user preset from every list, the favourites included. */
    void removePresetFromLists (const PresetData& record);

    /** Drops a listed user preset whose file is gone (deleted behind the program's back) from
        every list. The current preset stays current; when it was the dropped one, no preset is
        current (an empty name). Nothing is loaded. False, with nothing changed, when the file is
        still there, for a factory preset (their positions are the host's programs) and for a
        preset that is not listed. */
    bool forgetMissingPreset (const PresetData& record);

    /** True when the record names a preset file that exists (its stored absolute path). Any
        thread. */
    static bool presetFileExists (const PresetData& record);

    /** Deletes a user bank folder with its content (links inside are not followed) and drops its
        name and presets; position 0 is selected only when the current preset was in it. False,
        with nothing changed, for an empty or invalid name or a missing folder. False also when
        the folder could not be deleted whole: then only what is gone from the disk leaves the
        lists (the presets whose files went, the name when the folder went), so the lists show
        what the next start will find. */
    bool deleteBank (const juce::String& bank);

    /** Drops every preset of the bank from the lists; selects position 0 when the current preset
        was among them, else the current preset stays at its new position. */
    void removeBankPresets (const juce::String& bank);

    //==============================================================================
    // Favourites and tag vocabularies: one set per user (SharedUserData). Every change is made on
    // the file as it stands and written at once, so instances and processes never undo each
    // other's changes. A change that cannot be written changes nothing: the lists show what the
    // file holds, and the caller tells the user. Message thread.

    /** What a favourite or tag change came to. */
    enum class UserDataResult
    {
        done,      // written (or it was so already)
        refused,   // not a change the files can hold: nothing changed
        notWritten // the file could not be written: nothing changed; the user must be told
    };

    /** Adds the preset (looked up by name and bank) to the favourites and writes the file. A
        preset that is not listed, or whose name or bank holds ";" or "|" (the favourites file's
        separators), is refused. Raises favouritesChangedValue either way. */
    UserDataResult addFavourite (const juce::String& name, const juce::String& bank);

    /** Removes the preset from the favourites and writes the file. Raises favouritesChangedValue,
        also when nothing was removed. */
    UserDataResult removeFavourite (const juce::String& name, const juce::String& bank);

    bool isFavourite (const juce::String& name, const juce::String& bank) const;

    /** Removes a user tag of kind 1 (genres), 2 (characteristics) or 3 (styles) and writes that
        kind's file; refused for any other kind. */
    UserDataResult removeTag (const juce::String& word, int kind);

    /** The files a favourite or tag change is written to (through a link there, the file it
        points to): what the message about a change that was not written names. */
    juce::File getFavouritesFile() const;
    juce::File getTagFile (int kind) const;

    /** Takes in what other processes changed in the user data files since they were last read:
        the favourites are rebuilt (favouritesChangedValue raised) when they changed. The editor
        calls it when it shows the library. */
    void refreshUserData();

    /** Writes each of the four user data files that the user data folder does not hold yet, with
        what was read (the resources folder's fallback copy, or nothing); a file that is there is
        never written over. The destructor does this. */
    void saveUserData();

    //==============================================================================
    // The preset menu. The preset bar builds and shows it; the choice is handled here. Message
    // thread.

    /** The menu's item identifiers: factory preset i is factoryItemBase + i, user preset j is
        userItemBase + j; 0 is a dismissed menu. */
    struct PresetMenuItems
    {
        static constexpr int factoryItemBase = 1000;
        static constexpr int userItemBase = 100000;
        static constexpr int save = 200001;
        static constexpr int saveAs = 200002;
        static constexpr int favouritesOnly = 200003;
        static constexpr int revealFolder = 200005;
    };

    /** Performs a menu item's action; factoryCountWhenOpened is F when the menu was opened (-1:
        the current F). Returns why a chosen preset was not loaded (none for every other item). */
    LoadProblem handlePresetMenuResult (int itemId, int factoryCountWhenOpened = -1);

    //==============================================================================
    // Plain accessors. Message thread. Lists are handed out as copies.
    PresetDataArray getAllPresets() const { return allPresets; }
    PresetDataArray getFactoryPresets() const { return factoryPresets; }
    PresetDataArray getUserPresets() const { return userPresets; }
    PresetDataArray getFavourites() const { return favourites; }
    PresetBankMap getBankMap() const { return bankMap; }
    PresetTypeMap getTypeMap() const { return typeMap; }
    juce::StringArray getFactoryPresetNames() const { return factoryPresetNames; }
    juce::StringArray getUserPresetNames() const { return userPresetNames; }
    juce::StringArray getFavouriteNames() const { return favouriteNames; }
    juce::StringArray getBankNames() const { return bankNames; }
    void setBankNames (const juce::StringArray& names) { bankNames = names; }

    /** A copy of the record at a position of the list of all presets; a default record out of
        range. */
    PresetData getPresetAt (int position) const { return allPresets[position]; }

    int getNumFactoryPresets() const { return factoryPresetNames.size(); }
    int getNumUserPresets() const { return userPresetNames.size(); }
    int getCurrentIndex() const { return currentIndex; }
    void setCurrentIndex (int position) { currentIndex = position; }
    bool isUserPresetCurrent() const { return currentIndex >= getNumFactoryPresets(); }

    juce::String getSelectedBank() const { return selectedBank; }
    void setSelectedBank (const juce::String& bank) { selectedBank = bank; }

    juce::String getLastSelectedName() const { return lastSelectedName; }
    juce::String getLastSelectedBank() const { return lastSelectedBank; }
    juce::String getLastSelectedPath() const { return lastSelectedPath; }
    void setLastSelectedName (const juce::String& name) { lastSelectedName = name; }
    void setLastSelectedBank (const juce::String& bank) { lastSelectedBank = bank; }

    juce::String getLoadedPresetName() const { return loadedPresetName; }
    bool isPresetModified() const { return isModified; }
    bool getFavouritesOnly() const { return favouritesOnly; }
    void setFavouritesOnly (bool shouldBrowseFavourites) { favouritesOnly = shouldBrowseFavourites; }

    const juce::String& getBuiltInGenres() const { return builtInGenres; }
    const juce::String& getBuiltInCharacteristics() const { return builtInCharacteristics; }
    const juce::String& getBuiltInStyles() const { return builtInStyles; }
    juce::String getUserGenres() const { return userData->getUserTags (SharedUserData::genresFile); }
    juce::String getUserCharacteristics() const
    {
        return userData->getUserTags (SharedUserData::characteristicsFile);
    }
    juce::String getUserStyles() const { return userData->getUserTags (SharedUserData::stylesFile); }

    /** Replace a user vocabulary text ("|" before each tag): the tags the text no longer has are
        removed from the file, those it adds appended, and the file written; tags that another
        instance added meanwhile stay. */
    UserDataResult setUserGenres (const juce::String& text);
    UserDataResult setUserCharacteristics (const juce::String& text);
    UserDataResult setUserStyles (const juce::String& text);

    juce::Value& getRefreshValue() { return refreshValue; }
    juce::Value& getFavouritesChangedValue() { return favouritesChangedValue; }
    /** The preset browser's tag search; it lives as long as the handler. */
    PresetSearchModel& getSearchModel() { return *searchModel; }

protected:
    /** Makes the record at `position` the current selection, as selectPreset does before it
        loads the file. */
    void markSelected (int position, const PresetData& record);

    /** Position of the current preset (see the position rules above). */
    int currentIndex = 0;

    /** Name of the preset last loaded from a file or restored from host state. */
    juce::String loadedPresetName;

    /** Set while no listed preset is current (position -1) because a host state named one this
        machine lacks, or none: the name it gave, which stays the current name (empty for none)
        until a preset is selected. */
    std::optional<juce::String> unlistedPresetName;

    /** Negated (as a bool) whenever the editor must refresh. */
    juce::Value refreshValue{juce::var (-1)};

    // Written and read on the message thread, the thread of a host state call and (through the
    // tree listener) the audio thread: atomic, so no side reads a torn or stale value.
    std::atomic<bool> isModified{false};
    /** True from the start of a restore or preset load until its deferred completion: the
        values it pushes must not come back as edits, and the block must not forward them. */
    std::atomic<bool> isLoading{false};
    std::atomic<bool> startupPresetPending{true};

private:
    /** A preset a step may load: its position when the step began, its name and bank. */
    struct StepCandidate
    {
        int position;
        juce::String name, bank;
    };

    /** The presets a step tries, in order: the neighbours in the step's direction up to the end,
        or the current preset alone where the step cannot move. */
    juce::Array<StepCandidate> stepCandidates (int step) const;

    /** The current preset as a deletion finds it again: whether it is a user preset (only those
        move), its name and bank. */
    struct CurrentPreset
    {
        bool isUser;
        juce::String name, bank;
    };

    CurrentPreset rememberCurrent() const;
    /** Puts the position back on the remembered preset after presets left the lists. */
    void findCurrentAgain (const CurrentPreset& current);
    /** After a deletion dropped presets from the lists: position 0 is selected when the
        remembered current preset was among them (`wasDeleted`), else it keeps its place. */
    void followDeletion (const CurrentPreset& current, bool wasDeleted);

    void userDataChanged() override;
    /** Resolves the shared favourites entries against this handler's lists, in file order. */
    void rebuildFavourites();
    int clampedFactoryCount (int factoryCountWhenOpened) const;
    /** Drops the listed user presets among the records whose files are gone; the current preset
        keeps its place. Returns how many were dropped. */
    int forgetMissingPresets (const PresetDataArray& records);
    void raiseFavouritesChanged();
    UserDataResult setUserTags (int kind, const juce::String& text);

    std::unique_ptr<PresetSearchModel> searchModel;
    juce::SharedResourcePointer<SharedUserData> userData;

    juce::Value favouritesChangedValue{juce::var (1)};
    bool favouritesOnly = false;

    juce::String builtInGenres, builtInCharacteristics, builtInStyles;

    PresetDataArray allPresets;
    PresetDataArray factoryPresets;
    PresetDataArray userPresets;
    PresetDataArray favourites;
    juce::String selectedBank;
    juce::StringArray factoryPresetNames;
    juce::StringArray userPresetNames;
    juce::StringArray favouriteNames;
    juce::StringArray bankNames;
    PresetBankMap bankMap;
    PresetTypeMap typeMap;

    juce::String lastSelectedName, lastSelectedBank, lastSelectedPath;

    /** The user data is shared only once the library was loaded: a handler that never loaded
        writes no file. */
    bool userDataLoaded = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (KQPresetHandler)
    JUCE_DECLARE_NON_COPYABLE (KQPresetHandler)
};
