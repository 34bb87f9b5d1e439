/*
 * Checks the search model the handler owns. Terms are added to it, a search is run, and its
 * results are read back. Each test writes four factory presets and two user presets with chosen
 * tag and designer texts. The expected result string is built from groups of keys laid out in the
 * handler's own listing order, so the tests do not depend on folder listing order. A term matches
 * a preset by substring against the designer and the stored tag texts.
 */
#include "plugin_core/presets/PresetSearchModel.h"

#include "tests/plugin_core/presets/PresetTestSupport.h"

#include <vector>

namespace quorlin::test
{
/** Four factory presets and two user presets in the bank "Mine", one of them named like a factory
    preset. Results are written as "name" for factory presets and "name@bank" for user presets. */
class PresetSearchModelTest : public PresetLibraryTest
{
protected:
    void SetUp() override
    {
        PresetLibraryTest::SetUp();
        writePreset (factoryFolder(), "Acid",
                     {{"Types", "Bass|Lead"},
                      {"Genres", "Techno|"},
                      {"Styles", "Dark|"},
                      {"Characteristics", "Analogue|"}});
        // "Bass" appears here in the name and in the description, but not in the types, so the
        // search for "Bass" must not find this preset.
        writePreset (factoryFolder(), "Bass In Name", {{"Types", "Lead"}, {"Description", "Bass"}});
        writePreset (factoryFolder(), "Choir", {{"Types", "Vocal"}, {"Styles", "Keypad|"}});
        writePreset (factoryFolder(), "Drift",
                     {{"Types", "bass"}, {"Genres", "Pads|"}, {"Designer", "Anna"}});

        const auto mine = presetsFolder().getChildFile ("Mine");
        // This user preset shares its name and the "Bass" type with the factory Acid.
        writePreset (mine, "Acid", {{"Category", "User"}, {"Types", "Bass"}});
        writePreset (mine, "Mine Pad", {{"Category", "User"}, {"Types", "Pad"}, {"Designer", "Anna"}});

        handler.loadUserData();
        // These asserts stop the test when the scan did not give the expected counts, since every
        // case below relies on them.
        ASSERT_EQ (handler.getNumFactoryPresets(), 4);
        ASSERT_EQ (handler.getNumUserPresets(), 2);
    }

    static juce::String keyOf (const PresetData& record)
    {
        // Gives "Acid" for the factory preset and "Acid@Mine" for the user preset, so the two stay
        // distinct.
        return record.bank.isEmpty() ? record.name : record.name + "@" + record.bank;
    }

    juce::String searchFor (const juce::StringArray& terms)
    {
        auto& model = handler.getSearchModel();
        // Clears the terms first so terms from an earlier case do not carry over.
        model.clearTerms();
        for (const auto& term : terms)
            model.addTerm (term);
        model.search();

        juce::StringArray found;
        for (const auto& record : model.getResults())
            found.add (keyOf (record));
        return found.joinIntoString (", ");
    }

    /** The groups joined, each group's presets in the handler's order (factory presets in scan
        order, then user presets), which the folder listing decides. */
    juce::String inHandlerOrder (const std::vector<juce::StringArray>& groups) const
    {
        // Factory presets come first, then user presets, matching the handler's numbering.
        auto order = handler.getFactoryPresets();
        order.addArray (handler.getUserPresets());

        juce::StringArray expected;
        // Groups are walked in order, and within each group keys follow the handler's order.
        // addIfNotAlreadyThere keeps a key from an earlier group from appearing again. For
        // example, groups {"Drift"}, {"Mine Pad@Mine"} give "Drift, Mine Pad@Mine".
        for (const auto& group : groups)
            for (const auto& record : order)
                if (group.contains (keyOf (record)))
                    expected.addIfNotAlreadyThere (keyOf (record));
        return expected.joinIntoString (", ");
    }

    RecordingPresetHandler handler;
};

TEST_F (PresetSearchModelTest, TermsFindPresetsByDesignerAndTagsAsAUnion)
{
    struct Case
    {
        juce::StringArray terms;
        std::vector<juce::StringArray> groups; // in this order, each in the handler's order
        const char* why;
    };

    const juce::StringArray factory{"Acid", "Bass In Name", "Choir", "Drift"};
    // With no terms, all six presets are results, the user Acid included. With any term, even the
    // empty one, the user Acid is left out because the factory Acid already carries that name.
    const Case cases[] = {
        {{}, {factory, {"Acid@Mine", "Mine Pad@Mine"}}, "no terms: every preset"},
        {{"Bass"},
         {{"Acid"}},
         "case-sensitive; the user Acid loses to the factory one; a name alone counts not"},
        {{"bass"}, {{"Drift"}}, "lower case finds only lower case"},
        {{"Pad"}, {{"Drift"}, {"Mine Pad@Mine"}}, "a substring of Pads; factory before user; not Keypad"},
        {{"pad"}, {{"Choir"}}, "a substring inside Keypad"},
        {{"Anna"}, {{"Drift"}, {"Mine Pad@Mine"}}, "the designer is searched"},
        {{"pad", "Anna", "Pad"},
         {{"Choir"}, {"Drift"}, {"Mine Pad@Mine"}},
         "ordered by term, each preset once"},
        {{"Vocal", "Anna"}, {{"Choir"}, {"Drift"}, {"Mine Pad@Mine"}}, "union of two terms"},
        {{"Kestrovan"}, {{"Acid", "Bass In Name", "Choir"}}, "the default designer; names listed once"},
        {{"Classic"}, {}, "the description is not searched"},
        {{"Techno|"}, {{"Acid"}}, "the stored text is searched as a whole"},
        {{""}, {factory, {"Mine Pad@Mine"}}, "an empty term is in every text"},
    };

    // The case and the terms go into the failure message, because every case runs inside this one
    // test.
    for (const auto& c : cases)
        EXPECT_EQ (searchFor (c.terms), inHandlerOrder (c.groups))
            << c.why << " (terms " << c.terms.joinIntoString (",") << ")";
}

TEST_F (PresetSearchModelTest, TermsAreHeldOnceAndRemovedTogether)
{
    auto& model = handler.getSearchModel();
    model.addTerm ("Pad");
    // The repeated "Pad" is held once. "pad" is a separate term, since terms are compared with
    // case.
    model.addTerm ("Pad");
    model.addTerm ("pad");
    EXPECT_EQ (model.getTerms().joinIntoString (","), "Pad,pad");

    model.removeTerm ("Pad");
    EXPECT_EQ (model.getTerms().joinIntoString (","), "pad");

    // The results of the last search stay until the next one.
    model.search();
    const auto before = model.getNumResults();
    // clearTerms leaves the results alone.
    model.clearTerms();
    EXPECT_EQ (model.getNumResults(), before);
    model.search();
    // A search with no terms lists all six presets: four factory and two user.
    EXPECT_EQ (model.getNumResults(), 6);
}
} // namespace quorlin::test
