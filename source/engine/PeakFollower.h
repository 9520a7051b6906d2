#pragma once

#include <algorithm>
#include <cmath>

/** Output level follower: instant attack, exponential fall with a time
    constant of releaseSeconds. */
class PeakFollower
{
public:
    /** Clears the envelope and derives the release coefficient for the rate. */
    void prepare (float sampleRateHz) noexcept
    {
        envelope = 0.0f;
        releaseCoefficient = 1.0f - std::exp (-1.0f / (releaseSeconds * sampleRateHz));
    }

    /** Feeds one sample and returns the envelope, a linear amplitude. A rise
        is taken at once (an attack coefficient of 1), a fall glides with the
        release coefficient; as a maximum the step needs no branch, which
        noisy material would mispredict. */
    float process (float sample) noexcept
    {
        const float x = std::abs (sample);
        envelope = std::max (x, envelope + (x - envelope) * releaseCoefficient);
        return envelope;
    }

    /** Feeds the two channels of a block, one follower each, and returns
        nothing: the envelopes hold the levels after the last sample. Both run
        in one loop on local copies, so their chains overlap and stay in
        registers. */
    static void processPair (PeakFollower& left, PeakFollower& right,
                             const float* leftSamples, const float* rightSamples, int numSamples) noexcept
    {
        auto l = left, r = right;

        for (int i = 0; i < numSamples; ++i)
        {
            l.process (leftSamples[i]);
            r.process (rightSamples[i]);
        }

        left = l;
        right = r;
    }

    /** Feeds a block of one channel; see processPair. */
    void processBlock (const float* samples, int numSamples) noexcept
    {
        auto f = *this;

        for (int i = 0; i < numSamples; ++i)
            f.process (samples[i]);

        *this = f;
    }

    float envelope = 0.0f;
    float releaseCoefficient = 1.0f;
    float releaseSeconds = 0.1f;
};
