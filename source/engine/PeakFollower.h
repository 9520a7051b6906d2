#pragma once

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
        attackCoefficient = 1.0f;
        releaseCoefficient = 1.0f - std::exp (-1.0f / (releaseSeconds * sampleRateHz));
    }

    /** Feeds one sample and returns the envelope, a linear amplitude. */
    float process (float sample) noexcept
    {
        const float x = std::abs (sample);
        const float c = x > envelope ? attackCoefficient : releaseCoefficient;
        envelope = envelope + (x - envelope) * c;
        return envelope;
    }

    float envelope = 0.0f;
    float attackCoefficient = 1.0f;
    float releaseCoefficient = 1.0f;
    float releaseSeconds = 0.1f;
};
