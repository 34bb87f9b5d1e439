/*
 * Samples part of the X screen into frames of per-block hashes, and drives the X pointer through
 * XTest. Recorder opens its own display connection and reserves whole-screen storage at
 * construction. `watch` fixes the area and sizes the shared-memory image, `start` runs `run` on a
 * thread that fills the preallocated frames, and `takeFrames` hands them over after `stop`. Each
 * frame also lists the other viewable top-level windows. `hashOfPlainBlock` gives the hash a block
 * of one plain colour would have, so screen blocks can be compared against it.
 */
#include "bench/editor/ScreenWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>

namespace ScreenWatch
{
// The steady clock's epoch is arbitrary, so only differences between two calls mean anything.
double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli> (steady_clock::now().time_since_epoch()).count();
}

bool Area::intersects (const Area& other) const noexcept
{
    // Edges are exclusive: {0,0,10,10} and {10,0,5,5} only touch at x = 10 and do not intersect,
    // since 10 < 10 fails.
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
           other.y < y + height;
}

namespace
{
constexpr std::uint64_t kHashStart = 1469598103934665603ull;
constexpr std::uint64_t kHashFactor = 1099511628211ull;
constexpr unsigned long kRgbMask = 0xffffff;

/** Folds the pixels [first, end) of one row into a block's hash: four independent lanes (so the
    multiplications overlap), then the lanes into the hash. */
template <typename PixelAt>
void hashRowPart (std::uint64_t& hash, int first, int end, PixelAt pixelAt)
{
    // The lanes start from different values, so identical columns in different lanes do not cancel
    // out. Each call starts them afresh.
    std::uint64_t lanes[4] = {kHashStart, kHashStart + 1, kHashStart + 2, kHashStart + 3};
    for (int x = first; x < end; ++x)
    {
        // The lane is picked by absolute column, so a given column always feeds the same lane.
        auto& lane = lanes[x & 3];
        lane = (lane ^ (pixelAt (x) & kRgbMask)) * kHashFactor;
    }
    // All four lanes are folded in even when a block is narrower than four pixels. A zero hash
    // means the block has no rows yet, and it is replaced by the start value; `captureInto` zeroes
    // the blocks for this reason.
    for (const auto lane : lanes)
        hash = ((hash == 0 ? kHashStart : hash) ^ lane) * kHashFactor;
}

Display* openDisplay()
{
    return XOpenDisplay (nullptr);
}
} // namespace

//==============================================================================
struct Recorder::Connection
{
    Display* display = nullptr;
    Window root = 0;
    // Atomic because `setHostWindow` may store it from any thread while the recording thread reads
    // it.
    std::atomic<Window> host{0};

    // The screen read through a shared-memory segment (MIT-SHM), a hundred times faster than
    // through the connection; without it, XGetImage.
    XShmSegmentInfo segment{};
    bool hasSegment = false;
    XImage* sharedImage = nullptr;

    void attachSegment (std::size_t bytes)
    {
        if (!XShmQueryExtension (display))
            return;
        segment.shmid = shmget (IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment.shmid < 0)
            return;
        segment.shmaddr = (char*)shmat (segment.shmid, nullptr, 0);
        segment.readOnly = False;
        hasSegment = segment.shmaddr != (char*)-1 && XShmAttach (display, &segment) != 0;
        // Lets the server finish attaching before the segment is marked for removal below.
        XSync (display, False);
        shmctl (segment.shmid, IPC_RMID, nullptr); // gone once both sides detach
        if (!hasSegment && segment.shmaddr != (char*)-1)
            shmdt (segment.shmaddr);
    }

    void makeSharedImage (int width, int height)
    {
        dropSharedImage();
        if (!hasSegment)
            return;
        const auto screen = DefaultScreen (display);
        sharedImage = XShmCreateImage (display, DefaultVisual (display, screen),
                                       (unsigned int)DefaultDepth (display, screen), ZPixmap, segment.shmaddr,
                                       &segment, (unsigned int)width, (unsigned int)height);
    }

    void dropSharedImage()
    {
        if (sharedImage == nullptr)
            return;
        // Without this, `XDestroyImage` would free the shared segment's memory as if it were the
        // image's own.
        sharedImage->data = nullptr; // the segment's, not the image's
        XDestroyImage (sharedImage);
        sharedImage = nullptr;
    }

    ~Connection()
    {
        dropSharedImage();
        if (hasSegment)
        {
            // The server detaches first and the sync waits for it, then the process detaches its
            // own mapping.
            XShmDetach (display, &segment);
            XSync (display, False);
            shmdt (segment.shmaddr);
        }
        if (display != nullptr)
            XCloseDisplay (display);
    }
};

Recorder::Recorder (std::size_t maxFrames) : connection (std::make_unique<Connection>())
{
    connection->display = openDisplay();
    if (connection->display == nullptr)
        return;

    connection->root = DefaultRootWindow (connection->display);
    screen = {0, 0, DisplayWidth (connection->display, DefaultScreen (connection->display)),
              DisplayHeight (connection->display, DefaultScreen (connection->display))};

    // Room for frames of the whole screen: whatever is watched later fits without allocating.
    connection->attachSegment ((std::size_t)screen.width * (std::size_t)screen.height * 4);
    // The area is set to the whole screen only for a moment, so the block counts below size the
    // reservation for the largest possible area. It is emptied again so `isWorking` stays false
    // until `watch`.
    area = screen;
    frames.resize (maxFrames);
    for (auto& frame : frames)
    {
        frame.blocks.reserve ((std::size_t)(getBlocksAcross() * getBlocksDown()));
        frame.otherWindows.reserve (8);
    }
    area = {};
}

Recorder::~Recorder()
{
    // Joins the recording thread before `connection` is destroyed, since members outlive the
    // destructor's body.
    stop();
}

void Recorder::watch (unsigned long hostWindow, Area areaToWatch)
{
    connection->host = (Window)hostWindow;

    // Only what lies on the screen can be read back.
    area.x = std::max (0, areaToWatch.x);
    // Clips the watched area to the screen. With x = 1800, width 300 on a 1920-wide screen, the
    // width becomes 120.
    area.y = std::max (0, areaToWatch.y);
    area.width = std::min (areaToWatch.width, screen.width - area.x);
    area.height = std::min (areaToWatch.height, screen.height - area.y);
    if (isWorking())
        connection->makeSharedImage (area.width, area.height);
}

bool Recorder::isWorking() const noexcept
{
    return connection->display != nullptr && area.width > 0 && area.height > 0;
}

std::uint64_t Recorder::hashOfPlainBlock (std::uint32_t rgb, int blockColumn, int blockRow) const
{
    std::uint64_t hash = 0;
    // Rows the block has, with the last block row cut short. With height 70 and blockRow 2, this
    // is min(70, 96) − 64 = 6 rows.
    const auto rows = std::min (area.height, (blockRow + 1) * kBlockSize) - blockRow * kBlockSize;
    for (int y = 0; y < rows; ++y)
        hashRowPart (hash, blockColumn * kBlockSize, std::min (area.width, (blockColumn + 1) * kBlockSize),
                     [rgb] (int) { return (unsigned long)rgb; });
    return hash;
}

int Recorder::getBlocksAcross() const noexcept
{
    // Rounds up, so a partial block at the edge counts. A width of 100 gives 4 blocks, the last
    // one covering x 96 to 99.
    return (area.width + kBlockSize - 1) / kBlockSize;
}

int Recorder::getBlocksDown() const noexcept
{
    return (area.height + kBlockSize - 1) / kBlockSize;
}

void Recorder::setHostWindow (unsigned long hostWindow)
{
    connection->host = (Window)hostWindow;
}

void Recorder::start (double intervalMs)
{
    stop();
    if (!isWorking())
        return;

    for (auto& frame : frames)
        frame.blocks.resize ((std::size_t)(getBlocksAcross() * getBlocksDown()));
    numFrames = 0;
    running = true;
    thread = std::thread ([this, intervalMs] { run (intervalMs); });
}

void Recorder::stop()
{
    running = false;
    if (thread.joinable())
        thread.join();
}

std::vector<Frame> Recorder::takeFrames()
{
    // Copies the recorded frames and resets the count; the preallocated storage stays for the next
    // start.
    std::vector<Frame> taken (frames.begin(), frames.begin() + (long)numFrames);
    numFrames = 0;
    return taken;
}

void Recorder::run (double intervalMs)
{
    auto next = nowMs();
    // Recording ends on `stop` or once every preallocated frame is used, whichever comes first.
    while (running && numFrames < frames.size())
    {
        captureInto (frames[numFrames]);
        othersLately = (int)frames[numFrames].otherWindows.size();
        ++numFrames;

        // The schedule advances by whole intervals. When capture falls behind, it restarts from
        // now instead of firing a burst of catch-up frames.
        next += intervalMs;
        const auto wait = next - nowMs();
        if (wait > 0.0)
            std::this_thread::sleep_for (std::chrono::duration<double, std::milli> (wait));
        else
            next = nowMs();
    }
}

Frame Recorder::captureNow()
{
    Frame frame;
    frame.blocks.assign ((std::size_t)(getBlocksAcross() * getBlocksDown()), 0);
    captureInto (frame);
    return frame;
}

void Recorder::captureInto (Frame& frame)
{
    // Into the frame's own storage: nothing is allocated but what Xlib needs for the moment.
    frame.otherWindows.clear();
    // Blocks must start at zero for `hashRowPart` to seed them. A frame whose read fails keeps all
    // zeros.
    std::fill (frame.blocks.begin(), frame.blocks.end(), 0);
    if (!isWorking())
        return;

    auto* display = connection->display;

    // Mapped top-level windows other than the host's own.
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;
    // Children of the root are the top-level windows, so their x and y are screen coordinates.
    if (XQueryTree (display, connection->root, &rootReturn, &parent, &children, &numChildren) != 0)
    {
        for (unsigned int i = 0; i < numChildren; ++i)
        {
            if (children[i] == connection->host.load())
                continue;
            XWindowAttributes attributes{};
            // Only windows that are viewable and can draw are kept; InputOnly windows show
            // nothing.
            if (XGetWindowAttributes (display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable && attributes.c_class == InputOutput)
                frame.otherWindows.push_back ({attributes.x, attributes.y, attributes.width, attributes.height});
        }
        if (children != nullptr)
            XFree (children);
    }

    // The time is taken just before the pixels are read, after the window listing.
    frame.timeMs = nowMs();
    auto* image = connection->sharedImage;
    if (image != nullptr)
    {
        if (!XShmGetImage (display, connection->root, image, area.x, area.y, AllPlanes))
            return;
    }
    else
    {
        image = XGetImage (display, connection->root, area.x, area.y, (unsigned int)area.width,
                           (unsigned int)area.height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return;
    }

    const auto across = getBlocksAcross();
    const auto isPlain32 = image->bits_per_pixel == 32;
    for (int y = 0; y < area.height; ++y)
    {
        // Each pixel row adds its part to every block in its block row, so a block's hash covers
        // up to 32 rows in order.
        auto* rowHashes = frame.blocks.data() + (std::size_t)((y / kBlockSize) * across);
        const auto* row = reinterpret_cast<const std::uint32_t*> (image->data + (long)y * image->bytes_per_line);
        for (int bx = 0; bx < across; ++bx)
            hashRowPart (rowHashes[bx], bx * kBlockSize, std::min (area.width, (bx + 1) * kBlockSize),
                         [&] (int x) { return isPlain32 ? (unsigned long)row[x] : XGetPixel (image, x, y); });
    }
    // Only an image from `XGetImage` belongs to this call; the shared image is reused.
    if (image != connection->sharedImage)
        XDestroyImage (image);
}

//==============================================================================
struct Pointer::Connection
{
    Display* display = nullptr;
};

Pointer::Pointer() : connection (std::make_unique<Connection>())
{
    connection->display = openDisplay();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Without XTest the connection is closed, so `isWorking` is false and every pointer call does
    // nothing.
    if (connection->display != nullptr &&
        !XTestQueryExtension (connection->display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (connection->display);
        connection->display = nullptr;
    }
}

Pointer::~Pointer()
{
    if (connection->display != nullptr)
        XCloseDisplay (connection->display);
}

bool Pointer::isWorking() const noexcept
{
    return connection->display != nullptr;
}

void Pointer::moveTo (int x, int y)
{
    if (!isWorking())
        return;
    // A screen of −1 means the pointer's current screen.
    XTestFakeMotionEvent (connection->display, -1, x, y, CurrentTime);
    // Flushed at once, since no later request may follow to send the event.
    XFlush (connection->display);
}

void Pointer::pressLeft()
{
    if (!isWorking())
        return;
    // Button 1 is the left button. `releaseLeft` sends the matching release.
    XTestFakeButtonEvent (connection->display, 1, True, CurrentTime);
    XFlush (connection->display);
}

void Pointer::releaseLeft()
{
    if (!isWorking())
        return;
    XTestFakeButtonEvent (connection->display, 1, False, CurrentTime);
    XFlush (connection->display);
}
} // namespace ScreenWatch
