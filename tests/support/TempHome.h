#pragma once

#include <juce_core/juce_core.h>

/** A temporary HOME for the whole test process. */
namespace TempHome
{
    /** Points HOME (and the XDG folders) at a new temporary folder that is
        removed when the process exits. Call before JUCE starts. */
    void installForProcess();

    /** The folder HOME points at. */
    juce::File folder();

    /** Removes everything inside the temporary HOME. */
    void clear();
} // namespace TempHome
