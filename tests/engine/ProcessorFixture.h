/*
 * Builds an OrvidAudioProcessor with a mono or stereo layout and drives it the way a host would.
 * The order of use is: construct, set parameters in plain units, prepare, then process or runSine.
 * The free helpers read the processor's state blob and a channel's peak.
 */
#pragma once

#include "PluginProcessor.h"
#include "ParameterIDs.h"

#include <cmath>
#include <memory>

/** A processor with a chosen layout, prepared like a host would. */
struct ProcessorFixture
{
    /* Any channel count other than 1 gets stereo. */
    explicit ProcessorFixture (int channels = 2)
    {
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor->setBusesLayout (layout);
    }

    void prepare (double rate = 48000.0, int blockSize = 512)
    {
        /* The rate is set before prepareToPlay so that getSampleRate, which runSine relies on,
           returns it. */
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
    }

    /** Sets a parameter to a value in its own range, as the host would. */
    void set (const char* id, float plainValue)
    {
        auto* parameter = processor->parameterState->getParameter (id);
        /* The plain value is mapped through the parameter's own range to the 0..1 value a host
           sends. */
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    /* Reads the atomic plain value that the audio path reads. */
    float raw (const char* id) const { return processor->parameterState->getRawParameterValue (id)->load(); }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    /** Processes numBlocks blocks of a sine, returning the last block. */
    juce::AudioBuffer<float> runSine (float amplitude, float frequencyHz, int numBlocks, int blockSize = 512)
    {
        /* This member carries the phase across blocks and calls, so the sine has no jump. For
           example, at 1000 Hz, 512 samples and 48 kHz, each block advances it by about 67.02 rad. */
        const auto channels = processor->getTotalNumOutputChannels();
        juce::AudioBuffer<float> buffer (channels, blockSize);

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, amplitude * std::sin (phase + 2.0 * juce::MathConstants<double>::pi * frequencyHz * i / processor->getSampleRate()));

            phase += 2.0 * juce::MathConstants<double>::pi * frequencyHz * blockSize / processor->getSampleRate();
            process (buffer);
        }
        return buffer;
    }

    std::unique_ptr<OrvidAudioProcessor> processor = std::make_unique<OrvidAudioProcessor>();
    double phase = 0.0;
};

/** The processor's state blob. */
inline juce::MemoryBlock stateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline float peakOf (const juce::AudioBuffer<float>& buffer, int channel, int start = 0)
{
    /* Gives the largest absolute sample from start to the buffer's end. */
    return buffer.getMagnitude (channel, start, buffer.getNumSamples() - start);
}
