#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if JUCE_LINUX
 #include <linux/capability.h>
 #include <sys/syscall.h>
#endif

#include <algorithm>
#include <iterator>
#include <string>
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

    /** On this thread and for the scope, file permissions bind as they bind
        an ordinary user: a process running as root gives up its right to
        read and write files whatever their permissions (Linux keeps that
        right per thread). The thread stays the files' owner. */
    class PermissionsApply
    {
    public:
        PermissionsApply()
        {
           #if JUCE_LINUX
            if (::syscall (SYS_capget, &header, previous) != 0)
                return;

            __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3] {};
            std::copy (std::begin (previous), std::end (previous), std::begin (reduced));

            for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH })
                reduced[capability / 32].effective &= ~(1u << (capability % 32));

            dropped = ::syscall (SYS_capset, &header, reduced) == 0;
           #endif
        }

        ~PermissionsApply()
        {
           #if JUCE_LINUX
            if (dropped)
                ::syscall (SYS_capset, &header, previous);
           #endif
        }

        PermissionsApply (const PermissionsApply&) = delete;
        PermissionsApply& operator= (const PermissionsApply&) = delete;

    private:
       #if JUCE_LINUX
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct previous[_LINUX_CAPABILITY_U32S_3] {};
        bool dropped = false;
       #endif
    };

    /** The file is made read-only (mode 444) in a folder that stays
        writable, and this thread, for the scope, cannot write it: the way a
        user meets a write-protected preset. The old mode comes back at the
        end of the scope. */
    class ReadOnlyFile
    {
    public:
        explicit ReadOnlyFile (const juce::File& f)
            : path (f.getFullPathName().toStdString())
        {
            struct stat info {};

            if (::stat (path.c_str(), &info) == 0)
            {
                oldMode = (mode_t) (info.st_mode & 07777);
                changed = ::chmod (path.c_str(), 0444) == 0;
            }
        }

        ~ReadOnlyFile()
        {
            if (changed)
                ::chmod (path.c_str(), oldMode);
        }

        /** True when the file was made read-only and this thread really
            cannot open it for writing. */
        bool holds() const
        {
            if (! changed)
                return false;

            const int descriptor = ::open (path.c_str(), O_WRONLY | O_CLOEXEC);

            if (descriptor < 0)
                return true;

            ::close (descriptor);
            return false;
        }

        /** The file's permission bits now. */
        mode_t mode() const
        {
            struct stat info {};
            return ::stat (path.c_str(), &info) == 0 ? (mode_t) (info.st_mode & 07777) : (mode_t) 0;
        }

    private:
        std::string path;
        mode_t oldMode = 0;
        bool changed = false;
        PermissionsApply permissions;
    };
} // namespace WriteFailures
