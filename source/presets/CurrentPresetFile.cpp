#include "CurrentPresetFile.h"

#include "PresetBox.h"
#include "PresetSelectorWrapper.h"

namespace CurrentPresetFile
{
    juce::File resolve (const ModernPresetSelectorWrapper& lookups)
    {
        const auto* manager = lookups.presetManager;

        if (manager == nullptr)
            return {};

        // The file last loaded or saved, while the state still carries the
        // name it gave: exactly the one the user is on, also when it stores
        // no name at all.
        if (const auto remembered = manager->rememberedFile(); remembered != juce::File())
            return remembered;

        const auto name = lookups.currentPresetName();

        if (name.isEmpty())
            return {};

        // The scan reads a trailing "*" as the modified mark, so it would
        // take "Pad*" for Pad; such a name is only ever found by name.
        if (! name.endsWithChar ('*'))
        {
            std::vector<ModernPresetMenu::CategoryItem> categories;
            int counter = 0, current = -1;
            lookups.scanPresetDirectory (manager->presetRoot, manager->presetExtension, categories, counter, current, name);

            for (const auto& category : categories)
                for (size_t i = 0; i < category.presetIndices.size(); ++i)
                    if (category.presetIndices[i] == current)
                        return category.presetFiles[i];
        }

        return lookups.getCurrentPresetFile();
    }
} // namespace CurrentPresetFile
