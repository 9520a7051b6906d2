#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <string>

/** A small DAW: loads the built plug-in through JUCE's format manager and
    drives it through the host interface only. */
namespace PluginHost
{
    enum class Format
    {
        vst3,
        lv2
    };

    std::string formatName (Format format);

    /** A fresh instance of the built plug-in with the given channel count on
        its main input and output, prepared for the rate and block size. Null
        (with a test failure) when the format cannot load it. */
    std::unique_ptr<juce::AudioPluginInstance> load (Format format,
                                                     double sampleRate = 48000.0,
                                                     int blockSize = 512,
                                                     int channels = 2);

    //==============================================================================
    /** One host parameter as the plug-in's layout defines it. */
    struct ExpectedParameter
    {
        enum class Kind
        {
            continuous,
            toggle,
            choice
        };

        const char* name;
        const char* label;
        Kind kind;
        float start, end, interval, skew;
        float defaultValue;
        const char* defaultText; // JUCE's text for the default value
    };

    /** The thirteen parameters in host order. */
    const std::vector<ExpectedParameter>& expectedParameters();

    /** The host parameter with the name of expectedParameters()[index]. LV2 has
        no parameter order, so parameters are found by name. */
    juce::AudioProcessorParameter& parameter (juce::AudioPluginInstance& instance, int index);

    /** The normalised value the host uses for a plain value. VST3 carries
        JUCE's own normalisation (skew and all); LV2 parameters are plain
        values that the host maps linearly onto 0..1. */
    float normalised (Format format, const ExpectedParameter& expected, float plainValue);

    /** Sets a parameter to a plain value through the host interface. */
    void setPlain (Format format, juce::AudioPluginInstance& instance, int index, float plainValue);

    /** Index of the named parameter in expectedParameters(). */
    int indexOf (const char* name);

    /** Every parameter's normalised value as the host sees it. */
    std::vector<float> parameterValues (juce::AudioPluginInstance& instance);

    //==============================================================================
    /** Runs the plug-in over the whole buffer in place, in blocks whose sizes
        nextBlockSize returns; beforeBlock is called with the start sample of
        each block. */
    void process (juce::AudioPluginInstance& instance,
                  juce::AudioBuffer<float>& audio,
                  const std::function<int()>& nextBlockSize,
                  const std::function<void (int)>& beforeBlock = {});

    /** A deterministic test signal: noise bursts over a low sine, loud enough
        to make the compressor work. */
    juce::AudioBuffer<float> testSignal (int channels, int numSamples, double sampleRate, juce::uint32 seed = 1);

    /** Lets the host's message loop deliver what the plug-in posted to it. */
    void pumpMessages (int milliseconds);

    /** Runs the host's message loop until the condition holds, for at most
        the time given (generous: a busy machine is slow, and a passing wait
        ends as soon as the condition holds); returns the condition. */
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 30000);

    /** Largest absolute sample; infinity when any sample is not finite. */
    float peak (const juce::AudioBuffer<float>& audio);
} // namespace PluginHost
