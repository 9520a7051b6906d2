/*
 * Keeps a preset selector in step with the preset manager's folders and its current preset.
 * refresh reads the numbered layout under the preset root, and categoriesOf turns it into the
 * selector's categories: "Favorites" first, then one category per root preset, the first User
 * folder, and each other folder, with every preset numbered in layout order. The file the manager
 * remembers then decides which number is marked. A timer polls the displayed name and refreshes
 * when it differs from what was last shown. Selections and heart clicks come back from the
 * selector through callbacks that check a SafePointer first; with a null presetManager the lists
 * stay empty.
 */
#include "PresetSelectorWrapper.h"

#include "PluginProcessor.h"
#include "PresetBox.h"
#include "PresetFiles.h"

#include <algorithm>
#include <unordered_map>

ModernPresetSelectorWrapper::ModernPresetSelectorWrapper (ProcessorPresetManager* manager, std::function<void()> loaded)
    : presetManager (manager),
      onLoaded (std::move (loaded))
{
    addAndMakeVisible (selector);

    // The selector's callbacks capture this SafePointer rather than this, so a call arriving after
    // the wrapper is deleted does nothing.
    const juce::Component::SafePointer<ModernPresetSelectorWrapper> safe (this);

    selector.onPresetSelected = [safe] (int, const juce::File& file)
    {
        if (safe != nullptr)
            safe->presetChosen (file);
    };

    // The heart handler is wired each time the menu is shown, because it needs selector.menu to
    // exist; setupHeartClickHandler does nothing while the menu is null.
    selector.onMenuShown = [safe]
    {
        if (safe != nullptr && safe->presetManager != nullptr)
            safe->setupHeartClickHandler (safe->presetManager->favoritesManager.get());
    };

    refresh();
    // Polling catches a name change made anywhere else, which timerCallback then turns into a
    // refresh.
    startTimer (pollPeriodMs);
}

ModernPresetSelectorWrapper::~ModernPresetSelectorWrapper()
{
    stopTimer();
}

juce::String ModernPresetSelectorWrapper::currentPresetName() const
{
    if (presetManager == nullptr)
        return {};

    return presetManager->processor.currentPresetProperties().name;
}

void ModernPresetSelectorWrapper::collectAllPresets (const juce::File& folder, const juce::String& extension,
                                                     std::vector<juce::File>& result)
{
    PresetFiles::collectRecursively (folder, extension, result);
}

int ModernPresetSelectorWrapper::getCurrentPresetIndex() const
{
    if (presetManager == nullptr)
        return -1;

    std::vector<juce::File> all;
    collectAllPresets (presetManager->presetRoot, presetManager->presetExtension, all);
    // Looks the name up in recursive collection order and returns the first match, or -1.
    return indexOfPreset (all, currentPresetName());
}

// With files "Pad" and "Bass" and the name "Bass", this returns 1. With duplicate names the first
// one wins, and the comparison is exact, so a trailing "*" matches nothing.
int ModernPresetSelectorWrapper::indexOfPreset (const std::vector<juce::File>& all, const juce::String& name)
{
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].getFileNameWithoutExtension() == name)
            return (int) i;

    return -1;
}

juce::File ModernPresetSelectorWrapper::findPresetFile (const juce::File& root, const juce::String& presetName,
                                                        const juce::String& extension)
{
    return PresetFiles::findByName (root, presetName, extension);
}

juce::File ModernPresetSelectorWrapper::getCurrentPresetFile() const
{
    const auto name = currentPresetName();

    // An empty name also covers a null presetManager (currentPresetName returns empty then), so
    // the dereference below is never reached without a manager.
    if (name.isEmpty())
        return {};

    return findPresetFile (presetManager->presetRoot, name, presetManager->presetExtension);
}

void ModernPresetSelectorWrapper::scanPresetDirectory (const juce::File& root, const juce::String& extension,
                                                       std::vector<ModernPresetMenu::CategoryItem>& categories,
                                                       int& counter, int& currentIndex, const juce::String& currentName) const
{
    categoriesOf (PresetFiles::readNumberedLayout (root, extension), currentName, categories, counter, currentIndex);
}

void ModernPresetSelectorWrapper::categoriesOf (const PresetFiles::NumberedLayout& layout, const juce::String& currentName,
                                                std::vector<ModernPresetMenu::CategoryItem>& categories, int& counter,
                                                int& currentIndex) const
{
    // Numbers go in layout order (the root's presets, the User folders',
    // then the other folders'), which is also the order of the categories
    // after "Favorites".
    const auto firstNumber = counter;

    // The displayed name carries a "*" while the preset is modified.
    const auto target = currentName.trimCharactersAtEnd ("*");

    // Name matching is a fallback for the marked row. A later file with the same name overwrites
    // currentIndex, and refresh replaces it with the remembered file when there is one.
    auto addEntry = [&] (ModernPresetMenu::CategoryItem& category, const juce::File& file, int number)
    {
        const auto name = file.getFileNameWithoutExtension();

        category.presetNames.add (name);
        category.presetIndices.push_back (number);
        category.presetFiles.push_back (file);

        if (name == target)
            currentIndex = number;
    };

    auto addFolderCategory = [&] (const PresetFiles::NumberedLayout::Folder& folder, int first)
    {
        if (folder.presets.empty())
            return;

        ModernPresetMenu::CategoryItem category;
        category.name = folder.folder.getFileNameWithoutExtension();

        for (const auto& file : folder.presets)
            addEntry (category, file, first++);

        categories.push_back (std::move (category));
    };

    // Each path maps to its number in inNumberOrder, so a favourite carries the same number as its
    // row in its own category. Favourites outside the layout, or whose file is gone, are left out,
    // and an empty result adds no category.
    if (presetManager != nullptr && presetManager->favoritesManager != nullptr
        && ! presetManager->favoritesManager->relativePaths.isEmpty())
    {
        std::unordered_map<juce::String, int> numbers;
        auto number = firstNumber;

        for (const auto& file : layout.inNumberOrder())
            numbers.emplace (file.getFullPathName(), number++);

        const auto& favourites = *presetManager->favoritesManager;
        ModernPresetMenu::CategoryItem category;
        category.name = "Favorites";

        for (const auto& entry : favourites.relativePaths)
        {
            const auto file = favourites.presetRoot.getChildFile (entry);

            if (const auto found = numbers.find (file.getFullPathName()); found != numbers.end() && file.existsAsFile())
                addEntry (category, file, found->second);
        }

        if (! category.presetFiles.empty())
            categories.push_back (std::move (category));
    }

    categories.reserve (categories.size() + layout.rootPresets.size() + 1 + layout.otherFolders.size());
    // Numbering restarts at firstNumber so it follows inNumberOrder. Example: two root presets
    // take 0 and 1, a User folder of three takes 2 to 4, and the other folders start at 5.
    auto number = firstNumber;

    for (const auto& file : layout.rootPresets)
    {
        ModernPresetMenu::CategoryItem category;
        category.name = file.getFileNameWithoutExtension();
        addEntry (category, file, number++);
        categories.push_back (std::move (category));
    }

    // A second User folder (User and user side by side) is numbered but
    // gets no category of its own.
    for (size_t i = 0; i < layout.userFolders.size(); ++i)
    {
        if (i == 0)
            addFolderCategory (layout.userFolders[i], number);

        // Numbers advance over every User folder, including one without a category, so later
        // folders keep numbers that match inNumberOrder.
        number += (int) layout.userFolders[i].presets.size();
    }

    for (const auto& folder : layout.otherFolders)
    {
        addFolderCategory (folder, number);
        number += (int) folder.presets.size();
    }

    // Hands back the next unused number.
    counter = number;
}

//==============================================================================
juce::String ModernPresetSelectorWrapper::displayedName() const
{
    if (presetManager == nullptr)
        return {};

    const auto current = presetManager->processor.currentPresetProperties();
    // categoriesOf strips this "*" again before matching file names.
    return current.modified ? current.name + "*" : current.name;
}

void ModernPresetSelectorWrapper::refresh()
{
    if (presetManager == nullptr)
        refresh (PresetFiles::NumberedLayout {});
    else
        refresh (PresetFiles::readNumberedLayout (presetManager->presetRoot, presetManager->presetExtension));
}

void ModernPresetSelectorWrapper::refresh (const PresetFiles::NumberedLayout& folder)
{
    const auto name = displayedName();
    // Starting at 0 makes each preset's number equal to its position in inNumberOrder, which the
    // std::distance below relies on.
    int counter = 0;
    selector.categories.clear();
    selector.currentPresetIndex = -1;
    categoriesOf (folder, name, selector.categories, counter, selector.currentPresetIndex);

    // The menu marks the file that the heart and DELETE act on: the one last
    // loaded or saved, not the last file found with its name; a file that
    // the menu does not list is marked nowhere.
    if (presetManager != nullptr)
    {
        if (const auto current = presetManager->rememberedFile(); current != juce::File())
        {
            const auto numbered = folder.inNumberOrder();
            const auto found = std::find (numbered.begin(), numbered.end(), current);
            // A remembered file overrides the name-based index; if the layout does not list it,
            // nothing is marked, even when a file with that name is listed.
            selector.currentPresetIndex = found != numbered.end() ? (int) std::distance (numbered.begin(), found) : -1;
        }
    }

    shownName = name;
    // With no current name the selector shows "Init", while shownName stays empty.
    selector.presetName = name.isEmpty() ? juce::String ("Init") : name;
    selector.repaint();
}

void ModernPresetSelectorWrapper::resized()
{
    selector.setBounds (getLocalBounds());
}

void ModernPresetSelectorWrapper::timerCallback()
{
    const auto name = displayedName();

    // Only a change of name does any work, so an unchanged poll is cheap.
    if (name == lastName)
        return;

    lastName = name;

    // The editor's preset buttons and the menu refresh as they change the
    // name; reading the folder again would show the same.
    if (name != shownName)
        refresh();

    // The owner hears of every name change, including the ones that needed no refresh here.
    if (onPresetChanged != nullptr)
        onPresetChanged();
}

void ModernPresetSelectorWrapper::presetChosen (const juce::File& file)
{
    // The row carries its file, so files that came or went while the menu
    // was open cannot make another preset load than the one chosen.
    if (file.existsAsFile())
    {
        // An owner-supplied loader takes precedence over the manager. A file that has disappeared
        // loads nothing, yet onLoaded and refresh still run.
        if (loadChosenFile != nullptr)
            loadChosenFile (file);
        else if (presetManager != nullptr)
            presetManager->loadPreset (file);
    }

    if (onLoaded != nullptr)
        onLoaded();

    refresh();
}

void ModernPresetSelectorWrapper::setupHeartClickHandler (FavoritesManager* favourites)
{
    auto* menu = selector.menu.get();

    if (favourites == nullptr || menu == nullptr)
        return;

    menu->favoritesManager = favourites;

    if (menu->subMenu != nullptr)
    {
        // The same SafePointer guard as the constructor's, because the submenu can outlive this
        // call.
        menu->subMenu->onHeartClicked = [safe = juce::Component::SafePointer<ModernPresetSelectorWrapper> (this)] (const juce::File& file)
        {
            if (safe != nullptr)
                safe->heartClicked (file);
        };
    }
}

void ModernPresetSelectorWrapper::heartClicked (const juce::File& file)
{
    if (presetManager == nullptr || presetManager->favoritesManager == nullptr)
        return;

    // A false result means the toggle was refused; the owner is told after everything has been
    // refreshed.
    const auto changed = presetManager->favoritesManager->toggleFavorite (file);

    // The closed selector's list, which the next opening copies, the open
    // menu and the owner's heart follow the favourites at once.
    refresh();

    // Only an open menu with an expanded category gets the new lists directly; a closed selector
    // picks them up when it next opens.
    if (auto* menu = selector.menu.get(); menu != nullptr && menu->expandedCategory >= 0)
        menu->updateCategories (selector.categories, selector.currentPresetIndex);

    if (onPresetChanged != nullptr)
        onPresetChanged();

    if (! changed && onFavoritesRefused != nullptr)
        onFavoritesRefused();
}
