#pragma once

#include <juce_core/juce_core.h>

class ModernPresetSelectorWrapper;

/** The file that the current preset name stands for, as the heart and the
    delete action see it.

    Several files may carry the current name (Pad at the root and Pad in the
    User folder). The one the browser marks as current in its menu is the
    one the user sees, so it wins; a preset the menu does not number (in a
    deeper folder, or whose own name ends in "*") is found by name.
*/
namespace CurrentPresetFile
{
    /** Empty when the current name is empty or no preset file carries it. */
    juce::File resolve (const ModernPresetSelectorWrapper& lookups);
} // namespace CurrentPresetFile
