/*
 * Sets up the process-wide temporary HOME and, when plug-in code is linked, sends the editor's
 * settings into its settings folder; clear() empties HOME between tests.
 */
#include "TempHome.h"

#include "TempHomeFolder.h"

#if HEXALON_TESTS_LINK_PLUGIN_CODE
 #include "EditorSettings.h"
#endif

namespace TempHome
{
    void installForProcess()
    {
        TempHomeFolder::install();

       #if HEXALON_TESTS_LINK_PLUGIN_CODE
        palvane::license::EditorSettings::useFolder (settingsFolder());
       #endif
    }

    juce::File folder() { return juce::File (TempHomeFolder::path()); }

    juce::File settingsFolder() { return folder().getChildFile ("settings"); }

    void clear()
    {
        for (const auto& entry : folder().findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
            entry.deleteRecursively();

        // The first pass skips hidden entries, so this second pass with the ".*" pattern removes
        // the dot-named ones.
        for (const auto& entry : folder().findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
            entry.deleteRecursively();
    }
} // namespace TempHome
