#pragma once

#include <juce_core/juce_core.h>

/** Where the editor's save action may write a preset the user has named: a
    file directly inside the User folder and nowhere else.

    The entered text is trimmed and otherwise kept as typed: every character
    the file system accepts in a file name stays, so a preset keeps the name
    the user gave it. A name that is refused writes nothing and says why.
*/
namespace UserPresetTarget
{
    /** The file to save to, or why there is none (then file is empty). */
    struct Choice
    {
        juce::File file;
        juce::String problem;
    };

    /** Why the trimmed name cannot name a preset file of at most
        maxFileNameBytes bytes (its UTF-8 name with the extension); empty when
        it can. Touches no file. */
    juce::String problemWithName (const juce::String& trimmedName, const juce::String& extension, int maxFileNameBytes);

    /** The User folder under the preset root: the first one in path order
        whatever the letter case of its name ("User", "user"), else root/User
        (which need not exist yet). */
    juce::File userFolderIn (const juce::File& presetRoot);

    /** The file in the User folder that the entered text names. Refuses an
        unusable name before touching anything. The User folder is the first
        one that the preset folder's walk reads (it may be a link to a folder
        elsewhere); one that is there but not read is refused, since what is
        saved in it would never be listed. A missing User folder is created.
        Last, checks that the file's folder, links resolved, is the User
        folder. */
    Choice choose (const juce::File& presetRoot, const juce::String& enteredText, const juce::String& extension);
} // namespace UserPresetTarget
