#pragma once

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/*  The editor measured in a process of its own, as a host sees it.

    A host loads the plug-in into a process in which nothing of it has run: no picture is
    decoded, no font has been looked up (the framework scans the system's fonts on the first
    one). The benchmark program starts itself again with a probe argument; the probe measures
    and prints "name=value" lines, which the benchmark reads (EditorOpenBench.cpp).

    - "--editor-probe=open <resources root>": a processor made as the shells make it, then its
      first editor opened in a window, run until it is painted with every picture; closed and
      opened again; then a second processor's editor beside it.
    - "--editor-probe=cycles <resources root>": five times a processor and its editor added,
      drawn and removed again; the resident memory after each removal.
    - "knob-drag", "glissando": the editor drawn, then for three seconds the mouse drags a knob
      or glides over the keyboard (60 events a second through the window's peer); the share of
      a core the message thread used.
    - "idle", "idle-empty": the editor drawn (or, for comparison, an empty window of its size on
      the same processor) and nothing changing for three seconds: wake-ups of the message
      thread per second and pixels painted.
    These run the message loop as a host does, blocking until there is work.
    - "hosted-...": a host process around a built VST3 module (HostedEditorProbe).
*/
namespace EditorProbe
{
/** Whether the program was started as a probe. */
bool isProbe (int argc, char** argv);

/** Runs the probe the arguments name; the process's exit code. */
int run (int argc, char** argv);

/** The arguments that start a probe of `mode` over `resourcesRoot`, then `extraArguments`. */
juce::StringArray argumentsFor (const juce::String& mode, const juce::File& resourcesRoot,
                                const juce::StringArray& extraArguments = {});

/** Each figure a probe printed, over several runs. */
using Figures = std::map<juce::String, std::vector<double>>;

/** Runs the probe of `mode` `runs` times over the generated resources folder, one process
    after the other, with `extraArguments` after the folder; empty, with `error` set, when a run
    failed. */
Figures runRepeatedly (const juce::String& mode, int runs, juce::String& error,
                       const juce::StringArray& extraArguments = {});

/** Sets the counters `counter`_best (the smallest) and `counter`_med (the median) from the
    figure `figure`; -1 when no run printed it. */
void report (benchmark::State& state, const Figures& figures, const juce::String& figure, const char* counter);

/** The median of the figure over the runs, or -1. */
double median (const Figures& figures, const juce::String& figure);
} // namespace EditorProbe
