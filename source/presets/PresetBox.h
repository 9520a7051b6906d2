#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class OrvidAudioProcessor;

//==============================================================================
/** The user's favourite presets: paths relative to the preset folder, kept
    in "Favorites.txt" there, one per line.
*/
class FavoritesManager
{
public:
    /** Reads "Favorites.txt" in the preset folder; a missing file, or one
        that cannot be read, gives an empty list and creates nothing. */
    explicit FavoritesManager (const juce::File& presetFolder);

    /** Makes the preset a favourite when it is not one, otherwise removes
        every entry for it, then saves the list.

        Other instances of the plug-in write the same file, so the file is
        read again first and the change applied to what it holds: a favourite
        set elsewhere survives, one removed elsewhere does not come back.

        The read, the change and the write happen under a lock that every
        instance, in this process or another, takes for its own change, so
        none writes over a change made between its read and its write.

        Returns true when the file holds the change; the list then holds
        the file's entries. Otherwise the list and the file stay as they
        were, the result is false and lastRefusal says why: when
        "Favorites.txt" is there but cannot be read (no permission, too
        large, not a regular file), when it cannot be written, when the
        changed list would be too large to be read back, when another writer
        held the lock for longer than lockWaitMs, or when the preset's path
        would not read back from the file as the same entry (it is not
        UTF-8 text, holds a line break, begins or ends with white space, or
        begins with U+FEFF, which is taken for a byte-order mark on the
        file's first line).
    */
    bool toggleFavorite (const juce::File& presetFile);

    /** Rewrites "Favorites.txt" from relativePaths, one entry and CR LF per
        line, with the lines read from the file that are no entries (not
        UTF-8 text, or holding a NUL) kept byte for byte where they stood.
        Returns false, writing nothing, when the text would be larger than
        the largest favourites file that is read; also false when the file
        could not be written. Takes no lock: toggleFavorite calls it under
        its own. */
    bool saveFavorites();

    /** True when the preset's path relative to the preset folder equals an
        entry exactly (letter case significant). */
    bool isFavorite (const juce::File& presetFile) const;

    /** The entry that stands for a preset file. */
    juce::String relativePathOf (const juce::File& presetFile) const;

    //==============================================================================
    juce::File presetRoot;
    juce::File favoritesFile;
    juce::StringArray relativePaths;

    /** How long a toggle waits for another writer to finish its change
        before it is refused. */
    int lockWaitMs = 2000;

    /** When set, runs in every toggle while the lock is held, after the
        file was read and before it is replaced: the one moment another
        writer's change would be lost without the lock. */
    std::function<void()> afterReading;

    /** Why the last toggle left the favourites as they were. */
    enum class Refusal
    {
        none,
        fileUnusable, ///< "Favorites.txt" is there but cannot be read, or cannot be written
        tooLarge,     ///< the changed list would be larger than a favourites file that is read
        busy,         ///< another writer held the lock for the whole wait
        nameNotKept   ///< the preset's path would not read back from the file as itself
    };

    Refusal lastRefusal = Refusal::none;

    /** A line of the file that is no entry, and the number of entries read
        before it: it is written back there. */
    struct UnreadLine
    {
        juce::MemoryBlock bytes;
        int entriesBefore = 0;
    };

private:
    void removeEveryEntry (const juce::String& entry);

    std::vector<UnreadLine> unreadLines;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoritesManager)
};

//==============================================================================
/** The preset folder and the two preset properties of the state tree: makes
    the folder and the "Default" preset, writes the state as a preset file and
    applies a preset file to the state.
*/
class ProcessorPresetManager
{
public:
    /** Runs inside the processor's constructor, once its parameter state
        exists: creates the folder, names the current preset "Default", reads
        the favourites and writes "Default.rcp" when there is no such file. */
    ProcessorPresetManager (OrvidAudioProcessor& owner, juce::AudioProcessorValueTreeState& state);
    ~ProcessorPresetManager();

    /** Writes the current state to the file as a preset and makes it the
        current preset (its name, modified flag cleared).

        The old file is replaced only once the new one is completely on disk;
        when the write fails, the old file and the state stay as they were and
        the result is false.
    */
    bool savePresetInternal (juce::File file);

    /** Applies a preset file: XML holding a state tree, or else a binary
        state blob. The name and modified flag come from the loaded data.
        The state changes through the processor's replaceWholeState, so a
        host saving meanwhile gets the state before or after, never a mix.
        Returns false, changing nothing, for a file that is neither or that
        is refused unread or unparsed (see PresetReader). */
    bool loadPreset (juce::File file);

    /** The preset file last loaded or saved here, while it still stands for
        the current preset: it exists as a file and "Current_Selected_Preset"
        still holds the name the state took from it, an empty one too (a file
        that stores no name). Otherwise an empty file, and the current preset
        is only known by its name.

        Several files may carry one name (Pad at the root and in the User
        folder), and a file may carry a name other than its own, so the name
        alone cannot tell which file the user is on. Message thread only.
    */
    juce::File rememberedFile() const;

    /** Puts back a whole state that the window kept (an undo point, an A/B
        slot) together with the file that was current with it: the state may
        carry a name that other files carry too. An empty file leaves the
        current preset to be known by its name. Message thread only. */
    void restoreState (const juce::ValueTree& state, const juce::File& currentFile);

    /** Forgets the remembered file: after a delete, and when a host restores
        its project (through the processor, from any thread: it only bumps a
        counter). */
    void forgetRememberedFile() noexcept;

    //==============================================================================
    std::unique_ptr<FavoritesManager> favoritesManager;
    OrvidAudioProcessor& processor;
    juce::AudioProcessorValueTreeState* parameterState;
    juce::Identifier presetModifiedId;
    juce::Identifier currentPresetId;
    juce::File presetRoot;
    juce::String presetExtension;

private:
    juce::StringArray parameterIds() const;

    void remember (const juce::File& file, const juce::String& name, std::uint32_t restoresBefore);

    /** Read before the state changes and kept with the remembered file: a
        host restore in between makes the two differ, and the file is
        forgotten. */
    std::atomic<std::uint32_t> hostRestores { 0 };

    struct Remembered
    {
        juce::File file;
        juce::String name;
        std::uint32_t hostRestores = 0;
    };

    Remembered remembered; // message thread only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorPresetManager)
};
