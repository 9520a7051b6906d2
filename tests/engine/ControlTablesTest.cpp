// Every control position does what its table says, measured on what comes out
// of processBlock: the static curve per ratio, the attack and release times,
// the side-chain and Lift bells, TRANS X after the compressor, the dry path
// before the input gain and in step with the processed one, and the needle.

#include <gtest/gtest.h>

#include "ProcessorFixture.h"
#include "TransX.h"

using namespace ParameterIDs;

namespace
{
    constexpr double rate = 48000.0;
    constexpr float coreGain = 1.12201846f; // the compressor's own +1 dB

    /** Processes numSamples of a constant on every channel, returning the
        output in one vector (channel 0). */
    std::vector<float> runConstant (ProcessorFixture& f, float value, int numSamples, int blockSize = 512)
    {
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (f.processor->getTotalNumOutputChannels(), blockSize);

        for (int done = 0; done < numSamples; done += blockSize)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, blockSize);

            f.process (buffer);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        return out;
    }

    /** A block of a sine on the first numChannels channels (the others
        silent), continuing from the blocks before it. */
    void fillSine (juce::AudioBuffer<float>& buffer, int blockIndex, double frequency, float amplitude, int numChannels)
    {
        buffer.clear();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto t = (double) (blockIndex * buffer.getNumSamples() + i) / rate;
            for (int c = 0; c < numChannels; ++c)
                buffer.setSample (c, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * t));
        }
    }

    /** Runs numBlocks blocks of a sine through the processor and returns the
        largest value that measure reads after each block of the second half,
        when the filters have settled. */
    template <typename Measure>
    double peakOverSecondHalf (ProcessorFixture& f, int blockSize, int numBlocks, double frequency, float amplitude,
                               int numChannels, Measure&& measure)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        double peak = 0.0;

        for (int block = 0; block < numBlocks; ++block)
        {
            fillSine (buffer, block, frequency, amplitude, numChannels);
            f.process (buffer);

            if (block >= numBlocks / 2)
                peak = std::max (peak, measure (buffer));
        }
        return peak;
    }

    /** The reduction in dB that turned input into output, with the core's
        own gain settled and everything else at unity. */
    float reductionDb (float output, float input)
    {
        return -20.0f * std::log10 (output / (input * coreGain));
    }

    /** Peak of a sine through a peak filter of JUCE's design, in dB. */
    double bellDb (double frequency, double q, double gain, double at)
    {
        juce::dsp::IIR::Coefficients<double> bell (juce::dsp::IIR::ArrayCoefficients<double>::makePeakFilter (rate, frequency, q, gain));
        return juce::Decibels::gainToDecibels (bell.getMagnitudeForFrequency (at, rate));
    }

    /** The SC HPF table: side-chain bell, Lift bell and side-chain level. */
    struct SideChainRow { float position; double scHz, scQ, liftHz, liftQ, scLevel; };
    const SideChainRow sideChainTable[] = {
        { 1.0f, 30.0, 0.1, 40.0, 0.1, 3.0 },
        { 2.0f, 60.0, 0.3, 60.0, 0.3, 0.5 },
        { 3.0f, 105.0, 0.5, 80.0, 0.3, 0.2 },
        { 4.0f, 125.0, 0.7, 100.0, 0.5, 0.2 },
        { 5.0f, 185.0, 1.0, 150.0, 1.0, 0.1 },
    };
} // namespace

TEST (ControlTables, StaticCurvePerRatioWithThresholdFollowingTheInputGain)
{
    // A steady 0.5 (-6.02 dB) after the input gain is compressed by
    // (level - threshold) * (1 - 1 / ratio), threshold = -knob3 - input gain.
    struct Row { float ratioPosition, inputDb, thresholdKnob; float ratio; };
    const Row rows[] = {
        { 1.0f, 0.0f, 20.0f, 2.0f },  { 2.0f, 0.0f, 20.0f, 4.0f },   { 3.0f, 0.0f, 20.0f, 10.0f },
        { 4.0f, 0.0f, 20.0f, 100.0f }, { 2.0f, 6.0f, 10.0f, 4.0f },  { 2.0f, -6.0f, 20.0f, 4.0f },
        { 3.0f, 0.0f, -5.0f, 10.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("ratio position ") + juce::String (row.ratioPosition) + ", input " + juce::String (row.inputDb)
                      + " dB, threshold knob " + juce::String (row.thresholdKnob));
        ProcessorFixture f;
        f.set (ratio, row.ratioPosition);
        f.set (input, row.inputDb);
        f.set (threshold, row.thresholdKnob);
        f.prepare (rate, 512);

        const float inputGain = juce::Decibels::decibelsToGain (row.inputDb);
        const auto out = runConstant (f, 0.5f, 24000);

        const float levelDb = juce::Decibels::gainToDecibels (0.5f * inputGain);
        const float thresholdDb = -row.thresholdKnob - row.inputDb;
        const float expected = std::max (0.0f, (levelDb - thresholdDb) * (1.0f - 1.0f / row.ratio));

        EXPECT_NEAR (-f.processor->compressor.getGainChangeDb(), expected, 0.01f);
        EXPECT_NEAR (reductionDb (out.back(), 0.5f * inputGain), expected, 0.01f);
    }
}

TEST (ControlTables, AttackAndReleaseTimesPerPosition)
{
    // A step from quiet to loud (and back) at 100:1; the reduction covers
    // 99 % of the way in the attack (release) time of the position.
    struct Row { const char* id; float position; float ms; };
    const Row rows[] = {
        { attack, 1.0f, 0.1f },    { attack, 2.0f, 0.3f },     { attack, 3.0f, 1.0f },      { attack, 4.0f, 3.0f },
        { attack, 5.0f, 10.0f },   { attack, 6.0f, 30.0f },    { release, 1.0f, 100.0f },   { release, 2.0f, 300.0f },
        { release, 3.0f, 600.0f }, { release, 4.0f, 1200.0f }, { release, 5.0f, 2400.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.id) + " position " + juce::String (row.position));
        const bool isAttack = juce::String (row.id) == attack;
        ProcessorFixture f;
        f.set (ratio, 4.0f);
        f.set (threshold, 20.0f);
        f.set (row.id, row.position);
        f.prepare (rate, 512);

        // Settle quiet (attack) or loud (release); then step.
        const float before = isAttack ? 0.01f : 0.5f, after = isAttack ? 0.5f : 0.01f;
        runConstant (f, before, 48128);
        const float startDb = -f.processor->compressor.getGainChangeDb();
        const auto out = runConstant (f, after, (int) (row.ms * 0.001f * rate * 1.2f) + 1024);

        const float endDb = isAttack ? (-6.0206f + 20.0f) * 0.99f : 0.0f;
        const float ninetyNinePercent = startDb + 0.99f * (endDb - startDb);
        int frames = 0;
        while (frames < (int) out.size() && (isAttack ? reductionDb (out[(size_t) frames], after) < ninetyNinePercent
                                                      : reductionDb (out[(size_t) frames], after) > ninetyNinePercent))
            ++frames;

        // One frame for the first step, and half a percent for the single
        // precision of the slowest coefficients.
        const float expectedFrames = row.ms * 0.001f * (float) rate;
        EXPECT_NEAR ((float) frames + 1.0f, expectedFrames, 1.0f + 0.005f * expectedFrames);
    }
}

TEST (ControlTables, SideChainBellAndLevelPerPosition)
{
    // With the side chain on, the detector hears the left input through a
    // +6 dB bell times the side-chain level. Its peak, read from the
    // compressor after each block, is measured at half, one and two times the
    // bell's frequency.
    for (const auto& row : sideChainTable)
    {
        for (double multiple : { 0.5, 1.0, 2.0 })
        {
            SCOPED_TRACE (juce::String ("position ") + juce::String (row.position) + " at " + juce::String (multiple) + " f");
            ProcessorFixture f;
            f.set (sideChain, 1.0f);
            f.set (sideChainFilter, row.position);
            f.set (threshold, 24.0f);
            f.prepare (rate, 37);

            // Blocks of an odd length, so that their ends fall on every part of
            // the wave.
            const double frequency = row.scHz * multiple;
            const double peak = peakOverSecondHalf (f, 37, 2600, frequency, 0.1f, 1, [&f] (const juce::AudioBuffer<float>&)
                                                    { return std::sqrt ((double) f.processor->compressor.getState().powerSmoother.target); });

            const double expected = juce::Decibels::gainToDecibels (0.1 * row.scLevel) + bellDb (row.scHz, row.scQ, 1.9952623, frequency);
            EXPECT_NEAR (juce::Decibels::gainToDecibels (peak), expected, 0.02);
        }
    }
}

TEST (ControlTables, LiftBellPerPosition)
{
    // Lift at 2 (+6.02 dB) with the compressor idle: the output's peak over
    // the input's at half, one and two times the Lift frequency.
    for (const auto& row : sideChainTable)
    {
        for (double multiple : { 0.5, 1.0, 2.0 })
        {
            SCOPED_TRACE (juce::String ("position ") + juce::String (row.position) + " at " + juce::String (multiple) + " f");
            ProcessorFixture f;
            f.set (sideChainFilter, row.position);
            f.set (lift, 2.0f);
            f.set (threshold, -10.0f);
            f.prepare (rate, 480);

            const double frequency = row.liftHz * multiple;
            const double peak = peakOverSecondHalf (f, 480, 300, frequency, 0.05f, 2, [] (const juce::AudioBuffer<float>& output)
                                                    { return (double) peakOf (output, 0); });

            const double expected = bellDb (row.liftHz, row.liftQ, 2.0, frequency) + juce::Decibels::gainToDecibels (0.05 * coreGain);
            EXPECT_NEAR (juce::Decibels::gainToDecibels (peak), expected, 0.02);
        }
    }
}

TEST (ControlTables, TransXShapesTheCompressedSignal)
{
    // The compressor idle, its +1 dB applied: inputs that leave it at v come
    // out as (4 / pi) atan (v).
    struct Row { float compressed, saturated; };
    for (auto row : { Row { 0.25f, 0.3119f }, Row { 0.5f, 0.5903f }, Row { 1.0f, 1.0f }, Row { 2.0f, 1.4097f }, Row { -1.0f, -1.0f } })
    {
        ProcessorFixture f;
        f.set (transX, 1.0f);
        f.set (threshold, -10.0f);
        f.prepare (rate, 512);
        const auto out = runConstant (f, row.compressed / coreGain, 9600);
        EXPECT_NEAR (out.back(), row.saturated, 1e-4f) << row.compressed;
        EXPECT_NEAR (out.back(), transXSaturate (row.compressed), 1e-5f) << row.compressed;
    }
}

TEST (ControlTables, MixTakesTheDryPathBeforeTheInputGain)
{
    // A steady input with the compressor idle: the processed part carries the
    // input gain and the core's +1 dB, the dry part neither, at any
    // oversampling (the half-band filters pass a constant unchanged).
    struct Row { float os, mixPercent, inputDb; };
    const Row rows[] = { { 0.0f, 0.0f, 6.0f }, { 0.0f, 100.0f, 6.0f }, { 0.0f, 50.0f, -6.0f },
                         { 3.0f, 100.0f, 6.0f }, { 3.0f, 30.0f, 6.0f }, { 1.0f, 50.0f, -6.0f } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("os ") + juce::String (row.os) + " mix " + juce::String (row.mixPercent) + " input " + juce::String (row.inputDb));
        ProcessorFixture f;
        f.set (oversampling, row.os);
        f.set (mix, row.mixPercent);
        f.set (input, row.inputDb);
        f.set (threshold, -10.0f);
        f.prepare (rate, 512);

        const auto out = runConstant (f, 0.01f, 24000);
        const float dry = row.mixPercent / 100.0f;
        const float expected = 0.01f * (dry + (1.0f - dry) * juce::Decibels::decibelsToGain (row.inputDb) * coreGain);
        EXPECT_NEAR (out.back(), expected, expected * 1e-4f);
    }
}

TEST (ControlTables, DryPathIsInStepWithTheProcessedPathToTheSample)
{
    // With the compressor idle, processed = dry * the core's +1 dB, so a mix
    // is the dry path alone times a constant, sample for sample, only if both
    // paths carry exactly the same delay.
    for (int os = 1; os <= 3; ++os)
    {
        ProcessorFixture mixed, dryOnly;
        for (auto* f : { &mixed, &dryOnly })
        {
            f->set (oversampling, (float) os);
            f->set (threshold, -10.0f);
            f->prepare (rate, 256);
        }
        mixed.set (mix, 50.0f);
        dryOnly.set (mix, 100.0f);

        juce::Random random (os);
        juce::AudioBuffer<float> a (2, 256), b (2, 256);
        float worst = 0.0f;
        for (int block = 0; block < 60; ++block)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    a.setSample (c, i, 0.2f * (random.nextFloat() - 0.5f));
            b.makeCopyOf (a);
            mixed.process (a);
            dryOnly.process (b);

            if (block >= 20) // after the fade-in and the core's gain glide
                for (int i = 0; i < 256; ++i)
                    worst = std::max (worst, std::abs (a.getSample (0, i) - (0.5f + 0.5f * coreGain) * b.getSample (0, i)));
        }
        EXPECT_LT (worst, 1e-6f) << "os " << os;
    }
}

TEST (ControlTables, NeedleSmoothsOncePerBlockByPointEightFive)
{
    // needle = 0.85 * needle + 0.15 * position (gain change of the block's
    // last frame), through silence and then a steady reduction.
    ProcessorFixture f;
    f.set (threshold, 20.0f);
    f.set (ratio, 1.0f); // 2:1
    f.prepare (rate, 256);

    float expected = f.processor->needleValue.load();
    for (int block = 0; block < 60; ++block)
    {
        runConstant (f, block < 30 ? 0.0f : 0.5f, 256, 256);
        expected = 0.85f * expected + 0.15f * OrvidAudioProcessor::needlePositionFor (f.processor->compressor.getGainChangeDb());
        ASSERT_NEAR (f.processor->needleValue.load(), expected, 1e-6f) << "block " << block;
    }
    EXPECT_NEAR (f.processor->needleValue.load(), OrvidAudioProcessor::needlePositionFor (-6.99f), 0.01f);
}
