/*
 * Tests how FavoritesManager reads and rewrites the favourites list kept in Favorites.txt under a
 * presets folder in a temporary home. Each test writes exact bytes to the file or builds an odd
 * file, then makes a manager over the folder. It checks relativePaths, isFavorite, the result of
 * toggleFavorite with its lastRefusal, and the bytes left on disk. The cases cover line endings,
 * lines that are not text, names the file cannot keep, duplicates, letter case, instances sharing
 * the file, a linked file, the size limit, the write lock and files that must not be replaced.
 */
#include "PresetFixtures.h"
#include "WriteFailures.h"

#include <optional>

using namespace PresetFixtures;

namespace
{
    class PresetFavoritesTest : public CleanHome
    {
    protected:
        // Creates the presets folder on every run, because a manager whose folder is missing
        // cannot write at all, as aFailedWriteLeavesTheListAsItWas shows.
        void SetUp() override
        {
            CleanHome::SetUp();
            ASSERT_TRUE (root.createDirectory().wasOk());
        }

        /** Writes the favourites file byte for byte. */
        void writeFavorites (const char* text)
        {
            // Passing nullptr as the line ending makes JUCE write the text unchanged, so tests
            // control every CR and LF. Text with a zero byte cannot pass through a const char*, so
            // those tests use replaceWithData instead.
            ASSERT_TRUE (favoritesFile.replaceWithText (text, false, false, nullptr));
        }

        const juce::File root = TempHome::folder().getChildFile ("presets");
        // The one file every manager built over root reads and rewrites.
        const juce::File favoritesFile = root.getChildFile ("Favorites.txt");
    };

    /** Runs the function on a thread of its own without the right to read
        and write files whatever their permissions, the way a user's process
        runs, also when the tests run as root. */
    template <typename Function>
    void withoutOverridingPermissions (Function&& function)
    {
        // The lambda captures by reference, which is only valid because join waits for the thread
        // to finish before the function returns. The PermissionsApply object lives only inside
        // that thread.
        std::thread ([&]
        {
            WriteFailures::PermissionsApply permissions;
            function();
        }).join();
    }

    // Copies the entries into std::string so gtest can compare the vectors and print them on
    // failure.
    std::vector<std::string> entriesOf (const FavoritesManager& favourites)
    {
        std::vector<std::string> entries;

        for (const auto& entry : favourites.relativePaths)
            entries.push_back (entry.toStdString());

        return entries;
    }
} // namespace

TEST_F (PresetFavoritesTest, readsTrimmedNonBlankLinesWhateverTheLineEnds)
{
    struct Case
    {
        const char* fileContent; // nullptr: no file
        std::vector<std::string> entries;
    };

    // Outer spaces and tabs are trimmed and blank or whitespace-only lines dropped, so "  a.rcp
    // \n\n\t \nUser/b.rcp\n" gives two entries. A lone CR also ends a line. Duplicates and names
    // that differ only in case stay as separate entries.
    const Case cases[] = {
        { "a.rcp\r\nUser/b.rcp\r\n", { "a.rcp", "User/b.rcp" } },
        { "  a.rcp \n\n\t \nUser/b.rcp\n", { "a.rcp", "User/b.rcp" } },
        { "a.rcp\rb.rcp", { "a.rcp", "b.rcp" } },
        { "a.rcp\na.rcp\n", { "a.rcp", "a.rcp" } },
        { "Pad.rcp\r\npad.rcp\r\n", { "Pad.rcp", "pad.rcp" } },
        { "", {} },
        { nullptr, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileContent == nullptr ? "no file" : c.fileContent);
        // Deletes the file so the nullptr case reads no file, and each other case starts from
        // nothing.
        favoritesFile.deleteFile();

        if (c.fileContent != nullptr)
            writeFavorites (c.fileContent);

        FavoritesManager favourites (root);
        EXPECT_EQ (entriesOf (favourites), c.entries);
        // Reading alone never creates the file.
        EXPECT_EQ (favoritesFile.existsAsFile(), c.fileContent != nullptr);
    }
}

// A crash or power loss can leave a block of zeros in the file, another
// program may write a name in another encoding: the lines around such a line
// are still entries, and a toggle writes every line back, that one byte for
// byte where it stood.
TEST_F (PresetFavoritesTest, aLineThatIsNotTextIsNoEntryAndATogglesKeepsItWhereItStood)
{
    struct Case
    {
        std::string bytes;
        std::vector<std::string> entries;
        std::string afterAddingC;
    };

    using namespace std::string_literals;

    // In the second case the eight zero bytes and B.rcp share one line, so that whole line is not
    // text and only A.rcp remains. In the third, bare LF endings come back as CRLF after the
    // toggle while the zero line keeps its place. The last case starts with a byte-order mark, and
    // the rewrite drops it.
    const Case cases[] = {
        { "A.rcp\r\n\0\r\nB.rcp\r\n"s, { "A.rcp", "B.rcp" }, "A.rcp\r\n\0\r\nB.rcp\r\nC.rcp\r\n"s },
        { "A.rcp\r\n\0\0\0\0\0\0\0\0B.rcp\r\n"s, { "A.rcp" }, "A.rcp\r\n\0\0\0\0\0\0\0\0B.rcp\r\nC.rcp\r\n"s },
        { "\0\0\0\0\nA.rcp\nB.rcp"s, { "A.rcp", "B.rcp" }, "\0\0\0\0\r\nA.rcp\r\nB.rcp\r\nC.rcp\r\n"s },
        { "A.rcp\nX\0Y.rcp\nB.rcp\n"s, { "A.rcp", "B.rcp" }, "A.rcp\r\nX\0Y.rcp\r\nB.rcp\r\nC.rcp\r\n"s },
        { "A.rcp\n\xc3\x28.rcp\n\xed\xa0\x80.rcp\n\xc0\xaf.rcp\nB.rcp\nbad\xff.rcp"s, { "A.rcp", "B.rcp" },
          "A.rcp\r\n\xc3\x28.rcp\r\n\xed\xa0\x80.rcp\r\n\xc0\xaf.rcp\r\nB.rcp\r\nbad\xff.rcp\r\nC.rcp\r\n"s },
        { "\xef\xbb\xbf" "A.rcp\r\nB\xc3\xa4sse/\xc3\xb6.rcp\r\n"s, { "A.rcp", "B\xc3\xa4sse/\xc3\xb6.rcp" },
          "A.rcp\r\nB\xc3\xa4sse/\xc3\xb6.rcp\r\nC.rcp\r\n"s },
    };

    for (const auto& c : cases)
    {
        // PrintToString escapes the bytes; passing them as a C string would cut the trace at the
        // first zero byte.
        SCOPED_TRACE (testing::PrintToString (c.bytes));
        ASSERT_TRUE (favoritesFile.replaceWithData (c.bytes.data(), c.bytes.size()));

        FavoritesManager favourites (root);
        EXPECT_EQ (entriesOf (favourites), c.entries);

        ASSERT_TRUE (favourites.toggleFavorite (root.getChildFile ("C.rcp")));
        EXPECT_EQ (textOf (favoritesFile), c.afterAddingC);

        // Taking entries out leaves the other lines all the same.
        ASSERT_TRUE (favourites.toggleFavorite (root.getChildFile ("A.rcp")));
        ASSERT_TRUE (favourites.toggleFavorite (root.getChildFile ("C.rcp")));
        // Each afterAddingC ends with the 7 bytes "C.rcp\r\n". Cutting them and then the first
        // "A.rcp\r\n" gives the expected file. For the first case that is "\0\r\nB.rcp\r\n".
        auto withoutA = c.afterAddingC.substr (0, c.afterAddingC.size() - 7);
        withoutA.erase (withoutA.find ("A.rcp\r\n"), 7);
        EXPECT_EQ (textOf (favoritesFile), withoutA);
    }
}

// A name the file cannot give back as itself would show as a favourite now
// and be gone at the next read, or the next toggle of any other preset.
TEST_F (PresetFavoritesTest, aPresetWhoseNameTheFileCannotKeepIsRefusedAndNothingChanges)
{
    using namespace std::string_literals;
    writeFavorites ("a.rcp\r\n");

    // A bad byte sequence, outer whitespace that reading would trim, and a tab, LF or CR inside
    // the name are each refused.
    for (const auto& name : { "bad\xff.rcp"s, "\xc3\x28.rcp"s, " Pad.rcp"s, "Pad.rcp "s, "\tTab.rcp"s, "two\nlines.rcp"s, "cr\rhere.rcp"s })
    {
        SCOPED_TRACE (testing::PrintToString (name));
        const auto preset = root.getChildFile (juce::String::fromUTF8 (name.data(), (int) name.size()));
        // The preset exists on disk, so the refusal comes from its name alone.
        ASSERT_TRUE (preset.replaceWithText ("<Hexalon/>"));

        FavoritesManager favourites (root);
        EXPECT_FALSE (favourites.toggleFavorite (preset));
        EXPECT_EQ (favourites.lastRefusal, FavoritesManager::Refusal::nameNotKept);
        EXPECT_FALSE (favourites.isFavorite (preset));
        // The refused toggle leaves the file byte for byte as written.
        EXPECT_EQ (textOf (favoritesFile), "a.rcp\r\n");

        // The next heart on another preset keeps the list whole.
        ASSERT_TRUE (favourites.toggleFavorite (root.getChildFile ("b.rcp")));
        EXPECT_EQ (favourites.lastRefusal, FavoritesManager::Refusal::none);
        EXPECT_EQ (textOf (favoritesFile), "a.rcp\r\nb.rcp\r\n");
        // Removes b.rcp and the preset file so the next name starts again from the file
        // "a.rcp\r\n".
        ASSERT_TRUE (favourites.toggleFavorite (root.getChildFile ("b.rcp")));
        ASSERT_TRUE (preset.deleteFile());
    }
}

// The reading takes U+FEFF at the start of the file for a byte-order mark, so
// an entry that begins with it would lose it as the first line: refused. The
// same name below a folder makes an entry that keeps it.
TEST_F (PresetFavoritesTest, anEntryBeginningWithAByteOrderMarkIsRefusedAndOneBelowAFolderIsKept)
{
    const auto name = juce::String::fromUTF8 ("\xef\xbb\xbf" "Bom.rcp");
    const auto atTheRoot = root.getChildFile (name);
    const auto inAFolder = root.getChildFile ("User").getChildFile (name);

    // Two managers in a row show that a refusal leaves nothing behind for a later instance to
    // read.
    for (int instance = 0; instance < 2; ++instance)
    {
        SCOPED_TRACE (instance);
        FavoritesManager favourites (root);
        EXPECT_FALSE (favourites.isFavorite (atTheRoot));
        EXPECT_FALSE (favourites.toggleFavorite (atTheRoot));
        EXPECT_EQ (favourites.lastRefusal, FavoritesManager::Refusal::nameNotKept);
        EXPECT_FALSE (favoritesFile.exists());
    }

    ASSERT_TRUE (FavoritesManager (root).toggleFavorite (inAFolder));
    // The entry is the path below root with a forward slash, so the mark is not at the start of
    // the file.
    EXPECT_EQ (textOf (favoritesFile), "User/\xef\xbb\xbf" "Bom.rcp\r\n");

    FavoritesManager next (root);
    EXPECT_TRUE (next.isFavorite (inAFolder));
    ASSERT_TRUE (next.toggleFavorite (inAFolder));
    // Removing the last entry leaves an empty file rather than deleting it.
    EXPECT_EQ (textOf (favoritesFile), "");
}

TEST_F (PresetFavoritesTest, togglingWritesTheListBackWithCrLfAndTwiceRestoresIt)
{
    // The leading and trailing spaces and the blank line are dropped on the first rewrite, and LF
    // becomes CRLF.
    writeFavorites ("  a.rcp \n\nUser/b.rcp\n");
    FavoritesManager favourites (root);

    favourites.toggleFavorite (root.getChildFile ("c.rcp"));
    EXPECT_EQ (textOf (favoritesFile), "a.rcp\r\nUser/b.rcp\r\nc.rcp\r\n");
    EXPECT_TRUE (favourites.isFavorite (root.getChildFile ("c.rcp")));

    favourites.toggleFavorite (root.getChildFile ("c.rcp"));
    EXPECT_EQ (textOf (favoritesFile), "a.rcp\r\nUser/b.rcp\r\n");
    EXPECT_FALSE (favourites.isFavorite (root.getChildFile ("c.rcp")));
}

TEST_F (PresetFavoritesTest, oneToggleRemovesEveryDuplicateAndTheLastLeavesAnEmptyFile)
{
    writeFavorites ("a.rcp\nb.rcp\na.rcp\n");
    FavoritesManager favourites (root);
    ASSERT_TRUE (favourites.isFavorite (root.getChildFile ("a.rcp")));

    // One toggle removes both lines holding a.rcp.
    favourites.toggleFavorite (root.getChildFile ("a.rcp"));
    EXPECT_EQ (entriesOf (favourites), (std::vector<std::string> { "b.rcp" }));
    EXPECT_EQ (textOf (favoritesFile), "b.rcp\r\n");

    favourites.toggleFavorite (root.getChildFile ("b.rcp"));
    EXPECT_TRUE (favoritesFile.existsAsFile());
    // The file stays in place with size 0 after its last entry goes.
    EXPECT_EQ (favoritesFile.getSize(), 0);
}

TEST_F (PresetFavoritesTest, entriesAreRelativePathsComparedWithLetterCase)
{
    FavoritesManager favourites (root);
    // The entry is stored relative to root, keeping its folder.
    favourites.toggleFavorite (root.getChildFile ("Bass/y.rcp"));

    EXPECT_EQ (entriesOf (favourites), (std::vector<std::string> { "Bass/y.rcp" }));
    EXPECT_TRUE (favourites.isFavorite (root.getChildFile ("Bass/y.rcp")));
    EXPECT_FALSE (favourites.isFavorite (root.getChildFile ("Keys/y.rcp")));
    // Comparison keeps letter case, so "bass" does not match "Bass".
    EXPECT_FALSE (favourites.isFavorite (root.getChildFile ("bass/y.rcp")));
    EXPECT_FALSE (favourites.isFavorite (root.getChildFile ("y.rcp")));
}

TEST_F (PresetFavoritesTest, instancesSharingTheFileKeepEachOthersChanges)
{
    FavoritesManager first (root), second (root);

    // Each toggle rereads the file before writing, so second keeps x even though it was built
    // before x was added.
    first.toggleFavorite (root.getChildFile ("x.rcp"));
    second.toggleFavorite (root.getChildFile ("y.rcp"));
    EXPECT_EQ (textOf (favoritesFile), "x.rcp\r\ny.rcp\r\n");
    EXPECT_EQ (entriesOf (FavoritesManager (root)), (std::vector<std::string> { "x.rcp", "y.rcp" }));

    // A removal in one instance is not undone by the other's stale list.
    first.toggleFavorite (root.getChildFile ("x.rcp"));
    // first removed x, and second's list still held x. Its write keeps the removal and only adds
    // z.
    second.toggleFavorite (root.getChildFile ("z.rcp"));
    EXPECT_EQ (textOf (favoritesFile), "y.rcp\r\nz.rcp\r\n");

    // Adding what another instance already added writes it once.
    first.toggleFavorite (root.getChildFile ("z.rcp"));
    EXPECT_EQ (textOf (favoritesFile), "y.rcp\r\nz.rcp\r\n");
}

TEST_F (PresetFavoritesTest, aFavoritesFileThatIsALinkStaysOneAndItsTargetTakesTheChange)
{
    const auto synced = TempHome::folder().getChildFile ("Sync/Favorites.txt");
    ASSERT_TRUE (synced.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (synced.replaceWithText ("a.rcp\r\n"));
    // Makes favoritesFile a symbolic link that points to synced.
    ASSERT_TRUE (synced.createSymbolicLink (favoritesFile, false));

    FavoritesManager favourites (root);
    EXPECT_TRUE (favourites.toggleFavorite (root.getChildFile ("b.rcp")));

    EXPECT_TRUE (favoritesFile.isSymbolicLink());
    EXPECT_EQ (textOf (synced), "a.rcp\r\nb.rcp\r\n");
    EXPECT_EQ (entriesOf (FavoritesManager (root)), (std::vector<std::string> { "a.rcp", "b.rcp" }));
    // Only the target is left in its folder, so no extra file stays beside it after the write.
    EXPECT_EQ (synced.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file left behind";
    synced.getParentDirectory().deleteRecursively();
}

TEST_F (PresetFavoritesTest, aFailedWriteLeavesTheListAsItWas)
{
    const auto missingFolder = root.getChildFile ("gone");
    // A manager over a folder that does not exist.
    FavoritesManager favourites (missingFolder);

    EXPECT_FALSE (favourites.toggleFavorite (missingFolder.getChildFile ("a.rcp")));
    EXPECT_FALSE (favourites.isFavorite (missingFolder.getChildFile ("a.rcp")));
    EXPECT_TRUE (favourites.relativePaths.isEmpty());
    // A failed toggle does not create the folder.
    EXPECT_FALSE (missingFolder.exists());
}

// The plug-in reads no favourites file above the largest size; writing one
// would lose every favourite at the next start.
TEST_F (PresetFavoritesTest, aToggleThatWouldMakeTheFileTooLargeToReadIsRefused)
{
    const std::string added = "C.rcp\r\n";
    const auto limit = (size_t) PresetFiles::maximumFileSize;

    // With added 7 bytes long, limit - 7 fits exactly, because limit - 7 + 7 = limit. limit - 6
    // ends one byte over the limit.
    for (const auto sizeBefore : { limit - added.size(), limit - added.size() + 1 })
    {
        SCOPED_TRACE (sizeBefore);
        // A single entry of sizeBefore bytes: sizeBefore - 6 x's plus the 6 bytes ".rcp\r\n".
        const auto before = std::string (sizeBefore - 6, 'x') + ".rcp\r\n";
        writeFavorites (before.c_str());

        FavoritesManager favourites (root);
        const auto entriesBefore = entriesOf (favourites);
        const auto fits = sizeBefore + added.size() <= limit;

        EXPECT_EQ (favourites.toggleFavorite (root.getChildFile ("C.rcp")), fits);
        EXPECT_EQ (favourites.lastRefusal, fits ? FavoritesManager::Refusal::none : FavoritesManager::Refusal::tooLarge);
        EXPECT_EQ (favourites.isFavorite (root.getChildFile ("C.rcp")), fits);
        EXPECT_EQ (favourites.relativePaths.size(), fits ? 2 : 1);
        EXPECT_EQ (textOf (favoritesFile), fits ? before + added : before);
        EXPECT_EQ (entriesOf (FavoritesManager (root)), entriesOf (favourites)) << "what is shown is what the next start reads";
        // Only Favorites.txt is in root, whether the toggle was written or refused.
        EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file left behind";
    }
}

// Another instance, in this process or another, may change the file between
// this one's read and its write; it has to wait until the write is done.
TEST_F (PresetFavoritesTest, noWriterChangesTheFileBetweenAnothersReadAndWrite)
{
    FavoritesManager first (root), second (root);
    // With no wait for the lock, second's toggle during first's write returns at once instead of
    // blocking this thread.
    second.lockWaitMs = 0;

    std::optional<bool> secondDuringFirst;
    // The hook runs inside first's toggle, between its read and its write, so second tries to
    // toggle while first holds the file.
    first.afterReading = [&] { secondDuringFirst = second.toggleFavorite (root.getChildFile ("y.rcp")); };

    EXPECT_TRUE (first.toggleFavorite (root.getChildFile ("x.rcp")));
    ASSERT_TRUE (secondDuringFirst.has_value());
    EXPECT_FALSE (*secondDuringFirst) << "refused while the first was changing the file";
    EXPECT_EQ (second.lastRefusal, FavoritesManager::Refusal::busy);
    EXPECT_FALSE (second.isFavorite (root.getChildFile ("y.rcp")));

    // Clears the hook so first is not run again during second's retry.
    first.afterReading = nullptr;
    EXPECT_TRUE (second.toggleFavorite (root.getChildFile ("y.rcp")));
    EXPECT_EQ (textOf (favoritesFile), "x.rcp\r\ny.rcp\r\n");
}

TEST_F (PresetFavoritesTest, aFileThatCannotBeReadIsNeverReplaced)
{
    writeFavorites ("a.rcp\r\nb.rcp\r\n");
    // Mode 0 takes away all read and write permission from the file.
    ASSERT_EQ (::chmod (favoritesFile.getFullPathName().toRawUTF8(), 0), 0);

    bool readable = true, toggled = true;
    std::vector<std::string> entries;

    withoutOverridingPermissions ([&]
    {
        // Probes whether this thread can still open the file. If it can, the test cannot show
        // anything and is skipped below.
        readable = juce::FileInputStream (favoritesFile).openedOk();
        FavoritesManager favourites (root);
        entries = entriesOf (favourites);
        toggled = favourites.toggleFavorite (root.getChildFile ("c.rcp"));
    });

    // Restores the mode before any check can stop the test, so the file can still be read and
    // removed afterwards.
    ASSERT_EQ (::chmod (favoritesFile.getFullPathName().toRawUTF8(), 0644), 0);

    if (readable)
        GTEST_SKIP() << "this process reads files that have no read permission";

    EXPECT_TRUE (entries.empty());
    EXPECT_FALSE (toggled);
    EXPECT_EQ (textOf (favoritesFile), "a.rcp\r\nb.rcp\r\n");
}

TEST_F (PresetFavoritesTest, aReadOnlyFileInAWritableFolderIsNeverReplaced)
{
    writeFavorites ("a.rcp\r\nb.rcp\r\n");
    FavoritesManager favourites (root);

    WriteFailures::ReadOnlyFile readOnly (favoritesFile);

    // Stops here if the helper could not make the file read-only for this thread.
    ASSERT_TRUE (readOnly.holds()) << "the file is read-only for this thread";

    // Both an add and a removal are refused when the file cannot be replaced.
    for (const auto* preset : { "c.rcp", "a.rcp" })
    {
        SCOPED_TRACE (preset);
        EXPECT_FALSE (favourites.toggleFavorite (root.getChildFile (preset)));
        EXPECT_EQ (favourites.lastRefusal, FavoritesManager::Refusal::fileUnusable);
        EXPECT_EQ (textOf (favoritesFile), "a.rcp\r\nb.rcp\r\n");
        EXPECT_EQ (entriesOf (favourites), (std::vector<std::string> { "a.rcp", "b.rcp" })) << "nothing is shown as done";
        // The manager leaves the file's mode as it found it.
        EXPECT_EQ (readOnly.mode(), (mode_t) 0444);
    }

    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file left behind";
}

TEST_F (PresetFavoritesTest, aFifoADeviceOrAnOversizedFileIsNeitherReadNorReplaced)
{
    const std::string entries = "a.rcp\r\nb.rcp\r\n";
    const auto path = favoritesFile.getFullPathName().toStdString();

    struct Case
    {
        const char* what;
        mode_t type;
        off_t size;
    };

    // The link case points at /dev/zero, a character device. The third case is a regular file one
    // byte over the largest size read.
    for (const auto& c : { Case { "FIFO", S_IFIFO, 0 },
                           Case { "link to /dev/zero", S_IFCHR, 0 },
                           Case { "file of more than the largest size read", S_IFREG, (off_t) PresetFiles::maximumFileSize + 1 } })
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (favoritesFile.deleteFile());

        // Read, the FIFO and the large file would give two entries, the
        // device would never end.
        std::optional<FifoWithContent> fifo;

        // Builds this case's file in place of the deleted one.
        if (c.type == S_IFIFO)
            ASSERT_TRUE (fifo.emplace (favoritesFile, entries).exists());
        else if (c.type == S_IFCHR)
            ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (favoritesFile, false));
        else
        {
            writeFavorites (entries.c_str());
            // truncate grows the file with zero bytes to past the largest size read.
            ASSERT_EQ (::truncate (path.c_str(), c.size), 0);
        }

        FavoritesManager favourites (root);
        EXPECT_TRUE (favourites.relativePaths.isEmpty());
        EXPECT_FALSE (favourites.toggleFavorite (root.getChildFile ("c.rcp")));
        EXPECT_FALSE (favourites.isFavorite (root.getChildFile ("c.rcp")));

        struct stat info;
        ASSERT_EQ (::stat (path.c_str(), &info), 0);
        // stat follows the link, so the link case checks the device. Each case must keep its type
        // and size, showing the manager did not replace it.
        EXPECT_EQ (info.st_mode & S_IFMT, c.type);
        EXPECT_EQ (info.st_size, c.size);
    }
}
