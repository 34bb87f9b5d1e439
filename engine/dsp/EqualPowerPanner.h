#pragma once

/** Equal-power stereo placement of a mono block with smoothed gains.

    The gains are the engine's sine approximation of a quarter turn (left =
    sin(pan * pi/2 + pi/2), right = sin(pan * pi/2)) and glide to their targets
    with a 50 ms one-pole, so pan modulation never clicks. Audio thread;
    allocation-free.
*/
class EqualPowerPanner
{
public:
    static constexpr int kBlockSize = 32;

    /** Sets the block size (32) and the 50 ms smoothing coefficient for `sampleRate` Hz. Prepare time. */
    void prepare (float sampleRate) noexcept;

    /** 0 = full left, 1 = full right. */
    void setPan (float newPan) noexcept { pan = newPan; }

    /** The next process() starts at the target gains instead of gliding to them. */
    void snap() noexcept { isSnapPending = true; }

    /** Places kBlockSize samples of input into outLeft and outRight. The input
        may be the same array as either output. */
    void process (const float* input, float* outLeft, float* outRight) noexcept;

    float getGainLeft() const noexcept { return gainLeft; }
    float getGainRight() const noexcept { return gainRight; }

private:
    int blockSize = kBlockSize;
    float coefficient = 0.0f;
    float pan = 0.5f;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    bool isSnapPending = false;
};
