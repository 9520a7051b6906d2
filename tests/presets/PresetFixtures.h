#pragma once

#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "PresetFiles.h"
#include "TempHome.h"

#include <vector>

namespace PresetFixtures
{
    /** Creates the files (paths relative to root, "/" between folders),
        with their folders; every file holds the given text. */
    inline void createFiles (const juce::File& root, const std::vector<const char*>& relativePaths,
                             const juce::String& content = {})
    {
        for (const auto* path : relativePaths)
        {
            const auto file = root.getChildFile (path);
            ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk()) << path;

            if (content.isEmpty())
                ASSERT_TRUE (file.create().wasOk()) << path;
            else
                ASSERT_TRUE (file.replaceWithText (content)) << path;
        }
    }

    inline juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    inline std::string textOf (const juce::File& file)
    {
        const auto block = bytesOf (file);
        return { static_cast<const char*> (block.getData()), block.getSize() };
    }

    /** The parameter's value in its own range. */
    inline float valueOf (OrvidAudioProcessor& processor, const char* id)
    {
        return processor.parameterState->getRawParameterValue (id)->load();
    }

    /** Moves a parameter as a host or the editor would. */
    inline void setValue (OrvidAudioProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.parameterState->getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** Each test starts without a preset folder. */
    class CleanHome : public ::testing::Test
    {
    protected:
        void SetUp() override { TempHome::clear(); }
        void TearDown() override { TempHome::clear(); }
    };
} // namespace PresetFixtures
