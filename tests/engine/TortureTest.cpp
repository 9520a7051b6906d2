// Hostile conditions at class level: corrupt state and preset data, unusable
// preset folders, changing preparations and concurrent use.

#include <gtest/gtest.h>

#include "PresetBox.h"
#include "PresetFiles.h"
#include "ProcessorFixture.h"
#include "StateBlob.h"
#include "TempHome.h"

#include <atomic>
#include <thread>

using namespace ParameterIDs;

namespace
{
    /** A state that differs from the defaults in every parameter and property. */
    juce::MemoryBlock richState()
    {
        ProcessorFixture f;
        f.set (mix, 12.5f);
        f.set (input, -3.0f);
        f.set (threshold, 7.0f);
        f.set (ratio, 3.0f);
        f.set (attack, 4.0f);
        f.set (release, 6.0f);
        f.set (makeup, 2.5f);
        f.set (sideChainFilter, 2.0f);
        f.set (lift, 1.7f);
        f.set (autoGain, 1.0f);
        f.set (sideChain, 1.0f);
        f.set (transX, 1.0f);
        f.set (oversampling, 1.0f);
        f.processor->parameterState->state.setProperty (StateIDs::currentPreset, "Rich", nullptr);
        return stateOf (*f.processor);
    }

    /** Bytes that are a random mutation of the valid blob. */
    juce::MemoryBlock mutate (const juce::MemoryBlock& valid, juce::Random& random)
    {
        juce::MemoryBlock bytes (valid);
        auto* data = static_cast<juce::uint8*> (bytes.getData());

        switch (random.nextInt (4))
        {
            case 0: // flip one to eight bits
                for (int i = 0, n = 1 + random.nextInt (8); i < n; ++i)
                    data[random.nextInt ((int) bytes.getSize())] ^= (juce::uint8) (1 << random.nextInt (8));
                break;
            case 1: // cut short
                bytes.setSize ((size_t) random.nextInt ((int) bytes.getSize()));
                break;
            case 2: // overwrite a run with random bytes
            {
                const auto start = random.nextInt ((int) bytes.getSize());
                for (int i = start; i < juce::jmin ((int) bytes.getSize(), start + 1 + random.nextInt (16)); ++i)
                    data[i] = (juce::uint8) random.nextInt (256);
                break;
            }
            default: // pure noise of a random length
                bytes.setSize ((size_t) random.nextInt (600));
                for (size_t i = 0; i < bytes.getSize(); ++i)
                    static_cast<juce::uint8*> (bytes.getData())[i] = (juce::uint8) random.nextInt (256);
                break;
        }
        return bytes;
    }
} // namespace

TEST (Torture, CorruptStateBlobsLeaveTheStateExactlyAsItWas)
{
    const auto valid = richState();
    ProcessorFixture f;
    f.set (threshold, 3.0f);
    const auto before = stateOf (*f.processor);

    juce::Random random (2024);
    int accepted = 0;

    for (int i = 0; i < 5000; ++i)
    {
        const auto bytes = mutate (valid, random);
        f.processor->setStateInformation (bytes.getData(), (int) bytes.getSize());
        const auto after = stateOf (*f.processor);

        if (after != before)
        {
            // Only a complete tree may get in; it must then read back as itself.
            ++accepted;
            EXPECT_TRUE (StateBlob::read (bytes.getData(), bytes.getSize()).isValid()) << "mutation " << i;
            f.processor->setStateInformation (before.getData(), (int) before.getSize());
            ASSERT_EQ (stateOf (*f.processor), before);
        }
    }

    // Flips inside a value or a name still make a complete tree; those are
    // states like any other. Everything else must have been refused.
    EXPECT_LT (accepted, 2500);
}

TEST (Torture, CorruptPresetFilesChangeNothing)
{
    TempHome::clear();
    OrvidAudioProcessor processor;
    auto& presets = *processor.presetManager;

    const auto good = presets.presetRoot.getChildFile ("User").getChildFile ("Good.rcp");
    ASSERT_TRUE (good.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (presets.savePresetInternal (good));
    juce::MemoryBlock xml;
    good.loadFileAsData (xml);
    const auto blob = richState();

    const auto before = stateOf (processor);
    const auto target = presets.presetRoot.getChildFile ("User").getChildFile ("Broken.rcp");

    juce::Random random (99);
    for (int i = 0; i < 1500; ++i)
    {
        const auto bytes = mutate (i % 2 == 0 ? xml : blob, random);
        ASSERT_TRUE (target.replaceWithData (bytes.getData(), bytes.getSize()));

        if (presets.loadPreset (target))
        {
            // A mutation that is still a readable preset: put the state back.
            processor.setStateInformation (before.getData(), (int) before.getSize());
            continue;
        }

        ASSERT_EQ (stateOf (processor), before) << "mutation " << i;
    }
    TempHome::clear();
}

TEST (Torture, UnusablePresetFolderLeavesThePlugInUsable)
{
    struct Case { const char* what; };
    for (auto c : { Case { "file where the folder should be" }, Case { "file where the parent should be" } })
    {
        SCOPED_TRACE (c.what);
        TempHome::clear();
        const auto folder = PresetFiles::presetFolder();
        const auto blocker = juce::String (c.what).contains ("parent") ? folder.getParentDirectory() : folder;
        ASSERT_TRUE (blocker.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

        ProcessorFixture f;
        EXPECT_FALSE (f.processor->presetManager->savePresetInternal (folder.getChildFile ("User").getChildFile ("X.rcp")));
        EXPECT_TRUE (blocker.existsAsFile()) << "nothing of the user's is removed";

        f.set (threshold, 20.0f);
        f.prepare();
        const auto out = f.runSine (0.5f, 1000.0f, 20);
        EXPECT_LT (f.processor->compressor.getGainChangeDb(), -1.0f);
        EXPECT_GT (peakOf (out, 0), 0.0f);

        const auto state = stateOf (*f.processor);
        OrvidAudioProcessor other;
        other.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_FLOAT_EQ (other.parameterState->getRawParameterValue (threshold)->load(), 20.0f);
    }
    TempHome::clear();
}

TEST (Torture, RepreparingWithNewRatesAndBlockSizesKeepsWorking)
{
    ProcessorFixture f;
    f.set (threshold, 15.0f);
    f.set (oversampling, 3.0f);
    juce::Random random (5);

    struct Preparation { double rate; int block; };
    for (auto p : { Preparation { 44100.0, 512 }, Preparation { 192000.0, 64 }, Preparation { 22050.0, 1 },
                    Preparation { 96000.0, 4096 }, Preparation { 48000.0, 17 }, Preparation { 8000.0, 333 } })
    {
        SCOPED_TRACE (juce::String (p.rate) + " Hz / " + juce::String (p.block));
        f.prepare (p.rate, p.block);
        for (int os = 0; os < 4; ++os)
        {
            f.set (oversampling, (float) os);
            for (int b = 0; b < 8; ++b)
            {
                // Hosts may send more or fewer samples than announced.
                const int size = random.nextInt (p.block * 3 + 2);
                juce::AudioBuffer<float> buffer (2, size);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < size; ++i)
                        buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
                f.process (buffer);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < size; ++i)
                        ASSERT_TRUE (std::abs (buffer.getSample (c, i)) < 20.0f);
            }
        }
        f.processor->releaseResources();
    }
}

TEST (Torture, AudioKeepsRunningWhileAnotherThreadAutomatesAndSwapsState)
{
    ProcessorFixture f;
    f.prepare (48000.0, 256);
    const auto saved = richState();

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, badSamples { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (1);
        while (running)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, 0.8f * (random.nextFloat() * 2.0f - 1.0f));
            f.processor->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    // The loudest legal chain: +24 dB in, +1 dB core, a +6 dB
                    // bell, +24 dB makeup and +4.75 dB automatic makeup on a
                    // transient the attack lets through is about 2000.
                    if (! std::isfinite (buffer.getSample (c, i)) || std::abs (buffer.getSample (c, i)) > 1.0e4f)
                        ++badSamples;
            ++blocks;
        }
    });

    juce::Random random (2);
    const auto& parameters = f.processor->getParameters();
    // About two seconds of automation and state swaps, and in any case
    // until the audio thread has run a good number of blocks meanwhile,
    // however little of the machine it gets (giving up after a minute).
    const auto start = juce::Time::getMillisecondCounter();
    const auto elapsed = [start] { return juce::Time::getMillisecondCounter() - start; };

    while ((elapsed() < 2000 || blocks.load() <= 10) && elapsed() < 60000)
    {
        for (int i = 0; i < 20; ++i)
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());

        juce::MemoryBlock state;
        f.processor->getStateInformation (state);
        const auto& chosen = random.nextBool() ? saved : state;
        f.processor->setStateInformation (chosen.getData(), (int) chosen.getSize());
    }

    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), 10);
    EXPECT_EQ (badSamples.load(), 0);
}
