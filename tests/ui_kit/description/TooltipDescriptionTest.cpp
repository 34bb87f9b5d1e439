/*
 * Tests the embedded tooltip description by parsing it with JUCE's XML reader directly, with no
 * project parser in between. The tests pin the element count and how often each suffix, multiplier
 * and decimal setting occurs. They also pin the quirks the text keeps: repeated attributes, one
 * repeated name, names that match no engine parameter, and parameters with no entry. Finally they
 * check selected rows field by field, and that three pairs of entries share their value lists.
 */
#include "ui_kit/description/TooltipDescription.h"

#include "engine/EngineParameterTable.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>

namespace
{
// Parses the embedded UTF-8 text. Each test asserts a non-null root before using it.
std::unique_ptr<juce::XmlElement> parseTooltips()
{
    return juce::XmlDocument::parse (juce::String::fromUTF8 (TooltipDescription::getText()));
}
} // namespace

TEST (TooltipDescription, HoldsItsElementsWithTheStatedCounts)
{
    const auto root = parseTooltips();
    ASSERT_NE (nullptr, root);

    juce::StringArray names;
    std::map<juce::String, int> suffixes, multipliers, decimals;
    for (const auto* element : root->getChildIterator())
    {
        EXPECT_EQ (juce::String ("toolTipControl"), element->getTagName());
        // Prefix is empty or absent on every element.
        EXPECT_TRUE (element->getStringAttribute ("prefix").isEmpty());
        names.add (element->getStringAttribute ("name"));
        ++suffixes[element->getStringAttribute ("suffix")];
        ++multipliers[element->getStringAttribute ("multiplier")];
        ++decimals[element->getStringAttribute ("format_decimal")];

        const auto description = element->getStringAttribute ("description");
        // names.strings.getLast() labels a failure with the name of the element just read.
        EXPECT_TRUE (description.isNotEmpty()) << names.strings.getLast();
        EXPECT_TRUE (!description.contains ("TODO")) << names.strings.getLast();

        // Every engine value must have its word.
        juce::StringArray values, words;
        values.addTokens (element->getStringAttribute ("engineValue"), ",", "");
        words.addTokens (element->getStringAttribute ("readableValue"), ",", "");
        // Both lists are split on commas and must have the same length, for example "0.0,1.0"
        // against "Frequency,Beat".
        EXPECT_EQ (values.size(), words.size()) << names.strings.getLast();
    }

    EXPECT_EQ (164, names.size());
    auto distinct = names;
    distinct.removeDuplicates (false);
    // 164 elements but 163 distinct names: "Vibrato Enabled" appears twice, once at index 16.
    EXPECT_EQ (163, distinct.size());
    EXPECT_EQ (juce::String ("Master Volume"), names[0]);
    EXPECT_EQ (juce::String ("LFO2 Attack"), names[163]);
    EXPECT_EQ (juce::String ("Vibrato Enabled"), names[16]);

    // An absent attribute counts as the empty string, and each map sums to 164: 144+6+5+4+2+2+1,
    // 143+17+3+1 and 89+48+27. " db" with a leading space and "%" without one count as different
    // suffixes.
    EXPECT_EQ ((std::map<juce::String, int>{
                   {"", 144}, {" db", 6}, {" %", 5}, {" Hz", 4}, {" st", 2}, {" db/oct", 2}, {"%", 1}}),
               suffixes);
    EXPECT_EQ ((std::map<juce::String, int>{{"", 143}, {"10", 17}, {"1", 3}, {"100", 1}}), multipliers);
    EXPECT_EQ ((std::map<juce::String, int>{{"", 89}, {"1", 48}, {"2", 27}}), decimals);
}

TEST (TooltipDescription, KeepsItsOddities)
{
    const auto root = parseTooltips();
    ASSERT_NE (nullptr, root);

    // Repeated attributes: the framework reads the first occurrence.
    const auto* initial = root->getChildByAttribute ("name", "Osc1 Pitch Env Initial");
    const auto* time = root->getChildByAttribute ("name", "Osc1 Pitch Env Time");
    ASSERT_TRUE (initial != nullptr && time != nullptr);
    EXPECT_EQ (juce::String (""), initial->getStringAttribute ("suffix"));
    EXPECT_EQ (juce::String ("%"), time->getStringAttribute ("suffix"));
    const auto text = juce::String::fromUTF8 (TooltipDescription::getText());
    // Counts raw suffix=" occurrences between the element's name and the next "/>". Two
    // occurrences in the text show a repeated attribute, even though the parsed element exposes
    // one value.
    const auto countSuffixes = [&text] (const juce::String& name)
    {
        const auto element = text.fromFirstOccurrenceOf ("name=\"" + name + "\"", false, false)
                                 .upToFirstOccurrenceOf ("/>", false, false);
        int count = 0;
        for (int i = element.indexOf ("suffix=\""); i >= 0; i = element.indexOf (i + 1, "suffix=\""))
            ++count;
        return count;
    };
    EXPECT_EQ (2, countSuffixes ("Osc1 Pitch Env Initial"));
    EXPECT_EQ (2, countSuffixes ("Osc1 Pitch Env Time"));

    // The second "Vibrato Enabled" has no decimals and its own description.
    const juce::XmlElement* lastVibrato = nullptr;
    // The loop overwrites lastVibrato on each match, so it ends on the second "Vibrato Enabled".
    for (const auto* element : root->getChildIterator())
        if (element->getStringAttribute ("name") == "Vibrato Enabled")
            lastVibrato = element;
    ASSERT_NE (nullptr, lastVibrato);
    EXPECT_FALSE (lastVibrato->hasAttribute ("format_decimal"));
    EXPECT_EQ (juce::String ("Sets Vibrato Enabled or Disabled"),
               lastVibrato->getStringAttribute ("description"));

    // Names that match no parameter, and parameters without an entry.
    juce::StringArray engineIds;
    // Engine parameter names used to sort tooltip names into matched and unmatched.
    for (const auto& parameter : EngineParameterTable::create())
        engineIds.add (parameter.getName());

    juce::StringArray unmatched, names;
    for (const auto* element : root->getChildIterator())
    {
        const auto name = element->getStringAttribute ("name");
        // names drops repeats but unmatched does not, so unmatched lists unknown names in text
        // order, repeats included.
        names.addIfNotAlreadyThere (name);
        if (!engineIds.contains (name))
            unmatched.add (name);
    }
    EXPECT_EQ (juce::StringArray ({"Vibrato Voices", "VIbrato Delay", "OSC1 Sub_Sync",
                                   "Fliter1 Freq Mod Keyboard", "Amp2 Vel_Attack"}),
               unmatched);

    juce::StringArray withoutEntry;
    for (const auto& id : engineIds)
        if (!names.contains (id))
            withoutEntry.add (id);
    // A case-sensitive sort makes the expected order independent of the table's order. The digit
    // in 1group_Selection sorts before every letter.
    withoutEntry.sort (false);
    EXPECT_EQ (juce::StringArray ({"1group_Selection", "Amp2 Vel_Att", "Filter1 Freq Mod Keyboard",
                                   "Osc1 Sub_Sync", "Unison Delay", "Unison Enabled", "Unison Voices"}),
               withoutEntry);
}

TEST (TooltipDescription, KeepsTheStatedRows)
{
    const auto root = parseTooltips();
    ASSERT_NE (nullptr, root);

    struct Row
    {
        // Each field holds the exact attribute text, and an empty string also matches an absent
        // attribute.
        const char *name, *decimals, *suffix, *multiplier, *values, *words, *description;
    };
    const Row rows[] = {
        {"Master Volume", "1", " db", "1", "", "", "Overall output volume"},
        {"Voices", "1", "", "10", "", "", "Number of voices"},
        {"Vibrato Amount", "", " %", "1", "", "", "Sets Vibrato amount"},
        {"Unison Detune", "2", "", "100", "", "", "Set Detune amount for Vibrato"},
        {"Osc1 Waveform", "2", "", "", "1.0,2.0,3.0,4.0", "Sin, Saw, Rect,Noise", "Sets Waveform for VCO1"},
        {"Osc2 Waveform", "1", "", "", "1.0,2.0,3.0,4.0", "Sin, Saw, Rect,Noise", "Sets Waveform for VCO2"},
        {"Filter1 Mode", "", " db/oct", "", "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0,10.0",
         "LP12,LP24,BP6,BP12,Notch2,Notch4,HP12,HP24,Formant6,Formant12", "Sets VCF1 Mode"},
        {"LFO1 Sync", "", "", "", "0.0,1.0", "Frequency,Beat", "Sets if LFO1 is Free or in Sync"},
        {"LFO1 Rate Sync", "", "", "",
         "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0,10.0,11.0,12.0,13.0,14.0,15.0,16.0,17.0,18.0,19.0,20.0,21.0,22."
         "0,23.0,24.0",
         "4d,4,4t,2d,2,2t,1d,1,1t,1/2d,1/2,1/2t,1/4d,1/4,1/4t,1/8d,1/8,1/8t,1/16d,1/16,1/16t,1/32d,1/32,1/"
         "32t",
         "Sets LFO1 Sync Divisions"},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // getChildByAttribute returns the first element with that name, so a repeated name is
        // checked on its first entry.
        const auto* element = root->getChildByAttribute ("name", row.name);
        ASSERT_NE (nullptr, element);
        EXPECT_EQ (juce::String (row.decimals), element->getStringAttribute ("format_decimal"));
        EXPECT_EQ (juce::String (row.suffix), element->getStringAttribute ("suffix"));
        EXPECT_EQ (juce::String (row.multiplier), element->getStringAttribute ("multiplier"));
        EXPECT_EQ (juce::String (row.values), element->getStringAttribute ("engineValue"));
        EXPECT_EQ (juce::String (row.words), element->getStringAttribute ("readableValue"));
        EXPECT_EQ (juce::String (row.description), element->getStringAttribute ("description"));
    }

    for (const auto* twin : {"Filter2 Mode", "LFO2 Sync", "LFO2 Rate Sync"})
    {
        // Each entry's partner is found by replacing every "2" with "1", so "LFO2 Rate Sync" is
        // compared with "LFO1 Rate Sync". The pair must share both the value list and the word
        // list.
        const auto* first = root->getChildByAttribute ("name", juce::String (twin).replace ("2", "1"));
        const auto* second = root->getChildByAttribute ("name", twin);
        ASSERT_TRUE (first != nullptr && second != nullptr);
        EXPECT_EQ (first->getStringAttribute ("engineValue"), second->getStringAttribute ("engineValue"));
        EXPECT_EQ (first->getStringAttribute ("readableValue"), second->getStringAttribute ("readableValue"));
    }
}
