// Time per processBlock of the whole audio path on compressing programme
// material, for each oversampling choice, mono and stereo, fixed and automatic
// release, fully processed and with some dry signal mixed in.

#include <benchmark/benchmark.h>

#include "PluginProcessor.h"
#include "ParameterIDs.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    /** A synthetic drum loop: decaying noise bursts on a bass tone. */
    std::vector<float> drumLoop (double sampleRate, int seconds, int channel)
    {
        // Two seconds of samples per channel, for example 96000 at 48 kHz; the seed differs by
        // channel, so stereo sides differ while every run repeats the same material.
        std::vector<float> samples ((size_t) (sampleRate * seconds));
        juce::Random random (42 + channel);
        // One hit every quarter second, 12000 samples at 48 kHz; i % beat restarts the decay
        // envelope at each hit.
        const auto beat = (size_t) (sampleRate * 0.25);

        for (size_t i = 0; i < samples.size(); ++i)
        {
            const auto sinceBeat = (double) (i % beat) / sampleRate;
            // Noise between -1 and 1 under an envelope of exp(-30 t): 0.1 s after a hit it is down
            // to about 0.05 of its start.
            const auto hit = std::exp (-sinceBeat * 30.0) * (random.nextFloat() * 2.0f - 1.0f);
            // A steady 55 Hz sine at 0.3 underneath, so there is level between the hits as well.
            const auto bass = 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * (double) i / sampleRate);
            samples[i] = (float) (0.8 * hit + bass);
        }
        return samples;
    }

    void setParameter (OrvidAudioProcessor& p, const char* id, float value)
    {
        auto* parameter = p.parameterState->getParameter (id);
        // convertTo0to1 maps the plain value, such as a ratio of 2.0, into the normalised 0 to 1
        // range that setValueNotifyingHost takes.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void processBlockBenchmark (benchmark::State& state)
    {
        const auto sampleRate = (double) state.range (0);
        const auto blockSize = (int) state.range (1);
        const auto channels = (int) state.range (2);
        const auto os = (int) state.range (3);

        auto processor = std::make_unique<OrvidAudioProcessor>();
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor->setBusesLayout (layout);

        setParameter (*processor, ParameterIDs::oversampling, (float) os);
        setParameter (*processor, ParameterIDs::threshold, 20.0f);
        setParameter (*processor, ParameterIDs::ratio, 2.0f);
        setParameter (*processor, ParameterIDs::attack, 3.0f);
        // The release argument is 3 or 6; the label built below calls 6 "auto" and 3 "fixed".
        setParameter (*processor, ParameterIDs::release, (float) state.range (4));
        setParameter (*processor, ParameterIDs::lift, 1.5f);
        setParameter (*processor, ParameterIDs::autoGain, 1.0f);
        setParameter (*processor, ParameterIDs::mix, (float) state.range (5));

        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        // Layout and parameters are set first, so preparation already sees the channel count and
        // oversampling choice it will run with.
        processor->prepareToPlay (sampleRate, blockSize);

        std::vector<std::vector<float>> source;
        for (int c = 0; c < channels; ++c)
            source.push_back (drumLoop (sampleRate, 2, c));

        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        size_t position = 0;
        double reductionDb = 0.0;

        for (auto _ : state)
        {
            // Copying the input costs little next to the chain; pausing the
            // timer would cost more than it.
            if (position + (size_t) blockSize > source[0].size())
                position = 0;
            // The rewind above happens whenever a whole block no longer fits, so the tail shorter
            // than a block is never read: at 48 kHz with 512 frames, the last 256 of 96000 samples
            // are skipped.
            for (int c = 0; c < channels; ++c)
                buffer.copyFrom (c, 0, source[(size_t) c].data() + position, blockSize);
            position += (size_t) blockSize;

            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            // Accumulated negated and averaged per iteration after the loop: a reported change of
            // -4 dB on every block shows as 4 in reduction_dB.
            reductionDb -= processor->compressor.getGainChangeDb();
        }

        const auto frames = (double) state.iterations() * blockSize;
        state.SetItemsProcessed ((int64_t) frames);
        // kIsRate divides by the elapsed time, so this reads as seconds of audio per second of
        // running: 2.0 means twice as fast as real time.
        state.counters["realtime_x"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
        state.counters["reduction_dB"] = reductionDb / (double) state.iterations();
        // os indexes oversamplingChoices directly, so every os value in the argument list must
        // have an entry there.
        state.SetLabel ((juce::String (channels == 1 ? "mono " : "stereo ") + processor->oversamplingChoices[os]
                         + (state.range (4) == 6 ? " auto" : " fixed") + " mix " + juce::String (state.range (5)) + "%")
                            .toStdString());
    }
} // namespace

// ArgsProduct runs every combination: 3 × 2 × 2 × 4 × 2 × 2 = 192 cases, and each call builds and
// prepares its own processor.
BENCHMARK (processBlockBenchmark)
    ->ArgNames ({ "rate", "block", "channels", "os", "release", "mix" })
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 64, 512 }, { 1, 2 }, { 0, 1, 2, 3 }, { 3, 6 }, { 0, 30 } })
    ->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // JUCE is initialised for the whole run before any benchmark builds a processor, and shut down
    // when this goes out of scope after Shutdown.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
