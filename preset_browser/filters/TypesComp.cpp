/*
 * Builds one chip group per type category, in TypeCategories order, and lays the groups out three
 * to a row. getRequiredHeight and resized both run walkRows. Measuring passes a placement that
 * does nothing, and layout sets each group's bounds, so the measured height matches the layout.
 * setBrowser, setChipSelected and refresh pass straight through to every group.
 */
#include "preset_browser/filters/TypesComp.h"

#include "plugin_core/presets/KQPresetHandler.h"
#include "preset_browser/filters/TypeCategories.h"

namespace
{
constexpr int kTypeGroup = 0; // chips: the types of the category named by the title

/** Walks the groups in rows of three groups a third of `width` wide; `place` gets each group's
    bounds. Returns the height of all rows. */
template <typename Place>
int walkRows (const juce::OwnedArray<SearchOptionHolderComp>& groups, int width, Place&& place)
{
    // For a width of 300, each group is 100 wide and the fourth group finds free at 0, below 100,
    // so it starts a new row. For a width of 310, the 10 pixels left over stay empty.
    const auto g = width / TypesComp::kGroupsPerRow;
    int x = 0, y = 0, free = width, tallest = 0;

    for (auto* group : groups)
    {
        if (free < g)
        {
            y += tallest + TypesComp::kRowGap;
            x = 0;
            free = width;
            tallest = 0;
        }
        const auto h = group->getRequiredHeight (g);
        place (*group, juce::Rectangle<int> (x, y, g, h));
        tallest = juce::jmax (tallest, h);
        x += g;
        free -= g;
    }
    return groups.isEmpty() ? 0 : y + tallest;
}
} // namespace

TypesComp::TypesComp (KQPresetHandler& presetHandler) : handler (presetHandler)
{
    for (const auto& category : TypeCategories::ordered (handler.getTypeMap()))
        addAndMakeVisible (
            groups.add (new SearchOptionHolderComp (kTypeGroup, category, handler, false, true)));
}

void TypesComp::setBrowser (PresetBrowserHost* newBrowser)
{
    browser = newBrowser;
    for (auto* group : groups)
        group->setBrowser (newBrowser);
}

void TypesComp::setChipSelected (const juce::String& text, bool on)
{
    for (auto* group : groups)
        group->setChipSelected (text, on);
}

void TypesComp::refresh()
{
    for (auto* group : groups)
        group->setOptions (true, {});
    // Rebuilding can change the group heights, so the layout is redone.
    resized();
}

int TypesComp::getRequiredHeight (int width) const
{
    return walkRows (groups, width, [] (SearchOptionHolderComp&, juce::Rectangle<int>) {});
}

void TypesComp::resized()
{
    walkRows (groups, getWidth(),
              [] (SearchOptionHolderComp& group, juce::Rectangle<int> bounds) { group.setBounds (bounds); });
}
