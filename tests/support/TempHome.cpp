#include "TempHome.h"
#include "TempHomeFolder.h"

namespace TempHome
{
    void installForProcess() { TempHomeFolder::install(); }

    juce::File folder() { return juce::File (TempHomeFolder::path()); }

    void clear()
    {
        for (const auto& entry : folder().findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
            entry.deleteRecursively();

        for (const auto& entry : folder().findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
            entry.deleteRecursively();
    }
} // namespace TempHome
