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

        /** The stored "sizeRatio": 1.0 when the key is missing or its text
            is not one finite number (a hand-edited "nan" or "big" counts as
            missing). Limits are the window's business. */
        double sizeRatio (const juce::PropertySet& settings);

        /** The storage options every window gives its ApplicationProperties.
            JUCE derives the paths from them (on Linux /var/.HexalonV3 and
            ~/.HexalonV3), unless a folder was set with useFolder. */
        juce::PropertiesFile::Options options();

        /** Puts both the machine-wide and the per-user settings file into
            the folder, in place of /var and the home folder, for every window
            configured afterwards; an empty File goes back to JUCE's places.
            Only the tests and the build-time LV2 manifest generator call it
            (the latter through hexalonUseSettingsFolder), so that neither
            writes outside a folder of its own. Message thread, before a
            window opens. */
        void useFolder (const juce::File& absoluteFolder);

        /** The settings object to read or write: the machine-wide file when
            it can be written, else the per-user one; null when none is
            available. Asked afresh for every read and write. */
        juce::PropertiesFile* settingsObject (juce::ApplicationProperties&);
    } // namespace EditorSettings
} // namespace palvane::license

/** EditorSettings::useFolder for code that loads the built plug-in binary
    (the tests' plug-in host, the LV2 manifest generator): the one name the
    binary exports besides its plug-in entry points. Nothing in the plug-in
    calls it, and no host knows it. A path that is not absolute is ignored. */
extern "C" __attribute__ ((visibility ("default"))) void hexalonUseSettingsFolder (const char* absolutePath);
