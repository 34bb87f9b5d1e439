/*
 * Fills the search suggestions from the typed text and stacks four chip sections from the top.
 * showMatches refills the type section from the handler's type map, in TypeCategories order. It
 * refills the style section from the three built-in vocabularies, giving each matching word a
 * trailing "|". The bank and designer sections are never filled here. getRequiredHeight adds a
 * 10-pixel gap after each section taller than 0. resized places the sections, shrinking the style
 * section when room is short, and a busy flag stops it from running inside itself.
 */
#include "preset_browser/filters/PopupMenuComponent.h"

#include "plugin_core/ScopedFlag.h"
#include "plugin_core/presets/KQPresetHandler.h"
#include "preset_browser/filters/TypeCategories.h"

namespace
{
constexpr int kSectionGap = 10;
} // namespace

PopupMenuComponent::PopupMenuComponent (KQPresetHandler& presetHandler, PresetBrowserHost& owner)
    : handler (presetHandler), browser (owner),
      typeSection (SearchOptionHolderComp::optionsTextType, "FILTER BY TYPE", presetHandler, false, false),
      styleSection (SearchOptionHolderComp::optionsTextType, "FILTER BY STYLE", presetHandler, false, false),
      bankSection (SearchOptionHolderComp::optionsTextType, "FILTER BY BANK", presetHandler, false, false),
      designerSection (SearchOptionHolderComp::optionsTextType, "FILTER BY DESIGNER", presetHandler, false,
                       false)
{
    for (auto* section : sections())
    {
        addAndMakeVisible (section);
        // Each section gets the browser so that its chips can change the search terms.
        section->setBrowser (&browser);
    }
}

juce::Array<SearchOptionHolderComp*> PopupMenuComponent::sections()
{
    return {&typeSection, &styleSection, &bankSection, &designerSection};
}

void PopupMenuComponent::showMatches (const juce::String& text)
{
    juce::String types;
    for (const auto& category : TypeCategories::ordered (handler.getTypeMap()))
        if (category.containsIgnoreCase (text))
            types << category << "|";
    typeSection.setOptionsText (types);
    typeSection.setOptions (true, {});

    // Built-in words only, vocabulary by vocabulary: a word in two of them is offered twice.
    juce::String words;
    for (const auto* vocabulary :
         {&handler.getBuiltInGenres(), &handler.getBuiltInCharacteristics(), &handler.getBuiltInStyles()})
    {
        juce::StringArray split;
        split.addTokens (*vocabulary, "|", {});
        for (const auto& word : split)
            if (word.isNotEmpty() && word.containsIgnoreCase (text))
                words << word << "|";
    }
    styleSection.setOptionsText (words);
    styleSection.setOptions (true, {});
}

int PopupMenuComponent::getRequiredHeight (int width) const
{
    int height = 0;
    for (const auto* section : {&typeSection, &styleSection, &bankSection, &designerSection})
    {
        const auto h = section->getRequiredHeight (width);
        // An empty section adds neither height nor gap. For example, heights 40, 0, 0 and 0 give
        // 50.
        height += h > 0 ? h + kSectionGap : h;
    }
    return height;
}

void PopupMenuComponent::resized()
{
    // The setBounds call below can trigger resized again; the flag makes that nested call return,
    // so the layout runs once.
    if (busy)
        return;

    const ScopedFlag guard (busy, true);
    const auto w = getWidth();
    const auto h = getHeight();

    const auto hT = typeSection.getRequiredHeight (w);
    typeSection.setBounds (0, kSectionGap, w, hT);
    // The type section starts at 10, so hT + 20 leaves a 10-pixel gap below it.
    auto y = hT <= 0 ? kSectionGap : hT + 20;

    const auto hS = styleSection.getRequiredHeight (w);
    styleSection.setBounds (0, y, w, hS);
    if (hS > 0)
    {
        if (h < styleSection.getBottom())
        {
            // Too little room: the style words get what is left and scroll with the popup.
            const double s = (double)h - (double)typeSection.getHeight() - 60.0;
            if (s > 0.0)
            {
                styleSection.setSize (w, (int)s);
                y = (int)(s + kSectionGap + y);
            }
        }
        else
        {
            y += hS + kSectionGap;
        }
    }

    const auto hB = bankSection.getRequiredHeight (w);
    bankSection.setBounds (0, y, w, hB);
    if (hB > 0)
    {
        y += hB + kSectionGap;
        // The popup grows to take in the bank section so the viewport can scroll to it; busy stops
        // the resize that follows from laying out again.
        if (h < bankSection.getBottom())
            setBounds (0, 0, w, bankSection.getBottom());
    }

    // The designer section comes last, with no gap after it.
    designerSection.setBounds (0, y, w, designerSection.getRequiredHeight (w));
}
