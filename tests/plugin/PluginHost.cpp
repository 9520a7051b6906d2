/*
 * Loads the built plug-in through JUCE's format manager for the tests and supplies helpers to set
 * and read its parameters, run audio through it and pump the message loop. A global test
 * environment owns the format manager and caches one description per format. The first lookup for
 * a format loads the bundle's binary and tells it the settings folder before the host scans.
 * load() then creates an instance, asks for a mono or stereo main bus if its channel count
 * differs, and prepares it. Parameters are found by name through a fixed table, and its order
 * gives the index that every other helper takes.
 */
#include "PluginHost.h"

#include "TempHome.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    /** Has the built binary in the bundle keep its window's settings in the
        temporary HOME before the host loads it: the binary reads no
        environment variable, so it is told through the one function it
        exports for this. The binary stays loaded, so every later load by the
        host finds it with the folder set. False (with a failure) when the
        binary cannot be told; it is then not loaded, as its window would
        write the machine-wide settings file. */
    bool keepSettingsInTempHome (const juce::File& bundle)
    {
        // The search is recursive, so a binary anywhere inside the bundle counts; zero or several
        // matches both stop the load.
        const auto binaries = bundle.findChildFiles (juce::File::findFiles, true, "*.so");

        if (binaries.size() != 1)
        {
            ADD_FAILURE() << "no single binary in " << bundle.getFullPathName();
            return false;
        }

        using UseFolder = void (*) (const char*);
        // RTLD_NOW resolves every symbol here, so a binary that cannot link fails now rather than
        // inside the host. The handle is never closed, which is what keeps the binary loaded.
        auto* binary = ::dlopen (binaries[0].getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        // The symbol is looked up only when the open worked, so either failure leaves useFolder
        // null.
        auto* useFolder = binary != nullptr ? reinterpret_cast<UseFolder> (::dlsym (binary, "hexalonUseSettingsFolder")) : nullptr;

        if (useFolder == nullptr)
        {
            ADD_FAILURE() << binaries[0].getFullPathName() << " cannot be told where to keep its settings";
            return false;
        }

        // This must happen before the host creates its instance, since the host's later load
        // reuses this already loaded binary.
        useFolder (TempHome::settingsFolder().getFullPathName().toRawUTF8());
        return true;
    }

    /** The format manager lives from the first load until the tests end,
        while JUCE is still initialised. */
    class HostEnvironment : public ::testing::Environment
    {
    public:
        static HostEnvironment& get()
        {
            // The function-local static registers the environment exactly once; gtest takes
            // ownership of the pointer and calls TearDown after the tests.
            static auto* environment = static_cast<HostEnvironment*> (::testing::AddGlobalTestEnvironment (new HostEnvironment));
            return *environment;
        }

        juce::AudioPluginFormatManager& formats()
        {
            // Created on first use rather than in the constructor, so JUCE is initialised by the
            // time the manager exists.
            if (manager == nullptr)
            {
                manager = std::make_unique<juce::AudioPluginFormatManager>();
                manager->addDefaultFormats();
            }

            return *manager;
        }

        /** The description of the built plug-in in the format, found once. */
        const juce::PluginDescription* description (PluginHost::Format format)
        {
            // A reference into the cache, so the reset below fills the right member.
            auto& found = format == PluginHost::Format::vst3 ? vst3Description : lv2Description;

            // A failed search leaves the cache null, so the next call repeats the whole search,
            // including telling the binary again.
            if (found == nullptr)
            {
                const auto formatName = format == PluginHost::Format::vst3 ? "VST3" : "LV2";

                if (! keepSettingsInTempHome (juce::File (format == PluginHost::Format::vst3 ? HEXALON_VST3_BUNDLE : HEXALON_LV2_BUNDLE)))
                    return nullptr;

                for (auto* pluginFormat : formats().getFormats())
                {
                    // Formats are matched by their JUCE name, the same strings formatName returns.
                    if (pluginFormat->getName() != formatName)
                        continue;

                    juce::OwnedArray<juce::PluginDescription> types;

                    if (format == PluginHost::Format::vst3)
                    {
                        pluginFormat->findAllTypesForFile (types, HEXALON_VST3_BUNDLE);
                    }
                    else
                    {
                        // An LV2 host finds bundles on its search path and
                        // plug-ins by URI.
                        const auto bundleFolder = juce::File (HEXALON_LV2_BUNDLE).getParentDirectory();
                        pluginFormat->searchPathsForPlugins (juce::FileSearchPath (bundleFolder.getFullPathName()), false, false);
                        pluginFormat->findAllTypesForFile (types, HEXALON_LV2_URI);
                    }

                    // Only the first description found is kept; ownership moves out of the
                    // temporary array into the cache.
                    if (! types.isEmpty())
                        found.reset (types.removeAndReturn (0));
                }
            }

            return found.get();
        }

        // Descriptions are dropped before the manager they came from.
        void TearDown() override
        {
            vst3Description.reset();
            lv2Description.reset();
            manager.reset();
        }

    private:
        std::unique_ptr<juce::AudioPluginFormatManager> manager;
        std::unique_ptr<juce::PluginDescription> vst3Description, lv2Description;
    };

    // Registered before the tests run, so TearDown happens inside RUN_ALL_TESTS.
    [[maybe_unused]] const auto& environmentRegistration = HostEnvironment::get();

    using Kind = PluginHost::ExpectedParameter::Kind;
} // namespace

namespace PluginHost
{
    std::string formatName (Format format)
    {
        return format == Format::vst3 ? "VST3" : "LV2";
    }

    std::unique_ptr<juce::AudioPluginInstance> load (Format format, double sampleRate, int blockSize, int channels)
    {
        auto& environment = HostEnvironment::get();
        const auto* description = environment.description (format);

        if (description == nullptr)
        {
            ADD_FAILURE() << "the built " << formatName (format) << " plug-in was not found";
            return {};
        }

        juce::String error;
        auto instance = environment.formats().createPluginInstance (*description, sampleRate, blockSize, error);

        if (instance == nullptr)
        {
            ADD_FAILURE() << formatName (format) << " plug-in did not load: " << error;
            return {};
        }

        // Any count other than 1 asks for stereo.
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

        // The layout is changed only when either main bus differs. If the plug-in refuses, an
        // empty pointer comes back with no failure recorded here, so the caller's null check
        // reports it.
        if (instance->getMainBusNumInputChannels() != channels || instance->getMainBusNumOutputChannels() != channels)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (set);
            layout.outputBuses.add (set);

            if (! instance->setBusesLayout (layout))
                return {};
        }

        // The rate and block size are set before prepareToPlay so the plug-in prepares with them.
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
        return instance;
    }

    //==============================================================================
    const std::vector<ExpectedParameter>& expectedParameters()
    {
        // The order of this table defines the index used by indexOf, parameter, setPlain and
        // parameterValues. Lookups in the host match the first field.
        static const std::vector<ExpectedParameter> parameters {
            { "Wet/Dry %", "Wet/Dry %", Kind::continuous, 0.0f, 100.0f, 0.0001f, 1.0f, 0.0f, "0.0000" },
            { "Input Gain dB", "Input Gain dB", Kind::continuous, -48.0f, 24.0f, 0.1f, 1.8f, 0.0f, "0.0" },
            { "Threshold dB", "Threshold dB", Kind::continuous, -10.0f, 24.0f, 0.001f, 1.0f, -10.0f, "-10.000" },
            { "Ratio", "Ratio", Kind::continuous, 1.0f, 4.0f, 1.0f, 1.0f, 1.0f, "1" },
            { "Attack", "Attack", Kind::continuous, 1.0f, 6.0f, 1.0f, 1.0f, 1.0f, "1" },
            { "Release", "Release", Kind::continuous, 1.0f, 6.0f, 1.0f, 1.0f, 1.0f, "1" },
            { "Makeup Gain dB", "Makeup Gain dB", Kind::continuous, -48.0f, 24.0f, 0.1f, 1.8f, 0.0f, "0.0" },
            { "Sidechain HPF", "Sidechain HPF", Kind::continuous, 1.0f, 5.0f, 1.0f, 1.0f, 1.0f, "1" },
            { "Lift EQ", "Lift EQ", Kind::continuous, 1.0f, 2.0f, 0.0001f, 1.0f, 1.0f, "1.0000" },
            { "Auto Gain", "Auto Gain", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "Off" },
            { "Sidechain", "Sidechain", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "Off" },
            { "TransX Power", "TransX Power", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "Off" },
            { "OverSampling", "Oversampling Factor", Kind::choice, 0.0f, 3.0f, 1.0f, 1.0f, 0.0f, "off" },
        };

        return parameters;
    }

    int indexOf (const char* name)
    {
        const auto& parameters = expectedParameters();

        for (size_t i = 0; i < parameters.size(); ++i)
            if (juce::String (parameters[i].name) == name)
                return (int) i;

        ADD_FAILURE() << "no parameter named " << name;
        // After the failure the first parameter's index is returned, so the caller carries on
        // against index 0.
        return 0;
    }

    juce::AudioProcessorParameter& parameter (juce::AudioPluginInstance& instance, int index)
    {
        const juce::String name (expectedParameters()[(size_t) index].name);

        // The first host parameter whose name matches wins.
        for (auto* candidate : instance.getParameters())
            if (candidate->getName (1024) == name)
                return *candidate;

        ADD_FAILURE() << "the host sees no parameter named " << name;
        // A static parameter outside the plug-in, so callers still get a reference. Values set on
        // it stay between calls and change nothing in the plug-in.
        static juce::AudioParameterFloat missing ("missing", "missing", 0.0f, 1.0f, 0.0f);
        return missing;
    }

    float normalised (Format format, const ExpectedParameter& expected, float plainValue)
    {
        // A plain linear map that ignores interval and skew. For example, -4.5 dB input gain over
        // -48..24 gives 43.5 / 72 ≈ 0.604.
        if (format == Format::lv2)
            return (plainValue - expected.start) / (expected.end - expected.start);

        // For VST3 the skew applies as well: with skew 1.8 the same -4.5 dB gives 0.604^1.8 ≈
        // 0.403.
        const juce::NormalisableRange<float> range (expected.start, expected.end, expected.interval, expected.skew);
        return range.convertTo0to1 (plainValue);
    }

    void setPlain (Format format, juce::AudioPluginInstance& instance, int index, float plainValue)
    {
        const auto& expected = expectedParameters()[(size_t) index];
        parameter (instance, index).setValueNotifyingHost (normalised (format, expected, plainValue));
    }

    std::vector<float> parameterValues (juce::AudioPluginInstance& instance)
    {
        std::vector<float> values;

        // The values are normalised and come in table order, not the host's order.
        for (size_t i = 0; i < expectedParameters().size(); ++i)
            values.push_back (parameter (instance, (int) i).getValue());

        return values;
    }

    //==============================================================================
    void process (juce::AudioPluginInstance& instance,
                  juce::AudioBuffer<float>& audio,
                  const std::function<int()>& nextBlockSize,
                  const std::function<void (int)>& beforeBlock)
    {
        // The block is as wide as the larger of the total input and output counts, so extra buses
        // such as a sidechain get channels too.
        const auto channels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
        // At least one sample, so the buffer is valid even if the reported block size is zero.
        juce::AudioBuffer<float> block (channels, juce::jmax (1, instance.getBlockSize()));
        juce::MidiBuffer midi;

        for (int start = 0; start < audio.getNumSamples();)
        {
            // nextBlockSize is asked once per block and the last block is cut to what remains;
            // 4800 samples at 480 per block makes ten blocks.
            const auto length = juce::jmin (nextBlockSize(), audio.getNumSamples() - start);

            if (beforeBlock)
                beforeBlock (start);

            // Shrinking avoids reallocating, and old contents are not kept because every channel
            // is rewritten below.
            block.setSize (channels, length, false, false, true);

            for (int channel = 0; channel < channels; ++channel)
            {
                // Channels the caller's buffer lacks, such as a sidechain input, are fed silence.
                if (channel < audio.getNumChannels())
                    block.copyFrom (channel, 0, audio, channel, start, length);
                else
                    block.clear (channel, 0, length);
            }

            midi.clear();
            instance.processBlock (block, midi);

            // Only the caller's channels are copied back; any extra output channels are dropped.
            for (int channel = 0; channel < audio.getNumChannels(); ++channel)
                audio.copyFrom (channel, start, block, channel, 0, length);

            start += length;
        }
    }

    juce::AudioBuffer<float> testSignal (int channels, int numSamples, double sampleRate, juce::uint32 seed)
    {
        juce::AudioBuffer<float> audio (channels, numSamples);
        juce::Random random ((juce::int64) seed);
        // Bursts last 50 ms: at 48 kHz, 2400 samples loud and then 2400 quiet.
        const auto burstLength = juce::jmax (1, (int) (sampleRate * 0.05));

        for (int i = 0; i < numSamples; ++i)
        {
            // Even-numbered bursts are loud, so the signal starts loud.
            const auto loud = (i / burstLength) % 2 == 0;
            const auto sine = 0.2f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * i / sampleRate);

            for (int channel = 0; channel < channels; ++channel)
            {
                // Noise is drawn per channel, so channels differ, while the fixed seed makes each
                // run repeat.
                const auto noise = (random.nextFloat() * 2.0f - 1.0f) * (loud ? 0.8f : 0.05f);
                audio.setSample (channel, i, sine + noise);
            }
        }

        return audio;
    }

    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        // Pumps in 10 ms slices. The condition is checked once more at the end, so a change during
        // the last slice still counts.
        while (! condition() && juce::Time::getMillisecondCounter() < end)
            pumpMessages (10);

        return condition();
    }

    void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    float peak (const juce::AudioBuffer<float>& audio)
    {
        float largest = 0.0f;

        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        {
            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                const auto sample = audio.getSample (channel, i);

                // Any NaN or infinity gives infinity, so a test comparing the peak against a limit
                // fails.
                if (! std::isfinite (sample))
                    return std::numeric_limits<float>::infinity();

                largest = juce::jmax (largest, std::abs (sample));
            }
        }

        return largest;
    }
} // namespace PluginHost
