// Paths skipped while they cannot be heard must come back as if they had run.

#include <gtest/gtest.h>

#include "ProcessorFixture.h"
#include "StereoBiquad.h"

using namespace ParameterIDs;

namespace
{
    /** A quiet low tone for some blocks, then a loud one with noise, the same
        for every processor that calls it with the same block index. */
    void fillBlock (juce::AudioBuffer<float>& buffer, int blockIndex, float amplitude, double rate)
    {
        juce::Random random (blockIndex);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double t = (blockIndex * buffer.getNumSamples() + i) / rate;
            const float tone = amplitude * (float) (std::sin (2.0 * juce::MathConstants<double>::pi * 35.0 * t)
                                                    + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 90.0 * t));
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i, tone + amplitude * 0.2f * (random.nextFloat() - 0.5f));
        }
    }

    float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float worst = 0.0f;
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));
        return worst;
    }
} // namespace

TEST (UnheardPaths, SideChainSwitchedOnGoesOnAsIfItHadRunAllAlong)
{
    // The side chain's 30 Hz bell remembers for hundreds of milliseconds, and
    // with a 2.4 s release the first reduction after switching on lasts. One
    // processor has the side chain on all along, the other switches it on
    // after a quiet stretch in which neither compresses; the threshold is the
    // same in both throughout.
    for (int os : { 0, 2 })
    {
        SCOPED_TRACE (juce::String ("os ") + juce::String (os));
        ProcessorFixture always, late;
        for (auto* f : { &always, &late })
        {
            f->set (oversampling, (float) os);
            f->set (sideChainFilter, 1.0f);
            f->set (ratio, 3.0f);
            f->set (release, 5.0f);
            f->prepare (48000.0, 256);
        }

        always.set (sideChain, 1.0f);
        always.set (threshold, 10.0f);
        late.set (threshold, 20.0f); // -20 dB without the side chain's 10 dB offset

        juce::AudioBuffer<float> a (2, 256), b (2, 256);
        for (int block = 0; block < 40; ++block)
        {
            fillBlock (a, block, 0.01f, 48000.0);
            fillBlock (b, block, 0.01f, 48000.0);
            always.process (a);
            late.process (b);
        }
        ASSERT_EQ (always.processor->compressor.getGainChangeDb(), 0.0f);
        ASSERT_EQ (late.processor->compressor.getGainChangeDb(), 0.0f);

        late.set (sideChain, 1.0f);
        late.set (threshold, 10.0f);

        for (int block = 40; block < 80; ++block)
        {
            fillBlock (a, block, 0.5f, 48000.0);
            fillBlock (b, block, 0.5f, 48000.0);
            always.process (a);
            late.process (b);
            ASSERT_LT (maxDifference (a, b), 1.0e-4f * peakOf (a, 0)) << "block " << block;
        }
        EXPECT_LT (always.processor->compressor.getGainChangeDb(), -3.0f) << "the side chain compresses";
    }
}

TEST (UnheardPaths, DryPathRestartIsHiddenByTheMixGlide)
{
    // Output = wet gain * processed + dry gain * dry, so a processor that
    // opens the mix from 0 can be compared with the same sum built from one
    // processor that never mixes dry in and one whose dry path ran all along.
    // The restarted dry path may differ only while its gain is still low.
    constexpr int blockSize = 480, rampLength = 960; // 20 ms at 48 kHz
    ProcessorFixture opening, wetOnly, dryOnly;
    for (auto* f : { &opening, &wetOnly, &dryOnly })
    {
        f->set (oversampling, 3.0f);
        f->set (threshold, 15.0f);
        f->prepare (48000.0, blockSize);
    }
    opening.set (mix, 50.0f);
    dryOnly.set (mix, 100.0f);

    juce::AudioBuffer<float> a (2, blockSize), w (2, blockSize), d (2, blockSize);
    auto run = [&] (int block)
    {
        for (auto* buffer : { &a, &w, &d })
            fillBlock (*buffer, block, 0.3f, 48000.0);
        opening.process (a);
        wetOnly.process (w);
        dryOnly.process (d);
    };

    for (int block = 0; block < 20; ++block)
        run (block);

    opening.set (mix, 0.0f); // the dry path stops once its gain has glided to 0
    for (int block = 20; block < 40; ++block)
        run (block);

    opening.set (mix, 50.0f);
    float dryGain = 0.0f, wetGain = 1.0f;
    const float dryStep = 0.5f / rampLength, wetStep = -0.5f / rampLength;

    for (int block = 40; block < 46; ++block)
    {
        run (block);
        float worst = 0.0f;
        for (int i = 0; i < blockSize; ++i)
        {
            if (block * blockSize + i < 40 * blockSize + rampLength)
            {
                dryGain += dryStep;
                wetGain += wetStep;
            }
            else
            {
                dryGain = wetGain = 0.5f;
            }

            for (int c = 0; c < 2; ++c)
            {
                const float expected = w.getSample (c, i) * wetGain + d.getSample (c, i) * dryGain;
                worst = std::max (worst, std::abs (a.getSample (c, i) - expected));
            }
        }

        const float peak = peakOf (a, 0);
        if (block < 42)
            EXPECT_LT (worst, 0.01f * peak) << "block " << block << ": more than -40 dB under the glide";
        else
            EXPECT_LT (worst, 1.0e-5f * peak) << "block " << block << ": the restarted path has caught up";
    }
}

TEST (UnheardPaths, LiftPairFiltersLikeJuceAndAFlatLiftAtRestIsSkipped)
{
    // Both lanes must match JUCE's filter sample for sample, each with its own
    // memory; a flat design passes samples through once the memories are empty.
    const auto design = juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (48000.0, 60.0f, 0.3f, 1.7f);
    juce::dsp::IIR::Filter<float> left (new juce::dsp::IIR::Coefficients<float> (design)),
        right (new juce::dsp::IIR::Coefficients<float> (design));
    StereoBiquad pair;
    pair.setCoefficients (design);

    juce::Random random (5);
    std::vector<float> l (300), r (300);
    for (int block = 0; block < 4; ++block)
    {
        for (size_t i = 0; i < l.size(); ++i)
        {
            l[i] = random.nextFloat() - 0.5f;
            r[i] = 0.2f * std::sin (0.01f * (float) (block * 300 + (int) i));
        }
        auto expectedL = l, expectedR = r;
        for (size_t i = 0; i < l.size(); ++i)
        {
            expectedL[i] = left.processSample (expectedL[i]);
            expectedR[i] = right.processSample (expectedR[i]);
        }
        left.snapToZero();
        right.snapToZero();

        pair.process (l.data(), r.data(), (int) l.size());
        ASSERT_EQ (l, expectedL) << "block " << block;
        ASSERT_EQ (r, expectedR) << "block " << block;
    }

    // A flat design whose b0 / a0, taken as b0 * (1 / a0), misses 1 by one unit.
    pair.setCoefficients (juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (44100.0, 150.0f, 0.1f, 1.0f));
    EXPECT_FALSE (pair.isTransparent()) << "flat, but the memories still ring";

    // 400 ms of silence leave memories far below 1e-8 (but far above the
    // smallest float), which the block end flushes.
    std::vector<float> silence (19200, 0.0f);
    pair.process (silence.data(), silence.data(), (int) silence.size());
    EXPECT_TRUE (pair.isTransparent());

    std::vector<float> signal (64), original;
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin ((float) i);
    original = signal;
    pair.process (signal.data(), nullptr, (int) signal.size());
    EXPECT_EQ (signal, original) << "a flat design with empty memories changes nothing";
}
