#include "PresetBox.h"

#include "ParameterIDs.h"
#include "PluginProcessor.h"
#include "PresetFiles.h"
#include "StateBlob.h"

namespace
{
    /** The lines of a favourites file, trimmed, blank ones left out; false
        when the file cannot be opened. */
    bool readFavoriteEntries (const juce::File& file, juce::StringArray& entries)
    {
        juce::FileInputStream input (file);

        if (! input.openedOk())
            return false;

        juce::StringArray lines;
        lines.addLines (input.readEntireStreamAsString());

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

    if (file.existsAsFile())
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

void FavoritesManager::toggleFavorite (const juce::File& presetFile)
{
    const auto entry = relativePathOf (presetFile);

    // What the user saw decides between adding and removing; the file decides
    // what the rest of the list is.
    const bool wasFavorite = relativePaths.contains (entry);

    if (favoritesFile.existsAsFile())
        readFavoriteEntries (favoritesFile, relativePaths);

    if (wasFavorite)
        relativePaths.removeString (entry);
    else if (! relativePaths.contains (entry))
        relativePaths.add (entry);

    saveFavorites();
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

    auto& state = parameterState->state;
    state.setProperty (currentPresetId, name, nullptr);
    state.setProperty (presetModifiedId, false, nullptr);
    return true;
}

bool ProcessorPresetManager::loadPreset (juce::File file)
{
    if (! file.existsAsFile())
        return false;

    if (const auto xml = juce::XmlDocument::parse (file.loadFileAsString()))
    {
        const auto tree = juce::ValueTree::fromXml (*xml);

        if (tree.isValid())
        {
            // The state keeps its type; the file's properties and children
            // replace everything else.
            auto newState = processor.copyWholeState();
            newState.copyPropertiesAndChildrenFrom (tree, nullptr);
            processor.replaceWholeState (newState);
            return true;
        }
    }

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return false;

    const auto tree = StateBlob::read (bytes.getData(), bytes.getSize());

    if (! tree.isValid())
        return false;

    processor.replaceWholeState (tree);
    return true;
}
