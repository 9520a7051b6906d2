#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

//==============================================================================
/** Delays bypassed audio by the latency the processing reports, so that
    switching bypass never moves a track against the others.

    Every block passes through either remember (processed blocks, before
    processing) or process (bypassed blocks), so the history always holds the
    latest input and a bypassed block carries on where the last one stopped.
    Only prepare allocates.
*/
class BypassDelay
{
public:
    /** Sizes the history for up to maximumDelay samples on numChannels
        channels and clears it. */
    void prepare (int numChannels, int maximumDelay)
    {
        capacity = juce::jmax (1, maximumDelay);
        history.setSize (juce::jmax (1, numChannels), capacity);
        history.clear();
        tail.setSize (1, capacity);
    }

    /** Keeps the end of a block that is about to be processed. */
    void remember (const juce::AudioBuffer<float>& buffer) noexcept
    {
        const auto numSamples = buffer.getNumSamples();

        for (int channel = 0; channel < channelsOf (buffer); ++channel)
        {
            const auto count = juce::jmin (numSamples, capacity);
            append (channel, buffer.getReadPointer (channel) + numSamples - count, count);
        }
    }

    /** Delays the block in place by delaySamples (0 up to the prepared most). */
    void process (juce::AudioBuffer<float>& buffer, int delaySamples) noexcept
    {
        const auto delay = juce::jlimit (0, capacity, delaySamples);
        const auto numSamples = buffer.getNumSamples();
        const auto count = juce::jmin (numSamples, capacity);

        for (int channel = 0; channel < channelsOf (buffer); ++channel)
        {
            auto* samples = buffer.getWritePointer (channel);
            auto* input = tail.getWritePointer (0);
            std::memcpy (input, samples + numSamples - count, sizeof (float) * (size_t) count);

            if (numSamples > delay)
                std::memmove (samples + delay, samples, sizeof (float) * (size_t) (numSamples - delay));

            const auto* past = history.getReadPointer (channel) + capacity - delay;
            std::memcpy (samples, past, sizeof (float) * (size_t) juce::jmin (delay, numSamples));

            append (channel, input, count);
        }
    }

private:
    int channelsOf (const juce::AudioBuffer<float>& buffer) const noexcept
    {
        return juce::jmin (buffer.getNumChannels(), history.getNumChannels());
    }

    /** Appends count (at most capacity) samples to the channel's history. */
    void append (int channel, const float* samples, int count) noexcept
    {
        auto* kept = history.getWritePointer (channel);
        std::memmove (kept, kept + count, sizeof (float) * (size_t) (capacity - count));
        std::memcpy (kept + capacity - count, samples, sizeof (float) * (size_t) count);
    }

    juce::AudioBuffer<float> history, tail;
    int capacity = 0;
};
