#include "PresetSelectorWrapper.h"

#include "PresetBox.h"
#include "PresetFiles.h"

#include <map>

ModernPresetSelectorWrapper::ModernPresetSelectorWrapper (ProcessorPresetManager* manager)
    : presetManager (manager)
{
}

juce::String ModernPresetSelectorWrapper::currentPresetName() const
{
    if (presetManager == nullptr)
        return {};

    return presetManager->parameterState->state[presetManager->currentPresetId].toString();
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

    const auto name = currentPresetName();
    std::vector<juce::File> all;
    collectAllPresets (presetManager->presetRoot, presetManager->presetExtension, all);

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

    if (name.isEmpty())
        return {};

    return findPresetFile (presetManager->presetRoot, name, presetManager->presetExtension);
}

void ModernPresetSelectorWrapper::scanPresetDirectory (const juce::File& root, const juce::String& extension,
                                                       std::vector<ModernPresetMenu::CategoryItem>& categories,
                                                       int& counter, int& currentIndex, const juce::String& currentName) const
{
    const auto layout = PresetFiles::readNumberedLayout (root, extension);

    std::map<juce::String, int> numbers;

    for (const auto& file : layout.inNumberOrder())
        numbers[file.getFullPathName()] = counter++;

    // The displayed name carries a "*" while the preset is modified.
    const auto target = currentName.trimCharactersAtEnd ("*");

    auto addEntry = [&] (ModernPresetMenu::CategoryItem& category, const juce::File& file)
    {
        const auto number = numbers.at (file.getFullPathName());
        const auto name = file.getFileNameWithoutExtension();

        category.presetNames.add (name);
        category.presetIndices.push_back (number);
        category.presetFiles.push_back (file);

        if (name == target)
            currentIndex = number;
    };

    auto addFolderCategory = [&] (const PresetFiles::NumberedLayout::Folder& folder)
    {
        if (folder.presets.empty())
            return;

        ModernPresetMenu::CategoryItem category;
        category.name = folder.folder.getFileNameWithoutExtension();

        for (const auto& file : folder.presets)
            addEntry (category, file);

        categories.push_back (std::move (category));
    };

    if (presetManager != nullptr && presetManager->favoritesManager != nullptr)
    {
        const auto& favourites = *presetManager->favoritesManager;
        ModernPresetMenu::CategoryItem category;
        category.name = "Favorites";

        for (const auto& entry : favourites.relativePaths)
        {
            const auto file = favourites.presetRoot.getChildFile (entry);

            if (file.existsAsFile() && numbers.count (file.getFullPathName()) > 0)
                addEntry (category, file);
        }

        if (! category.presetFiles.empty())
            categories.push_back (std::move (category));
    }

    for (const auto& file : layout.rootPresets)
    {
        ModernPresetMenu::CategoryItem category;
        category.name = file.getFileNameWithoutExtension();
        addEntry (category, file);
        categories.push_back (std::move (category));
    }

    // A second User folder (User and user side by side) is numbered but
    // gets no category of its own.
    if (! layout.userFolders.empty())
        addFolderCategory (layout.userFolders.front());

    for (const auto& folder : layout.otherFolders)
        addFolderCategory (folder);
}
