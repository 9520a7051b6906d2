// Linked into JUCE's LV2 manifest generator, which runs at build time and
// opens the plug-in's window to describe it. The window's settings file then
// goes into the build tree instead of the machine-wide folder.

#include <cstdlib>

namespace
{
    const int redirected = ::setenv ("HEXALON_SETTINGS_FOLDER", HEXALON_LV2_HELPER_SETTINGS_FOLDER, 1);
} // namespace
