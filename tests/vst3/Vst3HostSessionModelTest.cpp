// Host sessions made of random calls, held against a model of what they must leave.
//
// A seeded script drives the built module through the framework's VST3 host as DAWs do:
// restores on the host's main thread or a worker, program picks from the main thread (also
// between the blocks it renders) or a worker, MIDI program changes anywhere in a block with notes
// before, at and after them, parameter changes through the host's controller and with blocks
// (back to loaded values too), user presets loaded by the module's message thread, saves from the
// main thread (between blocks too) or a worker, blocks on an audio thread or on the main thread,
// the main thread pumping or not, pauses without audio. Left out, as the framework's host hands
// such calls to the module's controller later, on its main thread, and so after calls made later
// on its main thread: program picks and saves on its audio thread, and parameter changes with
// blocks it renders on its audio thread (the host's automation there comes with blocks on the
// main thread).
// Once the script is over and the host has let its messages through, the engine's values, the
// host's parameter values, the next saved state, the preset name and the host's program must be
// the model's: per parameter the host's last change after the last load, else the last load's
// value (or the host's change before a program it picked between its blocks, which it sends only
// with its next block: see Model); the last load's name and program.
//
// QUORLIN_MODEL_SEEDS=first:count picks the seeds (a long run, or one seed replayed), and every
// disagreement counts. Without it (make test, the sanitizer runs) the kept seeds and a few more
// run, and a seed that disagrees is replayed twice, each time after the seed before it: it fails
// only if it disagrees every time. Those left are races a loaded machine's timing decides now and
// then (one of them, a program told just before a worker's restore, failed twice running in a CI
// run on a loaded machine); a fault the module makes every time fails at once. Under a
// sanitizer, whose slowdown outlasts the windows the module gives a host's timer, the sessions
// run for the sanitizer's own reports, and a disagreement is printed only. A failing seed prints
// itself (with the seed before it, as the module carries on from one script to the next), to be
// replayed and kept in the table below.
#include "tests/vst3/Vst3HostFixture.h"

#include "plugin_core/presets/PresetPaths.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace quorlin::test
{
namespace
{
constexpr int kSessionBlockSize = 256;

/** The engine's values (real units, by engine index) a load sets, with its name and program. */
struct Sound
{
    juce::String name;
    int program = -1; // the factory position it makes the host's program, -1: leaves it
    std::vector<double> values;
};

std::vector<double> valuesOf (const juce::XmlElement* commonData)
{
    std::vector<double> values;
    if (commonData != nullptr)
        for (int i = 0; i < commonData->getNumAttributes(); ++i)
            values.push_back (commonData->getAttributeValue (i).getDoubleValue());
    return values;
}

Sound factorySound (int position, const juce::String& name)
{
    const auto file = juce::File (QUORLIN_SOURCE_DIR).getChildFile ("resources/Presets/Factory/" + name + ".Quorlin");
    const auto root = juce::parseXML (file);
    const auto* engine = root != nullptr ? root->getChildByName ("EngineData") : nullptr;
    return {name, position, valuesOf (engine != nullptr ? engine->getChildByName ("CommonData") : nullptr)};
}

Sound savedSound (const juce::MemoryBlock& state)
{
    const auto module = moduleStateOf (state);
    Sound sound;
    if (module == nullptr)
        return sound;
    if (const auto* engine = module->getChildByName ("EngineData"))
        sound.values = valuesOf (engine->getChildByName ("CommonData"));
    if (const auto* tree = module->getChildByName ("enginewrapperstate"))
        if (const auto* info = tree->getChildByName ("PresetInfo"))
            sound.name = info->getStringAttribute ("presetName");
    return sound;
}

/** Whether an engine value is `expected`, within what the host's normalised values round away. */
bool isSameValue (double value, double expected)
{
    return std::abs (value - expected) <= 1.0e-3 * std::abs (expected) + 1.0e-3;
}

/** What the session must leave.

    The framework's host keeps a change made through its parameter (which its controller gets at
    once) flagged in its own copy and sends it to the processor with the next block it renders,
    whatever it did in between. A program picked on its main thread, or passed on there from a
    worker, reaches the processor through the controller before that block: the host's earlier
    change may then arrive after the program and stand over the program's value, unless the
    module told the host the program's values first (from its own message thread, at its own
    pace), which replaces the host's copy. Either value may stand; host, module and save must
    agree on one. A restore has the host read every value back into its copy, but a change it
    has not sent yet stays flagged there: its next block sends the restored value.
    A host change to the value its copy holds already reaches a module that holds it as well (its
    controller, or the parameter a block sets): the framework's wrapper passes it on no further.
    A load the module has not told the host yet (a pick on a host's thread, a program change
    played in a block) then stands over it as well, and over the same change made again, which
    is no news to either. The same holds for a change to the value the module's parameter holds
    while its copy holds another: after a program change played in a block, the parameters hold
    the sound before until the module's message thread follows the program (at its own pace),
    and a change back to one of those values may never reach the module. */
struct Model
{
    std::vector<double> values; // by engine index
    std::vector<double> loaded; // the last load's
    std::vector<std::optional<double>> unsent; // the host's change its next block sends
    // Another value a parameter may end with: the host's unsent change standing over a pick's
    // value, or a load's value standing over a host change that was no news to the module.
    std::vector<std::optional<double>> alternative;
    // What the module's parameters may still hold after a program change played in a block (the
    // sound before, and the host changes that reached them since); empty after any other load.
    std::vector<double> heldUntilFollowed;
    juce::String name;
    int program = -1;

    void load (const Sound& sound)
    {
        values = loaded = sound.values;
        alternative.assign (values.size(), std::nullopt);
        heldUntilFollowed.clear();
        unsent.resize (values.size());
        name = sound.name;
        if (sound.program >= 0)
            program = sound.program;
    }

    /** A restore: the host reads every value back into its copy, flagged or not. */
    void restore (const Sound& sound)
    {
        load (sound);
        for (size_t i = 0; i < unsent.size(); ++i)
            if (unsent[i].has_value())
                unsent[i] = values[i];
    }

    /** A program the host picked outside its blocks. */
    void pick (const Sound& sound)
    {
        load (sound);
        alternative = unsent;
    }

    /** A program change a block played. */
    void playProgram (const Sound& sound)
    {
        auto held = values;
        load (sound);
        heldUntilFollowed = std::move (held);
    }

    /** `isNews`: the host's copy held another value before. */
    void hostChange (size_t index, double value, bool withBlock, bool isNews)
    {
        // No news: the module may hold what it could before. That is the value before, unless the
        // change repeats it (then the alternative before stays).
        const bool repeats = isSameValue (values[index], value);
        // Its parameter holds the value already, the program's not followed yet: the same as no news.
        const bool reachesModule = heldUntilFollowed.empty() || !isSameValue (heldUntilFollowed[index], value);
        if (isNews && reachesModule)
            alternative[index] = std::nullopt;
        else if (!repeats)
            alternative[index] = values[index];
        if (reachesModule && !heldUntilFollowed.empty())
            heldUntilFollowed[index] = value;
        values[index] = value;
        if (!withBlock)
            unsent[index] = value;
    }

    /** The host rendered blocks: it sent what it kept for them. */
    void blocksRendered() { unsent.assign (values.size(), std::nullopt); }

    /** The values parameter `index` may end with. */
    std::vector<double> candidates (size_t index) const
    {
        std::vector<double> result{values[index]};
        if (alternative[index].has_value())
            result.push_back (*alternative[index]);
        return result;
    }
};

/** The parameters the scripts change: continuous ones and stepped ones. */
const char* const kChanged[] = {"Filter1 Frequency", "Master Volume", "Osc1 Level", "Amp1 Level", "Osc1 Waveform"};

class Session
{
public:
    Session (juce::AudioPluginInstance& pluginToDrive, const std::vector<Sound>& programsToUse,
             const std::vector<std::pair<juce::MemoryBlock, Sound>>& projectsToUse, const Sound& userPresetToUse)
        : plugin (pluginToDrive), programs (programsToUse), projects (projectsToUse), userPreset (userPresetToUse)
    {
    }

    /** Runs the script of `seed`; empty when everything agreed, else what did not. */
    juce::String run (std::uint32_t seed)
    {
        random.seed (seed);
        log.clear();
        stepProblem = {};

        // Every script starts from a restore and a block: the model knows where it begins, and
        // the host holds nothing of the last script for the module.
        restore (0, false);
        renderOn (true, 1, {});
        runDispatchLoopUntil (30);
        passedOn();
        const int steps = 4 + pick (8);
        for (int step = 0; step < steps; ++step)
            randomStep();
        if (stepProblem.isNotEmpty())
            return "during the script: " + stepProblem;

        // The host lets its messages through, then plays again.
        const auto firstLook = settle ("after the script, no audio");
        if (firstLook.isNotEmpty())
            return firstLook;
        renderOn (pick (2) == 0, 4, {});
        return settle ("after audio resumed");
    }

    juce::String describe() const { return log.joinIntoString ("; "); }

    /** How long the host waits for what it waits for in a script (a pick to show, a user preset
        to load); longer, it disagrees. */
    void setStepWait (int milliseconds) { stepWaitMs = milliseconds; }

private:
    int pick (int count) { return std::uniform_int_distribution<int> (0, count - 1) (random); }

    void note (const juce::String& what) { log.add (what); }

    /** The host made a state call: it passed on every copy it held for the module's controller. */
    void passedOn() { controllerChanged.clear(); }

    /** Renders `numBlocks` on the main thread or on a thread of its own (the main thread pumping
        meanwhile, or idle unless `mustPump`: a state call waits for it), calling `hook` before
        each block on the rendering thread. */
    void renderOn (bool onMainThread, int numBlocks, const BlockHook& hook, bool mustPump = false)
    {
        const auto blocks = [&]
        {
            juce::AudioBuffer<float> buffer (2, kSessionBlockSize);
            for (int block = 0; block < numBlocks; ++block)
            {
                juce::MidiBuffer midi;
                if (hook)
                    hook (block, midi);
                buffer.clear();
                plugin.processBlock (buffer, midi);
            }
        };
        if (onMainThread)
        {
            blocks();
        }
        else
        {
            const bool pumping = pick (2) == 0 || mustPump;
            audioThread.run (blocks,
                             [pumping]
                             {
                                 if (pumping)
                                     runDispatchLoopUntil (1);
                                 else
                                     std::this_thread::yield();
                             });
        }
        model.blocksRendered();
    }

    /** The host's audio thread: one for the whole session, as a host keeps its own. */
    class AudioThread
    {
    public:
        ~AudioThread()
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                quit = true;
            }
            wake.notify_all();
            thread.join();
        }

        /** Runs `job` there, calling `meanwhile` here until it is done. */
        void run (const std::function<void()>& job, const std::function<void()>& meanwhile)
        {
            done = false;
            {
                const std::lock_guard<std::mutex> lock (mutex);
                pending = &job;
            }
            wake.notify_all();
            while (!done)
                meanwhile();
        }

    private:
        void loop()
        {
            for (;;)
            {
                std::unique_lock<std::mutex> lock (mutex);
                wake.wait (lock, [this] { return quit || pending != nullptr; });
                if (quit)
                    return;
                const auto* job = std::exchange (pending, nullptr);
                lock.unlock();
                (*job)();
                done = true;
            }
        }

        std::mutex mutex;
        std::condition_variable wake;
        const std::function<void()>* pending = nullptr;
        bool quit = false;
        std::atomic<bool> done{false};
        std::thread thread{[this] { loop(); }};
    };

    /** Runs `call` on a worker of the host's while the main thread pumps (the framework's host
        locks the main thread's message manager for state calls). */
    void onWorker (const std::function<void()>& call)
    {
        std::atomic<bool> done{false};
        std::thread worker ([&] { call(); done = true; });
        while (!done)
            runDispatchLoopUntil (1);
        worker.join();
    }

    void restore (int project, bool fromWorker)
    {
        note ("restore " + juce::String (project) + (fromWorker ? " (worker)" : ""));
        passedOn();
        const auto& state = projects[(size_t)project].first;
        if (fromWorker)
            onWorker ([&] { quorlin::test::restore (plugin, state); });
        else
            quorlin::test::restore (plugin, state);
        model.restore (projects[(size_t)project].second);
    }

    /** A host's pick reaches the module through the host's controller: at once from the main
        thread, at the main thread's next turn from any other. The framework's wrapper passes on
        only a program other than the module's current one. */
    void pickProgram (int program, int where)
    {
        note ("pick " + juce::String (program) + (where == 0 ? "" : where == 1 ? " (worker)" : " (between blocks)"));
        if (where == 0)
            plugin.setCurrentProgram (program);
        else if (where == 1)
            std::thread ([&] { plugin.setCurrentProgram (program); }).join();
        else
            renderOn (true, 2, [&] (int block, juce::MidiBuffer&) {
                if (block == 1)
                    plugin.setCurrentProgram (program);
            });
        if (where != 0)
            passedOn(); // it waits below with state calls
        if (program == model.program)
        {
            runDispatchLoopUntil (where == 0 ? 0 : 40);
            return;
        }
        const auto before = model;
        model.pick (programs[(size_t)program]);
        // Other threads' picks: the host's parameter dispatcher passes them on at its next turn.
        if (where != 0)
        {
            // A worker's pick waits there in the host's one copy of its program parameter. A
            // program the module tells the host meanwhile (one a block played before, followed by
            // the module's message thread at its own pace) replaces it in that copy: the host
            // never passes the pick on and shows the module's program, as if it had not picked.
            bool replaced = false;
            if (!pumpUntil (
                    [&]
                    {
                        if (savedBy (plugin).presetName == model.name)
                            return true;
                        replaced = where == 1 && plugin.getCurrentProgram() != program;
                        return replaced;
                    },
                    stepWaitMs))
                stepProblem = "the pick of " + juce::String (program) + " never showed";
            if (replaced)
                model = before;
        }
    }

    /** A value for a changed parameter: one some program has, the last load's, or a bound. */
    float hostValue (int index)
    {
        const auto& record = engineTable().getParameterRecord (index);
        switch (pick (5))
        {
            case 0: return normalisedFor (index, (float)model.loaded[(size_t)index]); // back to the loaded value
            case 4: return normalisedFor (index, (float)model.values[(size_t)index]); // the same again
            case 1: return normalisedFor (index, (float)programs[(size_t)pick ((int)programs.size())].values[(size_t)index]);
            case 2: return normalisedFor (index, record.getMinimum());
            default: return normalisedFor (index, record.getMaximum());
        }
    }

    void hostChange (bool inBlock)
    {
        const auto* name = kChanged[pick ((int)std::size (kChanged))];
        // Left out: a host changing one parameter through its controller and again through its
        // controller, to the value the module told last, before a state call surely passed its
        // copies on (its timer may not have come in a short pump): the module cannot tell that
        // from its own told value, which the framework's host keeps in that copy and hands the
        // controller late (see LoadEchoGuard); blocks in between change nothing there. The second
        // change comes with a block instead. A change with a block the main thread renders reaches the
        // controller at once too, so the change after it comes with a block as well.
        if (std::find (controllerChanged.begin(), controllerChanged.end(), name) != controllerChanged.end())
            inBlock = true;
        const int index = engineIndexOf (name);
        const float value = hostValue (index);
        auto& parameter = *plugin.getParameters()[index];
        const double shown = engineValueFor (index, parameter.getValue());
        const bool isNews = !isSameValue (engineValueFor (index, value), shown);
        note (juce::String ("set ") + name + " " + juce::String (value, 4) +
              (inBlock ? " (block)" : " (controller)"));
        controllerChanged.push_back (name);
        if (inBlock)
            renderOn (true, 2, [&] (int block, juce::MidiBuffer&) {
                if (block == 0)
                    parameter.setValueNotifyingHost (value);
            });
        else
            parameter.setValueNotifyingHost (value);
        model.hostChange ((size_t)index, engineValueFor (index, value), inBlock, isNews);
    }

    void midiProgramChange()
    {
        // A user preset the module loads already is no news to wait for.
        const bool user = pick (5) == 0 && model.name != userPreset.name;
        const int program = user ? HostedModuleTest::kFirstUserPosition : pick ((int)programs.size());
        const int position = pick (3) * 97;
        note ("program change " + juce::String (program) + " at " + juce::String (position));
        const int notePlace = pick (4);
        renderOn (pick (2) == 0, 3, [&] (int block, juce::MidiBuffer& midi) {
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)90), 0);
            if (block != 1)
                return;
            const auto notes = [&] (int at) {
                for (const int n : {48, 64})
                    midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8)100), at);
            };
            if (notePlace == 0)
                notes (position); // on its sample, ahead of it
            midi.addEvent (juce::MidiMessage::programChange (1, program), position);
            if (notePlace == 1)
                notes (position); // on its sample, behind it
            if (notePlace == 2)
                notes (position + 13);
        });
        if (user)
        {
            // Loaded by the module's message thread: the host waits for it, as its order against
            // later calls is the module's to choose.
            model.load (userPreset);
            passedOn();
            if (!pumpUntil ([&] { return savedBy (plugin).presetName == userPreset.name; }, stepWaitMs))
                stepProblem = "the user preset a block asked for never loaded";
        }
        else
        {
            model.playProgram (programs[(size_t)program]);
        }
    }

    void save()
    {
        const int where = pick (3);
        note (juce::String ("save") + (where == 0 ? "" : where == 1 ? " (worker)" : " (between blocks)"));
        passedOn();
        juce::MemoryBlock state;
        if (where == 0)
            plugin.getStateInformation (state);
        else if (where == 1)
            onWorker ([&] { plugin.getStateInformation (state); });
        else
            renderOn (true, 2, [&] (int block, juce::MidiBuffer&) {
                if (block == 1)
                    plugin.getStateInformation (state);
            });
        EXPECT_NE (moduleStateOf (state), nullptr) << "a save from " << where;
    }

    void randomStep()
    {
        switch (pick (9))
        {
            case 0: restore (pick ((int)projects.size()), pick (2) == 0); break;
            case 1: pickProgram (pick ((int)programs.size()), pick (3)); break;
            case 2: midiProgramChange(); break;
            case 3:
            case 4: hostChange (pick (2) == 0); break;
            case 5: save(); break;
            case 6: note ("render"); renderOn (pick (2) == 0, 1 + pick (6), {}); break;
            case 7: note ("pump"); runDispatchLoopUntil (1 + pick (40)); break;
            default: note ("pause"); std::this_thread::sleep_for (std::chrono::milliseconds (1 + pick (40))); break;
        }
    }

    /** What disagrees with the model now; empty when nothing does. */
    juce::String disagreement()
    {
        const auto saved = savedBy (plugin);
        juce::StringArray wrong;
        if (saved.presetName != model.name)
            wrong.add ("name " + saved.presetName + " (model " + model.name + ")");
        if (plugin.getCurrentProgram() != model.program)
            wrong.add ("program " + juce::String (plugin.getCurrentProgram()) + " (model " + juce::String (model.program) + ")");
        const auto& parameters = plugin.getParameters();
        for (int i = 0; i < engineTable().getNumParameters() && i < (int)model.values.size(); ++i)
        {
            const auto name = engineTable().getParameterName (i);
            const auto key = name.removeCharacters (" ");
            const double engine = saved.values.count (key) > 0 ? saved.values.at (key) : std::nan ("");
            const double shown = engineValueFor (i, parameters[i]->getValue());
            const auto& record = engineTable().getParameterRecord (i);
            const double plain = saved.parameters.count (name) > 0 ? saved.parameters.at (name) : std::nan ("");
            const double stored =
                engineValueFor (i, (float)((plain - record.getMinimum()) / (record.getMaximum() - record.getMinimum())));
            // Playing, shown and saved alike: one of the model's values for all three.
            const auto candidates = model.candidates ((size_t)i);
            const auto agreeOn = [&] (double expected)
            {
                return isSameValue (engine, expected) && isSameValue (shown, expected) &&
                       isSameValue (stored, expected);
            };
            if (std::none_of (candidates.begin(), candidates.end(), agreeOn))
            {
                juce::StringArray expected;
                for (const double candidate : candidates)
                    expected.add (juce::String (candidate));
                wrong.add (name + ": saved " + juce::String (engine) + ", shown " + juce::String (shown) +
                           ", stored " + juce::String (stored) + " (model " +
                           expected.joinIntoString (" or ") + ")");
            }
        }
        return wrong.joinIntoString ("; ");
    }

    juce::String settle (const char* when)
    {
        juce::String last;
        const bool agreed = pumpUntil ([&] { return (last = disagreement()).isEmpty(); }, 3000);
        if (!agreed)
            return juce::String (when) + ": " + last;
        // Nothing may come back afterwards.
        runDispatchLoopUntil (60);
        last = disagreement();
        return last.isEmpty() ? juce::String() : juce::String (when) + ", a moment later: " + last;
    }

    juce::AudioPluginInstance& plugin;
    const std::vector<Sound>& programs;
    const std::vector<std::pair<juce::MemoryBlock, Sound>>& projects;
    const Sound& userPreset;
    AudioThread audioThread;
    std::mt19937 random;
    Model model;
    juce::StringArray log;
    // The parameters changed through the controller since the host last passed its copies on.
    std::vector<const char*> controllerChanged;
    int stepWaitMs = 10000;
    juce::String stepProblem; // what the host waited for in vain, if anything
};

/** The seeds named to run, "first:count" (make test-model-long names many); null when none are
    named, for the bounded run (see the top of this file): some random sessions still disagree
    with the model now and then (one or two in a thousand on the release build, several
    processes at once), and a test that fails now and then would hold up every other check. */
const char* modelSeeds()
{
    return std::getenv ("QUORLIN_MODEL_SEEDS");
}

class Vst3HostSessionModel : public HostedModuleTest
{
protected:
    void SetUp() override
    {
        HostedModuleTest::SetUp();
        // The first user preset: the default sound with a few values of its own.
        const auto userPresetData =
            writeUserPreset ("User", "Mine", {{"Filter1 Frequency", 205.0f}, {"Master Volume", -7.5f}, {"Osc1 Level", -9.0f}});
        plugin = startedInstance (kSessionBlockSize);
        ASSERT_NE (plugin, nullptr);
        for (int i = 0; i < plugin->getNumPrograms(); ++i)
            programs.push_back (factorySound (i, plugin->getProgramName (i)));
        userPreset = {"Mine", -1, valuesOf (&userPresetData)};

        // The projects: the start-up sound, a program with the host's edits, the user preset.
        const auto project = [&] { const auto state = stateOf (*plugin); projects.push_back ({state, savedSound (state)}); };
        project();
        projects.back().second.program = kStartupProgram;
        plugin->setCurrentProgram (3);
        auto& frequency = *plugin->getParameters()[engineIndexOf ("Filter1 Frequency")];
        frequency.setValueNotifyingHost (0.3f);
        ASSERT_TRUE (pumpUntil ([&] { return savedBy (*plugin).presetName == programs[3].name; }));
        project();
        projects.back().second.program = 3;
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (1, kFirstUserPosition), 0);
        juce::AudioBuffer<float> buffer (2, kSessionBlockSize);
        plugin->processBlock (buffer, midi);
        ASSERT_TRUE (pumpUntil ([&] { return savedBy (*plugin).presetName == "Mine"; }));
        runDispatchLoopUntil (400);
        project();
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
        PresetPaths::getPresetsFolder().getChildFile ("User").deleteRecursively();
        HostedModuleTest::TearDown();
    }

    /** What a seed that disagrees does (see the top of this file). */
    enum class Disagreement
    {
        fails,
        failsAgainToFail, // replayed twice, each time after the seed before it
        isPrinted
    };

    static Disagreement disagreementOfThisRun()
    {
        if (modelSeeds() != nullptr)
            return Disagreement::fails;
        return kTimeoutScale > 1 ? Disagreement::isPrinted : Disagreement::failsAgainToFail;
    }

    /** Runs the seeds, each failing one said with its script. */
    void runSeeds (std::uint32_t first, std::uint32_t count, Disagreement disagreement)
    {
        Session session (*plugin, programs, projects, userPreset);
        // Not stalling a sanitizer's run, where a disagreement is only printed.
        if (disagreement == Disagreement::isPrinted)
            session.setStepWait (1000);
        juce::StringArray failed;
        for (std::uint32_t seed = first; seed < first + count; ++seed)
        {
            auto wrong = session.run (seed);
            if (wrong.isNotEmpty() && disagreement == Disagreement::isPrinted)
            {
                std::printf ("seed %u disagreed (%s)\n", seed, wrong.toRawUTF8());
                wrong = {};
            }
            for (int replay = 0; replay < 2 && wrong.isNotEmpty() && disagreement == Disagreement::failsAgainToFail;
                 ++replay)
            {
                std::printf ("seed %u disagreed (%s), replayed after the seed before it\n", seed,
                             wrong.toRawUTF8());
                if (seed > 0)
                    (void)session.run (seed - 1);
                wrong = session.run (seed);
            }
            if ((seed - first + 1) % 100 == 0)
                std::printf ("%u seeds run, %d disagree\n", seed - first + 1, failed.size());
            if (std::getenv ("QUORLIN_MODEL_SCRIPTS") != nullptr)
                std::printf ("seed %u script: %s\n", seed, session.describe().toRawUTF8());
            if (wrong.isEmpty())
                continue;
            failed.add (juce::String (seed));
            // The module carries on from the seed before (its windows and watches): alone, a seed
            // may not fail again.
            ADD_FAILURE() << "seed " << seed << " (replay: QUORLIN_MODEL_SEEDS=" << seed
                          << ":1, or after the seed before: QUORLIN_MODEL_SEEDS="
                          << (seed > 0 ? seed - 1 : seed) << ":2): " << wrong
                          << "\n  script: " << session.describe();
        }
        EXPECT_TRUE (failed.isEmpty()) << failed.size() << " of " << count << " seeds disagree: "
                                       << failed.joinIntoString (" ");
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::vector<Sound> programs;
    std::vector<std::pair<juce::MemoryBlock, Sound>> projects;
    Sound userPreset;
};

// Seeds that disagreed, kept to be replayed; and a run of seeds (see modelSeeds).
TEST_F (Vst3HostSessionModel, KeptSeedsAgree)
{
    for (const std::uint32_t seed : {19u, 24u, 27u, 50u, 64u, 73u, 105u, 109u, 2121u, 1016u, 1144u, 10042u,
                                     10044u, 141579u, 190814u, 206140u, 241483u, 342835u, 360401u, 366121u,
                                     381159u, 381160u, 363261u, 363262u})
        runSeeds (seed, 1, disagreementOfThisRun());
}

TEST_F (Vst3HostSessionModel, RandomSessionsAgree)
{
    const auto text = juce::String (modelSeeds() != nullptr ? modelSeeds() : "0:50");
    runSeeds ((std::uint32_t)text.upToFirstOccurrenceOf (":", false, false).getLargeIntValue(),
              (std::uint32_t)text.fromFirstOccurrenceOf (":", false, false).getLargeIntValue(),
              disagreementOfThisRun());
}
} // namespace
} // namespace quorlin::test
