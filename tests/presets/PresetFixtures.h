#pragma once

#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "PresetFiles.h"
#include "TempHome.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

    /** A FIFO that hands the text to every reader that opens it, as a file
        would, so that reading it shows up as content, not as a test that
        hangs for ever. */
    class FifoWithContent
    {
    public:
        FifoWithContent (const juce::File& where, std::string text)
            : path (where.getFullPathName().toStdString())
        {
            if (::mkfifo (path.c_str(), 0644) != 0)
                return;

            writer = std::thread ([this, content = std::move (text)]
            {
                // A reader that opens and closes at once must not kill the
                // process with SIGPIPE.
                sigset_t pipeSignal;
                sigemptyset (&pipeSignal);
                sigaddset (&pipeSignal, SIGPIPE);
                pthread_sigmask (SIG_BLOCK, &pipeSignal, nullptr);

                while (! finished)
                {
                    const int out = ::open (path.c_str(), O_WRONLY); // waits for a reader

                    if (out < 0)
                        break;

                    [[maybe_unused]] const auto written = ::write (out, content.data(), content.size());
                    ::close (out);
                }

                done = true;
            });
        }

        ~FifoWithContent()
        {
            if (! writer.joinable())
                return;

            // A writer waiting for a reader gets one and then sees the end. One
            // that a reader holding the FIFO open let write again and again
            // may wait on a full pipe, so what it wrote is read away until it
            // is done.
            finished = true;
            const int in = ::open (path.c_str(), O_RDONLY | O_NONBLOCK);

            while (in >= 0 && ! done)
            {
                char drained[4096];

                if (::read (in, drained, sizeof drained) <= 0)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }

            writer.join();

            if (in >= 0)
                ::close (in);
        }

        bool exists() const { return writer.joinable(); }

    private:
        std::string path;
        std::atomic<bool> finished { false }, done { false };
        std::thread writer;
    };

    /** Each test starts without a preset folder. */
    class CleanHome : public ::testing::Test
    {
    protected:
        void SetUp() override { TempHome::clear(); }
        void TearDown() override { TempHome::clear(); }
    };
} // namespace PresetFixtures
