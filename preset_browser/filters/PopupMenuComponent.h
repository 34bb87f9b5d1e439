#pragma once

#include "preset_browser/chips/SearchOptionHolderComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KQPresetHandler;
class PresetBrowserHost;

/** The search suggestions under the preset browser's search box: the type categories and the
    built-in tag words that contain the typed text (ignoring case), as chips that add or remove
    search terms. Four sections, "FILTER BY TYPE", "FILTER BY STYLE", "FILTER BY BANK" and
    "FILTER BY DESIGNER"; the last two are laid out but stay empty. An empty section is 10 pixels
    high and shows no title. Message thread. */
class PopupMenuComponent : public juce::Component
{
public:
    PopupMenuComponent (KQPresetHandler& handler, PresetBrowserHost& browser);

    /** Offers the words containing the text; chips that were on and still match stay on. */
    void showMatches (const juce::String& text);

    /** The four sections' heights for the width, each plus 10 when above 0. */
    int getRequiredHeight (int width) const;

    SearchOptionHolderComp& getTypeSection() noexcept { return typeSection; }
    SearchOptionHolderComp& getStyleSection() noexcept { return styleSection; }
    SearchOptionHolderComp& getBankSection() noexcept { return bankSection; }
    SearchOptionHolderComp& getDesignerSection() noexcept { return designerSection; }

    void resized() override;

private:
    juce::Array<SearchOptionHolderComp*> sections();

    KQPresetHandler& handler;
    PresetBrowserHost& browser;
    SearchOptionHolderComp typeSection, styleSection, bankSection, designerSection;
    bool busy = false;
};
