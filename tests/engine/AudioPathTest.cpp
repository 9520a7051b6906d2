/*
 * Tests of the processor's audio path, each driven through its own ProcessorFixture: parameters
 * are set, the processor is prepared, and blocks or sines are processed. The checks cover latency,
 * bypass, gain staging, meters and the needle, block-size independence, recovery from bad input
 * and allocation. The anonymous-namespace helpers make seeded noise, check for NaN or infinity,
 * and measure level in decibels. They also rebuild a JUCE oversampler like the processor's, so its
 * reported latency can be compared with the processor's own. Many tests loop over oversampling
 * choices 0 to 3 with SCOPED_TRACE, so a failure names its case.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "ProcessorFixture.h"
#include "TransX.h"

#include <algorithm>

using namespace ParameterIDs;

namespace
{
    // Each sample is uniform in [-amplitude, amplitude): nextFloat() lies in [0, 1), and *2-1 maps
    // it to [-1, 1). Reusing one seeded Random gives the same blocks on every run. An amplitude of
    // 0 gives silence while still drawing from the generator.
    juce::AudioBuffer<float> noiseBlock (int channels, int samples, juce::Random& random, float amplitude = 0.5f)
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
        return buffer;
    }

    // Stops at the first NaN or infinity in any channel.
    bool isFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (c, i)))
                    return false;
        return true;
    }

    // RMS of the whole channel, so a 480-sample block of a steady sine gives one level per run.
    double rmsDb (const juce::AudioBuffer<float>& buffer, int channel)
    {
        return juce::Decibels::gainToDecibels ((double) buffer.getRMSLevel (channel, 0, buffer.getNumSamples()));
    }

    /** Latency JUCE's oversampler of our kind reports for an order. */
    int oversamplerLatency (int order, double rate, int blockSize)
    {
        // Two channels, order meaning a factor of 2^order, half-band polyphase IIR filters at
        // maximum quality, and no rounding to an integer latency. The latency may therefore be
        // fractional.
        juce::dsp::Oversampling<float> o (2, (size_t) order, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
        o.initProcessing ((size_t) blockSize);
        juce::ignoreUnused (rate);
        // The cast truncates a fractional latency to the whole number of samples that is reported.
        return (int) o.getLatencyInSamples();
    }
} // namespace

// The loops cover four oversampling choices times three mix settings, with a fresh fixture for
// each of the twelve cases.
TEST (AudioPath, MixBlendsProcessedAndDryPathsAlignedAtEveryOversampling)
{
    // With the compressor idle (threshold far above the signal) the wet path
    // is the dry path through +1 dB of core gain, so mixes are predictable.
    for (int os = 0; os <= 3; ++os)
    {
        for (float mixPercent : { 0.0f, 50.0f, 100.0f })
        {
            SCOPED_TRACE (juce::String ("os ") + juce::String (os) + " mix " + juce::String (mixPercent));
            ProcessorFixture f;
            f.set (oversampling, (float) os);
            f.set (mix, mixPercent);
            f.prepare (48000.0, 512);

            const auto out = f.runSine (0.1f, 200.0f, 40);
            // +1 dB as a linear gain: 10^(1/20) ≈ 1.12202.
            const float coreGain = 1.12201846f;
            // Per this formula, 100% mix gives the unity-gain path and 0% gives the path through
            // the core gain. For 50%: 0.1 × (0.5 + 0.5 × 1.12202) ≈ 0.1111.
            const float expected = 0.1f * (mixPercent / 100.0f + (1.0f - mixPercent / 100.0f) * coreGain);

            // Aligned paths add coherently: the peak is the weighted sum.
            EXPECT_NEAR (peakOf (out, 0), expected, 0.003f);
            // Both channels must match, since the sine is fed to each.
            EXPECT_NEAR (peakOf (out, 1), expected, 0.003f);
        }
    }
}

// At 8x oversampling with the mix at 100%, the path the mix test shows as unity gain, the reported
// latency must be the real delay.
TEST (AudioPath, DryPathCarriesTheOversamplingDelay)
{
    ProcessorFixture f;
    f.set (oversampling, 3.0f);
    f.set (mix, 100.0f);
    f.prepare (48000.0, 256);
    const auto latency = f.processor->getLatencySamples();
    ASSERT_GT (latency, 0);

    // An impulse after the fade-in comes out at the reported latency.
    juce::AudioBuffer<float> silent (2, 256);
    // Twenty silent blocks of 256 samples carry the output past its fade-in, so the impulse is not
    // scaled down.
    for (int b = 0; b < 20; ++b)
    {
        silent.clear();
        f.process (silent);
    }

    juce::AudioBuffer<float> impulse (2, 256);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    f.process (impulse);

    // Finds the loudest sample of channel 0. It must sit within two samples of the reported
    // latency.
    int peakIndex = 0;
    for (int i = 1; i < 256; ++i)
        if (std::abs (impulse.getSample (0, i)) > std::abs (impulse.getSample (0, peakIndex)))
            peakIndex = i;

    EXPECT_NEAR (peakIndex, latency, 2);
}

// Runs a loud sine first, so the meters, needle and gain reduction hold non-rest values that
// bypass must leave untouched.
TEST (AudioPath, BypassLeavesAudioMetersAndNeedleAlone)
{
    ProcessorFixture f;
    f.set (threshold, 20.0f);
    f.prepare();
    f.runSine (0.5f, 1000.0f, 20);

    // The window's bypass flag is set after the run. The snapshot below is taken in bypass, just
    // before the bypassed block.
    f.processor->bypassed = true;
    const auto levelL = f.processor->outputLevelL.value.load();
    const auto levelR = f.processor->outputLevelR.value.load();
    const auto needle = f.processor->needleValue.load();
    const auto reduction = f.processor->compressor.getGainChangeDb();

    // Fixed seed, so the block is the same on every run.
    juce::Random random (1);
    auto block = noiseBlock (2, 512, random);
    const juce::AudioBuffer<float> original (block);
    f.process (block);

    // Exact equality: bypassed audio may not even be rounded.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (block.getSample (c, i), original.getSample (c, i));

    EXPECT_EQ (f.processor->outputLevelL.value.load(), levelL);
    EXPECT_EQ (f.processor->outputLevelR.value.load(), levelR);
    EXPECT_EQ (f.processor->needleValue.load(), needle);
    EXPECT_EQ (f.processor->compressor.getGainChangeDb(), reduction);
}

TEST (AudioPath, BypassKeepsTheReportedLatencyAtEveryOversampling)
{
    // Switching bypass must not move the track against the others. The
    // processed path delays by a fraction of a sample more than the whole
    // number reported (an impulse's centre, its delay at low frequencies,
    // lies within that sample); bypassed audio, in the window or by the host,
    // is the input delayed by exactly the reported latency.
    enum class Bypass { none, editor, host };

    // Four oversampling choices × two block sizes × three bypass routes. A block size of 1 shows
    // that the delay holds when the host sends single samples.
    for (int os = 0; os <= 3; ++os)
    {
        for (int blockSize : { 1, 256 })
        {
            for (auto bypass : { Bypass::none, Bypass::editor, Bypass::host })
            {
                SCOPED_TRACE (testing::Message() << "os " << os << ", blocks of " << blockSize << ", bypass " << (int) bypass);
                ProcessorFixture f;
                f.set (oversampling, (float) os);
                f.prepare (48000.0, 256);
                // Past the gains' fade-in; what a bypassed block starts
                // with is the end of the last processed block's input.
                juce::Random random (8);
                juce::AudioBuffer<float> lastInput;
                for (int b = 0; b < 20; ++b)
                {
                    // The unbypassed case warms up on silence, so nothing left in the delay lines
                    // disturbs the centroid. The bypassed cases warm up on loud noise, so the tail
                    // of the last block must reappear at the start of the bypassed output.
                    auto block = noiseBlock (2, 256, random, bypass == Bypass::none ? 0.0f : 0.5f);
                    lastInput = block;
                    f.process (block);
                }
                // Only the editor route sets the flag. The host route calls processBlockBypassed
                // instead.
                f.processor->bypassed = bypass == Bypass::editor;

                std::vector<float> output;
                juce::MidiBuffer midi;

                // 1024 samples in all, with the impulse on the first sample of channel 0.
                for (int start = 0; start < 1024; start += blockSize)
                {
                    juce::AudioBuffer<float> block (2, blockSize);
                    block.clear();
                    if (start == 0)
                        block.setSample (0, 0, 1.0f);

                    if (bypass == Bypass::host)
                        f.processor->processBlockBypassed (block, midi);
                    else
                        f.process (block);

                    output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
                }

                const auto latency = f.processor->getLatencySamples();
                // The centroid of channel 0 is sum(i × x[i]) / sum(x[i]). A lone impulse at index
                // 5 gives exactly 5.
                double sum = 0.0, moment = 0.0;
                for (size_t i = 0; i < output.size(); ++i)
                {
                    sum += output[i];
                    moment += (double) i * output[i];
                }

                // The centroid must lie in [latency, latency + 1). The small tolerance below
                // allows for round-off when the impulse sits exactly at the latency.
                const auto centre = moment / sum;
                EXPECT_GE (centre, latency - 1e-3);
                EXPECT_LT (centre, latency + 1.0);

                if (bypass != Bypass::none)
                {
                    // The expected bypassed output, for a latency of 5: indices 0 to 4 hold
                    // samples 251 to 255 of the last input block, index 5 holds the impulse, and
                    // the rest are zero. With no latency, only index 0 is set.
                    std::vector<float> delayed (output.size(), 0.0f);
                    delayed[(size_t) latency] = 1.0f;
                    for (int i = 0; i < latency; ++i)
                        delayed[(size_t) i] = lastInput.getSample (0, 256 - latency + i);
                    EXPECT_TRUE (output == delayed) << "bypassed audio is the input delayed, nothing else";
                }
            }
        }
    }
}

TEST (AudioPath, LatencyAndTheBypassDelayFollowTheSettingsHoweverTheBypassWasReached)
{
    // A project saved at an oversampling choice and bypassed brings the
    // choice back after preparation, and the plug-in never runs unbypassed:
    // it must report the same latency, and delay the bypassed audio by it
    // from the first block, as the same settings reached while running.
    enum class Road { choiceArrivesWhileBypassed, bypassedWhileRunning };

    for (int os = 1; os <= 3; ++os)
    {
        for (const bool byHost : { false, true })
        {
            for (auto road : { Road::choiceArrivesWhileBypassed, Road::bypassedWhileRunning })
            {
                SCOPED_TRACE (testing::Message() << "os " << os << (byHost ? ", host bypass" : ", window bypass")
                                                 << (road == Road::bypassedWhileRunning ? ", bypassed while running" : ", choice arrives bypassed"));
                ProcessorFixture f;
                f.prepare (48000.0, 256);
                // Before any oversampling choice, the latency is zero.
                ASSERT_EQ (f.processor->getLatencySamples(), 0);

                juce::MidiBuffer midi;
                // Sends a block the same way the bypass was reached: through the host's bypassed
                // call, or through normal processing with the window flag set.
                const auto run = [&] (juce::AudioBuffer<float>& block)
                {
                    if (byHost)
                        f.processor->processBlockBypassed (block, midi);
                    else
                        f.process (block);
                };

                // On this road the choice is made and four unbypassed silent blocks run, so it
                // takes effect while running before bypass starts.
                if (road == Road::bypassedWhileRunning)
                {
                    f.set (oversampling, (float) os);

                    for (int b = 0; b < 4; ++b)
                    {
                        juce::AudioBuffer<float> silent (2, 256);
                        silent.clear();
                        f.process (silent);
                    }
                }

                // The window flag is used only when the host is not the one bypassing.
                f.processor->bypassed = ! byHost;

                // On this road the choice arrives only after bypass is on, and the plug-in never
                // processes unbypassed.
                if (road == Road::choiceArrivesWhileBypassed)
                    f.set (oversampling, (float) os);

                // Gain reduction must not move during a bypassed block.
                const auto reduction = f.processor->compressor.getGainChangeDb();
                juce::AudioBuffer<float> block (2, 256);
                block.clear();
                block.setSample (0, 0, 1.0f);
                run (block);

                // A standalone oversampler of the same order gives the expected whole-sample
                // latency.
                const auto latency = oversamplerLatency (os, 48000.0, 256);
                EXPECT_EQ (f.processor->getLatencySamples(), latency);

                // On the first bypassed block the impulse must already sit exactly at the latency,
                // with every other sample zero. A 0 or a delay from another order would fail here.
                for (int i = 0; i < 256; ++i)
                    ASSERT_EQ (block.getSample (0, i), i == latency ? 1.0f : 0.0f) << "sample " << i;

                EXPECT_EQ (f.processor->compressor.getGainChangeDb(), reduction);
            }
        }
    }
}

// Processes without prepare(). The oversampling choice is made, but the output must equal the
// input on both routes.
TEST (AudioPath, ABlockBeforeAnyPreparationComesOutAsItCameBypassedOrNot)
{
    // Nothing is sized for audio yet, whatever oversampling the state chose.
    for (const bool byHost : { false, true })
    {
        SCOPED_TRACE (byHost ? "host bypass" : "window bypass");
        ProcessorFixture f;
        f.set (oversampling, 2.0f);
        // The window flag is used only when the host is not bypassing.
        f.processor->bypassed = ! byHost;

        juce::Random random (3);
        auto block = noiseBlock (2, 256, random);
        const juce::AudioBuffer<float> original (block);
        juce::MidiBuffer midi;

        if (byHost)
            f.processor->processBlockBypassed (block, midi);
        else
            f.process (block);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (block.getSample (c, i), original.getSample (c, i));
    }
}

// Each expected value is the makeup plus a tenth of the reduction. In the rows, that reduction is
// a slope times (threshold + input): the slope is 0.5, 0.9 and 0.99 for ratio positions 1, 3 and
// 4.
TEST (AudioPath, AutoMakeupAddsATenthOfTheStaticReduction)
{
    struct Case { float ratioPosition, thresholdDb, inputDb, makeupDb, expectedDb; bool autoGainOn; };
    // Third row: 2 + 0.1 × 0.99 × 24 = 4.376 dB. The last row repeats the first with automatic
    // makeup off, so the expected value drops to 0.
    const Case cases[] = {
        { 3.0f, 10.0f, 0.0f, 0.0f, 0.9f, true },    // 0.1 * 0.9 * 10
        { 1.0f, 10.0f, 0.0f, 0.0f, 0.5f, true },
        { 4.0f, 20.0f, 4.0f, 2.0f, 2.0f + 0.1f * 0.99f * 24.0f, true },
        { 3.0f, 10.0f, 0.0f, 0.0f, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        ProcessorFixture f;
        f.set (ratio, c.ratioPosition);
        f.set (threshold, c.thresholdDb);
        f.set (input, c.inputDb);
        f.set (makeup, c.makeupDb);
        f.set (autoGain, c.autoGainOn ? 1.0f : 0.0f);
        f.prepare();
        // A quiet sine is run just long enough to process, so the makeup reflects the settings
        // rather than the signal.
        f.runSine (0.01f, 100.0f, 1);
        // Reads the makeup gain in decibels straight after that run.
        EXPECT_NEAR (f.processor->makeupGain.getGainDecibels(), c.expectedDb, 1e-3f);
    }
}

// Runs once with the sine on the left only and once on the right only. The other channel stays
// silent.
TEST (AudioPath, SideChainLowersTheThresholdAndListensToTheLeftInputOnly)
{
    for (bool loudLeft : { true, false })
    {
        ProcessorFixture f;
        f.set (sideChain, 1.0f);
        f.set (threshold, 10.0f);
        f.prepare();

        juce::AudioBuffer<float> buffer (2, 512);
        for (int b = 0; b < 40; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                const float s = 0.5f * std::sin (0.05f * (float) (b * 512 + i));
                // A sine with 0.5 amplitude, continuous across blocks because the phase uses the
                // absolute sample index b × 512 + i.
                buffer.setSample (0, i, loudLeft ? s : 0.0f);
                buffer.setSample (1, i, loudLeft ? 0.0f : s);
            }
            f.process (buffer);
        }

        // With threshold set to 10 and side chain on, the threshold smoother's target must be -20.
        EXPECT_EQ (f.processor->compressor.getState().thresholdSmoother.target, -20.0f);
        if (loudLeft)
            EXPECT_LT (f.processor->compressor.getGainChangeDb(), -1.0f);
        else
            EXPECT_EQ (f.processor->compressor.getGainChangeDb(), 0.0f) << "the right input never reaches the detector";
    }
}

// For three side-chain filter positions, a sine at that position's bell frequency is measured at
// lift 1 and lift 2. The difference must be 6.02 dB, a doubling of amplitude.
TEST (AudioPath, LiftBellBoostsItsFrequencyBySixDecibelsAtFullSetting)
{
    struct Case { float position, liftHz; };
    for (auto c : { Case { 1.0f, 40.0f }, Case { 3.0f, 80.0f }, Case { 5.0f, 150.0f } })
    {
        double levels[2] {};
        for (int k = 0; k < 2; ++k)
        {
            ProcessorFixture f;
            f.set (sideChainFilter, c.position);
            f.set (lift, k == 0 ? 1.0f : 2.0f);
            // 480 samples is 10 ms at 48 kHz, and the same size is passed to runSine.
            f.prepare (48000.0, 480);
            levels[k] = rmsDb (f.runSine (0.05f, c.liftHz, 200, 480), 0);
        }
        EXPECT_NEAR (levels[1] - levels[0], 6.02, 0.1) << c.liftHz << " Hz";
    }
}

// The curve passes through 0 and 1, is odd (±10 give ±1.8731), and compresses large inputs.
TEST (AudioPath, TransXSaturatorCurve)
{
    struct Case { float in, out; };
    for (auto c : { Case { 0.0f, 0.0f }, Case { 1.0f, 1.0f }, Case { 0.5f, 0.5903f }, Case { 10.0f, 1.8731f }, Case { -10.0f, -1.8731f } })
        EXPECT_NEAR (transXSaturate (c.in), c.out, 1e-4f) << c.in;
}

// A quiet sine is measured with TransX off (k = 0) and on (k = 1).
TEST (AudioPath, TransXRaisesQuietSignalsByAbout2dB)
{
    double levels[2] {};
    for (int k = 0; k < 2; ++k)
    {
        ProcessorFixture f;
        f.set (transX, (float) k);
        f.prepare();
        levels[k] = rmsDb (f.runSine (0.01f, 1000.0f, 40), 0);
    }
    // 20 × log10(4/π) ≈ 2.10 dB: the curve's gain for very small signals.
    EXPECT_NEAR (levels[1] - levels[0], 20.0 * std::log10 (4.0 / juce::MathConstants<double>::pi), 0.01);
}

// Prepared with no oversampling, there is no latency and the compressor runs at the host rate.
TEST (AudioPath, LatencyAndCompressorRateFollowTheOversamplingChoice)
{
    ProcessorFixture f;
    f.prepare (48000.0, 512);
    EXPECT_EQ (f.processor->getLatencySamples(), 0);
    EXPECT_EQ (f.processor->compressor.getState().sampleRate, 48000.0f);

    // The order 2, 3, 0, 1, 2 covers rises, falls, a return to none, and a repeat of a choice
    // already visited.
    for (int os : { 2, 3, 0, 1, 2 })
    {
        const auto reduction = f.processor->compressor.getGainChangeDb();
        f.set (oversampling, (float) os);
        f.runSine (0.5f, 1000.0f, 1);
        const auto expectedLatency = os == 0 ? 0 : oversamplerLatency (os, 48000.0, 512);
        EXPECT_EQ (f.processor->getLatencySamples(), expectedLatency) << "os " << os;
        // The compressor rate is 48 kHz × 2^os; os 3 gives 384 kHz.
        EXPECT_EQ (f.processor->compressor.getState().sampleRate, 48000.0f * (float) (1 << os));
        // The smoother coefficients are recomputed for the new rate, not kept from the old one.
        EXPECT_EQ (f.processor->compressor.getState().ratioSmoother.coefficient,
                   QwCompEngine::Compressor::timeToCoefficient (30.0f, 48000.0f * (float) (1 << os)));
        juce::ignoreUnused (reduction);
    }

    // Prepared with "4x": the compressor starts at 192 kHz.
    ProcessorFixture g;
    // A choice made before prepare() must be in force from the start: 4x gives 192 kHz.
    g.set (oversampling, 2.0f);
    g.prepare (48000.0, 512);
    EXPECT_EQ (g.processor->compressor.getState().sampleRate, 192000.0f);
    EXPECT_EQ (g.processor->getLatencySamples(), oversamplerLatency (2, 48000.0, 512));
    EXPECT_GT (g.processor->getLatencySamples(), 0);
}

// Two fixtures with the same settings: one is prepared through the fixture, the other by calling
// prepareToPlay directly with 96 kHz. The second must size everything from that argument.
TEST (AudioPath, PreparationUsesTheRateItIsGiven)
{
    // A wrapper may prepare before it sets the rate that getSampleRate() reports.
    for (int os : { 0, 2 })
    {
        ProcessorFixture announced, unannounced;
        for (auto* f : { &announced, &unannounced })
        {
            f->set (oversampling, (float) os);
            f->set (threshold, 20.0f);
            f->set (lift, 2.0f);
        }
        announced.prepare (96000.0, 512);
        unannounced.processor->prepareToPlay (96000.0, 512);
        // 96 kHz × 2^os: 96 kHz at os 0 and 384 kHz at os 2.
        EXPECT_EQ (unannounced.processor->compressor.getState().sampleRate, 96000.0f * (float) (1 << os)) << "os " << os;

        juce::Random random (4);
        for (int b = 0; b < 20; ++b)
        {
            // Each block is copied, so both processors see identical input. Their outputs must
            // match bit for bit.
            auto block = noiseBlock (2, 512, random);
            juce::AudioBuffer<float> copy (block);
            announced.process (block);
            unannounced.process (copy);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (copy.getSample (c, i), block.getSample (c, i)) << "os " << os << " block " << b;
        }
    }
}

TEST (AudioPath, OutputFadesInOnlyAfterTheFirstPreparation)
{
    ProcessorFixture f;
    // One 2048-sample block of constant 0.01 shows the fade-in.
    f.prepare (48000.0, 2048);

    juce::AudioBuffer<float> dc (2, 2048);
    auto fill = [&dc] { for (int c = 0; c < 2; ++c) juce::FloatVectorOperations::fill (dc.getWritePointer (c), 0.01f, 2048); };

    fill();
    f.process (dc);
    // The output starts at silence.
    EXPECT_NEAR (dc.getSample (0, 0), 0.0f, 1e-5f);
    // It still rises between 10 ms and 20 ms at 48 kHz.
    EXPECT_LT (dc.getSample (0, 480), dc.getSample (0, 959));
    const float settled = dc.getSample (0, 2000);
    // Once settled, the output is above the input level, since the core gain adds level.
    EXPECT_GT (settled, 0.01f);

    // Re-preparing must not restart the fade: the first sample already matches the settled level.
    f.prepare (48000.0, 2048);
    fill();
    f.process (dc);
    EXPECT_NEAR (dc.getSample (0, 0), settled, 0.0005f) << "a second preparation must not fade";
}

TEST (AudioPath, NeedleRestsAndFallsWithReduction)
{
    struct Case { float gainChangeDb, position; };
    // Needle position for each gain change, falling from 0.741922 at no reduction to 0.0388 at -20
    // dB.
    for (auto c : { Case { 0.0f, 0.741922f }, Case { -1.0f, 0.629f }, Case { -3.0f, 0.453f }, Case { -6.0f, 0.2843f },
                    Case { -10.0f, 0.158f }, Case { -20.0f, 0.0388f } })
        EXPECT_NEAR (OrvidAudioProcessor::needlePositionFor (c.gainChangeDb), c.position, 0.001f) << c.gainChangeDb;

    // The needle rests at no reduction from the start, not at the far end
    // of its scale, and goes back there when the host stops the audio.
    const auto rest = OrvidAudioProcessor::needlePositionFor (0.0f);
    ProcessorFixture f;
    // Before any preparation, the needle already rests at the no-reduction position.
    EXPECT_FLOAT_EQ (f.processor->needleValue.load(), rest);

    f.prepare();
    juce::AudioBuffer<float> silence (2, 64);
    // 200 silent blocks must keep it exactly at rest, checked block by block.
    for (int b = 0; b < 200; ++b)
    {
        silence.clear();
        f.process (silence);
        ASSERT_NEAR (f.processor->needleValue.load(), rest, 1e-5f) << b;
    }
    EXPECT_NEAR (f.processor->needleValue.load(), 0.7419f, 1e-4f);

    // A high threshold and a loud sine pull the needle well below rest.
    f.set (threshold, 20.0f);
    f.runSine (0.9f, 1000.0f, 40);
    EXPECT_LT (f.processor->needleValue.load(), 0.5f);

    // releaseResources() returns the needle to rest at once.
    f.processor->releaseResources();
    EXPECT_FLOAT_EQ (f.processor->needleValue.load(), rest);
}

TEST (AudioPath, OutputLevelFollowsPeaksAndFallsIn100ms)
{
    // The follower jumps to a peak immediately.
    PeakFollower follower;
    follower.prepare (48000.0f);
    EXPECT_EQ (follower.process (1.0f), 1.0f);
    float level = 0.0f;
    // 4800 samples of silence at 48 kHz is 100 ms. The level decays to about e^-1 ≈ 0.368 of the
    // peak, so the fall has a 100 ms time constant.
    for (int i = 0; i < 4800; ++i)
        level = follower.process (0.0f);
    EXPECT_NEAR (level, 0.368f, 0.002f);

    // With one channel, the right meter mirrors the left.
    ProcessorFixture mono (1);
    mono.prepare();
    mono.runSine (0.3f, 1000.0f, 10);
    EXPECT_GT (mono.processor->outputLevelL.value.load(), 0.3f);
    EXPECT_EQ (mono.processor->outputLevelR.value.load(), mono.processor->outputLevelL.value.load());
}

// With a single channel, at no oversampling and at the highest, compression must act on channel 0
// and keep the output finite.
TEST (AudioPath, MonoProcessorCompressesChannelZero)
{
    for (int os : { 0, 3 })
    {
        ProcessorFixture f (1);
        f.set (oversampling, (float) os);
        f.set (threshold, 20.0f);
        f.set (ratio, 4.0f);
        f.prepare();
        const auto out = f.runSine (0.5f, 500.0f, 60);
        EXPECT_EQ (out.getNumChannels(), 1);
        EXPECT_LT (f.processor->compressor.getGainChangeDb(), -10.0f);
        EXPECT_TRUE (isFinite (out));
        // Heavy reduction brings a 0.5 peak below 0.3.
        EXPECT_LT (peakOf (out, 0), 0.3f);
    }
}

TEST (AudioPath, ZeroLengthBlocksPassAndStepTheNeedle)
{
    ProcessorFixture f;
    f.prepare();
    // The threshold is set after prepare(), so the needle is still moving down when the empty
    // block arrives.
    f.set (threshold, 20.0f); // the needle on its way down from rest
    f.runSine (0.5f, 1000.0f, 4);
    const auto level = f.processor->outputLevelL.value.load();
    const auto needle = f.processor->needleValue.load();

    // A block of zero samples must leave the level meter alone but still advance the needle.
    juce::AudioBuffer<float> empty (2, 0);
    f.process (empty);
    EXPECT_EQ (f.processor->outputLevelL.value.load(), level);
    EXPECT_NE (f.processor->needleValue.load(), needle);
}

// One 434-sample block (3 × 128 + 50) to a processor prepared for 128 must equal the same audio
// sent as slices of at most 128.
TEST (AudioPath, OversizedBlocksMatchTheSlicesAHostWouldSend)
{
    for (int os : { 0, 2 })
    {
        ProcessorFixture whole, sliced;
        for (auto* f : { &whole, &sliced })
        {
            f->set (oversampling, (float) os);
            f->set (threshold, 15.0f);
            f->set (ratio, 3.0f);
            f->prepare (44100.0, 128);
        }

        juce::Random random (7);
        auto big = noiseBlock (2, 128 * 3 + 50, random);
        // A copy of the same noise, for the sliced run.
        juce::AudioBuffer<float> pieces (big);
        whole.process (big);

        for (int start = 0; start < pieces.getNumSamples(); start += 128)
        {
            // The slice points into pieces at offset start, so processing writes the result back
            // into pieces in place. The last slice holds 50 samples.
            juce::AudioBuffer<float> slice (pieces.getArrayOfWritePointers(), 2, start, juce::jmin (128, pieces.getNumSamples() - start));
            sliced.process (slice);
        }

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < big.getNumSamples(); ++i)
                ASSERT_EQ (big.getSample (c, i), pieces.getSample (c, i)) << "os " << os << " sample " << i;
    }
}

TEST (AudioPath, OutputDoesNotDependOnTheHostsBlockSize)
{
    // Hits decaying over a quiet bed make the automatic release adapt; the
    // automatic makeup fades in with the other gains. The same audio in
    // blocks of 7, 32, 512 and 2048 samples and in a random mix of sizes
    // comes out the same, sample for sample, without oversampling; with it
    // the oversampling filters' block handling changes the round-off, and
    // the output agrees within 0.01 dB over every 10 ms window.
    constexpr int length = 48000, window = 480;
    // One second at 48 kHz: a 0.05 sine bed plus a noise hit every 12000 samples (250 ms),
    // decaying with a 40 ms time constant.
    std::vector<float> input ((size_t) length);
    juce::Random noise (12);
    for (int i = 0; i < length; ++i)
    {
        const auto sinceHit = (float) (i % 12000) / 48000.0f;
        input[(size_t) i] = 0.05f * std::sin (0.02f * (float) i)
                            + 0.9f * std::exp (-sinceHit / 0.04f) * (noise.nextFloat() * 2.0f - 1.0f);
    }

    // Renders the first channel after a fresh fixture processes the whole input in the given block
    // size.
    auto render = [&] (int os, int releasePosition, bool autoGainOn, int blockSize)
    {
        ProcessorFixture f;
        f.set (oversampling, (float) os);
        f.set (autoGain, autoGainOn ? 1.0f : 0.0f);
        f.set (threshold, 20.0f);
        f.set (ratio, 3.0f);
        f.set (attack, 3.0f);
        f.set (release, (float) releasePosition);
        f.prepare (48000.0, 2048);

        std::vector<float> output;
        juce::Random sizes (5);
        for (int start = 0; start < length;)
        {
            // A block size of 0 means random sizes from 1 to 2048. The sizes come from a fixed
            // seed and are clipped to what remains.
            const auto size = juce::jmin (length - start, blockSize > 0 ? blockSize : 1 + sizes.nextInt (2048));
            juce::AudioBuffer<float> block (2, size);
            // The same mono input goes to both channels.
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input.data() + start, size);
            f.process (block);
            output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + size);
            start += size;
        }
        return output;
    };

    // Mean power over 480 samples (10 ms) in dB. The 1e-20 keeps log10 finite on silence.
    auto windowDb = [] (const std::vector<float>& samples, int start)
    {
        double sum = 0.0;
        for (int i = start; i < start + window; ++i)
            sum += (double) samples[(size_t) i] * samples[(size_t) i];
        return 10.0 * std::log10 (sum / window + 1e-20);
    };

    for (int os : { 0, 2 })
    {
        for (int releasePosition = 1; releasePosition <= 6; ++releasePosition)
        {
            for (bool autoGainOn : { false, true })
            {
                // The reference uses 2048-sample blocks, the size passed to prepare().
                const auto reference = render (os, releasePosition, autoGainOn, 2048);

                for (int blockSize : { 7, 32, 512, 0 })
                {
                    SCOPED_TRACE ((os == 0 ? "off" : "4x") + juce::String (", release ") + juce::String (releasePosition)
                                  + (autoGainOn ? ", automatic makeup" : "") + ", blocks of "
                                  + (blockSize > 0 ? juce::String (blockSize) : "random sizes"));
                    const auto output = render (os, releasePosition, autoGainOn, blockSize);

                    if (os == 0)
                    {
                        // The index of the first differing sample. It equals length when every
                        // sample matches.
                        const auto firstDifference = std::mismatch (output.begin(), output.end(), reference.begin()).first - output.begin();
                        EXPECT_EQ (firstDifference, length) << "the first sample that differs";
                        continue;
                    }

                    double worst = 0.0;
                    // Compares 100 consecutive 10 ms windows and keeps the largest difference in
                    // dB.
                    for (int start = 0; start + window <= length; start += window)
                        worst = std::max (worst, std::abs (windowDb (output, start) - windowDb (reference, start)));

                    EXPECT_LE (worst, 0.01);
                }
            }
        }
    }
}

TEST (AudioPath, RecoversFromNonFiniteAndHugeInput)
{
    // NaN, infinity, a huge positive value and a value near -FLT_MAX.
    const float poison[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f, -3.0e38f };

    for (int os = 0; os <= 3; ++os)
    {
        for (float bad : poison)
        {
            SCOPED_TRACE (juce::String ("os ") + juce::String (os) + " value " + juce::String (bad));
            ProcessorFixture f;
            f.set (oversampling, (float) os);
            f.set (threshold, 10.0f);
            f.set (lift, 2.0f);
            f.set (release, 6.0f);
            f.prepare (48000.0, 256);
            f.runSine (0.3f, 440.0f, 10, 256);

            juce::Random random (3);
            auto block = noiseBlock (2, 256, random);
            // The bad value goes in at different positions on the two channels.
            block.setSample (0, 17, bad);
            block.setSample (1, 100, bad);
            f.process (block);

            // Two more blocks of sine let the processor recover. Only the block after them is
            // judged.
            f.runSine (0.3f, 440.0f, 2, 256);
            const auto after = f.runSine (0.3f, 440.0f, 1, 256);
            EXPECT_TRUE (isFinite (after));
            // The audio must come back after the bad input: the peak must exceed 0.05 for a 0.3
            // sine.
            EXPECT_GT (peakOf (after, 0), 0.05f) << "audio must come back, not stay silent";
            EXPECT_TRUE (std::isfinite (f.processor->needleValue.load()));
            EXPECT_TRUE (std::isfinite (f.processor->outputLevelL.value.load()));
        }
    }
}

TEST (AudioPath, ProcessBlockNeverAllocates)
{
    for (int channels : { 1, 2 })
    {
        for (int os = 0; os <= 3; ++os)
        {
            ProcessorFixture f (channels);
            f.set (oversampling, (float) os);
            f.set (threshold, 10.0f);
            f.set (autoGain, 1.0f);
            f.set (sideChain, 1.0f);
            f.set (transX, 1.0f);
            f.set (release, 6.0f);
            f.prepare (48000.0, 512);

            juce::Random random (11);
            std::vector<juce::AudioBuffer<float>> blocks;
            // The sizes include 1, 0 and 1500. 1500 is larger than the 512 given to prepare(), so
            // no size may trigger allocation.
            for (int size : { 512, 1, 17, 0, 333, 512, 1500 })
                blocks.push_back (noiseBlock (channels, size, random));

            juce::MidiBuffer midi;
            std::size_t allocations = 0;
            for (int round = 0; round < 4; ++round)
            {
                // Parameter changes between blocks, including the oversampling
                // choice, the side chain coming on after a while off (it
                // catches up on what it missed) and the dry path starting.
                f.set (oversampling, (float) ((os + round) % 4));
                f.set (sideChainFilter, (float) (1 + round));
                f.set (ratio, (float) (1 + round));
                // The side chain is off in round 1 and back on in round 2.
                f.set (sideChain, round == 1 ? 0.0f : 1.0f);
                // Round 1 also starts the unity-gain path at 50% mix.
                f.set (mix, round == 1 ? 50.0f : 0.0f);
                // Round 2 uses the window's bypass.
                f.processor->bypassed = round == 2;

                for (auto& block : blocks)
                {
                    // Counts allocations only while processing this block.
                    ScopedAllocationCounter counter;
                    f.processor->processBlock (block, midi);
                    // Round 3 also sends each block through the host's bypassed call.
                    if (round == 3)
                        f.processor->processBlockBypassed (block, midi);
                    allocations += counter.count();
                }
            }
            EXPECT_EQ (allocations, 0u) << channels << " channel(s), os " << os;
        }
    }
}
