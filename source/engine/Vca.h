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

/** An empty volatile asm statement: the compiler may not merge a block that
    holds it into a select, which would wait for both sides, where a branch
    that is almost always taken lets the processor run ahead. */
inline void keepAsBranch() noexcept
{
#if defined (__GNUC__)
    asm volatile ("");
#endif
}

/** One-pole coefficient that covers 99 % of a step after timeMs at sampleRate
    (4.6051702 is ln 100). The product timeMs * sampleRate is formed first. */
inline float timeToCoefficient (float timeMs, float sampleRate) noexcept
{
    return 1.0f - std::exp (-4.6051702f / (timeMs * sampleRate * 0.001f));
}

/** Coefficient of the 200 ms crest-factor envelopes. */
inline float crestCoefficientFor (float sampleRate) noexcept
{
    return 1.0f - std::exp (-4.6051702f / (0.2f * sampleRate));
}

/** The automatic release: the coefficient for the next frame from the
    reduction and the crest factor of the detector.

    The release time 1000 * reduction / (crest + 1) ms, kept within 12 ms ..
    2400 ms, makes the one-pole exponent a = ln 100 * (crest + 1) /
    (reduction * rate) = q / reduction. The coefficient 1 - exp (-a) is taken
    as a / (1 + a / 2), within a^2 / 12 of itself (6e-6 at the 12 ms limit at
    44.1 kHz, less at higher rates), and rounded as 1 - exp (-a) rounds in
    single precision: one division costs much less than two and an
    exponential. */
struct AutomaticRelease
{
    float exponentScale; // ln 100 / rate
    float fastest;       // the coefficient for 12 ms
    float slowest;       // the coefficient for 2400 ms

    static AutomaticRelease at (float sampleRate) noexcept
    {
        return { 4.6051702f / sampleRate, timeToCoefficient (12.0f, sampleRate), timeToCoefficient (2400.0f, sampleRate) };
    }

    /** q for a crest factor in dB, or 0 where there is nothing to adapt
        from: no mean level, or a crest factor of 0 dB or less. */
    float exponentFor (float peakSquared, float meanSquared) const noexcept
    {
        // Two plain selects in a row: a loop over this vectorises. 10 log10 of
        // the power ratio is 20 log10 of the amplitude ratio without its
        // square root, and (1e-10)^2 its floor.
        const float crestDb = 10.0f * FastMath::log10 (std::max (1e-20f, peakSquared / (meanSquared > 0.0f ? meanSquared : 1.0f)));
        const float crestWithMean = meanSquared > 0.0f ? crestDb : 0.0f;
        return crestWithMean > 0.0f ? (crestWithMean + 1.0f) * exponentScale : 0.0f;
    }

    /** The coefficient that follows current; current itself without a
        reduction or without q. */
    float next (float reductionDb, float q, float current) const noexcept
    {
        return adapts (reductionDb, q) ? rounded (unrounded (reductionDb, q)) : current;
    }

    static bool adapts (float reductionDb, float q) noexcept { return (reductionDb > 0.0f) & (q > 0.0f); }

    /** The coefficient within its limits, before rounding. */
    float unrounded (float reductionDb, float q) const noexcept { return limited (q / (reductionDb + 0.5f * q)); }

    float limited (float coefficient) const noexcept { return std::min (fastest, std::max (slowest, coefficient)); }

    static float rounded (float coefficient) noexcept { return 1.0f - (1.0f - coefficient); }
};

/** Lets the processor run ahead of the automatic release's division.

    Each frame's coefficient hangs on a division of the reduction just
    computed, which would sit in the chain that carries the reduction from
    frame to frame. The coefficients before rounding change smoothly while
    the release runs, so the one three frames back (its division long done),
    continued along its last step, predicts the next one. The prediction,
    rounded the same way, is compared with the exact coefficient and kept
    only when it is the same value, so the coefficient is always the exact
    one; but the comparison is a branch the processor predicts, so it
    carries on with the predicted value instead of waiting for the
    division. */
struct ReleasePrediction
{
    float unrounded[4]; // the last four coefficients before rounding, newest first

    static ReleasePrediction startingAt (float coefficient) noexcept
    {
        return { { coefficient, coefficient, coefficient, coefficient } };
    }

    /** The exact next coefficient; recorded for the predictions to come. */
    float next (const AutomaticRelease& automatic, float reductionDb, float q, float current) noexcept
    {
        const bool adapts = AutomaticRelease::adapts (reductionDb, q);
        const float exactUnrounded = adapts ? automatic.unrounded (reductionDb, q) : current;
        const float exact = adapts ? AutomaticRelease::rounded (exactUnrounded) : current;
        const float predicted = AutomaticRelease::rounded (automatic.limited (unrounded[2] + 3.0f * (unrounded[2] - unrounded[3])));

        unrounded[3] = unrounded[2];
        unrounded[2] = unrounded[1];
        unrounded[1] = unrounded[0];
        unrounded[0] = exactUnrounded;

        if (predicted == exact)
            return predicted;

        keepAsBranch();
        return exact;
    }
};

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
            keepAsBranch(); // once a glide lands, or while its target holds still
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
    AutomaticRelease automaticRelease = AutomaticRelease::at (44100.0f); // its constants for the rate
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
/** Feed-forward hard-knee VCA compressor, frame by frame in effect and in
    chunks of frames in its work.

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
        envelopes (an automatic release starts again from 100 ms); the
        reduction and the smoothed values carry on. */
    virtual void init (float sampleRateHz)
    {
        auto& s = *state;
        s.sampleRate = sampleRateHz;
        s.ratioSmoother.coefficient = timeToCoefficient (30.0f, sampleRateHz);
        s.thresholdSmoother.coefficient = timeToCoefficient (30.0f, sampleRateHz);
        s.outputGainSmoother.coefficient = timeToCoefficient (20.0f, sampleRateHz);
        s.crestCoefficient = crestCoefficientFor (sampleRateHz);
        s.automaticRelease = AutomaticRelease::at (sampleRateHz);
        s.peakSquared = 0.0f;
        s.meanSquared = 0.0f;

        // An adapted release belongs to the old rate; it starts again with
        // the crest envelopes.
        if (s.autoRelease)
            restartAutoRelease (s);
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
        null. sideChain holds the side-chain samples, already scaled; it is
        only read while side chain is on and may then not be null.

        The frames run in chunks through a few passes: the serial ones carry
        the smoothers and the reduction from frame to frame and do little
        else, the others (logarithms, powers) have no dependence between
        frames and are vectorised. The two serial passes are each held up by
        their own chain, so they run side by side in one loop, the detector
        of one chunk beside the reduction of the chunk before it, and their
        chains overlap. */
    void processBlock (SampleType* left, SampleType* right, const SampleType* sideChain, int numFrames) noexcept
    {
        Chunk chunks[2];
        Chunk* arriving = chunks;     // being detected
        Chunk* detected = chunks + 1; // detected, its reduction still to follow
        int detectedStart = 0, detectedFrames = 0;

        for (int start = 0; start < numFrames || detectedFrames > 0; start += Chunk::size)
        {
            const int frames = std::max (0, std::min (Chunk::size, numFrames - start));

            if (frames > 0)
                detect (*arriving, left + start, right != nullptr ? right + start : nullptr,
                        sideChain != nullptr ? sideChain + start : nullptr, frames);

            followSideBySide (*arriving, frames, *detected, detectedFrames);

            if (frames > 0)
                finishDetection (*arriving, frames);

            if (detectedFrames > 0)
                applyReduction (*detected, left + detectedStart, right != nullptr ? right + detectedStart : nullptr, detectedFrames);

            std::swap (arriving, detected);
            detectedStart = start;
            detectedFrames = frames;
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

    /** Automatic release. Switching it on starts the adaptation from 100 ms;
        while it stays on, the adapted release carries on from call to call,
        so the result does not depend on how the audio is cut into blocks. */
    void setAutoRelease() noexcept
    {
        if (! state->autoRelease)
            restartAutoRelease (*state);

        state->autoRelease = true;
    }

    /** Target output gain of the core as a linear factor; glides over 20 ms. */
    void setOutputGain (float gain) noexcept { state->outputGainSmoother.target = gain; }

    /** Gain change of the last processed frame: 0 or negative dB. */
    float getGainChangeDb() const noexcept { return state->gainChangeDb; }

    /** True when overflowing or non-finite samples or settings have left a
        memory of the core infinite or NaN: a signal memory, a coefficient or
        one of the glides. */
    bool hasNonFiniteState() const noexcept
    {
        const auto& s = *state;
        return ! (std::isfinite (s.gainReductionDb) && std::isfinite (s.gainChangeDb)
                  && std::isfinite (s.peakSquared) && std::isfinite (s.meanSquared)
                  && std::isfinite (s.attackCoefficient) && std::isfinite (s.releaseCoefficient)
                  && isFinite (s.powerSmoother) && hasFiniteGlides (s));
    }

    /** Returns the signal memories to silence when they are no longer finite,
        and every glide to a finite value; settings and finite values are
        kept. */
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

        if (! std::isfinite (s.attackCoefficient))
            s.attackCoefficient = 1.0f;

        if (! std::isfinite (s.releaseCoefficient))
            restartAutoRelease (s);

        recoverGlides (s);
    }

    /** 10^(-96 / 20) as single precision computes it, the amplitude of the
        default level floor: a constant, so the audio thread never runs a
        first-use initialisation. */
    static constexpr float defaultFloorAmplitude = 1.58489256e-5f;

    /** Read access for tests and displays. */
    const VcaState& getState() const noexcept { return *state; }

private:
    /** Per-frame values of one chunk, passed from one pass to the next. */
    struct Chunk
    {
        static constexpr int size = 128;
        alignas (32) float squared[size];   // detector value squared, then the level in dB
        alignas (32) float peak[size];      // crest envelopes
        alignas (32) float mean[size];
        alignas (32) float target[size];    // target reduction in dB
        alignas (32) float exponent[size];  // automatic release: q, or 0
        alignas (32) float reduction[size]; // reduction in dB, then as a gain factor
    };

    /** 1. The squared detector value of each frame. */
    void detect (Chunk& c, const float* l, const float* r, const float* sideChain, int n) const noexcept
    {
        if (state->sideChain)
        {
            for (int i = 0; i < n; ++i)
                c.squared[i] = sideChain[i] * sideChain[i];
        }
        else if (r != nullptr)
        {
            for (int i = 0; i < n; ++i)
            {
                const float x = (std::abs (l[i]) + std::abs (r[i])) * 0.5f;
                c.squared[i] = x * x;
            }
        }
        else
        {
            // Mono: (|x| + |x|) * 0.5 is exactly |x|.
            for (int i = 0; i < n; ++i)
                c.squared[i] = l[i] * l[i];
        }
    }

    /** 2, 3. Serial: the crest envelopes and the power smoother, which hang
        on the input alone. */
    struct DetectorFollower
    {
        StallSnapSmoother power;
        float peak, mean, crestCoefficient;

        explicit DetectorFollower (const VcaState& s) noexcept
            : power (s.powerSmoother), peak (s.peakSquared), mean (s.meanSquared), crestCoefficient (s.crestCoefficient) {}

        void step (Chunk& c, int i) noexcept
        {
            const float squared = c.squared[i];
            peak = std::max (squared, peak + (squared - peak) * crestCoefficient);
            mean = mean + (squared - mean) * crestCoefficient;
            power.target = squared;
            c.squared[i] = power.step();
            c.peak[i] = peak;
            c.mean[i] = mean;
        }

        void storeIn (VcaState& s) const noexcept
        {
            s.powerSmoother = power;
            s.peakSquared = peak;
            s.meanSquared = mean;
        }
    };

    /** 7. Serial: the reduction follows the targets with a fixed release. */
    template <bool fasterAttack>
    struct FixedReleaseFollower
    {
        float reduction, attack, release;

        void step (Chunk& c, int i) noexcept
        {
            c.reduction[i] = reduction = envelopeStep<fasterAttack> (reduction, c.target[i], attack, release);
        }
    };

    /** 7, 8. Serial: the same with the automatic release adapting after
        each frame. */
    template <bool fasterAttack>
    struct AdaptingReleaseFollower
    {
        float reduction, attack, release;
        AutomaticRelease automatic;
        ReleasePrediction prediction;

        void step (Chunk& c, int i) noexcept
        {
            c.reduction[i] = reduction = envelopeStep<fasterAttack> (reduction, c.target[i], attack, release);
            release = prediction.next (automatic, reduction, c.exponent[i], release);
        }
    };

    /** The detector of the arriving chunk and the reduction of the chunk
        detected before it, frame by frame in one loop. */
    void followSideBySide (Chunk& arriving, int arrivingFrames, Chunk& detected, int detectedFrames) noexcept
    {
        DetectorFollower detectorState (*state);

        withReductionFollower (detectedFrames, [&] (auto& reductionState)
        {
            // Local copies stay in registers through the loops.
            auto detector = detectorState;
            auto reduction = reductionState;
            const int both = std::min (arrivingFrames, detectedFrames);

            for (int i = 0; i < both; ++i)
            {
                detector.step (arriving, i);
                reduction.step (detected, i);
            }

            for (int i = both; i < arrivingFrames; ++i)
                detector.step (arriving, i);

            for (int i = both; i < detectedFrames; ++i)
                reduction.step (detected, i);

            detectorState = detector;
            reductionState = reduction;
        });

        detectorState.storeIn (*state);
    }

    /** Calls body with the reduction follower for the current settings,
        then keeps what it carried on. */
    template <typename Body>
    void withReductionFollower (int frames, Body&& body) noexcept
    {
        auto& s = *state;
        const float attack = s.attackCoefficient;

        if (s.autoRelease)
        {
            const auto automatic = s.automaticRelease;

            if (attack >= automatic.fastest)
                runFollower (AdaptingReleaseFollower<true> { s.gainReductionDb, attack, s.releaseCoefficient, automatic, releasePrediction }, frames, body);
            else
                runFollower (AdaptingReleaseFollower<false> { s.gainReductionDb, attack, s.releaseCoefficient, automatic, releasePrediction }, frames, body);
        }
        else if (attack >= s.releaseCoefficient)
        {
            runFollower (FixedReleaseFollower<true> { s.gainReductionDb, attack, s.releaseCoefficient }, frames, body);
        }
        else
        {
            runFollower (FixedReleaseFollower<false> { s.gainReductionDb, attack, s.releaseCoefficient }, frames, body);
        }
    }

    template <typename Follower, typename Body>
    void runFollower (Follower follower, int frames, Body& body) noexcept
    {
        body (follower);
        keep (follower);

        auto& s = *state;
        s.gainReductionDb = follower.reduction;
        s.releaseCoefficient = follower.release;

        if (frames > 0)
            s.gainChangeDb = -follower.reduction;
    }

    template <bool fasterAttack>
    void keep (const FixedReleaseFollower<fasterAttack>&) noexcept {}

    template <bool fasterAttack>
    void keep (const AdaptingReleaseFollower<fasterAttack>& follower) noexcept { releasePrediction = follower.prediction; }

    /** 4 (the level in dB), 5, 6 and the crest factors: the passes over a
        detected chunk that have no dependence between frames. */
    void finishDetection (Chunk& c, int n) noexcept
    {
        const float floorDb = state->levelFloorDb;
        const float floorAmp = floorAmplitude (floorDb);

        for (int i = 0; i < n; ++i)
        {
            const float amplitude = std::sqrt (std::max (0.0f, c.squared[i]));
            const float db = 20.0f * FastMath::log10 (amplitude);
            c.squared[i] = amplitude < floorAmp ? floorDb : db;
        }

        computeTargets (c, n);

        if (state->autoRelease)
            computeReleaseExponents (c, n);
    }

    /** 5, 6. The hard-knee gain computer. Settled smoothers no longer move,
        so their values are hoisted and the pass is vectorised. */
    void computeTargets (Chunk& c, int n) noexcept
    {
        auto& s = *state;

        if (isSettled (s.thresholdSmoother) && isSettled (s.ratioSmoother))
        {
            const float thresholdDb = s.thresholdSmoother.target;
            const float slope = 1.0f - 1.0f / s.ratioSmoother.target;

            for (int i = 0; i < n; ++i)
                c.target[i] = hardKnee (c.squared[i], thresholdDb, slope);

            return;
        }

        for (int i = 0; i < n; ++i)
        {
            const float thresholdDb = s.thresholdSmoother.step();
            const float slope = 1.0f - 1.0f / s.ratioSmoother.step();
            c.target[i] = hardKnee (c.squared[i], thresholdDb, slope);
        }
    }

    /** 8, the part of the automatic release that hangs on the detector
        alone: the crest factor, as the exponent q of each frame. */
    void computeReleaseExponents (Chunk& c, int n) const noexcept
    {
        const auto automatic = state->automaticRelease;

        for (int i = 0; i < n; ++i)
            c.exponent[i] = automatic.exponentFor (c.peak[i], c.mean[i]);
    }

    static float hardKnee (float levelDb, float thresholdDb, float slope) noexcept
    {
        const float over = (levelDb - thresholdDb) * slope;
        return over >= 0.0f ? over : 0.0f;
    }

    /** One envelope step: attack while the target is above the reduction,
        release otherwise (a target equal to the reduction adds exactly 0). */
    static float step (float reduction, float target, float attack, float release) noexcept
    {
        return reduction + (target - reduction) * (target > reduction ? attack : release);
    }

    /** The same step when attack is at least as fast as release: the attack
        step then moves further whenever it applies, so the step is the larger
        of the two, a maximum instead of a comparison and a choice. */
    static float stepWithFasterAttack (float reduction, float target, float attack, float release) noexcept
    {
        const float difference = target - reduction;
        return std::max (reduction + difference * attack, reduction + difference * release);
    }

    template <bool fasterAttack>
    static float envelopeStep (float reduction, float target, float attack, float release) noexcept
    {
        if constexpr (fasterAttack)
            return stepWithFasterAttack (reduction, target, attack, release);
        else
            return step (reduction, target, attack, release);
    }

    /** 9, 10, 11. The reduction as a gain, and the output gain glide. */
    void applyReduction (Chunk& c, float* l, float* r, int n) noexcept
    {
        auto& s = *state;

        for (int i = 0; i < n; ++i)
            c.reduction[i] = FastMath::exp10 (c.reduction[i] / -20.0f);

        if (isSettled (s.outputGainSmoother))
        {
            const float o = s.outputGainSmoother.target;

            for (int i = 0; i < n; ++i)
                l[i] = (l[i] * c.reduction[i]) * o;

            if (r != nullptr)
                for (int i = 0; i < n; ++i)
                    r[i] = (r[i] * c.reduction[i]) * o;
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                const float o = s.outputGainSmoother.step();
                l[i] = (l[i] * c.reduction[i]) * o;

                if (r != nullptr)
                    r[i] = (r[i] * c.reduction[i]) * o;
            }
        }
    }

    static float floorAmplitude (float floorDb) noexcept
    {
        // The floor is always -96 dB in practice: spare the per-sample power.
        return floorDb == -96.0f ? defaultFloorAmplitude : std::pow (10.0f, floorDb / 20.0f);
    }

    static bool isFinite (const StallSnapSmoother& smoother) noexcept
    {
        return std::isfinite (smoother.target) && std::isfinite (smoother.current) && std::isfinite (smoother.previous);
    }

    static bool hasFiniteGlides (const VcaState& s) noexcept
    {
        return isFinite (s.ratioSmoother) && isFinite (s.thresholdSmoother) && isFinite (s.outputGainSmoother);
    }

    /** Once a glide has gone non-finite it can never glide back: a non-finite
        target becomes the start value, and the glide lands on its target. */
    static void recoverGlide (StallSnapSmoother& glide, float startValue) noexcept
    {
        if (! std::isfinite (glide.target))
            glide.target = startValue;

        if (! isFinite (glide))
            glide.current = glide.previous = glide.target;
    }

    /** Falls back on the values the core starts with. */
    static void recoverGlides (VcaState& s) noexcept
    {
        recoverGlide (s.ratioSmoother, 2.0f);
        recoverGlide (s.thresholdSmoother, 0.0f);
        recoverGlide (s.outputGainSmoother, 1.0f);
    }

    static void restartAutoRelease (VcaState& s) noexcept
    {
        s.releaseCoefficient = timeToCoefficient (100.0f, s.sampleRate);
    }

    /** A smoother resting on its target: every further step leaves it there. */
    static bool isSettled (const StallSnapSmoother& smoother) noexcept
    {
        return smoother.current == smoother.target && smoother.previous == smoother.target;
    }

    std::unique_ptr<VcaState> state;
    ReleasePrediction releasePrediction = ReleasePrediction::startingAt (0.0f); // speed only, never the result
};

} // namespace Compressor
} // namespace QwCompEngine
