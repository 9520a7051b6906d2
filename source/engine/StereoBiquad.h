#pragma once

#include <array>

//==============================================================================
/** One biquad design run on the two channels of a stereo pair (or on one
    channel alone), each with its own memories.

    The arithmetic is that of juce::dsp::IIR::Filter, sample for sample:
    transposed direct form II, coefficients normalised by multiplying with
    1 / a0, memories within 1e-8 of zero flushed at the end of each block.
    Both channels run in one loop, so their dependency chains overlap instead
    of following one another; that, not the arithmetic, is what a biquad's
    time goes on.
*/
class StereoBiquad
{
public:
    /** Takes the six coefficients b0, b1, b2, a0, a1, a2 of a design (as
        JUCE's ArrayCoefficients return them). A flat design (b equal to a)
        becomes exactly flat. */
    void setCoefficients (const std::array<float, 6>& design) noexcept
    {
        const auto a0 = design[3];
        const auto a0Inverse = a0 != 0.0f ? 1.0f / a0 : 0.0f;

        b0 = design[0] * a0Inverse;
        b1 = design[1] * a0Inverse;
        b2 = design[2] * a0Inverse;
        a1 = design[4] * a0Inverse;
        a2 = design[5] * a0Inverse;

        // x * (1 / x) may miss 1 by one unit; a flat design must pass samples
        // through unchanged.
        if (design[0] == design[3] && design[1] == design[4] && design[2] == design[5])
            b0 = 1.0f;
    }

    /** Clears both channels' memories. */
    void reset() noexcept { state = {}; }

    /** True when processing would change nothing: a flat design with empty
        memories. */
    bool isTransparent() const noexcept
    {
        return b0 == 1.0f && b1 == a1 && b2 == a2 && state == Memories {};
    }

    /** Filters one channel (right null) or two channels in place. */
    void process (float* left, float* right, int numSamples) noexcept
    {
        if (right == nullptr)
        {
            processChannel (left, numSamples, state[0], state[1]);
            return;
        }

        float l1 = state[0], l2 = state[1], r1 = state[2], r2 = state[3];

        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = step (left[i], l1, l2);
            right[i] = step (right[i], r1, r2);
        }

        state = { flushed (l1), flushed (l2), flushed (r1), flushed (r2) };
    }

private:
    using Memories = std::array<float, 4>;

    float step (float input, float& s1, float& s2) const noexcept
    {
        const float output = (input * b0) + s1;
        s1 = (input * b1) - (output * a1) + s2;
        s2 = (input * b2) - (output * a2);
        return output;
    }

    void processChannel (float* samples, int numSamples, float& s1, float& s2) const noexcept
    {
        float m1 = s1, m2 = s2;

        for (int i = 0; i < numSamples; ++i)
            samples[i] = step (samples[i], m1, m2);

        s1 = flushed (m1);
        s2 = flushed (m2);
    }

    static float flushed (float memory) noexcept
    {
        return (memory < -1.0e-8f || memory > 1.0e-8f) ? memory : 0.0f;
    }

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    Memories state {};
};
