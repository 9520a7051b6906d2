#include "HostXErrorHandler.h"
#include "PluginHost.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace PluginHost;
using Kind = ExpectedParameter::Kind;

namespace
{
    const juce::StringArray oversamplingChoices { "off", "2x", "4x", "8x" };
    const std::vector<double> sampleRates { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };

    /** The latency of JUCE's 2x, 4x or 8x half-band IIR oversampler in whole
        samples, truncated: what the plug-in must tell its host. */
    int expectedLatency (int choice)
    {
        if (choice == 0)
            return 0;

        juce::dsp::Oversampling<float> oversampling (2, (size_t) choice,
                                                     juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                                     true, false);
        return (int) oversampling.getLatencyInSamples();
    }

    /** The latency the host knows once its message loop has delivered what
        the plug-in posted (VST3 reports latency changes asynchronously). */
    int reportedLatency (juce::AudioPluginInstance& plugin, int expected)
    {
        pumpUntil ([&] { return plugin.getLatencySamples() == expected; });
        return plugin.getLatencySamples();
    }

    /** Chooses an oversampling factor the way a user does in a host: by the
        label of its menu entry. */
    void chooseOversampling (juce::AudioPluginInstance& plugin, int choice)
    {
        auto& os = parameter (plugin, indexOf ("OverSampling"));
        os.setValueNotifyingHost (os.getValueForText (oversamplingChoices[choice]));
    }

    void runBlocks (juce::AudioPluginInstance& plugin, int numBlocks)
    {
        auto audio = testSignal (plugin.getMainBusNumOutputChannels(), numBlocks * plugin.getBlockSize(), plugin.getSampleRate());
        process (plugin, audio, [&] { return plugin.getBlockSize(); });
    }

    float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float largest = 0.0f;

        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
                largest = juce::jmax (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));

        return largest;
    }

    class HostedPlugin : public ::testing::TestWithParam<Format>
    {
    protected:
        Format format() const { return GetParam(); }
    };

    std::string nameOf (const ::testing::TestParamInfo<Format>& info) { return formatName (info.param); }
} // namespace

//==============================================================================
TEST_P (HostedPlugin, ShowsItsNameNoMidiAndTheThirteenParameters)
{
    auto plugin = load (format());
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "HexalonV3");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_FALSE (plugin->isMidiEffect());

    // Besides the thirteen, each wrapper gives the host its own bypass switch.
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    ASSERT_EQ (plugin->getParameters().size(), 14);

    juce::StringArray seen, expected;

    for (auto* candidate : plugin->getParameters())
        if (candidate != bypass)
            seen.add (candidate->getName (1024));

    for (const auto& wanted : expectedParameters())
        expected.add (wanted.name);

    if (format() == Format::vst3)
    {
        EXPECT_EQ (seen, expected);
        EXPECT_EQ (plugin->getParameters().getLast(), bypass);
    }
    else
    {
        // lv2:Parameter has no order: the host lists them as it likes.
        seen.sort (false);
        expected.sort (false);
        EXPECT_EQ (seen, expected);
    }

    for (size_t index = 0; index < expectedParameters().size(); ++index)
    {
        const auto& wanted = expectedParameters()[index];
        SCOPED_TRACE (wanted.name);
        auto& param = parameter (*plugin, (int) index);
        const auto defaultValue = normalised (format(), wanted, wanted.defaultValue);

        EXPECT_NEAR (param.getDefaultValue(), defaultValue, 1.0e-6f);
        EXPECT_NEAR (param.getValue(), defaultValue, 1.0e-6f);

        // LV2 hosts make their own texts for numbers and have no labels.
        if (format() == Format::vst3)
        {
            EXPECT_EQ (param.getLabel(), wanted.label);
            EXPECT_EQ (param.getText (param.getDefaultValue(), 1024), wanted.defaultText);
        }

        if (wanted.kind == Kind::toggle)
        {
            EXPECT_TRUE (param.isDiscrete());
            EXPECT_EQ (param.getNumSteps(), 2);
            EXPECT_EQ (param.getText (0.0f, 1024), "Off");
            EXPECT_EQ (param.getText (1.0f, 1024), "On");
        }
        else if (wanted.kind == Kind::choice)
        {
            EXPECT_TRUE (param.isDiscrete());
            EXPECT_EQ (param.getNumSteps(), 4);

            for (int choice = 0; choice < 4; ++choice)
            {
                SCOPED_TRACE (oversamplingChoices[choice]);
                EXPECT_EQ (param.getText ((float) choice / 3.0f, 1024), oversamplingChoices[choice]);
                EXPECT_NEAR (param.getValueForText (oversamplingChoices[choice]), (float) choice / 3.0f, 1.0e-6f);
            }
        }
    }

    if (format() == Format::vst3)
    {
        // JUCE's texts away from the defaults, through the skew and the steps.
        const struct
        {
            const char* name;
            float value;
            const char* text;
        } texts[] = {
            { "Input Gain dB", 0.5f, "1.0" },
            { "Makeup Gain dB", 1.0f, "24.0" },
            { "Threshold dB", 1.0f, "24.000" },
            { "Ratio", 2.0f / 3.0f, "3" },
            { "Release", 1.0f, "6" },
            { "Wet/Dry %", 0.5f, "50.0000" },
            { "Lift EQ", 0.25f, "1.2500" },
        };

        for (const auto& text : texts)
            EXPECT_EQ (parameter (*plugin, indexOf (text.name)).getText (text.value, 1024), text.text) << text.name;
    }
}

TEST_P (HostedPlugin, TellsTheHostTheLatencyOfEachOversamplingChoice)
{
    // 4x must be told apart from 2x (8x and 4x both truncate to 4 samples).
    ASSERT_LT (0, expectedLatency (1));
    ASSERT_LT (expectedLatency (1), expectedLatency (2));
    ASSERT_LE (expectedLatency (2), expectedLatency (3));

    // Chosen before playback starts. An LV2 host hands the choice over and
    // reads the latency port while the plug-in runs: it knows after a block.
    for (int choice = 0; choice < 4; ++choice)
    {
        SCOPED_TRACE (oversamplingChoices[choice]);
        auto plugin = load (format());
        ASSERT_NE (plugin, nullptr);

        chooseOversampling (*plugin, choice);
        plugin->releaseResources();
        plugin->prepareToPlay (48000.0, 512);

        if (format() == Format::lv2)
            runBlocks (*plugin, 1);

        EXPECT_EQ (reportedLatency (*plugin, expectedLatency (choice)), expectedLatency (choice));
        EXPECT_EQ (parameter (*plugin, indexOf ("OverSampling")).getCurrentValueAsText(), oversamplingChoices[choice]);
    }

    // Changed while audio runs.
    auto plugin = load (format());
    ASSERT_NE (plugin, nullptr);
    runBlocks (*plugin, 8);
    EXPECT_EQ (reportedLatency (*plugin, 0), 0);

    for (const auto choice : { 2, 3, 1, 0, 2 })
    {
        SCOPED_TRACE (oversamplingChoices[choice]);
        chooseOversampling (*plugin, choice);
        runBlocks (*plugin, 2);
        EXPECT_EQ (reportedLatency (*plugin, expectedLatency (choice)), expectedLatency (choice));
    }
}

TEST_P (HostedPlugin, ABypassedProjectReportsTheLatencyOfItsSettingsAndDelaysTheAudioByIt)
{
    // Bypassed while running at 4x, then saved; the project reopens into an
    // instance prepared at "off" that stays bypassed. Both must report the
    // latency of 4x and hand the audio back delayed by exactly that, the
    // reopened one from its first block on.
    const auto latency = expectedLatency (2);

    const auto impulseComesBackDelayed = [&] (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> audio (2, 1024);
        audio.clear();
        audio.setSample (0, 0, 1.0f);
        audio.setSample (1, 0, -0.5f);
        process (plugin, audio, [] { return 256; });

        EXPECT_EQ (reportedLatency (plugin, latency), latency);

        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            ASSERT_EQ (audio.getSample (0, i), i == latency ? 1.0f : 0.0f) << "sample " << i;
            ASSERT_EQ (audio.getSample (1, i), i == latency ? -0.5f : 0.0f) << "sample " << i;
        }
    };

    auto original = load (format());
    ASSERT_NE (original, nullptr);
    chooseOversampling (*original, 2);
    runBlocks (*original, 4);
    auto* bypass = original->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);

    // Silence first, so that what the delay still holds of the signal is gone.
    juce::AudioBuffer<float> silence (2, 1024);
    silence.clear();
    process (*original, silence, [] { return 256; });

    {
        SCOPED_TRACE ("bypassed while running");
        impulseComesBackDelayed (*original);
    }

    juce::MemoryBlock state;
    original->getStateInformation (state);

    auto reopened = load (format());
    ASSERT_NE (reopened, nullptr);
    ASSERT_EQ (reportedLatency (*reopened, 0), 0);
    reopened->setStateInformation (state.getData(), (int) state.getSize());
    reopened->getBypassParameter()->setValueNotifyingHost (1.0f); // the host's own switch, restored by the host

    {
        SCOPED_TRACE ("reopened bypassed");
        impulseComesBackDelayed (*reopened);
    }
}

TEST_P (HostedPlugin, StateRestoredIntoAFreshInstanceGivesTheSameParametersAndAudio)
{
    const std::pair<const char*, float> settings[] = {
        { "Wet/Dry %", 25.5f }, { "Input Gain dB", 6.3f }, { "Threshold dB", 12.345f },
        { "Ratio", 3.0f }, { "Attack", 4.0f }, { "Release", 6.0f },
        { "Makeup Gain dB", -3.2f }, { "Sidechain HPF", 4.0f }, { "Lift EQ", 1.75f },
        { "Auto Gain", 1.0f }, { "Sidechain", 1.0f }, { "TransX Power", 1.0f }, { "OverSampling", 2.0f },
    };

    const auto configure = [&] (juce::AudioPluginInstance& plugin)
    {
        for (const auto& [name, value] : settings)
            setPlain (format(), plugin, indexOf (name), value);
    };

    // Set up and played for a moment (an LV2 host hands parameter changes
    // over while the plug-in runs), then saved as a host saves a project.
    auto original = load (format());
    ASSERT_NE (original, nullptr);
    configure (*original);
    runBlocks (*original, 4);

    juce::MemoryBlock state;
    original->getStateInformation (state);

    auto restored = load (format());
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    // The restored instance sounds like one that was given the settings.
    auto configured = load (format());
    ASSERT_NE (configured, nullptr);
    configure (*configured);

    auto restoredAudio = testSignal (2, 24000, 48000.0);
    auto configuredAudio = restoredAudio;
    process (*restored, restoredAudio, [] { return 256; });
    process (*configured, configuredAudio, [] { return 256; });

    EXPECT_LT (peak (restoredAudio), 100.0f);
    EXPECT_GT (peak (restoredAudio), 0.01f);
    EXPECT_LE (largestDifference (restoredAudio, configuredAudio), 1.0e-6f);
    EXPECT_EQ (reportedLatency (*restored, expectedLatency (2)), expectedLatency (2));

    // The host shows the restored values (an LV2 plug-in tells them while it
    // runs, which it just did); they arrive through the message loop.
    pumpUntil ([&]
    {
        for (const auto& [name, value] : settings)
            if (const auto index = indexOf (name);
                std::abs (parameter (*restored, index).getValue() - parameter (*original, index).getValue()) > 1.0e-6f)
                return false;

        return true;
    });

    for (const auto& [name, value] : settings)
    {
        const auto index = indexOf (name);
        const auto expected = normalised (format(), expectedParameters()[(size_t) index], value);
        EXPECT_NEAR (parameter (*original, index).getValue(), expected, 1.0e-4f) << name;
        EXPECT_NEAR (parameter (*restored, index).getValue(), parameter (*original, index).getValue(), 1.0e-6f) << name;
    }
}

TEST_P (HostedPlugin, RandomAutomationOfEveryParameterKeepsTheOutputFiniteAndBounded)
{
    auto plugin = load (format());
    ASSERT_NE (plugin, nullptr);

    juce::Random random (20240611);
    const int numParameters = (int) expectedParameters().size();

    const auto setRandomValue = [&] (int index)
    {
        // Edges of the ranges now and then, as automation curves reach them.
        const auto pick = random.nextInt (8);
        const auto value = pick == 0 ? 0.0f : (pick == 1 ? 1.0f : random.nextFloat());
        parameter (*plugin, index).setValueNotifyingHost (value);
    };

    for (int run = 0; run < 5; ++run)
    {
        const auto rate = sampleRates[(size_t) random.nextInt ((int) sampleRates.size())];
        const int maxBlockSizes[] = { 32, 256, 1024 };
        const auto maxBlockSize = maxBlockSizes[random.nextInt (3)];
        SCOPED_TRACE ("run " + std::to_string (run) + " at " + std::to_string (rate) + " Hz");

        // Between runs: transport stopped, settings changed, prepared anew.
        plugin->releaseResources();

        for (int index = 0; index < numParameters; ++index)
            setRandomValue (index);

        plugin->setRateAndBufferSizeDetails (rate, maxBlockSize);
        plugin->prepareToPlay (rate, maxBlockSize);

        // Within a run: a few parameters move before every block.
        auto audio = testSignal (2, (int) (rate * 0.3), rate, (juce::uint32) run + 7);
        process (
            *plugin, audio, [&] { return 1 + random.nextInt (maxBlockSize); },
            [&] (int)
            {
                for (int changes = random.nextInt (4); --changes >= 0;)
                    setRandomValue (random.nextInt (numParameters));
            });

        EXPECT_LT (peak (audio), 1000.0f);
    }
}

TEST_P (HostedPlugin, EditorOpensAndClosesInAHostWindowWhileAudioRuns)
{
    // JUCE's LV2 client and host together crash about once in thirty runs of
    // this case under load, inside JUCE's event-loop hand-over; JUCE's VST3
    // host now and then runs a resize it posted from its X embedding after
    // that embedding was deleted with the closed editor. ctest runs these
    // cases on their own through a wrapper that repeats a case once after a
    // crash (PluginTests.cmake), so a crash every time still fails.
    if (juce::SystemStats::getEnvironmentVariable ("HEXALON_RUN_EDITOR_CASE", {}).isEmpty())
        GTEST_SKIP() << "run by the Vst3Editor and Lv2Editor tests";

    auto plugin = load (format());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        const auto signal = testSignal (2, 512, 48000.0);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;

        while (running.load())
        {
            block.makeCopyOf (signal, true);
            plugin->processBlock (block, midi);

            if (! std::isfinite (peak (block)))
                finite = false;

            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    installHostXErrorHandler();

    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE ("opening " + std::to_string (i + 1));
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // The plug-in's view is made once the host's window is on screen.
        editor->setVisible (true);
        editor->addToDesktop (0);
        pumpMessages (100);

        EXPECT_EQ (editor->getWidth(), 900);
        EXPECT_EQ (editor->getHeight(), 506);

        // A host closes the view as a user does: sometimes before the view has settled.
        if (i % 2 == 1)
            pumpMessages (50);

        plugin->editorBeingDeleted (editor.get());
        editor.reset();
    }

    // However little of a busy machine the audio thread got meanwhile.
    EXPECT_TRUE (pumpUntil ([&] { return blocks.load() > 10; }));
    running = false;
    audio.join();
    EXPECT_TRUE (finite.load());

    // The window kept its settings where the test process told it to.
    EXPECT_TRUE (TempHome::settingsFolder().getChildFile ("HexalonV3.settings").existsAsFile());
}

TEST_P (HostedPlugin, EditorTakesTheLargestSizeInsideTheHostsFrameAndReopensAtIt)
{
    // Runs with the other editor case of its format (see above).
    if (juce::SystemStats::getEnvironmentVariable ("HEXALON_RUN_EDITOR_CASE", {}).isEmpty())
        GTEST_SKIP() << "run by the Vst3Editor and Lv2Editor tests";

    auto plugin = load (format());
    ASSERT_NE (plugin, nullptr);
    installHostXErrorHandler();

    // The window's sizes: widths 450 to 1350, each with its one height
    // (rounded, which JUCE's VST3 wrapper keeps as it is).
    const auto heightFor = [] (int width) { return (width * 506 + 450) / 900; };
    const auto largestInside = [&] (juce::Rectangle<int> frame)
    {
        auto width = 1350;
        while (width > 450 && (width > frame.getWidth() || heightFor (width) > frame.getHeight()))
            --width;
        return juce::Rectangle<int> (width, heightFor (width));
    };

    const auto settingsFile = TempHome::settingsFolder().getChildFile ("HexalonV3.settings");
    const auto storedWidth = [&]
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return juce::roundToInt (juce::PropertiesFile (settingsFile, options).getDoubleValue ("sizeRatio") * 900.0);
    };

    const auto open = [&]
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());

        if (editor != nullptr)
        {
            editor->setVisible (true);
            editor->addToDesktop (0);
            pumpMessages (100);
        }

        return editor;
    };

    const auto close = [&] (std::unique_ptr<juce::AudioProcessorEditor>& editor)
    {
        plugin->editorBeingDeleted (editor.get());
        editor.reset();
    };

    // JUCE's LV2 host offers sizes like these.
    for (const auto offer : { juce::Rectangle<int> (1200, 700), juce::Rectangle<int> (1000, 300) })
    {
        SCOPED_TRACE (offer.toString().toStdString());
        settingsFile.deleteFile();

        auto editor = open();
        ASSERT_NE (editor, nullptr);
        editor->setSize (offer.getWidth(), offer.getHeight());
        pumpMessages (100);

        // A VST3 host's frame may end up smaller than offered (JUCE's VST3
        // wrapper rounds the shape itself); an LV2 host's keeps the offer.
        const auto frame = editor->getLocalBounds();
        EXPECT_LE (frame.getWidth(), offer.getWidth());
        EXPECT_LE (frame.getHeight(), offer.getHeight());
        close (editor);

        // The window remembered the width it took: the largest inside the
        // frame, which is the largest inside the offer but for the wrapper's
        // rounding.
        const auto taken = largestInside (frame);
        EXPECT_EQ (storedWidth(), taken.getWidth());
        EXPECT_NEAR (taken.getWidth(), largestInside (offer).getWidth(), 1);

        // Reopened, it comes back at exactly that size, and the frame with it.
        auto reopened = open();
        ASSERT_NE (reopened, nullptr);
        EXPECT_EQ (reopened->getWidth(), taken.getWidth());
        EXPECT_EQ (reopened->getHeight(), taken.getHeight());
        close (reopened);
    }

    // Later windows open at the base size again.
    settingsFile.deleteFile();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::Values (Format::vst3, Format::lv2), nameOf);

//==============================================================================
namespace
{
    class HostedAudio : public ::testing::TestWithParam<std::tuple<Format, int>>
    {
    protected:
        Format format() const { return std::get<0> (GetParam()); }
        int rateIndex() const { return std::get<1> (GetParam()); }
        double sampleRate() const { return sampleRates[(size_t) rateIndex()]; }

        /** The test signal through a fresh instance with constant settings and
            AutoGain off, fed in blocks of the given size (0: varying sizes up to
            512). Empty when the format cannot give the plug-in this layout.
            The automatic release (on at the first three rates) adapts from
            block to block as if the audio came in one piece. A raised Lift
            bell stays out: a low-frequency single-precision biquad, it turns
            the last-bit differences of the oversampling filters' block
            handling into round-off noise near -70 dB at the high rates. */
        juce::AudioBuffer<float> render (int channels, int blockSize)
        {
            const auto maxBlockSize = blockSize > 0 ? blockSize : 512;
            auto plugin = load (format(), sampleRate(), maxBlockSize, channels);

            if (plugin == nullptr)
                return {};

            // Each rate runs another oversampling choice, side-chain mode and release.
            const std::pair<const char*, float> settings[] = {
                { "Wet/Dry %", 20.0f }, { "Input Gain dB", 6.0f }, { "Threshold dB", 12.0f },
                { "Ratio", 3.0f }, { "Attack", 2.0f }, { "Release", rateIndex() < 3 ? 6.0f : 3.0f },
                { "Makeup Gain dB", 3.0f }, { "Sidechain HPF", 2.0f }, { "Lift EQ", 1.0f },
                { "Auto Gain", 0.0f }, { "Sidechain", (float) (rateIndex() % 2) }, { "TransX Power", 1.0f },
                { "OverSampling", (float) (rateIndex() % 4) },
            };

            for (const auto& [name, value] : settings)
                setPlain (format(), *plugin, indexOf (name), value);

            auto audio = testSignal (channels, (int) (sampleRate() * 0.25), sampleRate());
            juce::Random sizes (99);
            process (*plugin, audio, [&] { return blockSize > 0 ? blockSize : 1 + sizes.nextInt (maxBlockSize); });
            return audio;
        }
    };

    std::string audioCaseName (const ::testing::TestParamInfo<std::tuple<Format, int>>& info)
    {
        return formatName (std::get<0> (info.param)) + "_" + std::to_string ((int) sampleRates[(size_t) std::get<1> (info.param)]);
    }
} // namespace

TEST_P (HostedAudio, OutputIsFiniteBoundedAndTheSameForEveryBlockSize)
{
    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (channels == 1 ? "mono" : "stereo");
        const auto reference = render (channels, 512);

        if (reference.getNumChannels() == 0)
        {
            // JUCE's LV2 host offers only the plug-in's fixed stereo ports.
            EXPECT_TRUE (format() == Format::lv2 && channels == 1) << "the layout was refused";
            continue;
        }

        const auto referencePeak = peak (reference);
        ASSERT_LT (referencePeak, 16.0f);
        ASSERT_GT (referencePeak, 0.05f);

        for (const auto blockSize : { 1, 17, 64, 4096, 0 })
        {
            SCOPED_TRACE (blockSize > 0 ? "blocks of " + std::to_string (blockSize) : std::string ("blocks of varying size"));
            const auto output = render (channels, blockSize);
            ASSERT_EQ (output.getNumSamples(), reference.getNumSamples());

            EXPECT_LT (peak (output), 16.0f);
            EXPECT_LE (largestDifference (output, reference), 1.0e-5f * referencePeak);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndFormats, HostedAudio,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::lv2), ::testing::Range (0, 5)),
                          audioCaseName);
