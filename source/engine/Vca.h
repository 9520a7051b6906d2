#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "FastMath.h"

namespace QwCompEngine
{

/** Polymorphic base of the engine's processors; holds no data. */
template <typename SampleType>
class Processor
{
public:
    virtual ~Processor() = default;
};

namespace Compressor
{

/** One-pole coefficient that covers 99 % of a step after timeMs at sampleRate
    (4.6051702 is ln 100). The product timeMs * sampleRate is formed first. */
inline float timeToCoefficient (float timeMs, float sampleRate) noexcept
{
    const float a = 4.6051702f / (timeMs * sampleRate * 0.001f);

    // The automatic release needs this every frame. For the small exponents
    // of audio time constants a short series in double precision gives
    // exp (-a) to within one unit of expf's float, without a library call.
    if (a < 0.05f)
    {
        const double d = a;
        const double e = 1.0 - d * (1.0 - d * (0.5 - d * (1.0 / 6.0 - d * (1.0 / 24.0))));
        return 1.0f - (float) e;
    }

    return 1.0f - std::exp (-a);
}

/** Coefficient of the 200 ms crest-factor envelopes. */
inline float crestCoefficientFor (float sampleRate) noexcept
{
    return 1.0f - std::exp (-4.6051702f / (0.2f * sampleRate));
}

/** A one-pole glide that snaps exactly onto its target once single precision
    stops it moving (a step lands on the value held two steps earlier). */
struct StallSnapSmoother
{
    float target;
    float current;
    float coefficient;
    float previous;

    float step() noexcept
    {
        const float next = current + (target - current) * coefficient;

        if (next == previous)
        {
            previous = target;
            current = target;
        }
        else
        {
            previous = current;
            current = next;
        }

        return current;
    }
};

/** Everything the VCA core remembers between sample frames. */
struct VcaState
{
    float sampleRate = 44100.0f;
    float gainChangeDb = 0.0f;
    bool sideChain = false;
    bool autoRelease = false;
    float levelFloorDb = -96.0f;
    float crestCoefficient = crestCoefficientFor (44100.0f);
    float peakSquared = 0.0f;
    float meanSquared = 0.0f;
    float attackCoefficient = 1.0f;
    float releaseCoefficient = timeToCoefficient (100.0f, 44100.0f);
    float gainReductionDb = 0.0f;
    StallSnapSmoother ratioSmoother { 2.0f, 2.0f, timeToCoefficient (30.0f, 44100.0f), 2.0f };
    StallSnapSmoother thresholdSmoother { 0.0f, 0.0f, timeToCoefficient (30.0f, 44100.0f), 0.0f };
    StallSnapSmoother outputGainSmoother { 1.0f, 1.0f, timeToCoefficient (20.0f, 44100.0f), 1.0f };
    StallSnapSmoother powerSmoother { 0.0f, 0.0f, 1.0f, 0.0f };
};

//==============================================================================
/** Feed-forward hard-knee VCA compressor working one sample frame at a time.

    The detector hears the mean of the rectified program samples, or a
    side-chain sample handed in by the caller. The reduction in dB glides with
    attack and release coefficients (or an automatic, crest-factor-driven
    release), and the frame is scaled in place by the reduction and by the
    core's own smoothed output gain. Single precision throughout.
*/
template <typename SampleType>
class Vca final : public Processor<SampleType>
{
public:
    Vca() : state (std::make_unique<VcaState>()) {}
    ~Vca() override = default;

    Vca (const Vca&) = delete;
    Vca& operator= (const Vca&) = delete;

    /** Re-derives the time constants for a new rate and clears the crest
        envelopes; the reduction and the smoothed values carry on. */
    virtual void init (float sampleRateHz)
    {
        auto& s = *state;
        s.sampleRate = sampleRateHz;
        s.ratioSmoother.coefficient = timeToCoefficient (30.0f, sampleRateHz);
        s.thresholdSmoother.coefficient = timeToCoefficient (30.0f, sampleRateHz);
        s.outputGainSmoother.coefficient = timeToCoefficient (20.0f, sampleRateHz);
        s.crestCoefficient = crestCoefficientFor (sampleRateHz);
        s.peakSquared = 0.0f;
        s.meanSquared = 0.0f;
    }

    /** Processes one sample; the detector hears |sample| unless side chain is on. */
    virtual void processMono (SampleType& sample, SampleType sideChainSample)
    {
        processBlock (&sample, nullptr, &sideChainSample, 1);
    }

    /** Processes one stereo frame in place. */
    virtual void processStereo (SampleType& left, SampleType& right, SampleType sideChainSample)
    {
        processBlock (&left, &right, &sideChainSample, 1);
    }

    /** Processes a run of frames in place: stereo, or mono when right is
        null. The logarithms and powers are taken in vectorisable passes
        between the serial smoothers.
        sideChain holds the side-chain samples, already scaled; it is only read
        while side chain is on and may then not be null. */
    void processBlock (SampleType* left, SampleType* right, const SampleType* sideChain, int numFrames) noexcept
    {
        constexpr int chunkSize = 64;
        alignas (32) float squared[chunkSize];
        alignas (32) float meanPower[chunkSize];
        alignas (32) float level[chunkSize];
        alignas (32) float reduction[chunkSize];

        auto& s = *state;
        const float floorDb = s.levelFloorDb;
        const float floorAmp = floorAmplitude (floorDb);

        for (int start = 0; start < numFrames; start += chunkSize)
        {
            const int n = std::min (chunkSize, numFrames - start);
            float* l = left + start;
            float* r = right != nullptr ? right + start : nullptr;

            // Squared detector value.
            if (s.sideChain)
            {
                const float* sc = sideChain + start;
                for (int i = 0; i < n; ++i)
                    squared[i] = sc[i] * sc[i];
            }
            else if (r != nullptr)
            {
                for (int i = 0; i < n; ++i)
                {
                    const float x = (std::abs (l[i]) + std::abs (r[i])) * 0.5f;
                    squared[i] = x * x;
                }
            }
            else
            {
                // Mono: (|x| + |x|) * 0.5 is exactly |x|.
                for (int i = 0; i < n; ++i)
                    squared[i] = l[i] * l[i];
            }

            // Serial: the power smoother and the crest envelopes, which hang
            // on the input alone.
            {
                auto power = s.powerSmoother;
                float peak = s.peakSquared, mean = s.meanSquared;
                const float crestCoefficient = s.crestCoefficient;

                for (int i = 0; i < n; ++i)
                {
                    const float sq = squared[i];
                    peak = std::max (sq, peak + (sq - peak) * crestCoefficient);
                    mean = mean + (sq - mean) * crestCoefficient;
                    power.target = sq;
                    level[i] = power.step();
                    squared[i] = peak;
                    meanPower[i] = mean;
                }

                s.powerSmoother = power;
                s.peakSquared = peak;
                s.meanSquared = mean;
            }

            // Vectorisable: level in dB, and the crest factor in dB.
            for (int i = 0; i < n; ++i)
            {
                const float amplitude = std::sqrt (std::max (0.0f, level[i]));
                const float db = 20.0f * FastMath::log10 (amplitude);
                level[i] = amplitude < floorAmp ? floorDb : db;
            }

            if (s.autoRelease)
            {
                // 0 marks frames without a positive mean: no adaptation there.
                for (int i = 0; i < n; ++i)
                {
                    const float mean = meanPower[i];
                    const float ratio = squared[i] / (mean > 0.0f ? mean : 1.0f);
                    const float crestDb = 20.0f * FastMath::log10 (std::max (1e-10f, std::sqrt (ratio)));
                    squared[i] = mean > 0.0f ? crestDb : 0.0f;
                }
            }

            // Serial: gain computer and envelope, on locals. Settled smoothers
            // no longer move, so their values are hoisted.
            {
                const bool settled = isSettled (s.thresholdSmoother) && isSettled (s.ratioSmoother);
                const float settledThreshold = s.thresholdSmoother.target;
                const float settledSlope = 1.0f - 1.0f / s.ratioSmoother.target;
                const bool autoRelease = s.autoRelease;
                const float attack = s.attackCoefficient;
                float release = s.releaseCoefficient;
                float gr = s.gainReductionDb;

                for (int i = 0; i < n; ++i)
                {
                    float thresholdDb = settledThreshold, slope = settledSlope;

                    if (! settled)
                    {
                        thresholdDb = s.thresholdSmoother.step();
                        slope = 1.0f - 1.0f / s.ratioSmoother.step();
                    }

                    const float over = (level[i] - thresholdDb) * slope;
                    const float targetDb = over >= 0.0f ? over : 0.0f;

                    // Without branches: when the target equals the reduction
                    // the step adds exactly 0, as skipping it would.
                    gr = gr + (targetDb - gr) * (targetDb > gr ? attack : release);

                    if (autoRelease)
                    {
                        const float adapted = timeToCoefficient (automaticReleaseMs (gr, squared[i]), s.sampleRate);
                        release = (gr > 0.0f && squared[i] > 0.0f) ? adapted : release;
                    }

                    reduction[i] = gr;
                }

                s.gainReductionDb = gr;
                s.releaseCoefficient = release;
            }

            s.gainChangeDb = -s.gainReductionDb;

            // Vectorisable: reduction as a gain factor.
            for (int i = 0; i < n; ++i)
                reduction[i] = FastMath::exp10 (reduction[i] / -20.0f);

            // The output gain glide, applied with the reduction.
            if (isSettled (s.outputGainSmoother))
            {
                const float o = s.outputGainSmoother.target;

                for (int i = 0; i < n; ++i)
                    l[i] = (l[i] * reduction[i]) * o;

                if (r != nullptr)
                    for (int i = 0; i < n; ++i)
                        r[i] = (r[i] * reduction[i]) * o;
            }
            else if (r != nullptr)
            {
                for (int i = 0; i < n; ++i)
                {
                    const float o = s.outputGainSmoother.step();
                    l[i] = (l[i] * reduction[i]) * o;
                    r[i] = (r[i] * reduction[i]) * o;
                }
            }
            else
            {
                for (int i = 0; i < n; ++i)
                    l[i] = (l[i] * reduction[i]) * s.outputGainSmoother.step();
            }
        }
    }

    /** Makes the detector hear the side-chain argument instead of the program. */
    virtual void setSideChain (bool on) { state->sideChain = on; }

    //==============================================================================
    /** Target ratio (2, 4, 10 or 100 from the processor); glides over 30 ms. */
    void setRatio (float ratio) noexcept { state->ratioSmoother.target = ratio; }

    /** Target threshold in dB; glides over 30 ms. */
    void setThreshold (float thresholdDb) noexcept { state->thresholdSmoother.target = thresholdDb; }

    void setAttack (float attackMs) noexcept
    {
        state->attackCoefficient = timeToCoefficient (attackMs, state->sampleRate);
    }

    void setRelease (float releaseMs) noexcept
    {
        state->autoRelease = false;
        state->releaseCoefficient = timeToCoefficient (releaseMs, state->sampleRate);
    }

    /** Automatic release, adapting from 100 ms within each block. */
    void setAutoRelease() noexcept
    {
        state->autoRelease = true;
        state->releaseCoefficient = timeToCoefficient (100.0f, state->sampleRate);
    }

    /** Target output gain of the core as a linear factor; glides over 20 ms. */
    void setOutputGain (float gain) noexcept { state->outputGainSmoother.target = gain; }

    /** Gain change of the last processed frame: 0 or negative dB. */
    float getGainChangeDb() const noexcept { return state->gainChangeDb; }

    /** True when overflowing or non-finite samples have left a memory of the
        core infinite or NaN. */
    bool hasNonFiniteState() const noexcept
    {
        const auto& s = *state;
        return ! (std::isfinite (s.gainReductionDb) && std::isfinite (s.peakSquared)
                  && std::isfinite (s.meanSquared) && std::isfinite (s.powerSmoother.current)
                  && std::isfinite (s.powerSmoother.previous) && std::isfinite (s.releaseCoefficient));
    }

    /** Returns the signal memories to silence when they are no longer finite;
        settings and finite values are kept. */
    void clearNonFiniteState() noexcept
    {
        if (! hasNonFiniteState())
            return;

        auto& s = *state;
        s.gainReductionDb = 0.0f;
        s.gainChangeDb = 0.0f;
        s.peakSquared = 0.0f;
        s.meanSquared = 0.0f;
        s.powerSmoother = { 0.0f, 0.0f, 1.0f, 0.0f };

        if (! std::isfinite (s.releaseCoefficient))
            s.releaseCoefficient = timeToCoefficient (100.0f, s.sampleRate);
    }

    /** Automatic release time: longer for deeper reduction, shorter for
        peakier material, kept within 12 ms .. 2400 ms. */
    static float automaticReleaseMs (float gainReductionDb, float crestDb) noexcept
    {
        return std::max (12.0f, std::min (2400.0f, 1000.0f * gainReductionDb / (crestDb + 1.0f)));
    }

    /** Read access for tests and displays. */
    const VcaState& getState() const noexcept { return *state; }

private:
    static float floorAmplitude (float floorDb) noexcept
    {
        // The floor is always -96 dB in practice: spare the per-sample power.
        static const float defaultFloor = std::pow (10.0f, -96.0f / 20.0f);
        return floorDb == -96.0f ? defaultFloor : std::pow (10.0f, floorDb / 20.0f);
    }

    /** A smoother resting on its target: every further step leaves it there. */
    static bool isSettled (const StallSnapSmoother& smoother) noexcept
    {
        return smoother.current == smoother.target && smoother.previous == smoother.target;
    }

    std::unique_ptr<VcaState> state;
};

} // namespace Compressor
} // namespace QwCompEngine
