#include "TempHome.h"

#include <cstdlib>
#include <string>

namespace
{
    std::string& homePath()
    {
        static std::string path;
        return path;
    }

    void removeHome()
    {
        if (! homePath().empty())
            juce::File (homePath()).deleteRecursively();
    }
} // namespace

namespace TempHome
{
    void installForProcess()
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
    }

    juce::File folder() { return juce::File (homePath()); }

    void clear()
    {
        for (const auto& entry : folder().findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
            entry.deleteRecursively();

        for (const auto& entry : folder().findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
            entry.deleteRecursively();
    }
} // namespace TempHome
