#include "PresetBox.h"

#include "ParameterIDs.h"
#include "PluginProcessor.h"
#include "PresetFiles.h"
#include "PresetReader.h"

namespace
{
    /** Replaces the entries with the lines of a favourites file, trimmed,
        blank ones left out. A missing file leaves the entries as they are;
        so does something there that cannot be read as a favourites file,
        and the result is then false. */
    bool readFavoriteEntries (const juce::File& file, juce::StringArray& entries)
    {
        juce::MemoryBlock bytes;
        const auto result = PresetFiles::readFile (file, bytes);

        if (result != PresetFiles::ReadResult::read)
            return result == PresetFiles::ReadResult::missing;

        juce::StringArray lines;
        lines.addLines (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));

        entries.clearQuick();

        for (const auto& line : lines)
            if (auto trimmed = line.trim(); trimmed.isNotEmpty())
                entries.add (trimmed);

        return true;
    }
} // namespace

//==============================================================================
FavoritesManager::FavoritesManager (const juce::File& presetFolder)
    : presetRoot (presetFolder),
      favoritesFile (presetFolder.getChildFile ("Favorites.txt")),
      relativePaths (readEntries (favoritesFile))
{
}

juce::StringArray FavoritesManager::readEntries (const juce::File& file)
{
    juce::StringArray entries;
    readFavoriteEntries (file, entries);
    return entries;
}

juce::String FavoritesManager::relativePathOf (const juce::File& presetFile) const
{
    return presetFile.getRelativePathFrom (presetRoot);
}

bool FavoritesManager::isFavorite (const juce::File& presetFile) const
{
    return relativePaths.contains (relativePathOf (presetFile));
}

bool FavoritesManager::toggleFavorite (const juce::File& presetFile)
{
    const auto entry = relativePathOf (presetFile);

    // What the user saw decides between adding and removing; the file decides
    // what the rest of the list is. A file that is there but cannot be read
    // may hold entries this instance never saw, so it is not replaced.
    const bool wasFavorite = relativePaths.contains (entry);

    if (! readFavoriteEntries (favoritesFile, relativePaths))
        return false;

    if (wasFavorite)
        relativePaths.removeString (entry);
    else if (! relativePaths.contains (entry))
        relativePaths.add (entry);

    return saveFavorites();
}

bool FavoritesManager::saveFavorites()
{
    juce::String text;

    for (const auto& entry : relativePaths)
        text << entry << "\n";

    const auto bytes = PresetFiles::textWithCrLf (text);
    return PresetFiles::replaceContent (favoritesFile, bytes.getData(), bytes.getSize());
}

//==============================================================================
ProcessorPresetManager::ProcessorPresetManager (OrvidAudioProcessor& owner, juce::AudioProcessorValueTreeState& state)
    : processor (owner),
      parameterState (&state),
      presetModifiedId (StateIDs::presetModified),
      currentPresetId (StateIDs::currentPreset),
      presetRoot (PresetFiles::presetFolder()),
      presetExtension (".rcp")
{
    presetRoot.createDirectory();

    state.state.setProperty (currentPresetId, "Default", nullptr);
    state.state.setProperty (presetModifiedId, false, nullptr);

    favoritesManager = std::make_unique<FavoritesManager> (presetRoot);

    // A deleted "Default" comes back at the next start.
    const auto defaultPreset = presetRoot.getChildFile ("Default" + presetExtension);

    if (! defaultPreset.existsAsFile())
        savePresetInternal (defaultPreset);
}

ProcessorPresetManager::~ProcessorPresetManager() = default;

bool ProcessorPresetManager::savePresetInternal (juce::File file)
{
    const auto name = file.getFileNameWithoutExtension();
    const auto restoresBefore = hostRestores.load();

    // The file records its own name and a cleared flag, but the live state
    // only takes them once the file is safely written.
    auto toWrite = processor.copyWholeState();
    toWrite.setProperty (currentPresetId, name, nullptr);
    toWrite.setProperty (presetModifiedId, false, nullptr);

    const auto xml = toWrite.createXml();

    if (xml == nullptr)
        return false;

    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";

    const auto bytes = PresetFiles::textWithCrLf (xml->toString (format));

    if (! PresetFiles::replaceContent (file, bytes.getData(), bytes.getSize()))
        return false;

    // Under the state's lock: a host may be copying the state for its
    // project on another thread.
    processor.setCurrentPresetName (name);
    remember (file, name, restoresBefore);
    return true;
}

bool ProcessorPresetManager::loadPreset (juce::File file)
{
    const auto preset = PresetReader::read (file, parameterIds());

    if (! preset.tree.isValid())
        return false;

    const auto restoresBefore = hostRestores.load();
    juce::String name;

    if (preset.form == PresetReader::Preset::Form::xml)
    {
        // The state keeps its type; the file's properties and children
        // replace everything else.
        auto newState = processor.copyWholeState();
        newState.copyPropertiesAndChildrenFrom (preset.tree, nullptr);
        name = newState[currentPresetId].toString();
        processor.replaceWholeState (newState);
    }
    else
    {
        name = preset.tree[currentPresetId].toString();
        processor.replaceWholeState (preset.tree);
    }

    remember (file, name, restoresBefore);
    return true;
}

void ProcessorPresetManager::remember (const juce::File& file, const juce::String& name, std::uint32_t restoresBefore)
{
    remembered = { file, name, restoresBefore };
}

juce::File ProcessorPresetManager::rememberedFile() const
{
    if (remembered.name.isEmpty() || remembered.hostRestores != hostRestores.load()
        || parameterState->state[currentPresetId].toString() != remembered.name
        || ! PresetFiles::isRegularFile (remembered.file))
        return {};

    return remembered.file;
}

void ProcessorPresetManager::forgetRememberedFile() noexcept
{
    hostRestores.fetch_add (1);
}

juce::StringArray ProcessorPresetManager::parameterIds() const
{
    juce::StringArray ids;

    for (auto* parameter : processor.getParameters())
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
            ids.add (withId->paramID);

    return ids;
}
