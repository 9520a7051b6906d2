#include "TempHome.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if HEXALON_TESTS_LINK_PLUGIN_CODE
 #include "EditorSettings.h"
#endif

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

        const auto* made = ::mkdtemp (pattern);

        // Without a folder of their own the tests would write the real
        // user's files and the machine-wide settings file: do not run them.
        if (made == nullptr)
        {
            std::fprintf (stderr, "cannot make a temporary HOME\n");
            std::exit (1);
        }

        {
            homePath() = made;
            ::setenv ("HOME", made, 1);
            ::setenv ("XDG_CONFIG_HOME", (homePath() + "/.config").c_str(), 1);
            ::setenv ("XDG_DATA_HOME", (homePath() + "/.local/share").c_str(), 1);
            std::atexit (removeHome);

           #if HEXALON_TESTS_LINK_PLUGIN_CODE
            palvane::license::EditorSettings::useFolder (settingsFolder());
           #endif
        }
    }

    juce::File folder() { return juce::File (homePath()); }

    juce::File settingsFolder() { return folder().getChildFile ("settings"); }

    void clear()
    {
        for (const auto& entry : folder().findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
            entry.deleteRecursively();

        for (const auto& entry : folder().findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
            entry.deleteRecursively();
    }
} // namespace TempHome
