#pragma once

#include <juce_core/juce_core.h>

#include <limits>
#include <vector>

/** Where presets live and how the preset folder is read and written.

    Every listing of presets goes through here, so the editor's preset buttons
    and the browser agree on what a preset file is and in which order they
    come.
*/
namespace PresetFiles
{
    /** The folder holding every preset and "Favorites.txt": on macOS
        "~/Library/Application Support/Qw Presets/HexalonV3", elsewhere the
        user's application data folder (~/.config on Linux) + "Qw Presets/HexalonV3". */
    juce::File presetFolder();

    /** A regular file, or a symbolic link to one. A FIFO, a device or a
        socket is none, whatever its name: reading it could block for ever or
        never end. */
    bool isRegularFile (const juce::File& file);

    /** A regular file (a symbolic link to one counts) whose name ends in the
        extension, letter case ignored: PAD.RCP is a preset like pad.rcp. */
    bool isPresetFile (const juce::File& file, const juce::String& extension);

    /** A folder named "User" in any letter case. */
    bool isUserFolder (const juce::File& folder);

    /** Path order: full paths compared with every character upper-cased, by
        code point. Paths equal apart from letter case (User and user) are
        then compared as they are, so ties never depend on the file system. */
    bool comesBefore (const juce::File& first, const juce::File& second);

    /** The sub-folders directly inside the folder (links to folders
        included), in path order. */
    std::vector<juce::File> subFoldersOf (const juce::File& folder);

    /** The absolute path with every symbolic link, "." and ".." resolved;
        the path as given when it does not exist. */
    juce::String canonicalPath (const juce::File& file);

    //==============================================================================
    /** The presets that the category scan numbers: those directly in the
        root, then those directly in each User folder, then those directly in
        every other first-level folder. */
    struct NumberedLayout
    {
        struct Folder
        {
            juce::File folder;
            std::vector<juce::File> presets; ///< directly inside, path order
        };

        std::vector<juce::File> rootPresets; ///< path order
        std::vector<Folder> userFolders;     ///< path order
        std::vector<Folder> otherFolders;    ///< path order

        /** Every numbered preset; a preset's position here is its number
            (counted from 0). */
        std::vector<juce::File> inNumberOrder() const;
    };

    //==============================================================================
    /** One read of the preset folder, from which every view of it is taken,
        so the flat list, the numbered layout and the find by name always
        see the same folders under the same paths.

        Symbolic links are followed wherever they lead (a User folder that
        is a link to a synced folder elsewhere is read like any other),
        except back into the root or into a folder that holds the root:
        either would read the root again, or the whole disk. Each real folder
        (links resolved) is read once, however many roads lead to it. Of
        several roads the shallower wins; at equal depth a folder that is no
        link beats a link; then path order. So a link beside the folder it
        names adds nothing, and a first-level link to a deeper folder makes
        that folder a category of its own.

        A link to a large folder elsewhere (a system folder, a whole other
        disk) is still followed, so one walk reads at most maxFolders
        folders, level by level; the rest are left out.
    */
    class FolderTree
    {
    public:
        /** Far more folders than any preset collection has, yet few enough
            that a link into a large folder keeps a step of the preset
            buttons short. */
        static constexpr size_t folderLimit = 10000;

        /** Reads the root and the folders below it, at most maxDepth levels
            down (0: the root alone), and at most maxFolders folders, the root
            included. A missing root gives an empty tree. */
        static FolderTree read (const juce::File& root, const juce::String& extension,
                                int maxDepth = std::numeric_limits<int>::max(),
                                size_t maxFolders = folderLimit);

        /** Every preset: at each folder its own presets, then its User
            folders', then its other sub-folders', each walked completely
            before the next, each listing in path order. */
        std::vector<juce::File> flatList() const;

        /** The root's presets and those of its first-level folders. */
        NumberedLayout numberedLayout() const;

        /** The first preset whose name without extension equals the name
            exactly, walking depth first with each folder's entries in the
            order the file system listed them; an empty file when none does. */
        juce::File findByName (const juce::String& presetName) const;

        /** True when the file is one of the presets read, under the very
            path the walk gives it. Only such a file may be deleted: the
            preset folder's listing decides, not where the file lies. */
        bool listsPreset (const juce::File& file) const;

    private:
        struct Folder
        {
            juce::File folder;
            bool isUser = false;
            int listedAt = 0;                 ///< place in its parent's listing
            std::vector<juce::File> presets;  ///< path order
            std::vector<int> presetsListedAt; ///< same order
            std::vector<size_t> subFolders;   ///< path order
        };

        void appendFlat (size_t folder, std::vector<juce::File>& result) const;
        juce::File findIn (size_t folder, const juce::String& presetName) const;

        std::vector<Folder> folders; ///< the root first, when it exists
    };

    /** Reads the root and its first-level folders. */
    NumberedLayout readNumberedLayout (const juce::File& root, const juce::String& extension);

    /** Appends every preset under the folder (see FolderTree::flatList). */
    void collectRecursively (const juce::File& folder, const juce::String& extension, std::vector<juce::File>& result);

    /** See FolderTree::findByName. */
    juce::File findByName (const juce::File& root, const juce::String& presetName, const juce::String& extension);

    //==============================================================================
    /** No preset or favourites file comes near this size; anything larger is
        refused unread. */
    inline constexpr juce::int64 maximumFileSize = 1 << 20;

    enum class ReadResult
    {
        read,    ///< the whole file is in the block
        missing, ///< nothing at all at the path
        refused  ///< something is there that is not read: see readFile
    };

    /** Reads the whole file, once, into the block (emptied first).

        Only a regular file (or a link to one) of at most maximumFileSize
        bytes is read. Anything else at the path (a folder, a FIFO, a device,
        a larger file, a file that cannot be opened, a link that leads
        nowhere) is refused without reading from it or waiting on it.
    */
    ReadResult readFile (const juce::File& file, juce::MemoryBlock& contents);

    //==============================================================================
    /** Replaces the file's content with the bytes, all or nothing.

        The bytes go to a hidden temporary file in the same folder (with a
        short name that does not end in a preset extension, so no scan lists
        it and it fits wherever the target's name fits), are
        checked to be on disk in full, and only then does the temporary file
        take the target's place. On failure the target is left as it was and
        the temporary file is removed.

        A target that this user may not write (a read-only file) is refused
        before anything is written, and keeps its bytes and its mode. The
        file that replaces an existing one takes its permissions; a new file
        gets those of any file the user makes (on POSIX systems 0666 less
        the umask).

        A target that is a symbolic link (or a chain of them) is written
        through: the regular file it finally leads to is replaced, in that
        file's own folder, and the link stays as it is. A link that leads
        nowhere, round in a loop or to anything but a regular file is
        refused.
    */
    bool replaceContent (const juce::File& target, const void* data, size_t numBytes);

    /** Why a symbolic link cannot be written through, as replaceContent
        refuses it. */
    enum class LinkProblem
    {
        none,         ///< no link, or a link (or chain) to a regular file
        leadsNowhere, ///< the link, or one it leads to, names nothing
        unreachable,  ///< the link leads through a folder this user may not enter
        loops,        ///< the links lead round in a loop
        notAFile      ///< the link leads to a folder, a FIFO, a device or a socket
    };

    LinkProblem linkProblemOf (const juce::File& file);

    /** The text with every line break as CR LF, as 8-bit UTF-8 without a
        byte-order mark. */
    juce::MemoryBlock textWithCrLf (const juce::String& text);
} // namespace PresetFiles
