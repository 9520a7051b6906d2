#pragma once

#include "ModernPresetSelector.h"
#include "PresetFiles.h"

#include <functional>
#include <vector>

class FavoritesManager;
class ProcessorPresetManager;

//==============================================================================
/** The preset browser: the selector field with its menus, kept showing the
    current preset's name and the categories of the preset folder. It polls
    the current preset's name, loads the preset chosen in the menu and
    toggles the favourites marked in the submenu.

    It also holds the browser's and the preset buttons' look-ups of the
    preset folder. The look-ups cache nothing: every call reads the folder as
    it is at that moment (the selector keeps the categories of its last
    refresh for its menu).
*/
class ModernPresetSelectorWrapper : public juce::Component,
                                    private juce::Timer
{
public:
    /** The manager is not owned; it belongs to the processor, which outlives
        every browser. onLoaded, when set, runs after every choice made in
        the menu. */
    explicit ModernPresetSelectorWrapper (ProcessorPresetManager* manager, std::function<void()> onLoaded = {});
    ~ModernPresetSelectorWrapper() override;

    /** Rescans the folder and shows the result in the closed selector; an
        open menu keeps the list it opened with. The file last loaded or
        saved, while it stands for the current preset, is the one marked as
        current, whatever other file carries its name. */
    void refresh();

    /** The same with the root and first-level folders that the caller has
        just read, so that nothing is read twice. */
    void refresh (const PresetFiles::NumberedLayout& folder);

    /** The current preset's name, with "*" while it is modified. */
    juce::String displayedName() const;

    /** Gives the menu the favourites list and the submenu its heart handler. */
    void setupHeartClickHandler (FavoritesManager* favourites);

    void resized() override;

    /** Every 500 ms: when the displayed name changed, tells the owner, and
        refreshes first unless the last refresh already showed that name. */
    void timerCallback() override;

    static constexpr int pollPeriodMs = 500;

    /** Appends every preset under the folder, recursively: at each depth the
        folder's own presets, then its User folders, then its other
        sub-folders, each in path order. */
    static void collectAllPresets (const juce::File& folder, const juce::String& extension,
                                   std::vector<juce::File>& result);

    /** Position of the first preset in the flat list of the whole preset
        folder whose name equals "Current_Selected_Preset"; -1 when none. */
    int getCurrentPresetIndex() const;

    /** Position in a flat list of the first preset whose name is name; -1
        when none. */
    static int indexOfPreset (const std::vector<juce::File>& all, const juce::String& name);

    /** The "Current_Selected_Preset" property; empty without a manager. */
    juce::String currentPresetName() const;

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
    /** The owner's handler for a changed preset name or favourites list. */
    std::function<void()> onPresetChanged;

    /** Runs after a heart in the submenu could not change the favourites
        (the list and its hearts stay as they were), so the owner can tell
        the user why. */
    std::function<void()> onFavoritesRefused;

    /** Loads the file chosen in the menu, when set, in place of the manager
        loading it directly: the owner records the load as one undo step,
        and the controls following the load record none of their own. */
    std::function<void (const juce::File&)> loadChosenFile;
    ModernPresetSelector selector;
    ProcessorPresetManager* presetManager;
    std::function<void()> onLoaded;
    juce::String lastName;

private:
    /** The displayed name that the last refresh showed. */
    juce::String shownName;

    /** The categories of the folder as the menu shows them, and the number
        of the current preset in them. */
    void categoriesOf (const PresetFiles::NumberedLayout& folder, const juce::String& currentName,
                       std::vector<ModernPresetMenu::CategoryItem>& categories, int& counter, int& currentIndex) const;

    /** Loads exactly the file of the chosen row; a file that is gone loads
        nothing. */
    void presetChosen (const juce::File& file);

    void heartClicked (const juce::File& file);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernPresetSelectorWrapper)
};
