/*
 * Tests the compressor core Vca and its helpers StallSnapSmoother, timeToCoefficient,
 * AutomaticRelease and FastMath against closed-form expectations. The static reduction is (level
 * dB − threshold) × (1 − 1 / ratio), and each time constant t gives the coefficient 1 − exp (−ln
 * 100 / (t × rate / 1000)), so a glide leaves 1 % of a step after t. Settings go in through the
 * setters, audio through processMono, processStereo or processBlock, and getState exposes the
 * smoothers, powers and reduction after each frame. The tests also compare block and frame
 * processing for identical output and check recovery from non-finite state.
 */
#include <gtest/gtest.h>

#include "Vca.h"

#include <cmath>
#include <cstdint>
#include <string>

using QwCompEngine::Compressor::StallSnapSmoother;
using QwCompEngine::Compressor::timeToCoefficient;
using Vca = QwCompEngine::Compressor::Vca<float>;

namespace
{
    /** Runs n frames of a constant stereo signal, returning the last left sample. */
    float runConstant (Vca& vca, float value, int n, float sideChain = 0.0f)
    {
        // left starts at value so that n = 0 returns the input unchanged.
        float left = value;
        for (int i = 0; i < n; ++i)
        {
            // Both channels are reset to the value every frame, since processStereo writes its
            // results back into them.
            left = value;
            float right = value;
            vca.processStereo (left, right, sideChain);
        }
        return left;
    }
} // namespace

// A Vca used without init runs at 44100 Hz. Its ratio and output gain coefficients equal
// timeToCoefficient of 30 ms and 20 ms at that rate, the ratio starts at 2:1, and an attack
// coefficient of 1 moves the reduction to its target in one frame.
TEST (Vca, StartsWithTheValuesFor44100Hz)
{
    Vca vca;
    const auto& s = vca.getState();
    EXPECT_EQ (s.sampleRate, 44100.0f);
    EXPECT_NEAR (s.crestCoefficient, 0.000522017f, 1e-9f);
    EXPECT_NEAR (s.releaseCoefficient, 0.00104374f, 1e-8f);
    EXPECT_NEAR (s.ratioSmoother.coefficient, 0.0034748f, 1e-7f);
    EXPECT_NEAR (s.outputGainSmoother.coefficient, 0.0052077f, 1e-7f);
    EXPECT_EQ (s.ratioSmoother.current, 2.0f);
    EXPECT_EQ (s.attackCoefficient, 1.0f);
}

TEST (Vca, StaticCurveSettlesOnTheHardKneeReduction)
{
    // 0.5 is -6.02 dB; 13.98 dB over a -20 dB threshold at 4:1 is 10.48 dB.
    Vca vca;
    vca.setThreshold (-20.0f);
    vca.setRatio (4.0f);
    // One second of a steady 0.5 lets every smoother settle, so the reduction sits on the static
    // curve.
    const float out = runConstant (vca, 0.5f, 44100);

    const float expectedReductionDb = (20.0f * std::log10 (0.5f) + 20.0f) * 0.75f;
    EXPECT_NEAR (expectedReductionDb, 10.48f, 0.01f);
    EXPECT_NEAR (vca.getState().gainReductionDb, expectedReductionDb, 1e-3f);
    // getGainChangeDb reports the same amount with a negative sign.
    EXPECT_NEAR (vca.getGainChangeDb(), -expectedReductionDb, 1e-3f);
    // The output is the input times 10^(−reduction / 20), about 0.5 × 0.299 = 0.150.
    EXPECT_NEAR (out, 0.5f * std::pow (10.0f, -expectedReductionDb / 20.0f), 1e-5f);
}

// processMono must give exactly the stereo result when both stereo sides hold the same sample.
TEST (Vca, MonoMatchesStereoWithTheSameSampleOnBothSides)
{
    Vca mono, stereo;
    for (auto* v : { &mono, &stereo })
    {
        v->setThreshold (-30.0f);
        v->setRatio (10.0f);
        v->setAttack (1.0f);
        v->setRelease (100.0f);
    }

    for (int i = 0; i < 20000; ++i)
    {
        // The level switches between full and 5 % every 2500 frames, so both attack and release
        // run.
        const float x = 0.8f * std::sin ((float) i * 0.01f) * (i % 5000 < 2500 ? 1.0f : 0.05f);
        float m = x, l = x, r = x;
        mono.processMono (m, 0.0f);
        stereo.processStereo (l, r, 0.0f);
        ASSERT_EQ (m, l) << "frame " << i;
        ASSERT_EQ (mono.getGainChangeDb(), stereo.getGainChangeDb());
    }
}

TEST (Vca, SmootherHoldsStillAtItsTargetAndSnapsWhenItStalls)
{
    // With every value at 0.25 the smoother is already at its target, so each step returns exactly
    // 0.25.
    StallSnapSmoother resting { 0.25f, 0.25f, 0.1f, 0.25f };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (resting.step(), 0.25f);

    // A glide from 0 to 1 with a 30 ms coefficient must rise without ever falling back and then
    // land exactly on 1 instead of creeping towards it. The step cap ends the loop if it never
    // lands.
    StallSnapSmoother gliding { 1.0f, 0.0f, timeToCoefficient (30.0f, 44100.0f), 0.0f };
    float previous = gliding.current;
    int steps = 0;
    while (gliding.current != gliding.target && steps < 1000000)
    {
        const float value = gliding.step();
        ASSERT_GE (value, previous);
        previous = value;
        ++steps;
    }
    EXPECT_EQ (gliding.current, 1.0f) << "a stalled glide must land exactly on its target";
    EXPECT_EQ (gliding.previous, 1.0f);
    // More than 1000 steps shows the glide did not snap at its start.
    EXPECT_GT (steps, 1000);
}

TEST (Vca, RatioChangeGlidesOverAbout30ms)
{
    Vca vca;
    vca.setThreshold (-40.0f);
    // The reduction settles at the default 2:1 over a −40 dB threshold.
    runConstant (vca, 0.5f, 44100); // settled at 2:1
    const float atTwo = vca.getState().gainReductionDb;

    vca.setRatio (100.0f);
    runConstant (vca, 0.5f, 1);
    const float afterOneFrame = vca.getState().gainReductionDb;
    // This is the whole change the new ratio would make. The slope goes from 1 − 1/2 = 0.5 to 1 −
    // 1/100 = 0.99 over 33.98 dB of excess, about 16.65 dB, and one frame must move less than a
    // fifth of it.
    const float fullJump = (20.0f * std::log10 (0.5f) + 40.0f) * (0.99f - 0.5f);
    EXPECT_LT (afterOneFrame - atTwo, 0.2f * fullJump) << "the ratio must not jump";

    // 1323 frames are 30 ms at 44100 Hz, and one frame has already run.
    runConstant (vca, 0.5f, 1323 - 1); // 30 ms
    const float atHundred = (20.0f * std::log10 (0.5f) + 40.0f) * 0.99f;
    // This is how far the ratio has moved from 2 to 100. A 30 ms coefficient leaves 1 % after 30
    // ms, so 0.99 is expected.
    const float progress = (vca.getState().ratioSmoother.current - 2.0f) / 98.0f;
    EXPECT_NEAR (progress, 0.99f, 0.005f);
    // The reduction must still lie between the two settled values while the ratio has not quite
    // arrived.
    EXPECT_LT (vca.getState().gainReductionDb, atHundred);
    EXPECT_GT (vca.getState().gainReductionDb, atTwo);
}

TEST (Vca, ThresholdStepGlidesOver30ms)
{
    // A 10 dB step of the threshold under a steady level at 4:1: with the
    // instant attack the reduction follows the threshold's glide, which
    // leaves 1 % of the 7.5 dB step after 30 ms, and 0.01^(t / 30 ms) of it
    // after t. A glide of 25 ms would leave 0.4 % at 30 ms, one of 35 ms
    // 1.9 %. Single precision keeps within 0.02 % of what is left; 0.5 %
    // is allowed.
    struct Case { float rate; bool initialised; };
    // 44100 Hz is tested without init, as a Vca starts, and the other rates after init.
    for (const auto c : { Case { 44100.0f, false }, Case { 48000.0f, true }, Case { 96000.0f, true } })
    {
        for (const float ms : { 10.0f, 25.0f, 30.0f, 35.0f })
        {
            SCOPED_TRACE (std::to_string (c.rate) + (c.initialised ? " Hz after init, " : " Hz as created, ") + std::to_string (ms) + " ms");
            Vca vca;
            if (c.initialised)
                vca.init (c.rate);
            vca.setThreshold (-20.0f);
            vca.setRatio (4.0f);
            // One second at the rate settles the reduction at 10.48 dB.
            runConstant (vca, 0.5f, (int) c.rate);
            const float before = vca.getState().gainReductionDb;

            vca.setThreshold (-30.0f);
            // This is the glide time in frames at the rate; for example, 30 ms at 48000 Hz is 1440
            // frames.
            const int frames = (int) std::lround (ms * c.rate * 0.001f);
            runConstant (vca, 0.5f, frames);

            // This is the fraction of the 7.5 dB step still to go, since the new settled reduction
            // is before + 10 × 0.75.
            const double left = (before + 7.5 - vca.getState().gainReductionDb) / 7.5;
            // The 30 ms rule predicts 0.01 raised to the frames run over the frames in 30 ms,
            // which is exactly 0.01 at 1440 frames and 48000 Hz.
            const double expected = std::pow (0.01, frames / (0.03 * c.rate));
            EXPECT_NEAR (left, expected, 0.005 * expected);
        }
    }
}

TEST (Vca, AutomaticReleaseTimeFollowsReductionAndCrestWithinLimits)
{
    // 1000 * reduction / (crest + 1) ms within 12 .. 2400 ms; a crest factor
    // of c dB is a peak-to-mean power ratio of 10^(c / 10).
    struct Case { float reductionDb, crestDb, expectedMs; };
    // 6 dB of reduction with a 10 dB crest gives 6000 / 11 = 545.45 ms. 0.05 dB with 20 dB gives
    // 2.4 ms, raised to 12. 60 dB with 1 dB gives 30000 ms, cut to 2400. 1 dB with 30 dB gives
    // 1000 / 31 = 32.258 ms.
    const Case cases[] = { { 6.0f, 10.0f, 545.4545f }, { 0.05f, 20.0f, 12.0f }, { 60.0f, 1.0f, 2400.0f },
                           { 3.0f, 3.0f, 750.0f }, { 1.0f, 30.0f, 32.258f } };

    for (float rate : { 44100.0f, 48000.0f, 96000.0f, 384000.0f })
    {
        const auto release = QwCompEngine::Compressor::AutomaticRelease::at (rate);
        for (const auto& c : cases)
        {
            // exponentFor takes a peak and a mean power, here the crest as a power ratio over a
            // mean of 1. next turns the reduction and that exponent into a coefficient, replacing
            // the previous 0.5 whenever there is something to adapt from.
            const float adapted = release.next (c.reductionDb, release.exponentFor (std::pow (10.0f, c.crestDb / 10.0f), 1.0f), 0.5f);
            EXPECT_NEAR (adapted, timeToCoefficient (c.expectedMs, rate), timeToCoefficient (c.expectedMs, rate) * 1.0e-5f)
                << c.reductionDb << " dB, crest " << c.crestDb << " dB at " << rate;
        }

        // Nothing to adapt from: the coefficient stays.
        EXPECT_EQ (release.next (0.0f, release.exponentFor (10.0f, 1.0f), 0.5f), 0.5f) << "no reduction";
        EXPECT_EQ (release.next (6.0f, release.exponentFor (1.0f, 0.0f), 0.5f), 0.5f) << "no mean level";
        EXPECT_EQ (release.next (6.0f, release.exponentFor (1.0f, 1.0f), 0.5f), 0.5f) << "a crest factor of 0 dB";
    }
}

TEST (Vca, AutomaticReleaseAdaptsTheCoefficientFromTheCrestFactor)
{
    Vca vca;
    vca.setThreshold (-30.0f);
    vca.setRatio (4.0f);
    vca.setAutoRelease();
    // start is the coefficient setAutoRelease sets, which the end of the test shows is the 100 ms
    // value.
    const float start = vca.getState().releaseCoefficient;

    // The mean envelope rising under a steady level is a crest factor too.
    runConstant (vca, 0.05f, 44100);
    const float adapted = vca.getState().releaseCoefficient;
    // A steady 0.05 over a −30 dB threshold builds reduction while the mean envelope rises, so the
    // coefficient moves away from its starting value.
    EXPECT_NE (adapted, start);

    // Staying on (the processor says so every block) keeps the adaptation.
    vca.setAutoRelease();
    EXPECT_EQ (vca.getState().releaseCoefficient, adapted);

    // A click on a quiet bed raises the crest factor.
    for (int i = 0; i < 100; ++i)
    {
        // Frame 50 is a full-scale click on the 0.05 bed.
        float l = i == 50 ? 1.0f : 0.05f, r = l;
        vca.processStereo (l, r, 0.0f);
    }
    EXPECT_NE (vca.getState().releaseCoefficient, adapted);

    vca.setRelease (300.0f);
    EXPECT_FALSE (vca.getState().autoRelease);
    // A fixed release turns the automatic mode off and sets the coefficient at once from 300 ms at
    // the current 44100 Hz.
    EXPECT_EQ (vca.getState().releaseCoefficient, timeToCoefficient (300.0f, 44100.0f));

    // Switched on again, or at a new rate, it starts from 100 ms.
    vca.setAutoRelease();
    EXPECT_EQ (vca.getState().releaseCoefficient, start);
    // Adapting for 100 ms first shows that init resets the coefficient to 100 ms at the new rate
    // instead of keeping the adapted value.
    runConstant (vca, 0.05f, 4410);
    vca.init (96000.0f);
    EXPECT_EQ (vca.getState().releaseCoefficient, timeToCoefficient (100.0f, 96000.0f));
}

TEST (Vca, AutomaticReleaseEndsEveryFrameOnTheExactCoefficient)
{
    // The core predicts the next coefficient to run ahead of its division;
    // whatever it predicts, each frame must end on exactly the coefficient
    // that frame's reduction and crest factor give. Noisy bursts make the
    // coefficient hard to predict.
    for (float rate : { 48000.0f, 384000.0f })
    {
        SCOPED_TRACE (rate);
        Vca vca;
        vca.init (rate);
        vca.setThreshold (-30.0f);
        vca.setRatio (4.0f);
        vca.setAttack (1.0f);
        vca.setAutoRelease();
        // A separate AutomaticRelease at the same rate recomputes each frame's expected
        // coefficient from the state after the frame and the coefficient before it.
        const auto automatic = QwCompEngine::Compressor::AutomaticRelease::at (rate);
        const auto& s = vca.getState();
        std::uint32_t noise = 1;

        for (int i = 0; i < (int) rate; ++i)
        {
            // A linear congruential generator gives the same noise on every run.
            noise = noise * 1664525u + 1013904223u;
            // The level changes every 50 ms and is loud for one stretch in three.
            const float burst = (i / (int) (rate * 0.05f)) % 3 == 0 ? 0.9f : 0.1f;
            // The top 24 bits of the generator, divided by 2^23 and shifted down by 1, give noise
            // from −1 to 1; the right side is half the left.
            float l = burst * ((float) (noise >> 8) / 8388608.0f - 1.0f), r = 0.5f * l;
            const float before = s.releaseCoefficient;
            vca.processStereo (l, r, 0.0f);

            const float exact = automatic.next (s.gainReductionDb, automatic.exponentFor (s.peakSquared, s.meanSquared), before);
            // Equality is exact, so a predicted coefficient that is close but not equal fails.
            ASSERT_EQ (s.releaseCoefficient, exact) << "frame " << i;
        }
    }
}

TEST (Vca, InitChangesTimeConstantsButKeepsTheReduction)
{
    Vca vca;
    vca.setThreshold (-20.0f);
    vca.setRatio (4.0f);
    runConstant (vca, 0.5f, 44100);
    // This copy of the whole state is compared field by field after init.
    const auto before = vca.getState();

    vca.init (192000.0f);
    const auto& after = vca.getState();
    EXPECT_EQ (after.gainReductionDb, before.gainReductionDb);
    EXPECT_EQ (after.gainChangeDb, before.gainChangeDb);
    EXPECT_EQ (after.ratioSmoother.current, before.ratioSmoother.current);
    EXPECT_EQ (after.releaseCoefficient, before.releaseCoefficient) << "release is set again by the caller";
    EXPECT_FLOAT_EQ (after.ratioSmoother.coefficient, timeToCoefficient (30.0f, 192000.0f));
    EXPECT_FLOAT_EQ (after.outputGainSmoother.coefficient, timeToCoefficient (20.0f, 192000.0f));
    // init clears the peak and mean powers that the crest factor comes from.
    EXPECT_EQ (after.peakSquared, 0.0f);
    EXPECT_EQ (after.meanSquared, 0.0f);

    float l = 0.5f, r = 0.5f;
    vca.processStereo (l, r, 0.0f);
    // The first frame after init must stay within 1e-3 dB of the settled reduction.
    EXPECT_NEAR (vca.getState().gainReductionDb, before.gainReductionDb, 1e-3f) << "no jump across init";
}

TEST (Vca, SilenceReleasesWithTheReleaseCoefficient)
{
    Vca vca;
    vca.setThreshold (-20.0f);
    vca.setRatio (4.0f);
    vca.setRelease (300.0f);
    runConstant (vca, 0.5f, 44100);

    float reduction = vca.getState().gainReductionDb;
    // Silence makes the target 0, so each frame moves the reduction towards 0 by the release
    // coefficient. The loop repeats that one-pole step and expects the same float result.
    const float c = vca.getState().releaseCoefficient;
    for (int i = 0; i < 1000; ++i)
    {
        runConstant (vca, 0.0f, 1);
        reduction = reduction + (0.0f - reduction) * c;
        ASSERT_FLOAT_EQ (vca.getState().gainReductionDb, reduction);
    }
    // 1000 frames at a 300 ms release undo only part of the 10.48 dB.
    EXPECT_GT (vca.getGainChangeDb(), -10.48f);
    EXPECT_LT (vca.getGainChangeDb(), 0.0f);
}

TEST (Vca, SideChainWithASilentKeyBuildsNoReduction)
{
    Vca vca;
    vca.setThreshold (-40.0f);
    // With the side chain on, the detector listens only to the third argument of processStereo.
    vca.setSideChain (true);
    runConstant (vca, 1.0f, 10000, 0.0f);
    EXPECT_EQ (vca.getState().gainReductionDb, 0.0f);

    runConstant (vca, 0.0f, 10000, 0.5f);
    EXPECT_GT (vca.getState().gainReductionDb, 10.0f) << "the key alone drives the detector";
}

TEST (Vca, OverflowingInputIsRecoverable)
{
    Vca vca;
    // An input of 1e30 leaves non-finite values in the state, and four frames at a normal level do
    // not clear them.
    runConstant (vca, 1.0e30f, 4);
    runConstant (vca, 0.1f, 4);
    EXPECT_TRUE (vca.hasNonFiniteState());

    // After clearNonFiniteState, processing gives finite output again.
    vca.clearNonFiniteState();
    EXPECT_FALSE (vca.hasNonFiniteState());
    EXPECT_TRUE (std::isfinite (runConstant (vca, 0.1f, 100)));
}

TEST (Vca, BlocksOfAnyLengthMatchFrameByFrame)
{
    struct Case { bool stereo, sideChain, autoRelease; };
    // The cases combine stereo or mono, side chain on or off, and a fixed or automatic release.
    for (auto c : { Case { true, false, false }, Case { true, false, true }, Case { false, false, true }, Case { true, true, false }, Case { false, true, true } })
    {
        Vca perFrame, block;
        for (auto* v : { &perFrame, &block })
        {
            v->init (96000.0f);
            v->setThreshold (-30.0f);
            v->setRatio (10.0f);
            v->setAttack (1.0f);
            v->setSideChain (c.sideChain);
            if (c.autoRelease)
                v->setAutoRelease();
            else
                v->setRelease (300.0f);
        }

        constexpr int n = 9600;
        std::vector<float> l (n), r (n), sc (n);
        for (int i = 0; i < n; ++i)
        {
            // Bursts of 1200 frames switch between 0.9 and 0.01, and the key alternates every 700
            // frames between silence and a sine.
            const float burst = (i / 1200) % 2 == 0 ? 0.9f : 0.01f;
            l[(size_t) i] = burst * std::sin ((float) i * 0.031f);
            r[(size_t) i] = 0.5f * burst * std::sin ((float) i * 0.017f);
            sc[(size_t) i] = (i / 700) % 2 == 0 ? 0.0f : 0.7f * std::sin ((float) i * 0.005f);
        }

        auto expectedL = l, expectedR = r;
        for (int i = 0; i < n; ++i)
        {
            if (c.stereo)
                perFrame.processStereo (expectedL[(size_t) i], expectedR[(size_t) i], sc[(size_t) i]);
            else
                perFrame.processMono (expectedL[(size_t) i], sc[(size_t) i]);
        }

        // Blocks of uneven length cross the internal chunking.
        for (int start = 0; start < n;)
        {
            // Lengths run from 1 to 200: starts 0, 1, 9 and 73 give lengths 1, 8, 64 and 112.
            const int length = std::min (n - start, 1 + (start * 7) % 200);
            // A null right pointer selects mono processing.
            block.processBlock (l.data() + start, c.stereo ? r.data() + start : nullptr, sc.data() + start, length);
            start += length;
        }

        for (int i = 0; i < n; ++i)
        {
            // Samples must match exactly, not just within a tolerance.
            ASSERT_EQ (l[(size_t) i], expectedL[(size_t) i]) << i;
            if (c.stereo)
            {
                ASSERT_EQ (r[(size_t) i], expectedR[(size_t) i]) << i;
            }
        }
        EXPECT_EQ (block.getGainChangeDb(), perFrame.getGainChangeDb());
    }
}

TEST (Vca, TimeConstantsMatchTheSinglePrecisionRule)
{
    // Within one unit of exp's last place of 1 - exp (-ln 100 / (t * rate / 1000)).
    for (float rate : { 8000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f, 1536000.0f })
    {
        // t grows by 1 % per step from 0.1 ms to 3 s.
        for (float t = 0.1f; t < 3000.0f; t *= 1.01f)
        {
            // 4.6051702 is ln 100, so a is ln 100 over the time in frames.
            const float a = 4.6051702f / (t * rate * 0.001f);
            const float reference = 1.0f - std::exp (-a);
            // This is one unit in the last place of exp (−a), measured upwards.
            const float tolerance = std::nextafter (std::exp (-a), 2.0f) - std::exp (-a);
            ASSERT_NEAR (timeToCoefficient (t, rate), reference, tolerance * 1.01f) << t << " ms at " << rate;
        }
    }
}

TEST (Vca, FastLogarithmAndPowerStayWithinTheirBounds)
{
    // The level, crest factor and gain of every frame go through these; their
    // errors must stay far below the 0.01 dB the output may move.
    namespace FastMath = QwCompEngine::FastMath;
    double worstLog = 0.0, worstPower = 0.0;

    // Steps of 0.07 % cover ten decades of level, and the reference is computed in double from the
    // same float input.
    for (double x = 1.0e-6; x < 1.0e4; x *= 1.0007)
        worstLog = std::max (worstLog, std::abs ((double) FastMath::log10 ((float) x) - std::log10 ((double) (float) x)));

    // Exponents from −8 to 3 are compared by relative error.
    for (double y = -8.0; y < 3.0; y += 0.00037)
        worstPower = std::max (worstPower, std::abs ((double) FastMath::exp10 ((float) y) / std::pow (10.0, (double) (float) y) - 1.0));

    EXPECT_LT (worstLog, 1.0e-6) << "as 20 log10: " << 20.0 * worstLog << " dB";
    EXPECT_LT (worstPower, 2.5e-6);
    EXPECT_EQ (FastMath::exp10 (0.0f), 1.0f) << "no reduction is exactly unity gain";
    EXPECT_EQ (FastMath::exp10 (std::numeric_limits<float>::quiet_NaN()), FastMath::exp10 (-100.0f)) << "NaN saturates low";
}

TEST (Vca, EnvelopeStepsWithAttackAboveAndReleaseBelowTheReduction)
{
    // Frame by frame: the reduction moves towards the target with the attack
    // coefficient when the target is above it and with the release
    // coefficient of the frame before otherwise, whichever of the two is the
    // faster (the automatic release can be faster than a 30 ms attack).
    struct Case { float attackMs; float releaseMs; }; // release 0: automatic
    for (auto c : { Case { 0.1f, 100.0f }, Case { 30.0f, 100.0f }, Case { 30.0f, 10.0f }, Case { 30.0f, 0.0f }, Case { 1.0f, 0.0f } })
    {
        SCOPED_TRACE (testing::Message() << "attack " << c.attackMs << " ms, release " << c.releaseMs);
        Vca vca;
        vca.init (48000.0f);
        vca.setThreshold (-30.0f);
        vca.setRatio (10.0f);
        vca.setAttack (c.attackMs);
        if (c.releaseMs > 0.0f)
            vca.setRelease (c.releaseMs);
        else
            vca.setAutoRelease();

        runConstant (vca, 0.0f, 4800); // the smoothers settle
        const auto& s = vca.getState();
        // This is the slope of the hard-knee curve at the settled ratio target, 0.9 for 10:1.
        const float slope = 1.0f - 1.0f / s.ratioSmoother.target;

        for (int i = 0; i < 20000; ++i)
        {
            // The release coefficient is read before the frame, because the step uses the previous
            // frame's value.
            const float before = s.gainReductionDb, release = s.releaseCoefficient;
            // 300 frames of a 0.9 sine start every 4000 frames and the rest is at 0.02, so attack
            // and release alternate.
            const float x = (i % 4000 < 300 ? 0.9f : 0.02f) * std::sin ((float) i * 0.05f);
            float l = x, r = x;
            vca.processStereo (l, r, 0.0f);

            const float amplitude = std::sqrt (s.powerSmoother.current);
            // 1.5849e-5 is −96 dB, and lower amplitudes read as −96 dB.
            const float levelDb = amplitude < 1.5849e-5f ? -96.0f : 20.0f * std::log10 (amplitude);
            const float target = std::max (0.0f, (levelDb - s.thresholdSmoother.current) * slope);
            const float expected = before + (target - before) * (target > before ? s.attackCoefficient : release);
            // The tolerance grows with the distance moved, which allows for float rounding in the
            // step.
            ASSERT_NEAR (s.gainReductionDb, expected, 1e-3f + 1e-5f * std::abs (target - before)) << "frame " << i;
        }
    }
}

TEST (Vca, DefaultFloorAmplitudeIsMinus96dBInSinglePrecision)
{
    // The constant must equal the float result of std::pow for −96 dB exactly.
    volatile float floorDb = -96.0f; // computed at run time, as the floor once was
    EXPECT_EQ (Vca::defaultFloorAmplitude, std::pow (10.0f, floorDb / 20.0f));
}

TEST (Vca, RecoveryBringsBackEveryGlideAfterANonFiniteTarget)
{
    // The processor clears non-finite state after every block; once good
    // settings return, the core must compress and pass audio again.
    enum class Glide { ratio, threshold, outputGain };
    // NaN and both infinities are tried for each of the three glides.
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };

    for (auto glide : { Glide::ratio, Glide::threshold, Glide::outputGain })
    {
        for (float bad : badValues)
        {
            SCOPED_TRACE (testing::Message() << "glide " << (int) glide << ", value " << bad);
            Vca vca;
            vca.setThreshold (-20.0f);
            vca.setRatio (4.0f);

            auto setGlide = [&] (float value)
            {
                switch (glide)
                {
                    case Glide::ratio: vca.setRatio (value); break;
                    case Glide::threshold: vca.setThreshold (value); break;
                    case Glide::outputGain: vca.setOutputGain (value); break;
                }
            };

            std::vector<float> left (64), right (64);
            auto runBlocks = [&] (int numBlocks)
            {
                for (int b = 0; b < numBlocks; ++b)
                {
                    std::fill (left.begin(), left.end(), 0.5f);
                    std::fill (right.begin(), right.end(), 0.5f);
                    // Blocks of 64 frames with no side chain pointer are each followed by the
                    // clear the processor performs.
                    vca.processBlock (left.data(), right.data(), nullptr, 64);
                    vca.clearNonFiniteState();
                }
            };

            // 100 blocks settle the reduction before the bad value arrives.
            runBlocks (100);
            setGlide (bad);
            runBlocks (10);
            // Each glide gets its good value back: ratio 4, threshold −20 dB or output gain 1.
            setGlide (glide == Glide::ratio ? 4.0f : glide == Glide::threshold ? -20.0f : 1.0f);
            // 44100 / 64 blocks make about one second, enough for every glide to settle.
            runBlocks (44100 / 64);

            // This is the same 10.48 dB as in the static curve test, and the last output sample
            // must carry that gain.
            const float expectedReductionDb = (20.0f * std::log10 (0.5f) + 20.0f) * 0.75f;
            EXPECT_FALSE (vca.hasNonFiniteState());
            EXPECT_NEAR (vca.getState().gainReductionDb, expectedReductionDb, 1e-3f);
            EXPECT_NEAR (left.back(), 0.5f * std::pow (10.0f, -expectedReductionDb / 20.0f), 1e-4f);
        }
    }
}
