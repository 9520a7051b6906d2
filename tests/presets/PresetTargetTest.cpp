// Where a preset named by the user is saved, and which file the current
// preset name stands for when the heart or the delete action needs it.

#include "PresetFixtures.h"

#include "CurrentPresetFile.h"
#include "ParameterIDs.h"
#include "PresetSelectorWrapper.h"
#include "UserPresetTarget.h"

#include <unistd.h>

using namespace PresetFixtures;

namespace
{
    /** Every file and folder under the folder, as relative paths. */
    juce::StringArray treeOf (const juce::File& folder)
    {
        juce::StringArray paths;

        // Recursive over files and folders, then sorted case-sensitively, so two snapshots compare
        // equal only when the tree is unchanged.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            paths.add (entry.getFile().getRelativePathFrom (folder));

        paths.sort (false);
        return paths;
    }

    // One byte per letter, so the length is also the name's size in bytes.
    juce::String nameOfLength (int bytes) { return juce::String::repeatedString ("n", bytes); }

    int fileNameLimit (const juce::File& folder)
    {
        // Asks the file system under folder for its longest file name in bytes, via POSIX
        // pathconf.
        return (int) ::pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    }

    class PresetTargetTest : public CleanHome
    {
    protected:
        void SetUp() override
        {
            CleanHome::SetUp();
            ASSERT_TRUE (root.createDirectory().wasOk());
        }

        // Preset root inside the temporary home; SetUp creates it empty for each test.
        const juce::File root = TempHome::folder().getChildFile ("presets");
    };
} // namespace

//==============================================================================
struct EnteredName
{
    const char* text;
    const char* savedAs; // relative to the preset root; null: refused
};

// gtest prints each parameter through this, so a failing case shows the entered text quoted and
// its expected result.
void PrintTo (const EnteredName& name, std::ostream* os)
{
    *os << juce::String (name.text).quoted() << " -> " << (name.savedAs != nullptr ? name.savedAs : "refused");
}

class UserPresetTargetNames : public PresetTargetTest, public ::testing::WithParamInterface<EnteredName>
{
};

TEST_P (UserPresetTargetNames, keepEveryUsableCharacterAndRefuseTheRestWithoutWriting)
{
    const auto before = treeOf (root);
    // Each case compares the tree before and after choose, so a refused name must leave no folder
    // or file behind.
    const auto choice = UserPresetTarget::choose (root, juce::String::fromUTF8 (GetParam().text), ".rcp");

    if (GetParam().savedAs == nullptr)
    {
        EXPECT_TRUE (choice.problem.isNotEmpty());
        EXPECT_EQ (choice.file, juce::File());
        EXPECT_EQ (treeOf (root), before) << "a refused name wrote something";
        return;
    }

    EXPECT_TRUE (choice.problem.isEmpty()) << choice.problem;
    // Full path strings are compared, so trimming and kept characters show exactly, e.g. "  Lead
    // " must become User/Lead.rcp; accepting a name also creates User.
    EXPECT_EQ (choice.file.getFullPathName(), root.getFullPathName() + "/" + juce::String::fromUTF8 (GetParam().savedAs));
    EXPECT_TRUE (root.getChildFile ("User").isDirectory());
}

// Accepted names keep punctuation, inner dots and a leading tilde, with only outer blanks trimmed.
// Refused names include empty or blank text, . and .., any slash or backslash, and the control
// characters listed.
INSTANTIATE_TEST_SUITE_P (Names, UserPresetTargetNames,
                          ::testing::Values (EnteredName { "Mine", "User/Mine.rcp" },
                                             EnteredName { "  Lead  ", "User/Lead.rcp" },
                                             EnteredName { "A:B*?<>|\"'", "User/A:B*?<>|\"'.rcp" },
                                             EnteredName { "Bass 2.old", "User/Bass 2.old.rcp" },
                                             EnteredName { "~root", "User/~root.rcp" },
                                             EnteredName { "...", "User/....rcp" },
                                             EnteredName { "\xc3\xa9t\xc3\xa9 \xe2\x99\xaa", "User/\xc3\xa9t\xc3\xa9 \xe2\x99\xaa.rcp" },
                                             EnteredName { "", nullptr },
                                             EnteredName { " \t ", nullptr },
                                             EnteredName { ".", nullptr },
                                             EnteredName { " .. ", nullptr },
                                             EnteredName { "a/b", nullptr },
                                             EnteredName { "../Escaped", nullptr },
                                             EnteredName { "/tmp/x", nullptr },
                                             EnteredName { "back\\slash", nullptr },
                                             EnteredName { "tab\tinside", nullptr },
                                             EnteredName { "new\nline", nullptr },
                                             EnteredName { "del\x7f", nullptr },
                                             EnteredName { "c1\xc2\x85", nullptr }));

TEST_F (PresetTargetTest, aNameIsRefusedOnlyWhenItsFileNameWouldPassTheFileSystemsLimit)
{
    const auto limit = fileNameLimit (root);
    ASSERT_GT (limit, 8);

    // With a limit of 255 bytes this is 251 letters, which with .rcp makes exactly 255 bytes; one
    // letter more goes over.
    const auto longest = nameOfLength (limit - 4);
    const auto fits = UserPresetTarget::choose (root, longest, ".rcp");
    ASSERT_TRUE (fits.problem.isEmpty()) << fits.problem;
    // Writing the file proves the check is no looser than the file system.
    EXPECT_TRUE (PresetFiles::replaceContent (fits.file, "x", 1)) << "a name the check lets through must be saved";

    const auto before = treeOf (root);
    EXPECT_TRUE (UserPresetTarget::choose (root, nameOfLength (limit - 3), ".rcp").problem.isNotEmpty());
    // Counted in bytes: a two-byte letter at the end takes it over the limit.
    EXPECT_TRUE (UserPresetTarget::choose (root, nameOfLength (limit - 5) + juce::String::fromUTF8 ("\xc3\xa9"), ".rcp").problem.isNotEmpty());
    EXPECT_EQ (treeOf (root), before);
}

TEST_F (PresetTargetTest, savesIntoTheExistingUserFolderWhateverTheCaseOfItsName)
{
    // An existing lower-case user folder must be reused, leaving it as the only entry in the tree.
    ASSERT_TRUE (root.getChildFile ("user").createDirectory().wasOk());

    const auto choice = UserPresetTarget::choose (root, "Mine", ".rcp");

    EXPECT_EQ (choice.file, root.getChildFile ("user/Mine.rcp"));
    EXPECT_EQ (treeOf (root), juce::StringArray ("user")) << "a second User folder was made";
}

TEST_F (PresetTargetTest, aUserFolderThatCannotBeMadeRefusesTheSave)
{
    // A plain file named User blocks making the folder, so choose must return a problem and no
    // file.
    ASSERT_TRUE (root.getChildFile ("User").replaceWithText ("a file, not a folder"));

    const auto choice = UserPresetTarget::choose (root, "Mine", ".rcp");

    EXPECT_TRUE (choice.problem.isNotEmpty());
    EXPECT_EQ (choice.file, juce::File());
}

// User is a link here, and saving is allowed only when it points outside the root, outside the
// folders holding it and not at a category folder.
TEST_F (PresetTargetTest, aLinkedUserFolderTakesPresetsOnlyWhereThePresetListReads)
{
    const auto elsewhere = TempHome::folder().getChildFile ("Sync");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    ASSERT_TRUE (root.getChildFile ("Bass").createDirectory().wasOk());

    const struct
    {
        const char* what;
        juce::File target;
        bool saved;
    } cases[] = {
        { "a folder elsewhere", elsewhere, true },
        { "the preset folder", root, false },
        { "the folder holding it", root.getParentDirectory(), false },
        { "/", juce::File ("/"), false },
        { "a category folder", root.getChildFile ("Bass"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto user = root.getChildFile ("User");
        // Removes the link left by the previous case before the next one is made.
        user.deleteFile();
        ASSERT_TRUE (c.target.createSymbolicLink (user, true));

        const auto choice = UserPresetTarget::choose (root, "Mine", ".rcp");

        EXPECT_EQ (choice.file, c.saved ? user.getChildFile ("Mine.rcp") : juce::File());
        EXPECT_EQ (choice.problem.isEmpty(), c.saved) << choice.problem;
        // choose must leave the link in place rather than replace it with a real folder.
        EXPECT_TRUE (user.isSymbolicLink());
    }

    elsewhere.deleteRecursively();
}

//==============================================================================
class CurrentPresetFileTest : public PresetTargetTest
{
protected:
    void SetUp() override
    {
        PresetTargetTest::SetUp();
        processor = std::make_unique<OrvidAudioProcessor>();
        // As in the scan fixture, the manager is redirected to root so lookups skip the Default
        // preset written on construction.
        processor->presetManager->presetRoot = root;
        processor->presetManager->favoritesManager = std::make_unique<FavoritesManager> (root);
    }

    void TearDown() override
    {
        processor.reset();
        PresetTargetTest::TearDown();
    }

    juce::File resolve (const juce::String& currentName)
    {
        processor->parameterState->state.setProperty (StateIDs::currentPreset, currentName, nullptr);
        // A fresh wrapper on the processor's manager is built for each lookup, after the name is
        // set, for CurrentPresetFile::resolve to query.
        const ModernPresetSelectorWrapper lookups (processor->presetManager.get());
        return CurrentPresetFile::resolve (lookups);
    }

    std::unique_ptr<OrvidAudioProcessor> processor;
};

TEST_F (CurrentPresetFileTest, prefersTheFileTheMenuMarksAsCurrentAndFindsTheRestByName)
{
    // Pad exists at the root and in User, so resolve must take the menu's current copy,
    // User/Pad.rcp, the later numbered one. Names found only deeper, like Sub, come from a search
    // by name, and a star in a real file name is kept as part of the name.
    createFiles (root, { "Pad.rcp", "User/Pad.rcp", "Bass/Deep/Sub.rcp", "Star.rcp", "Star*.rcp", "Bass/Pluck.rcp" });

    const struct
    {
        const char* currentName;
        const char* expected; // relative to root; null: no file
    } cases[] {
        { "Pad", "User/Pad.rcp" },          // the menu marks the User one as current
        { "Pluck", "Bass/Pluck.rcp" },
        { "Sub", "Bass/Deep/Sub.rcp" },     // deeper than the menu numbers
        { "Star*", "Star*.rcp" },           // not taken for Star with the modified mark
        { "pad", nullptr },                 // letter case counts
        { "Missing", nullptr },
        { "", nullptr },
    };

    for (const auto& c : cases)
    {
        const auto file = resolve (c.currentName);

        if (c.expected == nullptr)
            EXPECT_EQ (file, juce::File()) << c.currentName;
        else
            EXPECT_EQ (file, root.getChildFile (c.expected)) << c.currentName;
    }
}
