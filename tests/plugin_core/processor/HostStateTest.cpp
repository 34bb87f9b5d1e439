#include "tests/plugin_core/processor/ProcessorTestSupport.h"

#include "tests/support/AudioAnalysis.h"
#include "tests/support/ProcessorWaits.h"

#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace quorlin::test
{
namespace
{
/** Factory presets named out of code-point order, each with its own "Osc1 Level". */
class HostState : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ProcessorTest::SetUp();
        level = engineIndexOf ("Osc1 Level");
        writePresetFile (factoryFolder(), "b Lead", {{level, 0.4f}});
        writePresetFile (factoryFolder().getChildFile ("Keys"), "Quorlin Classic", {{level, 0.2f}});
        writePresetFile (factoryFolder(), "a Pad", {{level, 0.3f}});
        writePresetFile (factoryFolder(), "Bass", {{level, 0.1f}});
    }

    /** One block on an audio thread of its own carrying a program change; the message thread
        has not run yet when this returns. */
    static void programChangeInABlock (juce::AudioProcessor& p, int channel, int program)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (channel, program), 0);
        std::thread audio ([&] { render (p, midi, 1); });
        audio.join();
    }

    static juce::MemoryBlock stateOf (juce::AudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    static juce::MemoryBlock blockOf (const juce::String& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
        return block;
    }

    static void restore (juce::AudioProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int)block.getSize());
    }

    float levelValue() { return processor->getAnalogEngine().getParameterValue (level); }

    int level = 0;
};

TEST_F (HostState, BlockIsTheFrameworksXmlLayoutWithTreeAndEngineData)
{
    auto& p = makeProcessor();
    p.setEditorSize (1000.0f, 445.0f);
    const auto block = stateOf (p);
    const auto* bytes = static_cast<const char*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto root = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int)length));
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "someXmlTag");
    ASSERT_EQ (root->getNumChildElements(), 2);

    const auto* tree = root->getChildElement (0);
    EXPECT_EQ (tree->getTagName(), "enginewrapperstate");
    EXPECT_EQ (tree->getDoubleAttribute ("windowWidth"), 1000.0);
    EXPECT_EQ (tree->getDoubleAttribute ("windowHeight"), 445.0);
    const auto* info = tree->getChildByName ("PresetInfo");
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->getIntAttribute ("presetIndex", -99), p.getCurrentIndex());
    EXPECT_EQ (info->getStringAttribute ("presetName"), p.getCurrentPresetName());
    for (const char* mapping : {"MidiCCs", "Macro1Parameters", "Macro_Labels", "ParamMidiMinsTree"})
        EXPECT_NE (tree->getChildByName (mapping), nullptr) << mapping;
    EXPECT_EQ (p.getParameterState().state.getChildWithName ("PresetInfo").isValid(), false);

    const auto* common = root->getChildElement (1)->getChildByName ("CommonData");
    ASSERT_NE (common, nullptr);
    ASSERT_EQ (common->getNumAttributes(), 165);
    for (int i = 0; i < common->getNumAttributes(); ++i)
        EXPECT_FALSE (common->getAttributeName (i).containsChar (' '));
    EXPECT_EQ (common->getAttributeName (0), "MasterVolume");
}

TEST_F (HostState, RoundTripKeepsSoundSizePresetAndMappingsButNotTheWheels)
{
    auto& source = makeProcessor();
    source.setCurrentProgram (1);
    parameter ("Osc1 Detune").setValueNotifyingHost (0.8f);
    parameter ("PitchBend").setValueNotifyingHost (1.0f);
    source.setEditorSize (1200.0f, 534.0f);

    auto& learn = source.getMidiMappingManager();
    learn.setLearnMode (true);
    learn.armLearn ("Osc1 Level");
    juce::MidiBuffer cc;
    cc.addEvent (juce::MidiMessage::controllerEvent (3, 20, 64), 0);
    source.prepareToPlay (44100.0, 256);
    render (source, cc, 1);
    learn.setLearnMode (false);
    source.getMacroMappingManager().assignParameter ("Osc1 Detune", {false, true, false, false});
    source.getParameterMap()[source.getParameterMap().indexOf ("Osc1 Semi")].minimum = 3.0f;

    const auto block = stateOf (source);
    const float detune = source.getAnalogEngine().getParameter (engineIndexOf ("Osc1 Detune"));
    const float sourceLevel = source.getAnalogEngine().getParameter (level);

    AnalogPluginProcessor target;
    target.getParametersById().at ("Mod-Wheel")->setValueNotifyingHost (0.5f);
    restore (target, block);

    EXPECT_FLOAT_EQ (target.getAnalogEngine().getParameter (engineIndexOf ("Osc1 Detune")), detune);
    EXPECT_FLOAT_EQ (target.getAnalogEngine().getParameter (level), sourceLevel);
    EXPECT_NEAR (target.getParametersById().at ("Osc1 Detune")->getValue(), detune, 1.0e-3f);
    EXPECT_EQ (target.getEditorWidth(), 1200.0f);
    EXPECT_EQ (target.getEditorHeight(), 534.0f);
    EXPECT_EQ (target.getCurrentIndex(), 1);
    EXPECT_EQ (target.getLoadedPresetName(), "Quorlin Classic");
    EXPECT_FALSE (target.isStartupPresetPending());

    const auto& entries = target.getMidiMappingManager().getEntries();
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].parameterId, "Osc1 Level");
    EXPECT_EQ (entries[0].channel, 3);
    EXPECT_EQ (entries[0].controller, 20);
    EXPECT_TRUE (target.getMacroMappingManager().getAssignedParameters (2).contains ("Osc1 Detune"));
    EXPECT_EQ (target.getParameterMap()[target.getParameterMap().indexOf ("Osc1 Semi")].minimum, 3.0f);

    // The wheels are performance, not sound: the restore leaves them where they were.
    EXPECT_EQ (target.getParameterValue ("PitchBend"), 512.0f);
    EXPECT_NEAR (target.getParameterValue ("Mod-Wheel"), 63.5f, 1.0e-3f);
}

// A restore brings the macros back where they were saved. A target whose saved value is not its
// macro's (assigned after the macro moved, and saved before anything else changed) keeps that
// value through edits of anything else, in the engine and in its host parameter; it follows its
// macro again once it is set itself, the macro moves, or its assignment or range is edited.
TEST_F (HostState, RestoredMacrosLeaveTheirRestoredTargetsUntilTheyMove)
{
    juce::MemoryBlock block;
    {
        AnalogPluginProcessor source;
        source.prepareToPlay (44100.0, 256);
        ASSERT_TRUE (waitForLoadToEnd (source));
        auto& macro = *source.getParametersById().at ("Macro 1");
        macro.setValueNotifyingHost (macro.convertTo0to1 (16.0f));
        source.getParametersById().at ("Master Volume")->setValueNotifyingHost (0.9f);
        render (source, {}, 1);
        ASSERT_TRUE (waitForParameterTree (source));
        source.getMacroMappingManager().assignParameter ("Master Volume", {true, false, false, false});
        block = stateOf (source);
    }

    enum class Act
    {
        unrelatedEdit,
        targetSet,
        macroMoved,
        rangeEdited,
        assignedElsewhere
    };
    struct Case
    {
        Act act;
        float expected; // "Master Volume", normalised: 0.9 as restored, else from its macro
    };
    for (const auto& c :
         {Case{Act::unrelatedEdit, 0.9f}, Case{Act::targetSet, 0.25f}, Case{Act::macroMoved, 0.75f},
          Case{Act::rangeEdited, 0.125f}, Case{Act::assignedElsewhere, 0.5f}})
    {
        SCOPED_TRACE ((int)c.act);
        auto& p = makeProcessor();
        p.prepareToPlay (44100.0, 256);
        restore (p, block);
        ASSERT_TRUE (waitForLoadToEnd (p));
        EXPECT_EQ (p.getParameterValue ("Macro 1"), 16.0f);
        EXPECT_FLOAT_EQ (engineValueOf ("Master Volume"), 0.9f);

        auto& macros = p.getMacroMappingManager();
        if (c.act == Act::targetSet)
            parameter ("Master Volume").setValueNotifyingHost (0.5f);
        else if (c.act == Act::macroMoved)
            parameter ("Macro 1").setValueNotifyingHost (0.75f);
        else if (c.act == Act::rangeEdited)
            ASSERT_TRUE (macros.setTargetRange ("Master Volume", 0, 0.0f, 0.5f));
        else if (c.act == Act::assignedElsewhere)
            macros.assignParameter ("Master Volume", {false, true, false, false});
        parameter ("Osc1 Detune").setValueNotifyingHost (0.8f);

        render (p, {}, 1);
        EXPECT_FLOAT_EQ (engineValueOf ("Master Volume"), c.expected) << "in the block";
        ASSERT_TRUE (waitForParameterTree (p));
        render (p, {}, 1);
        EXPECT_FLOAT_EQ (engineValueOf ("Master Volume"), c.expected) << "once the message thread ran";
        EXPECT_FLOAT_EQ (parameter ("Master Volume").getValue(), c.expected);
    }
}

// Stored engine values come from files people edit: each damaged value is mended on its own.
TEST_F (HostState, DamagedEngineValuesTakeDefaultsAndAShortListKeepsTheRest)
{
    auto& p = makeProcessor();
    auto& engine = p.getAnalogEngine();
    const auto record = [&] (const char* name) { return engine.getParameterRecord (engineIndexOf (name)); };
    engine.setParameterValue (engineIndexOf ("Keyboard Semi"), 5.0f);

    // Position decides: attribute 0 is "Master Volume", 1 "Voices", 2 "Voice Priority",
    // 3 "Keyboard Octave"; nothing for "Keyboard Semi" and beyond.
    restore (p, blockOf ("<someXmlTag><EngineData><CommonData a=\"nan\" b=\"\" c=\"abc\" "
                         "d=\"1e30\"/></EngineData></someXmlTag>"));

    EXPECT_EQ (engine.getParameterValue (0), record ("Master Volume").getDefault());
    EXPECT_EQ (engine.getParameterValue (1), record ("Voices").getDefault());
    EXPECT_EQ (engine.getParameterValue (2), record ("Voice Priority").getDefault());
    EXPECT_EQ (engine.getParameterValue (3), record ("Keyboard Octave").getMaximum());
    EXPECT_EQ (engine.getParameterValue (engineIndexOf ("Keyboard Semi")), 5.0f);
    EXPECT_FALSE (p.isStartupPresetPending());

    // Zero voices is clamped to the smallest count: the synth still plays.
    restore (p, blockOf ("<someXmlTag><EngineData><CommonData a=\"1\" b=\"0\"/></EngineData></someXmlTag>"));
    p.prepareToPlay (44100.0, 256);
    const auto out = render (p, notesOn ({60, 64}), 20);
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (rms (out), 1.0e-4);
}

// Stored macro positions come from files people edit too: one that is no finite number leaves
// its macro where it is, one out of range is clamped. The wheels never take a stored value.
TEST_F (HostState, DamagedMacroPositionsLeaveTheMacroOrAreClamped)
{
    auto& p = makeProcessor();
    for (const char* macro : {"Macro 1", "Macro 2", "Macro 3", "Macro 4"})
        parameter (macro).setValueNotifyingHost (0.25f);

    restore (p, blockOf ("<someXmlTag><enginewrapperstate>"
                         "<PARAM id=\"Macro 1\" value=\"abc\"/><PARAM id=\"Macro 2\" value=\"1e99\"/>"
                         "<PARAM id=\"Macro 3\" value=\"1e30\"/><PARAM id=\"Macro 4\" value=\"-5\"/>"
                         "<PARAM id=\"PitchBend\" value=\"0\"/></enginewrapperstate></someXmlTag>"));

    EXPECT_EQ (p.getParameterValue ("Macro 1"), 16.0f);
    EXPECT_EQ (p.getParameterValue ("Macro 2"), 16.0f);
    EXPECT_EQ (p.getParameterValue ("Macro 3"), 64.0f);
    EXPECT_EQ (p.getParameterValue ("Macro 4"), 0.0f);
    EXPECT_EQ (p.getParameterValue ("PitchBend"), 512.0f);
}

TEST_F (HostState, BlocksOfAnotherFormatChangeNothing)
{
    auto& p = makeProcessor();
    parameter ("Osc1 Level").setValueNotifyingHost (0.9f);
    const auto good = stateOf (p);
    const auto text =
        juce::String::fromUTF8 (static_cast<const char*> (good.getData()) + 8, (int)good.getSize() - 9);

    std::vector<juce::MemoryBlock> blocks;
    blocks.emplace_back (good.getData(), 8);                                // header only
    blocks.emplace_back ("VC2!\0\0\0\0<someXmlTag/>", 21);                  // length 0
    blocks.emplace_back ("VC2?\x0d\0\0\0<someXmlTag/>", 21);                // wrong magic
    blocks.emplace_back ("VC2!\x0a\0\0\0<someXml", 16);                     // does not parse
    blocks.push_back (blockOf (text.replace ("someXmlTag", "renamedTag"))); // another root

    parameter ("Osc1 Level").setValueNotifyingHost (0.1f);
    render (p, {}, 1);
    const float before = p.getAnalogEngine().getParameter (level);
    for (const auto& block : blocks)
    {
        restore (p, block);
        EXPECT_EQ (p.getAnalogEngine().getParameter (level), before);
        EXPECT_TRUE (p.isStartupPresetPending());
    }
}

TEST_F (HostState, StoredPresetPositionIsCheckedAgainstItsName)
{
    makeProcessor(); // lays out the presets folder
    // Factory positions: 0 "Bass", 1 "Quorlin Classic", 2 "a Pad", 3 "b Lead"; one user preset at 4.
    writePresetFile (PresetPaths::getPresetsFolder().getChildFile ("User"), "Mine");
    processor.reset();
    auto& q = makeProcessor();
    ASSERT_EQ (q.getNumUserPresets(), 1);

    struct Case
    {
        int storedIndex;
        const char* storedName;
        int expected;
    };
    for (const auto& c : {Case{1, "Quorlin Classic", 1}, Case{0, "Quorlin Classic", 1}, Case{9, "a Pad", 2},
                          Case{0, "Mine", 4}, Case{2, "Gone", -1}, Case{3, "", -1}})
    {
        juce::String xml;
        xml << "<someXmlTag><enginewrapperstate><PresetInfo presetIndex=\"" << c.storedIndex
            << "\" presetName=\"" << c.storedName << "\"/></enginewrapperstate></someXmlTag>";
        restore (q, blockOf (xml));
        EXPECT_EQ (q.getCurrentIndex(), c.expected) << c.storedIndex << " " << c.storedName;
        EXPECT_EQ (q.getLoadedPresetName(), c.storedName);
        // A preset this machine lacks, or none, keeps its name for the header and the next save.
        EXPECT_EQ (q.getCurrentPresetName(), c.storedName);
        const auto saved = juce::AudioProcessor::getXmlFromBinary (stateOf (q).getData(), (int)stateOf (q).getSize());
        const auto* info = saved->getChildByName ("enginewrapperstate")->getChildByName ("PresetInfo");
        EXPECT_EQ (info->getStringAttribute ("presetName"), c.storedName);
        EXPECT_EQ (info->getIntAttribute ("presetIndex"), c.expected);
    }
}

// The host's programs are the factory presets, and its current program names the factory preset
// that plays: a user preset (or none) leaves it where it was, so that a host setting its program
// parameter from it, as every VST3 host does after a restore, selects nothing.
TEST_F (HostState, TheCurrentProgramIsTheFactoryPresetLastPlayed)
{
    writePresetFile (PresetPaths::getPresetsFolder().getChildFile ("User"), "Mine", {{level, 0.9f}});
    auto& p = makeProcessor();
    ASSERT_EQ (p.getNumUserPresets(), 1); // at position 4
    p.prepareToPlay (44100.0, 256);
    ASSERT_TRUE (waitForLoadToEnd (p));
    EXPECT_EQ (p.getCurrentProgram(), 1); // the start-up preset, "Quorlin Classic"

    programChangeInABlock (p, 1, 4); // the user preset
    ASSERT_TRUE (pumpUntil ([&] { return p.getLoadedPresetName() == "Mine"; }));
    EXPECT_EQ (p.getCurrentProgram(), 1);

    const auto userState = stateOf (p);
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 3);
    restore (p, userState);
    EXPECT_EQ (p.getCurrentProgram(), 3); // one of the programs, and the one the host shows
    ASSERT_TRUE (waitForLoadToEnd (p));
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_EQ (p.getCurrentPresetName(), "Mine");
    EXPECT_FLOAT_EQ (levelValue(), 0.9f);
}

TEST_F (HostState, ProgramsAreTheFactoryPresetsInCodePointOrder)
{
    auto& p = makeProcessor();
    EXPECT_EQ (p.getNumPrograms(), 4);
    const char* names[] = {"Bass", "Quorlin Classic", "a Pad", "b Lead"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (p.getProgramName (i), names[i]);
    EXPECT_EQ (p.getProgramName (4), "");

    p.setCurrentProgram (2);
    EXPECT_EQ (p.getCurrentProgram(), 2);
    EXPECT_EQ (p.getLoadedPresetName(), "a Pad");
    EXPECT_FLOAT_EQ (levelValue(), 0.3f);

    p.changeProgramName (1, "Lead");
    EXPECT_EQ (p.getLoadedPresetName(), "Quorlin Classic");
    EXPECT_EQ (p.getProgramName (1), "Quorlin Classic");

    // Past every preset: nothing is selected or loaded.
    p.setCurrentProgram (4);
    EXPECT_EQ (p.getCurrentProgram(), 1);
    EXPECT_FLOAT_EQ (levelValue(), 0.2f);
}

// A module copied without its resources still shows hosts one program, and hosts refuse a
// program without a name.
TEST_F (HostState, WithoutFactoryPresetsThereIsOneDefaultProgram)
{
    factoryFolder().deleteRecursively();
    auto& p = makeProcessor();
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getProgramName (1), "");
}

// A MIDI program change plays its program in its block, read ahead, before the message thread
// runs; a save made meanwhile names it. The message thread then follows with the rest: the
// current preset and the host parameters.
TEST_F (HostState, AMidiProgramChangePlaysInItsBlockAndTheMessageThreadFollows)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    ASSERT_TRUE (waitForLoadToEnd (p)); // the start-up preset ("Quorlin Classic")

    programChangeInABlock (p, 7, 3);
    EXPECT_FLOAT_EQ (levelValue(), 0.4f);
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_EQ (p.getLoadedPresetName(), "Quorlin Classic");

    juce::MemoryBlock saved;
    std::thread ([&] { p.getStateInformation (saved); }).join(); // a host's thread
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int)saved.getSize());
    const auto* info = xml->getChildByName ("enginewrapperstate")->getChildByName ("PresetInfo");
    EXPECT_EQ (info->getStringAttribute ("presetName"), "b Lead");
    EXPECT_EQ (info->getIntAttribute ("presetIndex"), 3);
    const auto* engineData = xml->getChildByName ("EngineData")->getChildByName ("CommonData");
    EXPECT_FLOAT_EQ ((float)engineData->getDoubleAttribute ("Osc1Level"), 0.4f);

    ASSERT_TRUE (pumpUntil ([&] { return p.getLoadedPresetName() == "b Lead"; }));
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_FLOAT_EQ (parameter ("Osc1 Level").getValue(), p.getAnalogEngine().getParameter (level));

    juce::MidiBuffer beyond;
    beyond.addEvent (juce::MidiMessage::programChange (1, 100), 0);
    render (p, beyond, 1);
    pumpMessages (60);
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_EQ (p.getLoadedPresetName(), "b Lead");
}

// A MIDI program change that comes while the message thread follows the one before (holding the
// block off the engine) is loaded by the message thread afterwards; what the host set in the
// blocks after it still stands over the program, as it would over one played in its block. From
// that program change on, the program is the later one, and the host is told no other: told the
// program followed, a host hands it back later as its own pick, over the later one.
TEST_F (HostState, AHostChangeAfterAProgramChangeLeftToTheMessageThreadStands)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    ASSERT_TRUE (waitForLoadToEnd (p));
    auto& osc1Level = parameter ("Osc1 Level");
    auto& told = parameter ("Filter1 Frequency"); // its listeners are called under its lock
    const float hostValue = 0.9f;

    // Called while the message thread follows the first program change, holding the block.
    struct DuringFollowUp : juce::AudioProcessorParameter::Listener
    {
        std::function<void()> action;
        void parameterValueChanged (int, float) override
        {
            if (juce::MessageManager::getInstance()->isThisTheMessageThread() && action)
                std::exchange (action, nullptr)();
        }
        void parameterGestureChanged (int, bool) override {}
    } duringFollowUp;
    // The programs the host is told, as the framework's wrapper reads them.
    struct ProgramsTold : juce::AudioProcessorListener
    {
        bool isWatching = false;
        std::vector<int> programs;
        void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
        {
            if (isWatching && details.programChanged)
                programs.push_back (processor->getCurrentProgram());
        }
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    } programsTold;
    p.addListener (&programsTold);
    duringFollowUp.action = [&]
    {
        std::thread audio ([&] {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::programChange (1, 3), 0);
            render (p, midi, 1);
            osc1Level.setValueNotifyingHost (hostValue); // the host's automation, after it
            render (p, {}, 1);
        });
        audio.join();
        EXPECT_EQ (p.getCurrentProgram(), 3);
        programsTold.isWatching = true;
    };
    told.addListener (&duringFollowUp);

    programChangeInABlock (p, 1, 2);
    ASSERT_TRUE (pumpUntil ([&] { return p.getLoadedPresetName() == "b Lead"; }));
    told.removeListener (&duringFollowUp);
    ASSERT_EQ (duringFollowUp.action, nullptr) << "the follow-up told nothing";
    pumpMessages (60);
    p.removeListener (&programsTold);

    EXPECT_EQ (programsTold.programs, std::vector<int> ({3}));
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_NEAR (osc1Level.getValue(), hostValue, 1.0e-4f);
    EXPECT_NEAR (p.getAnalogEngine().getParameter (level), hostValue, 1.0e-4f);
}

// A program the host picks before the start-up preset has loaded is the one that plays, from a
// host's thread as from the message thread: the start-up preset gives way to it.
TEST_F (HostState, TheStartupPresetGivesWayToAProgramPickedBeforeIt)
{
    for (const bool fromAHostThread : {true, false})
    {
        SCOPED_TRACE (fromAHostThread ? "a host's thread" : "the message thread");
        auto& p = makeProcessor();
        p.prepareToPlay (44100.0, 256);
        if (fromAHostThread)
            std::thread ([&] { p.setCurrentProgram (2); }).join();
        else
            p.setCurrentProgram (2);

        ASSERT_TRUE (waitForLoadToEnd (p));
        EXPECT_FALSE (p.isStartupPresetPending());
        EXPECT_EQ (p.getLoadedPresetName(), "a Pad");
        EXPECT_EQ (p.getCurrentProgram(), 2);
        EXPECT_FLOAT_EQ (levelValue(), 0.3f);
    }
}

// A program change the message thread has not followed yet must not undo a later selection made
// on the message thread itself: the last request wins.
TEST_F (HostState, ASelectionOnTheMessageThreadOvertakesAWaitingProgramChange)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    pumpMessages (50);

    programChangeInABlock (p, 1, 3);

    p.setCurrentProgram (0);
    pumpMessages (60);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getLoadedPresetName(), "Bass");
}

// A restore is later than a program change the message thread has not followed yet: following
// it must not bring the program back over the restored sound.
TEST_F (HostState, ARestoreOvertakesAWaitingProgramChange)
{
    auto& source = makeProcessor();
    source.setCurrentProgram (0); // "Bass"
    ASSERT_TRUE (pumpUntil ([&] { return !source.isLoadInProgress(); })); // past its loading phase: the edit counts
    parameter ("Osc1 Level").setValueNotifyingHost (0.9f);
    const auto block = stateOf (source);

    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    pumpMessages (50);
    programChangeInABlock (p, 1, 3);

    restore (p, block);
    pumpMessages (400);
    EXPECT_EQ (p.getLoadedPresetName(), "Bass");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_NEAR (p.getAnalogEngine().getParameter (level), 0.9f, 1.0e-6f);
}

TEST_F (HostState, StartupPresetLoadsOnceAfterTheFirstPrepare)
{
    auto& p = makeProcessor();
    EXPECT_TRUE (p.isStartupPresetPending());
    p.prepareToPlay (44100.0, 256);
    pumpMessages (50);
    EXPECT_EQ (p.getLoadedPresetName(), "Quorlin Classic");
    EXPECT_FLOAT_EQ (levelValue(), 0.2f);
    EXPECT_FALSE (p.isStartupPresetPending());

    p.setCurrentProgram (0);
    p.prepareToPlay (48000.0, 512);
    pumpMessages (50);
    EXPECT_EQ (p.getLoadedPresetName(), "Bass");
}

TEST_F (HostState, AMatchingRestoreBeforeTheFirstPrepareCancelsTheStartupPreset)
{
    auto& source = makeProcessor();
    parameter ("Osc1 Level").setValueNotifyingHost (0.9f);
    const auto block = stateOf (source);

    auto& p = makeProcessor();
    restore (p, block);
    p.prepareToPlay (44100.0, 256);
    pumpMessages (50);
    EXPECT_TRUE (p.getLoadedPresetName() != "Quorlin Classic");
    EXPECT_NEAR (p.getAnalogEngine().getParameter (level), 0.9f, 1.0e-6f);
}

// The values a restore pushes reach the tree later; they must not count as an edit.
TEST_F (HostState, ACleanRestoreIsNotMarkedModified)
{
    auto& source = makeProcessor();
    for (int i = 0; i < 20; ++i)
        source.getParameters()[i * 7]->setValueNotifyingHost (0.37f);
    const auto block = stateOf (source);

    auto& p = makeProcessor();
    restore (p, block);
    EXPECT_TRUE (p.isLoadInProgress());
    pumpMessages (700);
    EXPECT_FALSE (p.isLoadInProgress());
    EXPECT_FALSE (p.isPresetModified());
}

TEST_F (HostState, LoadingPhaseEndsQuietlyWhenTheProcessorIsGone)
{
    auto& p = makeProcessor();
    restore (p, stateOf (p));
    processor.reset();
    pumpMessages (400);
    SUCCEED();
}
} // namespace
} // namespace quorlin::test
