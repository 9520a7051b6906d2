#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

/** Ways to make writing fail for a while, as a full disk or a read-only
    folder would, each undone when it goes out of scope. */
namespace WriteFailures
{
    /** Writes past a few bytes come back short, as on a full disk (SIGXFSZ
        ignored, so the write returns instead of killing the process). */
    class DiskFull
    {
    public:
        DiskFull()
        {
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            ::getrlimit (RLIMIT_FSIZE, &previousLimit);
            auto limit = previousLimit;
            limit.rlim_cur = 64;
            armed = ::setrlimit (RLIMIT_FSIZE, &limit) == 0;
        }

        ~DiskFull()
        {
            ::setrlimit (RLIMIT_FSIZE, &previousLimit);
            std::signal (SIGXFSZ, previousHandler);
        }

        bool armed = false;

    private:
        rlimit previousLimit {};
        void (*previousHandler) (int) = SIG_DFL;
    };

    /** The folder can be read but not changed. Root changes read-only
        folders all the same, so a test running as root acts, on this thread
        and for the scope, as an unprivileged user: the folders above are
        opened for passing through and the file-system user is switched. */
    class ReadOnlyFolder
    {
    public:
        explicit ReadOnlyFolder (const juce::File& folder)
        {
            remember (folder, 0555);

            if (::geteuid() == 0)
            {
                for (auto parent = folder.getParentDirectory(); ! parent.isRoot(); parent = parent.getParentDirectory())
                    remember (parent, 0);

                ::setfsuid (65534);
                switchedUser = true;
            }
        }

        ~ReadOnlyFolder()
        {
            if (switchedUser)
                ::setfsuid (0);

            for (auto it = modes.rbegin(); it != modes.rend(); ++it)
                ::chmod (it->first.toRawUTF8(), it->second);
        }

    private:
        /** Keeps the mode to restore; mode 0 adds search rights for everyone. */
        void remember (const juce::File& f, mode_t mode)
        {
            struct stat info {};

            if (::stat (f.getFullPathName().toRawUTF8(), &info) != 0)
                return;

            const auto old = (mode_t) (info.st_mode & 07777);
            modes.emplace_back (f.getFullPathName(), old);
            ::chmod (f.getFullPathName().toRawUTF8(), mode != 0 ? mode : (mode_t) (old | 0111));
        }

        std::vector<std::pair<juce::String, mode_t>> modes;
        bool switchedUser = false;
    };
} // namespace WriteFailures
