#pragma once

#include <algorithm>
#include <vector>

//==============================================================================
/** The most recent samples of one channel, up to a fixed capacity, oldest
    first on replay. The processor keeps what the side chain does not hear
    while it is off, so that it can bring the side chain's filters back to
    where they would be when it comes on again.
*/
class InputHistory
{
public:
    /** Sizes the history; allocates, so never on the audio thread. */
    void prepare (int capacity)
    {
        samples.assign ((size_t) std::max (1, capacity), 0.0f);
        clear();
    }

    void clear() noexcept
    {
        count = 0;
        end = 0;
        overflowed = false;
    }

    void append (const float* data, int numSamples) noexcept
    {
        const int capacity = (int) samples.size();

        for (int i = 0; i < numSamples; ++i)
        {
            samples[(size_t) end] = data[i];
            end = end + 1 < capacity ? end + 1 : 0;
        }

        overflowed = overflowed || count + numSamples > capacity;
        count = std::min (capacity, count + numSamples);
    }

    /** How many samples are kept. */
    int size() const noexcept { return count; }

    /** True when more samples went by than are kept. */
    bool hasLostSamples() const noexcept { return overflowed; }

    /** Calls use (const float* slice, int length) over the kept samples,
        oldest first, in slices of at most maxSlice. */
    template <typename Use>
    void replay (int maxSlice, Use&& use) const
    {
        const int capacity = (int) samples.size();
        int start = end - count < 0 ? end - count + capacity : end - count;

        for (int left = count; left > 0;)
        {
            const int length = std::min ({ left, maxSlice, capacity - start });
            use (samples.data() + start, length);
            left -= length;
            start = start + length < capacity ? start + length : 0;
        }
    }

private:
    std::vector<float> samples;
    int count = 0;
    int end = 0;
    bool overflowed = false;
};
