#include "TempHomeFolder.h"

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

        if (const auto* made = ::mkdtemp (pattern))
        {
            homePath() = made;
            ::setenv ("HOME", made, 1);
            ::setenv ("XDG_CONFIG_HOME", (homePath() + "/.config").c_str(), 1);
            ::setenv ("XDG_DATA_HOME", (homePath() + "/.local/share").c_str(), 1);
            // The editor's settings files, machine-wide and per-user alike.
            ::setenv ("HEXALON_SETTINGS_FOLDER", (homePath() + "/settings").c_str(), 1);
            std::atexit (removeHome);
        }

        return homePath();
    }

    const std::string& path() { return homePath(); }
} // namespace TempHomeFolder
