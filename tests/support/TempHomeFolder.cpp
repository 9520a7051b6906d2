/*
 * Creates a uniquely named folder under /tmp and points HOME and the XDG config and data folders
 * inside it. At exit it deletes that folder with everything in it. The path lives in a
 * function-local static that both path() and removeHome read.
 */
#include "TempHomeFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
    std::string& homePath()
    {
        static std::string path;
        return path;
    }

    void removeHome()
    {
        std::error_code ignored;

        if (! homePath().empty())
            std::filesystem::remove_all (homePath(), ignored);
    }
} // namespace

namespace TempHomeFolder
{
    const std::string& install()
    {
        char pattern[] = "/tmp/hexalon-test-home-XXXXXX";
        // mkdtemp replaces the X's of the local array in place, and the result is copied into
        // homePath before the array goes out of scope.
        const auto* made = ::mkdtemp (pattern);

        // Without a folder of their own the tests would write the real
        // user's files: do not run them.
        if (made == nullptr)
        {
            std::fprintf (stderr, "cannot make a temporary HOME\n");
            std::exit (1);
        }

        homePath() = made;
        ::setenv ("HOME", made, 1);
        ::setenv ("XDG_CONFIG_HOME", (homePath() + "/.config").c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (homePath() + "/.local/share").c_str(), 1);
        std::atexit (removeHome);

        return homePath();
    }

    const std::string& path() { return homePath(); }
} // namespace TempHomeFolder
