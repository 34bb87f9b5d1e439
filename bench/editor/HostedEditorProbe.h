#pragma once

#include <juce_core/juce_core.h>

/*  A VST3 module's editor measured as a host sees it, in a process of its own.

    The probe is a host: it loads the built module through the framework's VST3 hosting
    (VST3PluginFormat), makes and prepares the processor, runs its message loop for a second as
    a host does before the user opens the editor, then opens the editor in a real top-level
    window on the X server. The host's message loop blocks as a host's does; a 60 Hz timer on it
    tells how long the host was frozen at a stretch (its longest gap between two ticks). What the
    editor shows is read from the screen (ScreenWatch), since the module's code is out of the
    host's sight; its corner is dragged with the X server's pointer.

    The module reads its resources from the installed folder below "/opt"; the probe gives it the
    generated folder there, in a mount namespace of its own (nothing outside the process sees
    it), or uses the installed folder when it cannot.

    Modes, each printing "name=value" lines (times in milliseconds from createEditor):
    - "hosted-open": the first editor of the process: createEditorMs, shownMs (the window made
      and the editor attached), firstVisibleMs and drawnMs (the first screen frame showing part
      of the editor as it ends up, and the first showing all of it, judged where no other window
      covers it), placeholderMs and placeholderFrames (the header shown over a panel not drawn
      yet), splashAfterEditorMs (the splash's window appearing after the editor's first frame;
      absent without a splash), openGapMs (the host's longest freeze from createEditor until
      500 ms after drawn), settleGapMs (until everything settled), idleGapMs (during the second
      before), editorHeapMB/editorRssMB (what the open editor added, once settled: the heap in
      use, and resident memory), editorAnonMB (anonymous resident memory added: the heap's pages
      and memory mapped for pictures alone, which the heap figure leaves out) and
      instanceHeapMB/instanceRssMB (what the processor held after its second).
    - "hosted-cycles": eight times an instance added, its editor opened and drawn, both removed;
      rssAfterCycle<n>MB, heapAfterCycle<n>MB and anonAfterCycle<n>MB against before the first.
    - "hosted-drag": the open editor's corner dragged by the pointer, 60 moves 25 ms apart
      (shrinking by 8 x 4 pixels a move): dragGapMs (longest freeze from the press until 100 ms
      after the last move), dragCores and dragMessageThreadCores (CPU over the drag, in cores),
      resizesFollowed (host window sizes seen during the drag), finalSizeLagMs (last move until
      the host window had the last size), settledMs (last move until the process went idle) and
      settleGapMs.
    - "hosted-shrink": the host resizing the open editor in 60 steps 25 ms apart, the same
      figures as for the drag.

    With QUORLIN_PROBE_TRACE set, what the figures come from goes to the standard error: each
    screen frame's shares, the other windows seen, the host's freezes over 40 ms.
*/
namespace HostedEditorProbe
{
/** Whether `mode` is one of this probe's. */
bool handles (const juce::String& mode);

/** Runs the mode over the module bundle `module` with the resources generated below
    `resourcesRoot`; the process's exit code. Call first thing in main, before the framework or
    any thread starts (the mount namespace needs a process of one thread). */
int run (const juce::String& mode, const juce::File& resourcesRoot, const juce::File& module);
} // namespace HostedEditorProbe
