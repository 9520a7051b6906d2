#include "PresetFixtures.h"

using namespace PresetFixtures;

namespace
{
    class PresetFavoritesTest : public CleanHome
    {
    protected:
        void SetUp() override
        {
            CleanHome::SetUp();
            ASSERT_TRUE (root.createDirectory().wasOk());
        }

        /** Writes the favourites file byte for byte. */
        void writeFavorites (const char* text)
        {
            ASSERT_TRUE (favoritesFile.replaceWithText (text, false, false, nullptr));
        }

        const juce::File root = TempHome::folder().getChildFile ("presets");
        const juce::File favoritesFile = root.getChildFile ("Favorites.txt");
    };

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
        favoritesFile.deleteFile();

        if (c.fileContent != nullptr)
            writeFavorites (c.fileContent);

        FavoritesManager favourites (root);
        EXPECT_EQ (entriesOf (favourites), c.entries);
        EXPECT_EQ (favoritesFile.existsAsFile(), c.fileContent != nullptr);
    }
}

TEST_F (PresetFavoritesTest, togglingWritesTheListBackWithCrLfAndTwiceRestoresIt)
{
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

    favourites.toggleFavorite (root.getChildFile ("a.rcp"));
    EXPECT_EQ (entriesOf (favourites), (std::vector<std::string> { "b.rcp" }));
    EXPECT_EQ (textOf (favoritesFile), "b.rcp\r\n");

    favourites.toggleFavorite (root.getChildFile ("b.rcp"));
    EXPECT_TRUE (favoritesFile.existsAsFile());
    EXPECT_EQ (favoritesFile.getSize(), 0);
}

TEST_F (PresetFavoritesTest, entriesAreRelativePathsComparedWithLetterCase)
{
    FavoritesManager favourites (root);
    favourites.toggleFavorite (root.getChildFile ("Bass/y.rcp"));

    EXPECT_EQ (entriesOf (favourites), (std::vector<std::string> { "Bass/y.rcp" }));
    EXPECT_TRUE (favourites.isFavorite (root.getChildFile ("Bass/y.rcp")));
    EXPECT_FALSE (favourites.isFavorite (root.getChildFile ("Keys/y.rcp")));
    EXPECT_FALSE (favourites.isFavorite (root.getChildFile ("bass/y.rcp")));
    EXPECT_FALSE (favourites.isFavorite (root.getChildFile ("y.rcp")));
}

TEST_F (PresetFavoritesTest, instancesSharingTheFileKeepEachOthersChanges)
{
    FavoritesManager first (root), second (root);

    first.toggleFavorite (root.getChildFile ("x.rcp"));
    second.toggleFavorite (root.getChildFile ("y.rcp"));
    EXPECT_EQ (textOf (favoritesFile), "x.rcp\r\ny.rcp\r\n");
    EXPECT_EQ (entriesOf (FavoritesManager (root)), (std::vector<std::string> { "x.rcp", "y.rcp" }));

    // A removal in one instance is not undone by the other's stale list.
    first.toggleFavorite (root.getChildFile ("x.rcp"));
    second.toggleFavorite (root.getChildFile ("z.rcp"));
    EXPECT_EQ (textOf (favoritesFile), "y.rcp\r\nz.rcp\r\n");

    // Adding what another instance already added writes it once.
    first.toggleFavorite (root.getChildFile ("z.rcp"));
    EXPECT_EQ (textOf (favoritesFile), "y.rcp\r\nz.rcp\r\n");
}

TEST_F (PresetFavoritesTest, aFailedWriteKeepsTheChangeInMemory)
{
    const auto missingFolder = root.getChildFile ("gone");
    FavoritesManager favourites (missingFolder);

    favourites.toggleFavorite (missingFolder.getChildFile ("a.rcp"));
    EXPECT_TRUE (favourites.isFavorite (missingFolder.getChildFile ("a.rcp")));
    EXPECT_FALSE (favourites.saveFavorites());
    EXPECT_FALSE (missingFolder.exists());
}
