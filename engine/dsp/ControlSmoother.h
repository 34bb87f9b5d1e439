#pragma once

/*  The engine's one smoothing rule, shared by every module that glides a
    control value: a one-pole step towards a target,

        value = (value - target) * k + target,   k(tau, rate) = tau*rate / (tau*rate + 1)

    with tau the time constant in seconds and rate the number of updates per
    second. Modules may keep their own value/target fields and call the free
    functions, or hold a ControlSmoother. Used on the audio thread; allocation-free.
*/

namespace ControlSmoothing
{
/** Coefficient for a time constant tauSeconds at updatesPerSecond updates per second.
    E.g. 5 ms at 88200 updates per second gives exactly 441/442. Any thread. */
constexpr float coefficient (float tauSeconds, float updatesPerSecond) noexcept
{
    return tauSeconds * updatesPerSecond / (tauSeconds * updatesPerSecond + 1.0f);
}

/** One update of a smoothed value towards target. Any thread. */
constexpr float step (float value, float target, float coefficient) noexcept
{
    return (value - target) * coefficient + target;
}
} // namespace ControlSmoothing

/** A smoothed quantity: current value, target, coefficient and a snap flag that
    makes the next update jump to the target. Audio thread (or whichever single
    thread owns it). */
struct ControlSmoother
{
    float value = 0.0f;
    float target = 0.0f;
    float coefficient = 0.0f;
    bool snapPending = false;

    /** Sets the coefficient from a time constant and an update rate (per second). */
    void setTimeConstant (float tauSeconds, float updatesPerSecond) noexcept
    {
        coefficient = ControlSmoothing::coefficient (tauSeconds, updatesPerSecond);
    }

    void setTarget (float newTarget) noexcept { target = newTarget; }

    /** The next update starts at the target instead of gliding to it. */
    void snap() noexcept { snapPending = true; }

    /** One update (per sample or per block, at the rate the coefficient was made for). */
    float step() noexcept
    {
        if (snapPending)
        {
            value = target;
            snapPending = false;
        }
        value = ControlSmoothing::step (value, target, coefficient);
        return value;
    }

    /** numSteps updates, each written to out[i]. */
    void process (float* out, int numSteps) noexcept
    {
        if (snapPending)
        {
            value = target;
            snapPending = false;
        }
        auto v = value;
        const auto t = target;
        const auto k = coefficient;
        for (int i = 0; i < numSteps; ++i)
            out[i] = v = ControlSmoothing::step (v, t, k);
        value = v;
    }
};
