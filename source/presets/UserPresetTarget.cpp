#include "UserPresetTarget.h"

#include "PresetFiles.h"

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace UserPresetTarget
{
    namespace
    {
        /** C0 and C1 controls and DEL: they cannot be typed back or shown in
            a file list. */
        bool isControlCharacter (juce::juce_wchar c)
        {
            return c < 0x20 || (c >= 0x7f && c <= 0x9f);
        }

        /** The longest file name, in bytes, that the folder's file system takes. */
        int fileNameLimitOf (const juce::File& folder)
        {
           #if JUCE_WINDOWS
            juce::ignoreUnused (folder);
            return 255;
           #else
            const auto limit = ::pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
            return limit > 0 ? (int) juce::jmin (limit, (long) 4096) : 255;
           #endif
        }
    } // namespace

    juce::String problemWithName (const juce::String& trimmedName, const juce::String& extension, int maxFileNameBytes)
    {
        if (trimmedName.isEmpty())
            return "Please enter a preset name.";

        if (trimmedName == "." || trimmedName == "..")
            return "\".\" and \"..\" cannot be preset names.";

        if (trimmedName.containsAnyOf ("/\\"))
            return "A preset name cannot contain / or \\.";

        for (auto c : trimmedName)
            if (isControlCharacter (c))
                return "A preset name cannot contain control characters.";

        if ((int) (trimmedName + extension).getNumBytesAsUTF8() > maxFileNameBytes)
            return "This preset name is too long.";

        return {};
    }

    juce::File userFolderIn (const juce::File& presetRoot)
    {
        for (const auto& folder : PresetFiles::subFoldersOf (presetRoot))
            if (PresetFiles::isUserFolder (folder))
                return folder;

        return presetRoot.getChildFile ("User");
    }

    Choice choose (const juce::File& presetRoot, const juce::String& enteredText, const juce::String& extension)
    {
        const auto name = enteredText.trim();
        auto userFolder = userFolderIn (presetRoot);
        const auto existing = userFolder.isDirectory() ? userFolder : presetRoot;

        if (auto problem = problemWithName (name, extension, fileNameLimitOf (existing)); problem.isNotEmpty())
            return { {}, problem };

        if (userFolder.isDirectory())
        {
            // A preset saved where the preset list does not look could
            // never be chosen or stepped to: the User folder is the first one
            // the walk reads under its own name, and a User folder that is a
            // link the walk does not follow (back into the preset folder, or
            // into a folder that holds it) takes no preset.
            const auto layout = PresetFiles::readNumberedLayout (presetRoot, extension);

            if (layout.userFolders.empty())
                return { {}, "The User folder is a link to a folder that the preset list does not read (the preset "
                             "folder itself, a folder inside it, or a folder that holds it), so a preset saved there "
                             "could never be chosen. Nothing was saved." };

            userFolder = layout.userFolders.front().folder;
        }

        if (! userFolder.isDirectory() && ! userFolder.createDirectory().wasOk())
            return { {}, "The User preset folder could not be created." };

        // Built by joining, not with getChildFile, which would read a leading
        // "~" as somebody's home folder.
        const juce::File file (userFolder.getFullPathName() + juce::File::getSeparatorString() + name + extension);

        if (PresetFiles::canonicalPath (file.getParentDirectory()) != PresetFiles::canonicalPath (userFolder))
            return { {}, "A preset can only be saved in the User folder." };

        return { file, {} };
    }
} // namespace UserPresetTarget
