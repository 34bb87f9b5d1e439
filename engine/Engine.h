#pragma once

/*  The synth engine.

    The plug-in core talks to the sound generator only through `KQEngine`; `Analog` is the one
    engine. It owns the 165-entry parameter table, 32 voices (`AnalogVoice`), the note-event
    queue and voice manager, and the two sample-rate converters that turn its fixed 44100 Hz
    sub-blocks of 32 samples into the host rate.

    Threads: parameters arrive from the message thread (the parameter road) or the audio
    thread (MIDI-learned controllers, program changes) as atomic values with changed flags;
    everything else runs on the audio thread inside `render`, which allocates nothing and
    takes no lock. Requests from other threads (release all, reset) are lock-free flags that
    `render` drains at its start.

    Folders: `dsp/` holds the building blocks (fast maths, smoothing, oscillator, envelope,
    filter, rate converter), `voice/` the voices, their allocation and the note queue.
    The engine includes the standard library and juce_core only.
*/
