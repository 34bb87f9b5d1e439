#pragma once

// Watching the X server's screen and driving its pointer from outside the windows' owners, as a
// user sees and moves them: what a plug-in's editor shows is known only by looking at the screen
// (the plug-in's code lives in a module the host cannot look into), and its resizable corner is
// dragged with the server's own pointer (XTest).
//
// Each object opens a display connection of its own, so it may be used on any one thread beside
// the framework's. Times are milliseconds of std::chrono::steady_clock (nowMs), the clock the
// hosted probes use for everything.
//
// No framework or Xlib header is included here: Xlib's macros and the framework's names clash.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ScreenWatch
{
/** Milliseconds of the steady clock. Any thread. */
double nowMs();

struct Area
{
    int x = 0, y = 0, width = 0, height = 0;

    bool intersects (const Area& other) const noexcept;
};

/** One look at an area of the screen: a hash per square block of pixels, row by row, and the
    top-level windows other than the host's that were mapped at the time (a splash, an alert). */
struct Frame
{
    double timeMs = 0.0;
    std::vector<Area> otherWindows;
    std::vector<std::uint64_t> blocks;
};

/** Looks at an area of the screen every `intervalMs` on a thread of its own, until stopped.
    Every mapped top-level window other than the host's own is listed in each frame. Storage for
    `maxFrames` frames of the whole screen is reserved at construction, so that recording does not
    grow the process's heap while it is measured. */
class Recorder
{
public:
    static constexpr int kBlockSize = 32;

    explicit Recorder (std::size_t maxFrames);
    ~Recorder();

    /** Whether the display could be opened. */
    bool isWorking() const noexcept;

    /** What to look at: `area` of the screen (clipped to it); `hostWindow` (an X window id) is
        the host's own top-level window. While not started. */
    void watch (unsigned long hostWindow, Area area);

    /** The host's window, once it exists (a window made while recording). Any thread. */
    void setHostWindow (unsigned long hostWindow);

    void start (double intervalMs);
    void stop();

    /** One frame now, on the calling thread (while not started). */
    Frame captureNow();

    /** How many other windows the latest frame listed. Any thread. */
    int getNumOtherWindowsLately() const noexcept { return othersLately.load(); }

    /** The frames recorded since the last start, handed over. Call after stop. */
    std::vector<Frame> takeFrames();

    /** The hash a block of the watched area has when all its pixels are `rgb` (0xrrggbb). */
    std::uint64_t hashOfPlainBlock (std::uint32_t rgb, int blockColumn, int blockRow) const;

    int getBlocksAcross() const noexcept;
    int getBlocksDown() const noexcept;
    const Area& getArea() const noexcept { return area; }

private:
    struct Connection;
    void run (double intervalMs);
    void captureInto (Frame& frame);

    std::unique_ptr<Connection> connection;
    Area screen;
    Area area;
    /** Sized at construction, so that recording allocates nothing. */
    std::vector<Frame> frames;
    std::size_t numFrames = 0;
    std::atomic<int> othersLately{0};
    std::atomic<bool> running{false};
    std::thread thread;
};

/** The X server's pointer, moved and pressed as a user would (XTest). */
class Pointer
{
public:
    Pointer();
    ~Pointer();

    bool isWorking() const noexcept;
    void moveTo (int x, int y);
    void pressLeft();
    void releaseLeft();

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
} // namespace ScreenWatch
