#include "tests/vst3/Vst3HostFixture.h"

#include "tests/support/AudioAnalysis.h"

#include "engine/Analog.h"
#include "tests/support/MessageLoop.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <elf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

using quorlin::test::loadBuiltVst3;

namespace
{
/** The flags of a 64-bit ELF file's dynamic section (DT_FLAGS), and whether it has one at all.
    Fails (std::nullopt) for anything that is no such file. */
std::optional<std::pair<bool, std::uint64_t>> dynamicFlagsOf (const juce::File& file)
{
    juce::MemoryBlock image;
    if (!file.loadFileAsData (image) || image.getSize() < sizeof (Elf64_Ehdr))
        return std::nullopt;
    const auto* bytes = static_cast<const char*> (image.getData());
    Elf64_Ehdr header;
    std::memcpy (&header, bytes, sizeof (header));
    if (std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;

    for (int i = 0; i < header.e_phnum; ++i)
    {
        Elf64_Phdr segment;
        const auto at = header.e_phoff + (std::uint64_t)i * header.e_phentsize;
        if (at + sizeof (segment) > image.getSize())
            return std::nullopt;
        std::memcpy (&segment, bytes + at, sizeof (segment));
        if (segment.p_type != PT_DYNAMIC)
            continue;
        for (std::uint64_t entryAt = segment.p_offset; entryAt + sizeof (Elf64_Dyn) <= segment.p_offset + segment.p_filesz;
             entryAt += sizeof (Elf64_Dyn))
        {
            Elf64_Dyn entry;
            std::memcpy (&entry, bytes + entryAt, sizeof (entry));
            if (entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag == DT_FLAGS)
                return std::make_pair (true, (std::uint64_t)entry.d_un.d_val);
        }
        return std::make_pair (true, std::uint64_t{0});
    }
    return std::make_pair (false, std::uint64_t{0});
}
} // namespace

// A host whose static thread-local reserve other modules used up can still open the module: it
// asks for none (the dynamic loader refuses a module marked STATIC_TLS once the reserve is gone).
TEST (Vst3Module, NeedsNoStaticThreadLocalStorage)
{
    const auto module = juce::File (QUORLIN_VST3_BINARY_DIR).getChildFile ("Quorlin.so");
    const auto flags = dynamicFlagsOf (module);
    ASSERT_TRUE (flags.has_value()) << module.getFullPathName() << " is no 64-bit ELF file";
    ASSERT_TRUE (flags->first) << "no dynamic section";
    EXPECT_EQ (flags->second & DF_STATIC_TLS, 0u);
}

TEST (Vst3Module, DescribesAStereoInstrumentFromKestrovan)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr) << "could not load " << quorlin::test::builtVst3Bundle().getFullPathName();

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, "Quorlin");
    EXPECT_EQ (description.manufacturerName, "Kestrovan");
    EXPECT_EQ (description.version, "1.0.1+128");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_TRUE (description.category.contains ("Synth"));
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (plugin->acceptsMidi());
}

// Hosted parameter IDs are numbers, so the engine's parameters are found by name. They come
// first, in table order; the wrapper appends its own (bypass, program, MIDI CC) after them.
TEST (Vst3Module, ExposesEveryEngineParameterInTableOrder)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);

    const Analog engine;
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), engine.getNumParameters());

    for (int i = 0; i < engine.getNumParameters(); ++i)
    {
        const auto record = engine.getParameterRecord (i);
        const auto* parameter = parameters[i];
        SCOPED_TRACE (record.getName());

        EXPECT_EQ (parameter->getName (1024), juce::String (record.getName()));
        EXPECT_EQ (parameter->getText (0.0f, 64), juce::String (record.getMinimum(), 2));
        EXPECT_EQ (parameter->getText (1.0f, 64), juce::String (record.getMaximum(), 2));

        // The host's range is linear; its default is the point the engine, which skews the
        // normalised value, hears as the table default.
        const float expectedDefault = record.removeSkew (record.toLinear (record.getDefault()));
        EXPECT_NEAR (parameter->getDefaultValue(), expectedDefault, 1.0e-5f);
    }
}

// A host shows each parameter as the engine hears it, skewed ones included, with the unit as
// the label; typed text comes back as the same value.
TEST (Vst3Module, HostTextsAreWhatTheEngineHears)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);

    struct Case
    {
        int index;
        const char* name;
        float normalised;
        const char* text;
        const char* label;
    };
    // The skewed defaults (their host default is where the engine hears the table default),
    // skewed and linear parameters elsewhere, and a stepped one.
    const Case cases[] = {
        {58, "Noise Color", -1.0f, "682.00", "Hz"},
        {146, "LFO1 Rate Free", -1.0f, "0.90", "Hz"},
        {156, "LFO2 Rate Free", -1.0f, "0.90", "Hz"},
        {63, "Filter1 Frequency", 0.5f, "2776.25", "Hz"},
        {115, "Amp1 Sustain Time", 0.5f, "125.00", "s"},
        {18, "Unison Detune", 0.5f, "0.25", ""},
        {0, "Master Volume", 1.0f, "6.00", "dB"},
        {112, "Amp1 Attack", 0.0f, "5.00", "ms"},
        {1, "Voices", 0.5f, "17.00", ""},
    };
    for (const auto& c : cases)
    {
        auto* parameter = plugin->getParameters()[c.index];
        const float normalised = c.normalised >= 0.0f ? c.normalised : parameter->getDefaultValue();
        EXPECT_EQ (parameter->getName (64), c.name);
        EXPECT_EQ (parameter->getText (normalised, 64), c.text) << c.name;
        EXPECT_EQ (parameter->getLabel(), c.label) << c.name;
        EXPECT_EQ (parameter->getText (parameter->getValueForText (c.text), 64), c.text) << c.name;
    }
}

namespace
{
/** Renders blocks of silence-in, MIDI-in through the hosted instance and returns the output. */
std::vector<float> renderHosted (juce::AudioPluginInstance& plugin, juce::MidiBuffer midi, int numBlocks,
                                 int blockSize = 512)
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int block = 0; block < numBlocks; ++block)
    {
        buffer.clear();
        juce::MidiBuffer blockMidi;
        if (block == 0)
            blockMidi = midi;
        plugin.processBlock (buffer, blockMidi);
        for (int i = 0; i < blockSize; ++i)
            out.push_back (buffer.getSample (0, i));
    }
    return out;
}

juce::MidiBuffer chord()
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8)100), 0);
    return midi;
}

using quorlin::test::allFinite;
using RmsOf = double (*) (const std::vector<float>&);
const RmsOf rmsOf = quorlin::test::rms;
} // namespace

// The processor's own six follow the engine's parameters; the wrapper's come after them.
TEST (Vst3Module, ExposesTheWheelsAndMacrosAfterTheEngineParameters)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);

    const Analog engine;
    const int first = engine.getNumParameters();
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), first + 6);

    struct Own
    {
        const char* name;
        float defaultNorm;
    };
    const Own own[] = {{"Mod-Wheel", 0.0f}, {"PitchBend", 0.5f}, {"Macro 1", 0.5f},
                       {"Macro 2", 0.5f},   {"Macro 3", 0.5f},   {"Macro 4", 0.5f}};
    for (int i = 0; i < 6; ++i)
    {
        const auto* parameter = parameters[first + i];
        EXPECT_EQ (parameter->getName (64), own[i].name);
        EXPECT_NEAR (parameter->getDefaultValue(), own[i].defaultNorm, 1.0e-6f) << own[i].name;
        EXPECT_NEAR (parameter->getValue(), own[i].defaultNorm, 1.0e-6f) << own[i].name;
    }

    // Nothing of ours after the 171: only the wrapper's own (bypass, program change, ...).
    for (int i = first + 6; i < parameters.size(); ++i)
        EXPECT_FALSE (juce::String ("Mod-Wheel PitchBend Macro").contains (parameters[i]->getName (64)))
            << parameters[i]->getName (64);
}

TEST (Vst3Module, AcceptsMonoOrStereoOutputOnly)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout));
}

// The module's processor makes its editors through the editor factory the wrapper's
// createPluginFilter hands it; a host may close the editor and open another at any time.
TEST (Vst3Module, OpensItsEditorAgainAndAgain)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->hasEditor());

    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "editor " << i + 1;
        // The synth's own editor, sized for the 1920 x 1080 test screen; the generic editor a
        // processor without a factory gives would be far smaller.
        EXPECT_EQ (editor->getWidth(), 1728) << "editor " << i + 1;
        EXPECT_EQ (editor->getHeight(), 768) << "editor " << i + 1;
        quorlin::test::runDispatchLoopUntil (50);
    }
}

TEST (Vst3Module, PlaysAChordAndFallsSilentWhenBypassed)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (44100.0, 512);

    const auto playing = renderHosted (*plugin, chord(), 20);
    EXPECT_TRUE (allFinite (playing));
    EXPECT_GT (rmsOf (playing), 1.0e-3);

    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);
    const auto bypassed = renderHosted (*plugin, chord(), 4);
    EXPECT_EQ (rmsOf (bypassed), 0.0);
    plugin->releaseResources();
}

TEST (Vst3Module, StateRoundTripKeepsTheSound)
{
    auto source = loadBuiltVst3();
    ASSERT_NE (source, nullptr);

    const Analog engine;
    auto* volume = source->getParameters()[0];
    const float changed = volume->getValue() > 0.5f ? 0.25f : 0.75f;
    volume->setValueNotifyingHost (changed);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 9u);
    EXPECT_EQ (std::memcmp (state.getData(), "VC2!", 4), 0);

    auto restored = loadBuiltVst3();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int)state.getSize());
    EXPECT_NEAR (restored->getParameters()[0]->getValue(), changed, 1.0e-4f);
}

// Hostile blocks a host might hand over: the instance must keep playing.
TEST (Vst3Module, DamagedStateBlocksLeaveItPlaying)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);

    juce::MemoryBlock good;
    plugin->getStateInformation (good);
    const auto text =
        juce::String::fromUTF8 (static_cast<const char*> (good.getData()) + 8, (int)good.getSize() - 9);

    const auto blockOf = [] (const juce::String& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
        return block;
    };

    std::vector<juce::MemoryBlock> blocks;
    blocks.emplace_back ("VC2", 3);
    blocks.emplace_back ("XXXX\x10\0\0\0<a/>", 12);
    blocks.push_back (blockOf (text.replace ("someXmlTag", "otherTag")));
    blocks.push_back (blockOf (text.replace ("=\"0.", "=\"nan")));
    blocks.push_back (blockOf (text.replace ("=\"1", "=\"1e30")));
    blocks.push_back (blockOf (text.replace (" Voices=\"", " Voices=\"0\" x=\"")));
    blocks.push_back (
        blockOf ("<someXmlTag><EngineData><CommonData a=\"\" b=\"x\"/></EngineData></someXmlTag>"));

    plugin->prepareToPlay (44100.0, 512);
    for (const auto& block : blocks)
    {
        plugin->setStateInformation (block.getData(), (int)block.getSize());
        const auto out = renderHosted (*plugin, chord(), 8);
        EXPECT_TRUE (allFinite (out));
        EXPECT_LT (rmsOf (out), 10.0);
    }
    plugin->releaseResources();
}

namespace
{
/** The module's own list of programs, as a VST3 host reads it (the framework's host shows no
    list of a single program): one name per program, or nothing when there is no list. */
juce::StringArray programListOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    plugin.getExtensions (visitor);

    juce::StringArray names;
    Steinberg::Vst::IUnitInfo* units = nullptr;
    if (visitor.component == nullptr ||
        visitor.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**)&units) !=
            Steinberg::kResultOk)
        return names;

    Steinberg::Vst::ProgramListInfo list{};
    if (units->getProgramListCount() > 0 && units->getProgramListInfo (0, list) == Steinberg::kResultOk)
        for (Steinberg::int32 i = 0; i < list.programCount; ++i)
        {
            Steinberg::Vst::String128 name{};
            if (units->getProgramName (list.id, i, name) == Steinberg::kResultOk)
                names.add (
                    juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*)name)));
        }
    units->release();
    return names;
}
} // namespace

// The module finds its factory presets in the installed resources folder; whatever that holds on
// this machine, the host sees one program per factory preset and can select them, and every
// program has a name: installed without its resources, the module has one program, "Default"
// (hosts and Steinberg's validator refuse a program without a name).
TEST (Vst3Module, ProgramsAreTheInstalledFactoryPresets)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);

    const auto factory = juce::File ("/opt/Kestrovan/Quorlin/Resources/Presets/Factory");
    const int numFactory = factory.isDirectory()
                               ? (int)factory.findChildFiles (juce::File::findFiles, true, "*.Quorlin").size()
                               : 0;
    // The framework's host shows programs only when there is more than one.
    EXPECT_EQ (plugin->getNumPrograms(), numFactory > 1 ? numFactory : 0);

    const auto names = programListOf (*plugin);
    ASSERT_EQ (names.size(), std::max (1, numFactory));
    for (const auto& name : names)
        EXPECT_TRUE (name.isNotEmpty());
    if (numFactory == 0)
    {
        EXPECT_EQ (names[0], "Default");
    }

    if (numFactory > 1)
    {
        plugin->setCurrentProgram (1);
        EXPECT_EQ (plugin->getCurrentProgram(), 1);
        EXPECT_FALSE (plugin->getProgramName (1).isEmpty());
    }
}

// The default sound through the module at the common host rates: a held key sounds at its
// equal-tempered pitch on both channels alike (the default patch is centred).
struct PitchCase
{
    double sampleRate;
    int note;
    double expectedHz;
};

class Vst3ModulePitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P (Vst3ModulePitch, HeldKeySoundsAtItsPitchOnBothChannels)
{
    const auto c = GetParam();
    auto plugin = loadBuiltVst3 (c.sampleRate, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (c.sampleRate, 512);

    // Whatever the installed factory bank made the instance load (a program, the start-up
    // preset) settles first; then every engine parameter goes back to its default, as a host
    // would set it, so the module plays the default sound.
    quorlin::test::runDispatchLoopUntil (500);
    const Analog table;
    for (int i = 0; i < table.getNumParameters(); ++i)
        plugin->getParameters()[i]->setValueNotifyingHost (plugin->getParameters()[i]->getDefaultValue());

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, c.note, (juce::uint8)100), 0);

    std::vector<float> left, right;
    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block * 512 < int (c.sampleRate * 0.6); ++block)
    {
        buffer.clear();
        juce::MidiBuffer blockMidi;
        if (block == 0)
            blockMidi = midi;
        plugin->processBlock (buffer, blockMidi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
        right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + 512);
    }
    plugin->releaseResources();

    // Past the attack and the first decay, where the level holds.
    const std::vector<float> held (left.end() - int (c.sampleRate * 0.25), left.end());
    const double pitch = quorlin::test::estimatePitchHz (held, c.sampleRate);
    EXPECT_NEAR (quorlin::test::centsBetween (pitch, c.expectedHz), 0.0, 2.0) << pitch << " Hz";
    EXPECT_EQ (left, right);
}

INSTANTIATE_TEST_SUITE_P (HostRates, Vst3ModulePitch,
                          ::testing::Values (PitchCase{44100.0, 69, 440.0}, PitchCase{48000.0, 69, 440.0},
                                             PitchCase{96000.0, 69, 440.0}, PitchCase{44100.0, 60, 261.6256},
                                             PitchCase{48000.0, 60, 261.6256},
                                             PitchCase{96000.0, 60, 261.6256}));
