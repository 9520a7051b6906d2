#pragma once

#include <string>

/** The temporary HOME of a test process, without JUCE, so that a test host
    that loads the built plug-in as a foreign host does can use it too. */
namespace TempHomeFolder
{
    /** Makes a new temporary folder, points HOME, the XDG folders and the
        editor's settings folder at it, and removes it when the process exits.
        Returns its path (empty when it could not be made). */
    const std::string& install();

    /** The folder HOME points at (empty before install). */
    const std::string& path();
} // namespace TempHomeFolder
