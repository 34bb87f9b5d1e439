#include "plugin_core/presets/KQPresetHandler.h"

#include "plugin_core/presets/FavouritesFile.h"
#include "plugin_core/presets/PresetDataComparator.h"
#include "plugin_core/presets/PresetFileReader.h"
#include "plugin_core/presets/PresetFolderScanner.h"
#include "plugin_core/presets/PresetPaths.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/presets/TagVocabulary.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace
{
using MenuItems = KQPresetHandler::PresetMenuItems;

/** A preset's key in the favourites lookups: name and bank apart by a character no listed name
    holds in practice; every hit is checked against the record anyway. */
juce::String favouriteKey (const juce::String& name, const juce::String& bank)
{
    return name + juce::String::charToString (0x1f) + bank;
}

/** The first record with exactly this name and bank, or -1. */
int indexOfNameAndBank (const PresetDataArray& list, const juce::String& name, const juce::String& bank)
{
    for (int i = 0; i < list.size(); ++i)
    {
        const auto& record = list.getReference (i);
        if (record.name == name && record.bank == bank)
            return i;
    }
    return -1;
}

/** Index as the position it names; a value no int can hold names no position. */
int truncatedPosition (float index)
{
    if (!std::isfinite (index) || std::abs (index) >= (float)std::numeric_limits<int>::max())
        return -1;

    return (int)index;
}
} // namespace

KQPresetHandler::KQPresetHandler() : searchModel (std::make_unique<PresetSearchModel> (*this))
{
    // The framework creates a weak reference's shared pointer on first use, unguarded; a host
    // state call on another thread and the message thread could both do it and leave one
    // reference never cleared. Creating it here, once, leaves later uses only reading it.
    (void)juce::WeakReference<KQPresetHandler> (this);
}

KQPresetHandler::~KQPresetHandler()
{
    if (!userDataLoaded)
        return;

    userData->removeListener (this);
    saveUserData();
}

juce::File KQPresetHandler::getPresetsFolder()
{
    return PresetPaths::getPresetsFolder();
}

void KQPresetHandler::writePresetInfo (juce::XmlElement* info, const PresetData& preset)
{
    if (info != nullptr)
        PresetFileReader::writePresetInfo (*info, preset);
}

//==============================================================================
void KQPresetHandler::loadUserData()
{
    allPresets.clear();
    favourites.clear();
    favouriteNames.clear();

    scanFactoryPresets();
    removeEmptyBankFolders();
    scanUserPresets();

    typeMap = TagVocabulary::parseTypeTable (TagVocabulary::builtInTypes);
    builtInGenres = TagVocabulary::builtInGenres;
    builtInCharacteristics = TagVocabulary::builtInCharacteristics;
    builtInStyles = TagVocabulary::builtInStyles;

    // The files as they stand now; another instance of this process may have read them already.
    (void)userData->refresh (this);
    if (!userDataLoaded)
        userData->addListener (this);
    userDataLoaded = true;

    rebuildFavourites();
    raiseFavouritesChanged();
}

void KQPresetHandler::scanFactoryPresets()
{
    factoryPresets.clear();
    factoryPresetNames.clear();

    const auto folder = ResourceLocator::getInstance().getResourcesFolder().getChildFile ("Presets/Factory");

    for (const auto& file : PresetFolderScanner::findPresetFilesRecursively (folder))
    {
        const auto record = PresetFileReader::readPresetRecord (file, {});
        factoryPresetNames.add (record.name);
        factoryPresets.add (record);
        allPresets.add (record);
    }

    // Code-point order, no natural ordering; both sorts give the same order of names, so
    // position i of allPresets always carries factoryPresetNames[i].
    PresetDataComparator byName ("Name");
    allPresets.sort (byName);
    factoryPresetNames.sort (false);
}

void KQPresetHandler::removeEmptyBankFolders()
{
    for (const auto& folder : PresetFolderScanner::findSubFolders (getPresetsFolder()))
    {
        const auto bankFolder = PresetPaths::getBankFolder (folder.getFileName());

        if (bankFolder.has_value() && *bankFolder == folder && PresetFolderScanner::isEmptyFolder (folder))
            (void)folder.deleteFile();
    }
}

void KQPresetHandler::scanUserPresets()
{
    userPresets.clear();
    userPresetNames.clear();
    bankMap.clear();

    for (const auto& folder : PresetFolderScanner::findSubFolders (getPresetsFolder()))
    {
        const auto bank = folder.getFileName();

        for (const auto& file : PresetFolderScanner::findPresetFiles (folder))
        {
            const auto record = PresetFileReader::readPresetRecord (file, bank);
            bankMap[bank].add (record);
            userPresetNames.add (record.name);
            userPresets.add (record);
            allPresets.add (record);
        }

        bankNames.addIfNotAlreadyThere (bank);
    }

    const auto userIndex = bankNames.indexOf ("User");

    if (userIndex > 0)
        bankNames.move (userIndex, 0);
}

//==============================================================================
PresetData KQPresetHandler::getPreset (const juce::String& name, const juce::String& bank) const
{
    return bank.isNotEmpty() ? findPresetInBank (name, bank) : findPreset (name);
}

PresetData KQPresetHandler::findPreset (const juce::String& name) const
{
    const auto factoryCount = getNumFactoryPresets();

    for (int i = 0; i < factoryCount && i < allPresets.size(); ++i)
        if (allPresets.getReference (i).name == name)
            return allPresets[i];

    return {};
}

PresetData KQPresetHandler::findPresetInBank (const juce::String& name, const juce::String& bank) const
{
    return userPresets[indexOfNameAndBank (userPresets, name, bank)];
}

int KQPresetHandler::getPresetIndex (const juce::String& name, const juce::String& bank) const
{
    if (bank.isEmpty())
        return factoryPresetNames.indexOf (name);

    const auto userIndex = indexOfUserPreset (name, bank);
    return getNumFactoryPresets() + (userIndex >= 0 ? userIndex : getNumUserPresets());
}

int KQPresetHandler::indexOfUserPreset (const juce::String& name, const juce::String& bank) const
{
    return indexOfNameAndBank (userPresets, name, bank);
}

int KQPresetHandler::indexOfPreset (const juce::String& name, const juce::String& bank) const
{
    return indexOfNameAndBank (allPresets, name, bank);
}

int KQPresetHandler::indexOfRecord (const PresetData& record, const PresetDataArray& list)
{
    for (int i = 0; i < list.size(); ++i)
    {
        const auto& entry = list.getReference (i);
        if (entry.name == record.name && entry.filePath == record.filePath)
            return i;
    }
    return -1;
}

juce::String KQPresetHandler::getCurrentPresetName() const
{
    const auto i = currentIndex;

    if (i >= getNumFactoryPresets())
        return allPresets[i].name;

    if (i == -1 && unlistedPresetName.has_value())
        return *unlistedPresetName;

    if (i == -1)
        return userPresetNames.isEmpty() ? juce::String() : userPresetNames[userPresetNames.size() - 1];

    const auto name = factoryPresetNames[i];
    return name.isNotEmpty() ? name : allPresets[i].name;
}

juce::String KQPresetHandler::getCurrentBank() const
{
    const auto i = currentIndex;

    if (i >= getNumFactoryPresets())
        return userPresets[i - getNumFactoryPresets()].bank;

    if (i == -1 && unlistedPresetName.has_value())
        return {};

    if (i == -1)
        return userPresets.getLast().bank;

    return {};
}

//==============================================================================
KQPresetHandler::LoadProblem KQPresetHandler::selectPreset (float index, const juce::String& name,
                                                            const juce::String& bank)
{
    beforePresetSelection();
    const auto previousIndex = currentIndex;
    const auto previousUnlisted = unlistedPresetName;
    const auto previousName = lastSelectedName, previousBank = lastSelectedBank,
               previousPath = lastSelectedPath;
    currentIndex = truncatedPosition (index);

    PresetData record;
    int position = -1;

    if (name.isNotEmpty())
    {
        record = getPreset (name, bank);
        position = getPresetIndex (name, bank);
    }
    else
    {
        // Look the record at that position up again by its own name and bank, so a position
        // holding a duplicate name loads the file a by-name lookup finds.
        const auto atPosition = allPresets[currentIndex];
        record = getPreset (atPosition.name, atPosition.bank);
        position = getPresetIndex (record.name, record.bank);
    }

    markSelected (position, record);

    // A listed preset whose file went behind the program's back is refused as a damaged one is:
    // loading nothing would name it current over the sound that goes on playing.
    const auto problem = record.filePath.isEmpty() || presetFileExists (record) ? loadPreset (record.filePath)
                                                                                : LoadProblem::missing;

    // Nothing of the file was applied: the preset before stays the current one.
    if (problem != LoadProblem::none)
    {
        currentIndex = previousIndex;
        unlistedPresetName = previousUnlisted;
        lastSelectedName = previousName;
        lastSelectedBank = previousBank;
        lastSelectedPath = previousPath;
    }

    // A vanished preset leaves the lists, unless it is the current one: its sound still plays,
    // and saving it writes the file again.
    if (problem == LoadProblem::missing &&
        !(record.name == getCurrentPresetName() && record.bank == getCurrentBank()))
        (void)forgetMissingPreset (record);

    return problem;
}

void KQPresetHandler::markSelected (int position, const PresetData& record)
{
    currentIndex = position;
    unlistedPresetName.reset();
    lastSelectedName = record.name;
    lastSelectedBank = record.bank;
    lastSelectedPath = record.filePath;
}

KQPresetHandler::StepResult KQPresetHandler::selectAdjacentPreset (int step)
{
    beforePresetSelection();

    // The first preset on the way that loads becomes current; those before it are stepped past.
    // Each refusal leaves everything as it was, so when none loads the current preset stays, with
    // its edits.
    StepResult result;

    for (const auto& candidate : stepCandidates (step))
    {
        const auto problem = selectPreset ((float)candidate.position, candidate.name, candidate.bank);

        if (problem == LoadProblem::none)
        {
            result.loaded = true;
            break;
        }

        if (result.refusedNames.isEmpty())
            result.firstProblem = problem;
        result.refusedNames.add (candidate.name);
    }

    return result;
}

juce::Array<KQPresetHandler::StepCandidate> KQPresetHandler::stepCandidates (int step) const
{
    juce::Array<StepCandidate> candidates;
    const auto direction = step < 0 ? -1 : 1;
    const StepCandidate current{currentIndex, getCurrentPresetName(), getCurrentBank()};

    // Taken as records, not positions: skipping a vanished preset drops it from the lists, which
    // moves the positions behind it.
    if (!favouritesOnly)
    {
        const auto last = getNumFactoryPresets() + getNumUserPresets() - 1;

        // No presets at all: the loader still runs, with an empty path.
        if (last < 0)
            return {StepCandidate{-1, {}, {}}};

        const auto target = juce::jlimit (0, last, currentIndex + step);

        // No wrap-around: at an end the current preset loads again.
        if (target == currentIndex)
            return {current};

        for (int position = target; position >= 0 && position <= last; position += direction)
        {
            const auto& record = allPresets.getReference (position);
            candidates.add ({position, record.name, record.bank});
        }
        return candidates;
    }

    const auto count = favouriteNames.size();
    const auto k = favouriteNames.indexOf (getCurrentPresetName());

    // Not among the favourites: the first favourite, whichever the direction.
    int first = -1;
    auto favouriteDirection = direction;

    if (count > 0)
    {
        if (k == -1)
        {
            first = 0;
            favouriteDirection = 1;
        }
        else if (step > 0 && k < count - 1)
        {
            first = k + 1;
        }
        else if (step < 0 && k > 0)
        {
            first = k - 1;
        }
    }

    if (first < 0)
        return currentIndex != -1 ? juce::Array<StepCandidate>{current} : juce::Array<StepCandidate>{};

    for (int i = first; i >= 0 && i < count; i += favouriteDirection)
    {
        const auto& favourite = favourites.getReference (i);
        candidates.add ({getPresetIndex (favourite.name, favourite.bank), favourite.name, favourite.bank});
    }
    return candidates;
}

void KQPresetHandler::addOrUpdatePreset (const PresetData& record)
{
    const auto replaceOrAppend = [&record] (PresetDataArray& list)
    {
        const auto index = indexOfRecord (record, list);

        if (index >= 0)
        {
            list.set (index, record);
            return false;
        }

        list.add (record);
        return true;
    };

    replaceOrAppend (allPresets);
    const auto isNewUserPreset = replaceOrAppend (userPresets);

    auto bankList = bankMap[record.bank];
    replaceOrAppend (bankList);
    bankMap[record.bank] = bankList;

    // Keyed to the user list itself, so the names stay parallel to it whatever the bank map holds.
    if (isNewUserPreset)
        userPresetNames.add (record.name);
}

//==============================================================================
bool KQPresetHandler::deletePreset (const PresetData& record)
{
    const auto bankFolder = PresetPaths::getBankFolder (record.bank);

    if (!bankFolder.has_value() || !bankFolder->isDirectory())
        return false;

    const auto file = PresetPaths::getPresetFile (record.name, record.bank);

    if (!file.has_value() || !file->existsAsFile())
        return false;

    // A file that stays (a read-only bank folder) stays listed too, and nothing else changes:
    // dropping it would only hide it until the next start.
    if (!file->deleteFile())
        return false;

    const auto current = rememberCurrent();
    removePresetFromLists (record);
    followDeletion (current, current.name == record.name && current.bank == record.bank);
    return true;
}

bool KQPresetHandler::presetFileExists (const PresetData& record)
{
    // A relative path would be resolved against the working folder: only absolute paths name
    // preset files, as for the loader.
    return juce::File::isAbsolutePath (record.filePath) && juce::File (record.filePath).existsAsFile();
}

bool KQPresetHandler::forgetMissingPreset (const PresetData& record)
{
    return forgetMissingPresets ({record}) > 0;
}

KQPresetHandler::CurrentPreset KQPresetHandler::rememberCurrent() const
{
    const bool isUser =
        currentIndex >= getNumFactoryPresets() || (currentIndex == -1 && !unlistedPresetName.has_value());
    return {isUser, getCurrentPresetName(), getCurrentBank()};
}

void KQPresetHandler::findCurrentAgain (const CurrentPreset& current)
{
    // Factory positions never move: only user presets leave the lists.
    if (!current.isUser)
        return;

    // The user positions behind a dropped preset moved down: the current one is found again by
    // its name. When it was dropped itself, the position past the last one names no preset.
    const auto before = currentIndex;
    currentIndex = current.bank.isNotEmpty() ? getPresetIndex (current.name, current.bank)
                                             : getNumFactoryPresets() + getNumUserPresets();
    if (currentIndex != before)
        currentPresetMoved();
}

void KQPresetHandler::followDeletion (const CurrentPreset& current, bool wasDeleted)
{
    // Only the current preset's deletion loads another one; any other leaves the sound, its name
    // and its unsaved edits alone.
    if (current.isUser && wasDeleted)
    {
        currentIndex = 0;
        selectPreset (0.0f, {}, {});
    }
    else
    {
        findCurrentAgain (current);
    }
}

int KQPresetHandler::forgetMissingPresets (const PresetDataArray& records)
{
    const auto current = rememberCurrent();
    int dropped = 0;

    for (const auto& record : records)
    {
        if (record.bank.isEmpty() || indexOfUserPreset (record.name, record.bank) < 0)
            continue;

        const auto listed = findPresetInBank (record.name, record.bank);
        if (presetFileExists (listed))
            continue;

        removePresetFromLists (listed);
        ++dropped;
    }

    if (dropped > 0)
        findCurrentAgain (current);

    return dropped;
}

void KQPresetHandler::removePresetFromLists (const PresetData& record)
{
    const auto userIndex = indexOfUserPreset (record.name, record.bank);

    // A factory record (or one that is not listed) is never dropped.
    if (userIndex < 0 || indexOfPreset (record.name, record.bank) < 0)
        return;

    const auto found = getPreset (record.name, record.bank);

    // Its file is gone: so is its favourite, for every instance.
    if (userDataLoaded && isFavourite (found.name, found.bank))
    {
        (void)userData->removeFavourite (found.name, found.bank, this);
        rebuildFavourites();
    }

    // The user preset sits at F + its user index; searching allPresets by name could hit a
    // factory preset of the same name when the user preset has no bank.
    allPresets.remove (getNumFactoryPresets() + userIndex);
    userPresets.remove (userIndex);

    auto bankList = bankMap[record.bank];
    bankList.remove (indexOfRecord (record, bankList));
    bankMap[record.bank] = bankList;

    userPresetNames.remove (userIndex);
}

bool KQPresetHandler::deleteBank (const juce::String& bank)
{
    // An empty name would name the presets folder itself.
    if (bank.isEmpty())
        return false;

    const auto folder = PresetPaths::getBankFolder (bank);

    if (!folder.has_value() || !folder->isDirectory())
        return false;

    if (!folder->deleteRecursively (false))
    {
        // Part of the bank may be gone (the files went, the folder stayed, or the reverse): the
        // lists keep exactly what is still on the disk. A copy: dropping rewrites the bank's entry.
        const auto bankPresets = bankMap[bank];
        const auto currentName = getCurrentPresetName();
        const auto wasCurrentBank = getCurrentBank() == bank;

        // As after a whole deletion, the first preset follows a current preset that went.
        if (forgetMissingPresets (bankPresets) > 0 && wasCurrentBank &&
            indexOfUserPreset (currentName, bank) < 0)
            selectPreset (0.0f, {}, {});

        if (!folder->isDirectory())
            bankNames.removeString (bank, false);

        return false;
    }

    bankNames.removeString (bank, false);
    removeBankPresets (bank);
    return true;
}

void KQPresetHandler::removeBankPresets (const juce::String& bank)
{
    const auto bankList = bankMap[bank];
    const auto current = rememberCurrent();

    for (const auto& record : bankList)
        removePresetFromLists (findPresetInBank (record.name, record.bank));

    followDeletion (current, current.bank == bank);
}

//==============================================================================
void KQPresetHandler::raiseFavouritesChanged()
{
    favouritesChangedValue = (juce::int64)favouritesChangedValue.getValue() + 1;
}

void KQPresetHandler::rebuildFavourites()
{
    favourites.clearQuick();
    favouriteNames.clearQuick();

    // Lookups built once, so a file of many thousand entries resolves in time linear in its size.
    // The first factory preset of a name and the first user preset of a name and bank win, as
    // findPreset and findPresetInBank find them.
    std::unordered_map<juce::String, int> factoryByName, userByKey;
    for (int i = 0; i < getNumFactoryPresets() && i < allPresets.size(); ++i)
        factoryByName.emplace (allPresets.getReference (i).name, i);
    for (int j = 0; j < userPresets.size(); ++j)
        userByKey.emplace (
            favouriteKey (userPresets.getReference (j).name, userPresets.getReference (j).bank), j);

    std::unordered_set<juce::String> userFavourites;

    for (const auto& entry : userData->getFavourites())
    {
        const PresetData* record = nullptr;

        if (entry.bank.isEmpty())
        {
            if (const auto found = factoryByName.find (entry.name); found != factoryByName.end())
                record = &allPresets.getReference (found->second);
        }
        else if (const auto found = userByKey.find (favouriteKey (entry.name, entry.bank));
                 found != userByKey.end())
        {
            record = &userPresets.getReference (found->second);
        }

        // Entries of presets this library does not list (a renamed bank, another machine's
        // presets) stay in the file for whoever lists them.
        if (record == nullptr || record->name != entry.name || record->bank != entry.bank ||
            !FavouritesFile::canHold (record->name) || !FavouritesFile::canHold (record->bank))
            continue;

        // A user preset is a favourite once; a factory preset listed twice counts twice, as files
        // written by earlier versions hold them.
        if (entry.bank.isNotEmpty() && !userFavourites.insert (favouriteKey (entry.name, entry.bank)).second)
            continue;

        favourites.add (*record);
        favouriteNames.add (record->name);
    }
}

void KQPresetHandler::userDataChanged()
{
    rebuildFavourites();
    raiseFavouritesChanged();
}

void KQPresetHandler::refreshUserData()
{
    if (userDataLoaded && userData->refresh (this))
        userDataChanged();
}

namespace
{
KQPresetHandler::UserDataResult resultOf (SharedUserData::Change change)
{
    return change == SharedUserData::Change::notWritten ? KQPresetHandler::UserDataResult::notWritten
                                                        : KQPresetHandler::UserDataResult::done;
}
} // namespace

KQPresetHandler::UserDataResult KQPresetHandler::addFavourite (const juce::String& name,
                                                               const juce::String& bank)
{
    const auto found = getPreset (name, bank);
    auto result = UserDataResult::refused;

    // A preset that is not listed would become a nameless favourite, written as "|;"; one whose
    // name or bank holds a separator of the file would be read back as another preset.
    const bool canAdd = userDataLoaded && found.filePath.isNotEmpty() &&
                        FavouritesFile::canHold (found.name) && FavouritesFile::canHold (found.bank);
    if (canAdd)
    {
        result = resultOf (userData->addFavourite (found.name, found.bank, this));
        rebuildFavourites();
    }

    raiseFavouritesChanged();
    return result;
}

KQPresetHandler::UserDataResult KQPresetHandler::removeFavourite (const juce::String& name,
                                                                  const juce::String& bank)
{
    const auto found = getPreset (name, bank);
    auto result = userDataLoaded ? UserDataResult::done : UserDataResult::refused;

    if (userDataLoaded && isFavourite (found.name, found.bank))
    {
        result = resultOf (userData->removeFavourite (found.name, found.bank, this));
        rebuildFavourites();
    }

    raiseFavouritesChanged();
    return result;
}

bool KQPresetHandler::isFavourite (const juce::String& name, const juce::String& bank) const
{
    return indexOfNameAndBank (favourites, name, bank) >= 0;
}

KQPresetHandler::UserDataResult KQPresetHandler::removeTag (const juce::String& word, int kind)
{
    if (kind < TagVocabulary::genres || kind > TagVocabulary::styles || !userDataLoaded)
        return UserDataResult::refused;

    return resultOf (userData->removeUserTag (kind, word, this));
}

juce::File KQPresetHandler::getFavouritesFile() const
{
    return userData->getFileToWrite (SharedUserData::favouritesFile);
}

juce::File KQPresetHandler::getTagFile (int kind) const
{
    const bool isTagKind = kind >= TagVocabulary::genres && kind <= TagVocabulary::styles;
    return isTagKind ? userData->getFileToWrite ((SharedUserData::FileId)kind) : juce::File();
}

void KQPresetHandler::saveUserData()
{
    if (userDataLoaded)
        userData->writeMissingFiles();
}

KQPresetHandler::UserDataResult KQPresetHandler::setUserTags (int kind, const juce::String& text)
{
    if (!userDataLoaded)
        return UserDataResult::refused;

    return resultOf (userData->setUserTags (kind, text, this));
}

KQPresetHandler::UserDataResult KQPresetHandler::setUserGenres (const juce::String& text)
{
    return setUserTags (TagVocabulary::genres, text);
}

KQPresetHandler::UserDataResult KQPresetHandler::setUserCharacteristics (const juce::String& text)
{
    return setUserTags (TagVocabulary::characteristics, text);
}

KQPresetHandler::UserDataResult KQPresetHandler::setUserStyles (const juce::String& text)
{
    return setUserTags (TagVocabulary::styles, text);
}

//==============================================================================
int KQPresetHandler::clampedFactoryCount (int factoryCountWhenOpened) const
{
    return factoryCountWhenOpened >= 0 ? factoryCountWhenOpened : getNumFactoryPresets();
}

KQPresetHandler::LoadProblem KQPresetHandler::handlePresetMenuResult (int itemId, int factoryCountWhenOpened)
{
    switch (itemId)
    {
        case 0:
            return LoadProblem::none;
        case MenuItems::save:
            // The preset bar performs this item itself while it exists, and reports a failure.
            (void)saveCurrentPreset();
            return LoadProblem::none;
        case MenuItems::saveAs:
            requestSavePresetDialog();
            return LoadProblem::none;
        case MenuItems::favouritesOnly:
            favouritesOnly = !favouritesOnly;
            return LoadProblem::none;
        case MenuItems::revealFolder:
        {
            const auto folder = getPresetsFolder();
            if (folder.isDirectory())
                (void)folder.startAsProcess();
            return LoadProblem::none;
        }
        default:
            break;
    }

    if (itemId >= MenuItems::factoryItemBase && itemId < MenuItems::userItemBase)
        return selectPreset ((float)(itemId - MenuItems::factoryItemBase), {}, {});

    if (itemId >= MenuItems::userItemBase && itemId < MenuItems::save)
    {
        const auto j = itemId - MenuItems::userItemBase;
        const auto record = userPresets[j];
        return selectPreset ((float)(clampedFactoryCount (factoryCountWhenOpened) + j), record.name,
                             record.bank);
    }

    return LoadProblem::none;
}
