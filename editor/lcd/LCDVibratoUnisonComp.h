#pragma once

#include "editor/lcd/LCDDisplayComboBox.h"
#include "editor/lcd/LCDDisplayComp.h"

#include <array>

/** The master page, shared by the "Master" and "Vibrato" sections: vibrato (delay, attack,
    error, modulation-wheel amount), keyboard tuning, the number of voices and the note priority,
    unison (voices, delay) and the glide mode.

    Vibrato, unison and glide each have a switch of their own ("Vibrato Enabled", "Unison
    Enabled", "Glissando Enabled"); a section that is off lies under a dark cover. The page's
    IDs do not depend on its key, and it uses neither the base's section switch nor its cover.
    Message thread.
*/
class LCDVibratoUnisonComp : public LCDDisplayComp
{
public:
    LCDVibratoUnisonComp (const juce::String& key, KQPluginCore::AudioProcessorBase& processor,
                          ExtendedCompMappingManager& overlays);

    /** The four lists from their parameters. Writes nothing. */
    void refreshFromParameters() override;
    /** The argument is ignored: each section's cover follows its own switch. */
    void setSectionEnabled (bool) override;
    void resized() override;
    /** A section switch moved (a click or its parameter): the covers follow. */
    void buttonClicked (juce::Button* button) override;
    /** A list the user changed: its value goes to its parameter. */
    void comboBoxChanged (juce::ComboBox* box) override;

    /** The voices list: "Mono", "2", "4", "8" ... "32" and back. A count between the items has
        no item (0). */
    static int voicesItemForValue (int voices);
    static int voicesForItem (int item);
    /** The unison list: "2", "4". */
    static int unisonItemForValue (int voices) { return voices == 2 ? 1 : 2; }
    static int unisonVoicesForItem (int item) { return item == 1 ? 2 : 4; }

    enum Section
    {
        vibrato,
        unison,
        glide
    };
    const juce::Label& getSectionCover (Section section) const noexcept { return covers[(size_t)section]; }

    LCDDisplayComboBox& getVoicesList() noexcept { return *voicesList; }
    LCDDisplayComboBox& getPriorityList() noexcept { return *priorityList; }
    LCDDisplayComboBox& getUnisonVoicesList() noexcept { return *unisonVoicesList; }
    LCDDisplayComboBox& getGlideModeList() noexcept { return *glideModeList; }

private:
    void updateCovers();
    void showVoices (float voices);

    std::shared_ptr<LCDDisplayComboBox> voicesList;
    std::shared_ptr<LCDDisplayComboBox> priorityList;
    std::shared_ptr<LCDDisplayComboBox> unisonVoicesList;
    std::shared_ptr<LCDDisplayComboBox> glideModeList;

    juce::Slider* voicesValue = nullptr;
    juce::Slider* priorityValue = nullptr;
    juce::Slider* unisonVoicesValue = nullptr;
    juce::Slider* glideModeValue = nullptr;

    std::array<juce::Label, 3> covers;
    std::array<juce::Button*, 3> switches{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDVibratoUnisonComp)
};
