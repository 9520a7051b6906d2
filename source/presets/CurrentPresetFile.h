#pragma once

#include <juce_core/juce_core.h>

class ModernPresetSelectorWrapper;

/** The file that the current preset name stands for, as the heart and the
    delete action see it.

    The file last loaded or saved in this session wins while the state
    still carries the name it gave (see ProcessorPresetManager::rememberedFile).
    Otherwise several files may carry the current name (Pad at the root and
    Pad in the User folder): the one the browser marks as current in its
    menu is the one the user sees, so it wins; a preset the menu does not
    number (in a deeper folder, or whose own name ends in "*") is found by
    name.
*/
namespace CurrentPresetFile
{
    /** Empty when no file is remembered and the current name is empty or
        no preset file carries it. */
    juce::File resolve (const ModernPresetSelectorWrapper& lookups);
} // namespace CurrentPresetFile
