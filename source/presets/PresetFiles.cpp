#include "PresetFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#if ! JUCE_WINDOWS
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

        void collectInto (const juce::File& folder, const juce::String& extension,
                          std::vector<juce::File>& result, FolderPath& path)
        {
            if (! path.enter (folder))
                return;

            const auto presets = presetsIn (folder, extension);
            result.insert (result.end(), presets.begin(), presets.end());

            const auto subFolders = subFoldersOf (folder);

            for (const auto& sub : subFolders)
                if (isUserFolder (sub))
                    collectInto (sub, extension, result, path);

            for (const auto& sub : subFolders)
                if (! isUserFolder (sub))
                    collectInto (sub, extension, result, path);

            path.leave();
        }

        juce::File findIn (const juce::File& folder, const juce::String& presetName,
                           const juce::String& extension, FolderPath& path)
        {
            if (! folder.isDirectory() || ! path.enter (folder))
                return {};

            juce::File found;

            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            {
                const auto file = entry.getFile();

                if (entry.isDirectory())
                    found = findIn (file, presetName, extension, path);
                else if (isPresetFile (file, extension) && file.getFileNameWithoutExtension() == presetName)
                    found = file;

                if (found != juce::File())
                    break;
            }

            path.leave();
            return found;
        }
    } // namespace

    std::vector<juce::File> presetsIn (const juce::File& folder, const juce::String& extension)
    {
        auto files = listSorted (folder, juce::File::findFiles);
        files.erase (std::remove_if (files.begin(), files.end(),
                                     [&] (const juce::File& f) { return ! isPresetFile (f, extension); }),
                     files.end());
        return files;
    }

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

    bool liesInside (const juce::File& entry, const juce::File& folder)
    {
        const auto root = canonicalPath (folder);
        const auto parent = canonicalPath (entry.getParentDirectory());
        return parent == root || parent.startsWith (root + juce::File::getSeparatorString());
    }

    //==============================================================================
    bool FolderPath::enter (const juce::File& folder)
    {
        auto resolved = canonicalPath (folder);

        if (std::find (resolvedPaths.begin(), resolvedPaths.end(), resolved) != resolvedPaths.end())
            return false;

        resolvedPaths.push_back (std::move (resolved));
        return true;
    }

    void FolderPath::leave()
    {
        resolvedPaths.pop_back();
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

    NumberedLayout readNumberedLayout (const juce::File& root, const juce::String& extension)
    {
        NumberedLayout layout;
        layout.rootPresets = presetsIn (root, extension);

        // The same guard as the recursive walks, so that the numbered presets
        // are the first ones of the flat list.
        FolderPath path;
        path.enter (root);

        for (const auto& folder : subFoldersOf (root))
        {
            if (! path.enter (folder))
                continue;

            auto& group = isUserFolder (folder) ? layout.userFolders : layout.otherFolders;
            group.push_back ({ folder, presetsIn (folder, extension) });
            path.leave();
        }

        return layout;
    }

    void collectRecursively (const juce::File& folder, const juce::String& extension, std::vector<juce::File>& result)
    {
        FolderPath path;
        collectInto (folder, extension, result, path);
    }

    juce::File findByName (const juce::File& root, const juce::String& presetName, const juce::String& extension)
    {
        FolderPath path;
        return findIn (root, presetName, extension, path);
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
    } // namespace

    bool replaceContent (const juce::File& target, const void* data, size_t numBytes)
    {
        if (target.isDirectory() || ! mayBeWritten (target))
            return false;

        // A short name of its own: a target whose name is as long as the
        // file system allows must still have room for its temporary file.
        const auto temporary = target.getParentDirectory()
                                   .getNonexistentChildFile (".saving-" + juce::Uuid().toString().substring (0, 8), ".tmp", false);
        bool complete = false;

        {
            juce::FileOutputStream out (temporary);

            if (out.openedOk())
            {
                complete = numBytes == 0 || out.write (data, numBytes);
                out.flush();
                complete = complete && out.getStatus().wasOk();
            }
        }

        // A full disk or a size limit can cut the write short without any
        // error from the stream, so the size on disk decides.
        complete = complete && temporary.getSize() == (juce::int64) numBytes;

        if (complete && temporary.replaceFileIn (target))
            return true;

        temporary.deleteFile();
        return false;
    }

    juce::MemoryBlock textWithCrLf (const juce::String& text)
    {
        juce::MemoryOutputStream stream;
        stream.writeText (text, false, false, "\r\n");
        return stream.getMemoryBlock();
    }
} // namespace PresetFiles
