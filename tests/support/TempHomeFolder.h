#pragma once

#include <string>

/** The temporary HOME of a test process, without JUCE, so that a test host
    that loads the built plug-in as a foreign host does can use it too. */
namespace TempHomeFolder
{
    /** Makes a new temporary folder, points HOME and the XDG folders at it,
        and removes it when the process exits; ends the process when no folder
        can be made. Returns its path. The plug-in window's settings go into
        its "settings" folder only when told (see TempHome). */
    const std::string& install();

    /** The folder HOME points at (empty before install). */
    const std::string& path();
} // namespace TempHomeFolder
