#pragma once

#include "ui_kit/description/ImageFrameSet.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

/*  Decoded frames shared by every processor of the process.

    The pictures below a resources folder are read-only, so two processors (two plug-in
    instances in one host) that show the same knob at the same resolution can draw from one
    decoded copy. Entries are keyed by the canonical resources folder and what was decoded from
    it (see keyFor); the cache holds them weakly: the frames go when the last registry or
    control holding them lets go, and their entry goes with them.

    Decoding runs on the caller's thread (a control's loader), outside the cache's lock. A
    second caller asking for a key that is being decoded waits for that result instead of
    decoding the same files again. An empty result (no picture loaded) is handed out but not
    kept, so a later editor tries the files again.

    Threads: any. find never waits, so the message thread may ask it.
*/
namespace SharedFrameCache
{
using Decoder = std::function<FrameMap()>;

/** The live frames under `key`, decoding them with `decode` when there are none. Blocks while
    another thread decodes the same key, so the message thread asks only for keys that no
    loader thread decodes (single pictures read where they are shown). Pictures made from others
    already decoded (rescaled for the screen) do not count as a decode. Any thread. */
SharedFrames obtain (const juce::String& key, const Decoder& decode, bool countsAsDecode = true);

/** The live frames under `key`, or null; never decodes and never waits. Any thread. */
SharedFrames find (const juce::String& key);

/** A key for pictures below the resources folder in use: its canonical path (so two
    spellings of one folder share), then `what` (the relative picture paths, frame count and
    resolution the decoder reads). Any thread. */
juce::String keyFor (const juce::String& what);

/** Entries alive now. Any thread. */
int getNumLiveEntries();

/** Bytes of pixel data of the live entries. Any thread. */
std::int64_t getLiveBytes();

/** Frame sets decoded from files since the process started (one per decoder run that counts
    as a decode). Any thread. */
std::int64_t getNumDecodes();

/** Pixel bytes of one picture as the framework stores it (4 for ARGB, 3 for RGB, 1 for
    single-channel, per pixel). */
std::int64_t pixelBytes (const juce::Image& picture) noexcept;
} // namespace SharedFrameCache
