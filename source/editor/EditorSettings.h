#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace palvane::license
{
    /** The window's remembered settings: one small XML properties file shared
        by every window of every instance on the machine. */
    namespace EditorSettings
    {
        /** The window's width as a ratio of the base width (double). */
        inline constexpr const char* sizeRatioKey = "sizeRatio";

        /** Whether the help line is on (bool). */
        inline constexpr const char* tooltipsEnabledKey = "tooltipsEnabled";

        /** Names a folder that then holds both the machine-wide and the
            per-user settings file, in place of /var and the home folder, so
            that tests and test hosts never write outside a folder of their
            own. Read when a window configures its settings. */
        inline constexpr const char* folderVariable = "HEXALON_SETTINGS_FOLDER";

        /** The storage options every window gives its ApplicationProperties.
            Without the folder variable, JUCE derives the paths from them
            (on Linux /var/.HexalonV3 and ~/.HexalonV3). */
        juce::PropertiesFile::Options options();

        /** The settings object to read or write: the machine-wide file when
            it can be written, else the per-user one; null when none is
            available. Asked afresh for every read and write. */
        juce::PropertiesFile* settingsObject (juce::ApplicationProperties&);
    } // namespace EditorSettings
} // namespace palvane::license
