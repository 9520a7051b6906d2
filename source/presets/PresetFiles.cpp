#include "PresetFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

#if ! JUCE_WINDOWS
 #include <dirent.h>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace PresetFiles
{
    juce::File presetFolder()
    {
       #if JUCE_MAC
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .getChildFile ("Library/Application Support/Qw Presets/HexalonV3");
       #else
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Qw Presets/HexalonV3");
       #endif
    }

    bool isRegularFile (const juce::File& file)
    {
       #if JUCE_WINDOWS
        return file.existsAsFile();
       #else
        struct stat info;
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
       #endif
    }

    bool isPresetFile (const juce::File& file, const juce::String& extension)
    {
        return file.hasFileExtension (extension) && isRegularFile (file);
    }

    bool isUserFolder (const juce::File& folder)
    {
        return folder.getFileName().equalsIgnoreCase ("User");
    }

    bool comesBefore (const juce::File& first, const juce::File& second)
    {
        const auto& a = first.getFullPathName();
        const auto& b = second.getFullPathName();

        if (const auto ignoringCase = a.toUpperCase().compare (b.toUpperCase()); ignoringCase != 0)
            return ignoringCase < 0;

        return a.compare (b) < 0;
    }

    namespace
    {
        std::vector<juce::File> listSorted (const juce::File& folder, int whatToFind)
        {
            std::vector<juce::File> entries;

            if (! folder.isDirectory())
                return entries;

            // Hidden entries count like any other; links are followed.
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", whatToFind))
                entries.push_back (entry.getFile());

            std::sort (entries.begin(), entries.end(), comesBefore);
            return entries;
        }

        /** An entry of a folder listing that a walk looks at. */
        struct Listed
        {
            juce::String name;
            int listedAt = 0; ///< place in the file system's own order
            bool isFolder = false; ///< otherwise a preset file
            bool isLink = false;
        };

        /** The preset files and the sub-folders directly in the folder, in
            the order the file system lists them. Hidden entries count like
            any other; links are followed, and one that leads nowhere is left
            out. The directory entry's own type saves a stat per plain file. */
        std::vector<Listed> listFolder (const juce::File& folder, const juce::String& extension)
        {
            std::vector<Listed> entries;
            int position = 0;

            const auto isPresetName = [&extension] (const juce::String& name)
            {
                return juce::File::createFileWithoutCheckingPath (name).hasFileExtension (extension);
            };

           #if JUCE_WINDOWS
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            {
                const auto file = entry.getFile();
                const auto at = position++;

                if (entry.isDirectory())
                    entries.push_back ({ file.getFileName(), at, true, file.isSymbolicLink() });
                else if (isPresetFile (file, extension))
                    entries.push_back ({ file.getFileName(), at, false, false });
            }
           #else
            auto* dir = ::opendir (folder.getFullPathName().toRawUTF8());

            if (dir == nullptr)
                return entries;

            const auto descriptor = ::dirfd (dir);

            while (const auto* entry = ::readdir (dir))
            {
                const char* raw = entry->d_name;

                if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                    continue;

                auto type = entry->d_type;
                bool isLink = type == DT_LNK;

                if (type == DT_LNK || type == DT_UNKNOWN)
                {
                    struct stat info;

                    if (type == DT_UNKNOWN)
                    {
                        if (::fstatat (descriptor, raw, &info, AT_SYMLINK_NOFOLLOW) != 0)
                            continue;

                        isLink = S_ISLNK (info.st_mode);
                    }

                    if ((isLink || type == DT_LNK) && ::fstatat (descriptor, raw, &info, 0) != 0)
                        continue;

                    type = S_ISDIR (info.st_mode) ? DT_DIR : (S_ISREG (info.st_mode) ? DT_REG : DT_UNKNOWN);
                }

                const auto at = position++;

                if (type == DT_DIR)
                    entries.push_back ({ juce::String::fromUTF8 (raw), at, true, isLink });
                else if (type == DT_REG)
                    if (auto name = juce::String::fromUTF8 (raw); isPresetName (name))
                        entries.push_back ({ std::move (name), at, false, false });
            }

            ::closedir (dir);
           #endif

            return entries;
        }

        /** Path order with the upper-cased text worked out once per entry,
            not once per comparison. */
        struct SortKey
        {
            juce::String upperCase, exact;

            explicit SortKey (const juce::String& text) : upperCase (text.toUpperCase()), exact (text) {}

            bool operator< (const SortKey& other) const
            {
                if (const auto ignoringCase = upperCase.compare (other.upperCase); ignoringCase != 0)
                    return ignoringCase < 0;

                return exact.compare (other.exact) < 0;
            }
        };

        juce::File childOf (const juce::File& folder, const juce::String& name)
        {
            return juce::File::createFileWithoutCheckingPath (folder.getFullPathName() + juce::File::getSeparatorString() + name);
        }

        bool isAtOrUnder (const juce::String& path, const juce::String& root)
        {
            const auto separator = juce::File::getSeparatorString();
            return path == root || path.startsWith (root.endsWith (separator) ? root : root + separator);
        }
    } // namespace

    std::vector<juce::File> subFoldersOf (const juce::File& folder)
    {
        return listSorted (folder, juce::File::findDirectories);
    }

    juce::String canonicalPath (const juce::File& file)
    {
       #if ! JUCE_WINDOWS
        if (auto* resolved = ::realpath (file.getFullPathName().toRawUTF8(), nullptr))
        {
            auto path = juce::String::fromUTF8 (resolved);
            std::free (resolved);
            return path;
        }
       #endif

        return file.getFullPathName();
    }

    //==============================================================================
    std::vector<juce::File> NumberedLayout::inNumberOrder() const
    {
        auto all = rootPresets;

        for (const auto* group : { &userFolders, &otherFolders })
            for (const auto& folder : *group)
                all.insert (all.end(), folder.presets.begin(), folder.presets.end());

        return all;
    }

    //==============================================================================
    FolderTree FolderTree::read (const juce::File& root, const juce::String& extension, int maxDepth, size_t maxFolders)
    {
        FolderTree tree;

        if (! root.isDirectory())
            return tree;

        const auto resolvedRoot = canonicalPath (root);
        std::set<juce::String> claimed { resolvedRoot };
        tree.folders.push_back ({ root, false, 0, {}, {}, {} });

        struct Candidate
        {
            size_t parent;
            juce::File folder;
            int listedAt;
            bool isLink;
            SortKey key;
        };

        // Level by level, so that a folder's shallowest road claims it before
        // any deeper one is even seen.
        std::vector<size_t> level { 0 };

        for (int depth = 0; ! level.empty(); ++depth)
        {
            std::vector<Candidate> candidates;

            for (const auto index : level)
            {
                const auto folder = tree.folders[index].folder;
                std::vector<std::pair<SortKey, int>> presets;

                for (auto& entry : listFolder (folder, extension))
                {
                    if (! entry.isFolder)
                        presets.push_back ({ SortKey (entry.name), entry.listedAt });
                    else if (depth < maxDepth)
                    {
                        auto sub = childOf (folder, entry.name);
                        SortKey key (sub.getFullPathName());
                        candidates.push_back ({ index, std::move (sub), entry.listedAt, entry.isLink, std::move (key) });
                    }
                }

                std::sort (presets.begin(), presets.end(),
                           [] (const auto& a, const auto& b) { return a.first < b.first; });

                auto& node = tree.folders[index];
                node.presets.reserve (presets.size());
                node.presetsListedAt.reserve (presets.size());

                for (const auto& [key, listedAt] : presets)
                {
                    node.presets.push_back (childOf (folder, key.exact));
                    node.presetsListedAt.push_back (listedAt);
                }
            }

            // At equal depth a folder that is no link goes first, then path order.
            std::sort (candidates.begin(), candidates.end(), [] (const Candidate& a, const Candidate& b)
                       {
                           if (a.isLink != b.isLink)
                               return b.isLink;

                           return a.key < b.key;
                       });

            std::vector<size_t> nextLevel;

            for (auto& candidate : candidates)
            {
                if (tree.folders.size() >= maxFolders)
                    break;

                const auto resolved = canonicalPath (candidate.folder);

                // The root itself or a folder that holds it (a link to "/" or
                // to the home folder), or a folder that a better road has
                // reached already.
                if (isAtOrUnder (resolvedRoot, resolved) || ! claimed.insert (resolved).second)
                    continue;

                const auto isUser = isUserFolder (candidate.folder);
                nextLevel.push_back (tree.folders.size());
                tree.folders[candidate.parent].subFolders.push_back (tree.folders.size());
                tree.folders.push_back ({ std::move (candidate.folder), isUser, candidate.listedAt, {}, {}, {} });
            }

            for (const auto index : level)
            {
                auto& subFolders = tree.folders[index].subFolders;
                std::sort (subFolders.begin(), subFolders.end(), [&tree] (size_t a, size_t b)
                           { return comesBefore (tree.folders[a].folder, tree.folders[b].folder); });
            }

            level = std::move (nextLevel);
        }

        return tree;
    }

    void FolderTree::appendFlat (size_t index, std::vector<juce::File>& result) const
    {
        const auto& folder = folders[index];
        result.insert (result.end(), folder.presets.begin(), folder.presets.end());

        for (const bool user : { true, false })
            for (const auto sub : folder.subFolders)
                if (folders[sub].isUser == user)
                    appendFlat (sub, result);
    }

    std::vector<juce::File> FolderTree::flatList() const
    {
        std::vector<juce::File> result;

        if (! folders.empty())
            appendFlat (0, result);

        return result;
    }

    NumberedLayout FolderTree::numberedLayout() const
    {
        NumberedLayout layout;

        if (folders.empty())
            return layout;

        layout.rootPresets = folders.front().presets;

        for (const auto sub : folders.front().subFolders)
            (folders[sub].isUser ? layout.userFolders : layout.otherFolders).push_back ({ folders[sub].folder, folders[sub].presets });

        return layout;
    }

    juce::File FolderTree::findIn (size_t index, const juce::String& presetName) const
    {
        const auto& folder = folders[index];

        // The folder's presets and sub-folders merged back into the order
        // the file system listed them: (place, preset number or -1 - folder).
        std::vector<std::pair<int, long>> entries;

        for (size_t i = 0; i < folder.presets.size(); ++i)
            entries.push_back ({ folder.presetsListedAt[i], (long) i });

        for (const auto sub : folder.subFolders)
            entries.push_back ({ folders[sub].listedAt, -1 - (long) sub });

        std::sort (entries.begin(), entries.end());

        for (const auto& [listedAt, which] : entries)
        {
            if (which >= 0)
            {
                if (const auto& file = folder.presets[(size_t) which]; file.getFileNameWithoutExtension() == presetName)
                    return file;
            }
            else if (auto found = findIn ((size_t) (-1 - which), presetName); found != juce::File())
            {
                return found;
            }
        }

        return {};
    }

    juce::File FolderTree::findByName (const juce::String& presetName) const
    {
        return folders.empty() ? juce::File() : findIn (0, presetName);
    }

    bool FolderTree::listsPreset (const juce::File& file) const
    {
        for (const auto& folder : folders)
            if (std::find (folder.presets.begin(), folder.presets.end(), file) != folder.presets.end())
                return true;

        return false;
    }

    NumberedLayout readNumberedLayout (const juce::File& root, const juce::String& extension)
    {
        return FolderTree::read (root, extension, 1).numberedLayout();
    }

    void collectRecursively (const juce::File& folder, const juce::String& extension, std::vector<juce::File>& result)
    {
        const auto all = FolderTree::read (folder, extension).flatList();
        result.insert (result.end(), all.begin(), all.end());
    }

    juce::File findByName (const juce::File& root, const juce::String& presetName, const juce::String& extension)
    {
        return FolderTree::read (root, extension).findByName (presetName);
    }

    //==============================================================================
    ReadResult readFile (const juce::File& file, juce::MemoryBlock& contents)
    {
        contents.reset();

       #if JUCE_WINDOWS
        if (! file.exists())
            return ReadResult::missing;

        juce::FileInputStream input (file);

        if (! file.existsAsFile() || file.getSize() > maximumFileSize || ! input.openedOk())
            return ReadResult::refused;

        if (input.readIntoMemoryBlock (contents, maximumFileSize + 1) > (size_t) maximumFileSize)
        {
            contents.reset();
            return ReadResult::refused;
        }

        return ReadResult::read;
       #else
        const auto* path = file.getFullPathName().toRawUTF8();
        struct stat info;

        if (::lstat (path, &info) != 0)
            return errno == ENOENT || errno == ENOTDIR ? ReadResult::missing : ReadResult::refused;

        // Opening a FIFO for reading waits for a writer unless it is done
        // without blocking; the checks then look at what was opened, not at
        // the path, which may have changed in between.
        const int descriptor = ::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

        if (descriptor < 0)
            return ReadResult::refused;

        bool complete = false;

        if (::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maximumFileSize)
        {
            // Room for one byte more than the size tells a file that grew
            // since, or one whose size says nothing (as in /proc): refused.
            contents.setSize ((size_t) info.st_size + 1);
            size_t numRead = 0;

            while (numRead < contents.getSize())
            {
                const auto n = ::read (descriptor, static_cast<char*> (contents.getData()) + numRead,
                                       contents.getSize() - numRead);

                if (n > 0)
                    numRead += (size_t) n;
                else if (n == 0 || errno != EINTR)
                    break;
            }

            complete = numRead == (size_t) info.st_size;
        }

        ::close (descriptor);

        if (! complete)
        {
            contents.reset();
            return ReadResult::refused;
        }

        contents.setSize ((size_t) info.st_size);
        return ReadResult::read;
       #endif
    }

    //==============================================================================
    namespace
    {
        /** False when something is at the path that this user may not write:
            the rename below would replace it all the same (the folder's
            permission is what a rename needs), turning a read-only file into
            a writable one. The kernel decides, with the rights of this very
            thread; the file is opened without truncating and closed at once. */
        bool mayBeWritten (const juce::File& target)
        {
           #if JUCE_WINDOWS
            return ! target.existsAsFile() || target.hasWriteAccess();
           #else
            const int descriptor = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

            if (descriptor >= 0)
            {
                ::close (descriptor);
                return true;
            }

            return errno != EACCES && errno != EPERM && errno != EROFS;
           #endif
        }

       #if ! JUCE_WINDOWS
        /** Writes every byte to the descriptor; false when the system takes
            fewer (a full disk, a size limit) or fails. */
        bool writeAll (int descriptor, const void* data, size_t numBytes)
        {
            const auto* bytes = static_cast<const char*> (data);

            while (numBytes > 0)
            {
                const auto n = ::write (descriptor, bytes, numBytes);

                if (n > 0)
                {
                    bytes += n;
                    numBytes -= (size_t) n;
                }
                else if (n == 0 || errno != EINTR)
                {
                    return false;
                }
            }

            return true;
        }
       #endif
    } // namespace

    bool replaceContent (const juce::File& path, const void* data, size_t numBytes)
    {
        auto target = path;

       #if ! JUCE_WINDOWS
        if (path.isSymbolicLink())
        {
            // Renaming onto the link would replace the link itself with a
            // plain file: the file it leads to is replaced instead, and only
            // a regular file. The same test names the cause to the user.
            if (linkProblemOf (path) != LinkProblem::none)
                return false;

            // Still a link only when it broke since: it resolves to nothing.
            target = juce::File (canonicalPath (path));

            if (target.isSymbolicLink())
                return false;
        }
       #endif

        if (target.isDirectory() || ! mayBeWritten (target))
            return false;

        // A short name of its own: a target whose name is as long as the
        // file system allows must still have room for its temporary file.
        const auto temporary = target.getParentDirectory()
                                   .getNonexistentChildFile (".saving-" + juce::Uuid().toString().substring (0, 8), ".tmp", false);
        bool complete = false;

       #if JUCE_WINDOWS
        const bool created = true;

        {
            juce::FileOutputStream out (temporary);

            if (out.openedOk())
            {
                complete = numBytes == 0 || out.write (data, numBytes);
                out.flush();
                complete = complete && out.getStatus().wasOk();
            }
        }
       #else
        // Made as any program makes a new file, with 0666 less the user's
        // umask (or as the folder's default ACL says), where JUCE's stream
        // would always give 0644. Only a file made here is removed on failure.
        const int descriptor = ::open (temporary.getFullPathName().toRawUTF8(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        const bool created = descriptor >= 0;

        if (created)
        {
            complete = writeAll (descriptor, data, numBytes);
            complete = ::close (descriptor) == 0 && complete;
        }
       #endif

        // A full disk or a size limit can cut the write short without any
        // error from the stream, so the size on disk decides.
        complete = complete && temporary.getSize() == (juce::int64) numBytes;

       #if ! JUCE_WINDOWS
        // The replacement keeps the permissions the user gave the file (a
        // preset kept private stays private). A file system without modes
        // may refuse this, and then the save still goes ahead.
        if (struct stat existing {}; complete && ::stat (target.getFullPathName().toRawUTF8(), &existing) == 0)
            ::chmod (temporary.getFullPathName().toRawUTF8(), existing.st_mode & 07777);
       #endif

        if (complete && temporary.replaceFileIn (target))
            return true;

        if (created)
            temporary.deleteFile();

        return false;
    }

    LinkProblem linkProblemOf (const juce::File& file)
    {
       #if JUCE_WINDOWS
        juce::ignoreUnused (file);
        return LinkProblem::none;
       #else
        const auto* path = file.getFullPathName().toRawUTF8();
        struct stat info {};

        if (::lstat (path, &info) != 0 || ! S_ISLNK (info.st_mode))
            return LinkProblem::none;

        if (::stat (path, &info) != 0)
        {
            switch (errno)
            {
                case ELOOP:  return LinkProblem::loops;
                case EACCES: return LinkProblem::unreachable;
                default:     return LinkProblem::leadsNowhere;
            }
        }

        return S_ISREG (info.st_mode) ? LinkProblem::none : LinkProblem::notAFile;
       #endif
    }

    juce::MemoryBlock textWithCrLf (const juce::String& text)
    {
        juce::MemoryOutputStream stream;
        stream.writeText (text, false, false, "\r\n");
        return stream.getMemoryBlock();
    }
} // namespace PresetFiles
