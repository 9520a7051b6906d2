#pragma once

#include "PresetCategory.h"

#include <vector>

class ProcessorPresetManager;

//==============================================================================
/** The preset browser's look-ups of the preset folder. Nothing is cached:
    every call reads the folder as it is at that moment.
*/
class ModernPresetSelectorWrapper
{
public:
    /** The manager is not owned; it belongs to the processor, which outlives
        every browser. */
    explicit ModernPresetSelectorWrapper (ProcessorPresetManager* manager);

    /** Appends every preset under the folder, recursively: at each depth the
        folder's own presets, then its User folders, then its other
        sub-folders, each in path order. */
    static void collectAllPresets (const juce::File& folder, const juce::String& extension,
                                   std::vector<juce::File>& result);

    /** Position of the first preset in the flat list of the whole preset
        folder whose name equals "Current_Selected_Preset"; -1 when none. */
    int getCurrentPresetIndex() const;

    /** The first preset under root, in the file system's own order, whose
        name equals presetName exactly; an empty file when none does. */
    static juce::File findPresetFile (const juce::File& root, const juce::String& presetName,
                                      const juce::String& extension);

    /** The file of the current preset, or an empty file (without walking the
        folder when the current name is empty). */
    juce::File getCurrentPresetFile() const;

    /** Numbers the presets one folder level deep, from counter on, and
        appends the menu's categories: "Favorites" when a favourite resolves,
        one per root preset, the User folder, then the other folders. Sets
        currentIndex to the number of the last entry named currentName (any
        trailing "*" removed) and leaves it alone when none is. */
    void scanPresetDirectory (const juce::File& root, const juce::String& extension,
                              std::vector<ModernPresetMenu::CategoryItem>& categories,
                              int& counter, int& currentIndex, const juce::String& currentName) const;

    //==============================================================================
    ProcessorPresetManager* presetManager;

private:
    juce::String currentPresetName() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernPresetSelectorWrapper)
};
