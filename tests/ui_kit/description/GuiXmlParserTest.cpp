/*
 * Tests GuiXmlParser against the shipped GUI description and against small inline fixtures. The
 * shipped tests pin the 148 record names in the map's string order and the raw element counts per
 * style. They also check selected rows field by field, and family conventions that tie knobs and
 * buttons to engine parameter ids and choice labels. The rule tests feed hand-written XML through
 * parseText to show how attributes are read. They cover case-insensitive style and drag names,
 * lenient numbers, defaults for missing attributes, whole-record replacement on a repeated name,
 * and the record getData returns for an unknown name.
 */
#include "ui_kit/description/GuiXmlParser.h"

#include "engine/EngineParameterTable.h"
#include "ui_kit/description/GuiDescription.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// Parses the embedded shipped description into a fresh parser on every call, so tests never share
// state.
GuiXmlParser parseShipped()
{
    GuiXmlParser parser;
    parser.parse();
    return parser;
}

// Wraps the fixture elements in an XML declaration and a root named anyRoot, whereas the shipped
// root is mainNode. The rule tests still expect records from it, so the root's tag name plays no
// part.
GuiXmlParser parseFixture (const juce::String& elements)
{
    GuiXmlParser parser;
    parser.parseText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<anyRoot>\r\n" + elements +
                      "\r\n</anyRoot>\r\n");
    return parser;
}

// Collects the name of every parameter in the engine's table, so controls can be checked against
// real parameter ids.
juce::StringArray engineParameterIds()
{
    juce::StringArray ids;
    for (const auto& parameter : EngineParameterTable::create())
        ids.add (parameter.getName());
    return ids;
}

// True for "key" followed only by digits, such as key1 or key61. keyboardNoteKey fails because the
// letter b follows "key".
bool isKeyName (const juce::String& name)
{
    return name.startsWith ("key") && name.substring (3).containsOnly ("0123456789");
}
} // namespace

TEST (GuiXmlParserShipped, HoldsTheRecordsInNameOrder)
{
    const auto parser = parseShipped();

    juce::StringArray expected;
    // The expected list is in the map's string order. Digits sort before uppercase letters, which
    // sort before lowercase ones, so the 1group_ names come first and the key names come after
    // WHEEL_Pitch.
    expected.addTokens (
        "1group_Selection_Amp1,1group_Selection_Amp2,1group_Selection_Filter1,1group_Selection_Filter2,"
        "1group_Selection_LFO1,1group_Selection_LFO2,1group_Selection_Master,1group_Selection_Osc1,"
        "1group_Selection_Osc2,1group_Selection_Vibrato,BUTTON_GLIDE,BUTTON_LFO-1,BUTTON_LFO-2,BUTTON_NOISE,"
        "BUTTON_SLAVE,BUTTON_UNISON,BUTTON_VCA-1,BUTTON_VCA-2,BUTTON_VCF-1,BUTTON_VCF-2,BUTTON_VCO-1,"
        "BUTTON_VCO-2,BUTTON_VIBRATO,Filter1 Mode_BP,Filter1 Mode_BP_type2,Filter1 Mode_Formant,"
        "Filter1 Mode_Formant_type2,Filter1 Mode_HP,Filter1 Mode_HP_type2,Filter1 Mode_LP,Filter1 "
        "Mode_LP_type2,"
        "Filter2 Mode_BP,Filter2 Mode_BP_type2,Filter2 Mode_Formant,Filter2 Mode_Formant_type2,Filter2 "
        "Mode_HP,"
        "Filter2 Mode_HP_type2,Filter2 Mode_LP,Filter2 Mode_LP_type2,KNOBS_LFO-1-RATE,KNOBS_LFO-1-Sync,"
        "KNOBS_LFO-2-RATE,KNOBS_LFO-2-Sync,KNOBS_MASTER-VOLUME,KNOBS_NOISE-1-VCF-2,KNOBS_NOISE-COLOR,"
        "KNOBS_NOISE-LEVEL,KNOBS_UNISON-DETUNE,KNOBS_UNISON-GLIDE,KNOBS_VCA-1-LEVEL,KNOBS_VCA-1-PAN,"
        "KNOBS_VCA-2-LEVEL,KNOBS_VCA-2-PAN,KNOBS_VCF-1-CUTOFF,KNOBS_VCF-1-LEVEL,KNOBS_VCF-1-RESO,"
        "KNOBS_VCF-1-TO-VCF-2,KNOBS_VCF-2-CUTOFF,KNOBS_VCF-2-LEVEL,KNOBS_VCO-1-1-VCF-2,KNOBS_VCO-1-DETUNE,"
        "KNOBS_VCO-1-LEVEL,KNOBS_VCO-1-OCTAVE,KNOBS_VCO-1-SEMI,KNOBS_VCO-2-1-VCF-2,KNOBS_VCO-2-DETUNE,"
        "KNOBS_VCO-2-LEVEL,KNOBS_VCO-2-OCTAVE,KNOBS_VCO-2-RESO,KNOBS_VCO-2-SEMI,KNOBS_VIBREATO-DEPTH,"
        "KNOBS_VIBREATO-RATE,LFO1 Sync_Hz,LFO1 Sync_Note,LFO2 Sync_Hz,LFO2 Sync_Note,Osc1 Waveform_Rect,"
        "Osc1 Waveform_Sawtooth,Osc1 Waveform_Sine,Osc2_Waveform_Rect,Osc2_Waveform_Sawtooth,"
        "Osc2_Waveform_Sine,WHEEL_Mod,WHEEL_Pitch",
        ",", "");
    // Key names sort as strings, not numbers: key1, key10 to key19, then key2, and so on.
    for (const auto* key :
         {"key1", "key10", "key11", "key12", "key13", "key14", "key15", "key16", "key17", "key18", "key19",
          "key2", "key20", "key21", "key22", "key23", "key24", "key25", "key26", "key27", "key28", "key29",
          "key3", "key30", "key31", "key32", "key33", "key34", "key35", "key36", "key37", "key38", "key39",
          "key4", "key40", "key41", "key42", "key43", "key44", "key45", "key46", "key47", "key48", "key49",
          "key5", "key50", "key51", "key52", "key53", "key54", "key55", "key56", "key57", "key58", "key59",
          "key6", "key60", "key61", "key7",  "key8",  "key9"})
        expected.add (key);
    // keyboardBackPanel follows key9 because the letter b sorts after the digit 9, and lcdDisplay
    // closes the map.
    expected.addArray ({"keyboardBackPanel", "keyboardNoteKey", "lcdDisplay"});

    juce::StringArray actual;
    for (const auto& [name, record] : parser.dataMap)
        actual.add (name);

    // 148 = 84 named controls (10 group selectors, 13 BUTTON_, 16 filter modes, 33 KNOBS_, 4 LFO
    // sync, 6 waveforms, 2 wheels) + 61 keys + 3 background records.
    EXPECT_EQ (148, parser.dataMap.size());
    EXPECT_EQ (expected, actual);
}

TEST (GuiXmlParserShipped, TextHas149ElementsWithTheStatedKindsAndACommentedOutNoiseButton)
{
    const auto text = juce::String::fromUTF8 (GuiDescription::getText());
    const auto root = juce::XmlDocument::parse (text);
    ASSERT_NE (nullptr, root);
    EXPECT_EQ (juce::String ("mainNode"), root->getTagName());

    std::map<juce::String, int> elementsByStyle;
    int elements = 0;
    for (const auto* element : root->getChildIterator())
    {
        ++elements;
        EXPECT_EQ (juce::String ("uiControl"), element->getTagName());
        // No shipped element sets mouseDragType or allowMouseClicks, so every record takes the
        // defaults 1 and true, which KeepsTheStatedRows checks.
        EXPECT_FALSE (element->hasAttribute ("mouseDragType"));
        EXPECT_FALSE (element->hasAttribute ("allowMouseClicks"));
        ++elementsByStyle[element->getStringAttribute ("style")];
    }

    // 149 elements against 148 records: the styles sum to 33+2+49+61+4, while the map holds only
    // three background names.
    EXPECT_EQ (149, elements);
    EXPECT_EQ ((std::map<juce::String, int>{{"imageSlider", 33},
                                            {"imageFader", 2},
                                            {"imageButton", 49},
                                            {"imageMidiKeyComponent", 61},
                                            {"imageBgComponent", 4}}),
               elementsByStyle);

    // The 150th element lies inside a comment, so the parser never sees it.
    EXPECT_TRUE (text.contains ("<!-- <uiControl name=\"NOISE\""));
    EXPECT_EQ (0, parseShipped().dataMap.count ("NOISE"));
}

TEST (GuiXmlParserShipped, KeepsTheStatedRows)
{
    const auto parser = parseShipped();

    // One expected record. An empty string marks a field the record leaves empty, and -1 marks a
    // button in no radio group.
    struct Row
    {
        const char* name;
        std::int32_t style;
        float x, y, maxValue;
        const char* param;
        const char* image;
        const char* image2x;
        const char* on;
        const char* off;
        std::int32_t radio;
    };

    // Styles are written as numbers: KNOBS_ rows are 1 (imageSlider), wheels 2, buttons 3
    // (imageButton), background pictures 7 and keys 8 (imageMidiKeyComponent).
    const Row rows[] = {
        {"KNOBS_MASTER-VOLUME", 1, 51, 90, 64, "Master Volume", "Images/Knobs/KNOBS_MASTER-VOLUME/", "", "",
         "", -1},
        {"KNOBS_LFO-1-Sync", 1, 180, 90, 64, "LFO1 Rate Sync", "Images/Knobs/KNOBS_LFO-1-RATE/", "", "", "",
         -1},
        {"WHEEL_Pitch", 2, 35, 545, 63, "PitchBend", "Images/Knobs/WHEEL_Pitch/", "", "", "", -1},
        {"WHEEL_Mod", 2, 72, 546, 63, "Mod-Wheel", "Images/Knobs/WHEEL_Mod/", "", "", "", -1},
        {"BUTTON_VCO-2", 3, 338, 383, 0, "Osc2 Enabled", "", "", "Images/Buttons/_x_/Button_VCO-2_On.png",
         "Images/Buttons/_x_/Button_VCO-2_Off.png", -1},
        {"Osc2_Waveform_Sine", 3, 430, 383, 0, "Osc2 Waveform", "", "",
         "Images/Buttons/_x_/Button_VCO-2_SINE_On.png", "Images/Buttons/_x_/Button_VCO-2_SINE_Off.png", 1001},
        {"BUTTON_GLIDE", 3, 1360, 244, 0, "Glissando Enabled", "", "",
         "Images/Buttons/_x_/Button_VIBRATO-Amber_On.png", "Images/Buttons/_x_/Button_GLIDE-Amber_Off.png",
         -1},
        {"1group_Selection_Master", 3, 31, 64, 0, "1group_Selection", "", "",
         "Images/Buttons/_x_/Frame_Master_On.png", "Images/Buttons/_x_/Frame_Master_Off.png", 1010},
        {"lcdDisplay", 7, 117, 157, 1, "lcdDisplay", "Images/lcd_display.png", "Images/lcd_display_2x.png",
         "", "", -1},
        {"keyboardNoteKey", 7, 179, 475, 1, "keyboardNoteKey", "Images/Keyboard/keyboard_white_note.png",
         "Images/Keyboard/keyboard_white_note_200.png", "", "", -1},
        {"keyboardBackPanel", 7, 126, 476, 1, "keyboardBackPanel", "Images/Keyboard/backpanel.png",
         "Images/Keyboard/backpanel_2x.png", "", "", -1},
        {"key1", 8, 126, 475, 1, "key1", "Images/Keyboard/Normal/", "", "Images/Keyboard/Down/", "", -1},
        {"key3", 8, 162.5f, 475, 1, "key3", "Images/Keyboard/Normal/", "", "Images/Keyboard/Down/", "", -1},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto record = parser.getData (row.name);
        EXPECT_EQ (juce::String (row.name), record.name);
        EXPECT_EQ (row.style, record.style);
        EXPECT_FLOAT_EQ (row.x, record.x);
        EXPECT_FLOAT_EQ (row.y, record.y);
        // minValue is 0 for every listed row, so it needs no column.
        EXPECT_FLOAT_EQ (0.0f, record.minValue);
        EXPECT_FLOAT_EQ (row.maxValue, record.maxValue);
        EXPECT_EQ (juce::String (row.param), record.param);
        EXPECT_EQ (juce::String (row.image), record.image);
        EXPECT_EQ (juce::String (row.image2x), record.image2xPath);
        EXPECT_EQ (juce::String (row.on), record.onImage);
        EXPECT_EQ (juce::String (row.off), record.offImage);
        // Only buttons (style 3) copy their on and off pictures into the down pictures; every
        // other style leaves them empty.
        EXPECT_EQ (juce::String (record.style == 3 ? row.on : ""), record.onDownImage);
        EXPECT_EQ (juce::String (record.style == 3 ? row.off : ""), record.offDownImage);
        EXPECT_EQ (row.radio, record.radioGrpId);
        EXPECT_EQ (1, record.mouseDragType);
        EXPECT_TRUE (record.allowMouseClicks);
    }
}

TEST (GuiXmlParserShipped, FamiliesBindRealParametersAndKeepTheirConventions)
{
    const auto parser = parseShipped();
    const auto engineIds = engineParameterIds();

    // Maps a radio group id to the parameter its members share and the number of members.
    std::map<int, std::pair<juce::String, int>> radioGroups;
    int switches = 0;
    for (const auto& [name, record] : parser.dataMap)
    {
        SCOPED_TRACE (name);
        if (name.startsWith ("KNOBS_"))
        {
            EXPECT_EQ (GuiXmlParser::imageSlider, record.style);
            EXPECT_FLOAT_EQ (64.0f, record.maxValue);
            EXPECT_TRUE (engineIds.contains (record.param)) << record.param;
            // -Sync knobs take their picture folder from the matching -RATE knob: KNOBS_LFO-1-Sync
            // reads Images/Knobs/KNOBS_LFO-1-RATE/.
            const auto folder = name.endsWith ("-Sync") ? name.replace ("-Sync", "-RATE") : name;
            EXPECT_EQ (juce::String ("Images/Knobs/") + folder + "/", record.image);
        }
        else if (record.style == GuiXmlParser::imageButton)
        {
            EXPECT_TRUE (engineIds.contains (record.param)) << record.param;
            // Each of the four pictures must sit in Images/Buttons/_x_/ and end in .png.
            for (const auto& picture :
                 {record.onImage, record.onDownImage, record.offImage, record.offDownImage})
                EXPECT_TRUE (picture.startsWith ("Images/Buttons/_x_/") && picture.endsWith (".png"))
                    << picture;

            // A radioGrpId of -1 means no group, so the button counts as a standalone switch.
            if (record.radioGrpId == -1)
            {
                ++switches;
                continue;
            }
            auto& group = radioGroups[record.radioGrpId];
            // All members of a group must bind one parameter. The first member seen sets it, and
            // every later member must match it.
            EXPECT_TRUE (group.first.isEmpty() || group.first == record.param);
            group.first = record.param;
            ++group.second;
        }
        else if (isKeyName (name))
        {
            EXPECT_EQ (GuiXmlParser::imageMidiKeyComponent, record.style);
            EXPECT_FLOAT_EQ (475.0f, record.y);
            EXPECT_EQ (juce::String ("Images/Keyboard/Normal/"), record.image);
            EXPECT_EQ (juce::String ("Images/Keyboard/Down/"), record.onImage);
        }
    }

    // 13 switches plus 3+8+8+3+2+2+10 = 36 grouped buttons make the 49 imageButton elements.
    EXPECT_EQ (13, switches);
    EXPECT_EQ ((std::map<int, std::pair<juce::String, int>>{{1001, {"Osc2 Waveform", 3}},
                                                            {1002, {"Filter2 Mode", 8}},
                                                            {1003, {"Filter1 Mode", 8}},
                                                            {1004, {"Osc1 Waveform", 3}},
                                                            {1005, {"LFO1 Sync", 2}},
                                                            {1006, {"LFO2 Sync", 2}},
                                                            {1010, {"1group_Selection", 10}}}),
               radioGroups);

    // Selector buttons are bound by their names: each must name one of the engine's choices.
    const auto choices = EngineParameterTable::parameterChoices();
    for (const auto& [name, record] : parser.dataMap)
    {
        // A radioGrpId of 0 or below, which includes -1, marks a button that is not bound through
        // a choice label.
        if (record.radioGrpId <= 0)
            continue;
        bool named = false;
        for (const auto& [id, choice] : choices)
            named = named || (id == record.param && name.equalsIgnoreCase (*choice.labelId));
        EXPECT_TRUE (named) << name;
    }
}

TEST (GuiXmlParserShipped, KeysRiseFromTheFirstToTheLastKey)
{
    const auto parser = parseShipped();

    // key1 and key61 fix both ends of the keyboard at x 126 and 1377.
    EXPECT_FLOAT_EQ (126.0f, parser.getData ("key1").x);
    EXPECT_FLOAT_EQ (1377.0f, parser.getData ("key61").x);

    // White keys rise from left to right; every black key sits between its two white neighbours.
    const bool black[] = {false, true, false, true, false, false, true, false, true, false, true, false};
    // In the octave pattern, indices 1, 3, 6, 8 and 10 are black, so key2, key4, key7, key9 and
    // key11 are black keys. lastWhite starts below any x.
    float lastWhite = -1.0f;
    // The last black key is k = 58 (58 % 12 = 10), whose look-ahead reads key60. key61 is white
    // (60 % 12 = 0), so no lookup ever asks for key62.
    for (int k = 0; k < 61; ++k)
    {
        const auto x = parser.getData ("key" + juce::String (k + 1)).x;
        if (black[k % 12])
        {
            // A black key must lie right of the last white key and left of the next key. No two
            // black indices are adjacent, so that next key is white.
            EXPECT_GT (x, lastWhite) << k;
            EXPECT_LT (x, parser.getData ("key" + juce::String (k + 2)).x) << k;
        }
        else
        {
            EXPECT_GT (x, lastWhite) << k;
            lastWhite = x;
        }
    }
}

TEST (GuiXmlParserRules, ReadsAttributesAsStated)
{
    const auto parser = parseFixture (R"(
        <uiControl name="caseButton" style="IMAGEbutton" radioGrpId="1002" mouseDragType="rOTARY" allowMouseClicks="no"/>
        <uiControl name="oddStyle" style="imageKnob" radioGrpId="" mouseDragType="Sideways" allowMouseClicks=" Yes"/>
        <uiControl name="bare"/>
        <other name="key5" style="imageMidiKeyComponent" param="" x="12.5px" y="abc" maxValue="2.5"/>
        <uiControl name="overlay" style="imageoverlay" radioGrpId="  -7x"/>)");

    struct Case
    {
        const char* name;
        std::int32_t style, radio, drag;
        bool clicks;
        float maxValue;
        const char* param;
    };
    // caseButton: style and drag names match regardless of case ("rOTARY" gives 4), and "no" reads
    // as false. oddStyle: an unknown style falls back to 1, an empty radioGrpId reads as 0, an
    // unknown drag name keeps 1, and " Yes" still reads as true. bare: every missing attribute
    // takes its default. key5: an element with another tag is still read, and an empty param falls
    // back to the name. overlay: "  -7x" reads as -7.
    const Case cases[] = {
        {"caseButton", 3, 1002, 4, false, 0.0f, "caseButton"},
        {"oddStyle", 1, 0, 1, true, 0.0f, "oddStyle"},
        {"bare", 1, -1, 1, true, 0.0f, "bare"},
        {"key5", 8, -1, 1, true, 2.5f, "key5"},
        {"overlay", 6, -7, 1, true, 0.0f, "overlay"},
    };

    // Five elements with five distinct names give five records.
    ASSERT_EQ (5, parser.dataMap.size());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto record = parser.getData (c.name);
        EXPECT_EQ (c.style, record.style);
        EXPECT_EQ (c.radio, record.radioGrpId);
        EXPECT_EQ (c.drag, record.mouseDragType);
        EXPECT_EQ (c.clicks, record.allowMouseClicks);
        EXPECT_FLOAT_EQ (c.maxValue, record.maxValue);
        EXPECT_EQ (juce::String (c.param), record.param);
    }

    const auto key = parser.getData ("key5");
    // "12.5px" reads as its leading number, and "abc" reads as 0.
    EXPECT_FLOAT_EQ (12.5f, key.x);
    EXPECT_FLOAT_EQ (0.0f, key.y);
}

TEST (GuiXmlParserRules, ALaterElementReplacesTheWholeRecord)
{
    const auto parser = parseFixture (R"(
        <uiControl name="twin" style="imageButton" x="10" y="20" maxValue="64" image="a/" onImage="on.png"
                   param="Osc1 Level" radioGrpId="5" mouseDragType="Rotary" allowMouseClicks="false"/>
        <uiControl name="twin" style="imageFader" y="21"/>)");

    // Both elements share one name, so one record remains. It is built only from the second
    // element: every attribute that element omits returns to its default, and nothing carries over
    // from the first.
    ASSERT_EQ (1, parser.dataMap.size());
    const auto record = parser.getData ("twin");
    EXPECT_EQ (GuiXmlParser::imageFader, record.style);
    EXPECT_FLOAT_EQ (0.0f, record.x);
    EXPECT_FLOAT_EQ (21.0f, record.y);
    EXPECT_FLOAT_EQ (0.0f, record.maxValue);
    EXPECT_EQ (juce::String (""), record.image);
    EXPECT_EQ (juce::String (""), record.onImage);
    EXPECT_EQ (juce::String ("twin"), record.param);
    EXPECT_EQ (-1, record.radioGrpId);
    EXPECT_EQ (1, record.mouseDragType);
    EXPECT_TRUE (record.allowMouseClicks);

    EXPECT_FLOAT_EQ (476.0f, parseShipped().getData ("keyboardBackPanel").y);
}

TEST (GuiXmlParserRules, UnknownNameGivesTheDefaultRecordWithoutAddingIt)
{
    auto parser = parseShipped();
    // The default record for a missing name has style 0, maxValue 99 and radioGrpId -1. An element
    // with no attributes gets style 1 and maxValue 0 instead, as ReadsAttributesAsStated shows.
    const auto record = parser.getData ("noSuchControl");

    EXPECT_EQ (0, record.style);
    EXPECT_FLOAT_EQ (99.0f, record.maxValue);
    EXPECT_FLOAT_EQ (0.0f, record.x);
    EXPECT_EQ (-1, record.radioGrpId);
    EXPECT_EQ (1, record.mouseDragType);
    EXPECT_TRUE (record.allowMouseClicks);
    EXPECT_TRUE (record.name.isEmpty() && record.param.isEmpty() && record.image.isEmpty());
    // getData never inserts, so the map stays at 148 records.
    EXPECT_EQ (148, parser.dataMap.size());

    // Text that is not XML changes nothing; copies are independent.
    parser.parseText ("not xml at all");
    EXPECT_EQ (148, parser.dataMap.size());
    GuiXmlParser copy;
    // Copy assignment into a default-constructed parser; clearing the source afterwards leaves all
    // 148 records in the copy.
    copy = parser;
    parser.dataMap.clear();
    EXPECT_EQ (148, copy.dataMap.size());
}
