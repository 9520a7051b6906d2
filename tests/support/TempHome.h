#pragma once

#include <juce_core/juce_core.h>

/** A temporary HOME for the whole test process. */
namespace TempHome
{
    /** Points HOME (and the XDG folders) at a new temporary folder that is
        removed when the process exits, and puts the plug-in window's settings
        files (machine-wide and per-user alike) into settingsFolder(), where
        the test binary links the plug-in's code. Call before JUCE starts. */
    void installForProcess();

    /** The folder HOME points at. */
    juce::File folder();

    /** Where the window's settings files go: inside the temporary HOME. A
        test host hands it to the plug-in binaries it loads. */
    juce::File settingsFolder();

    /** Removes everything inside the temporary HOME. */
    void clear();
} // namespace TempHome
