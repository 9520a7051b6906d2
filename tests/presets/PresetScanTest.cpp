/*
 * Exercises the preset folder walk behind the selector wrapper by building trees of preset files,
 * folders and symbolic links under a scratch root and comparing the walk's results as compact
 * strings. The fixture points the processor's preset manager and the wrapper at that root. Its
 * scan helper renders the categorised menu as Name(preset=number,...) groups, and flatList renders
 * the recursive list as paths relative to the root. One table of cases can therefore check
 * numbering, grouping, ordering, favourites and the current index together. Tests that rebuild the
 * tree also remove the sibling Sync folder that the link cases create.
 */
#include "PresetFixtures.h"

#include "ParameterIDs.h"
#include "PresetSelectorWrapper.h"

#include <sys/stat.h>

using namespace PresetFixtures;

namespace
{
    /** A processor whose preset manager looks at a fixture folder of its own,
        without the "Default" preset that construction writes. */
    class PresetScanTest : public CleanHome
    {
    protected:
        // Builds a fresh processor, then replaces its preset root and favourites manager with ones
        // on the fixture folder, so the Default preset written during construction lies outside
        // what the scans see. The wrapper is attached last because the manager only exists once
        // the processor does.
        void SetUp() override
        {
            CleanHome::SetUp();
            processor = std::make_unique<OrvidAudioProcessor>();
            ASSERT_TRUE (root.createDirectory().wasOk());
            manager().presetRoot = root;
            // The favourites manager is rebuilt on the new root so favourite entries such as
            // Bass/y.rcp resolve against the same folder the scans walk.
            manager().favoritesManager = std::make_unique<FavoritesManager> (root);
            wrapper.presetManager = &manager();
        }

        void TearDown() override
        {
            // The processor is released before the base teardown, reversing the order used in
            // SetUp.
            processor.reset();
            CleanHome::TearDown();
        }

        ProcessorPresetManager& manager() { return *processor->presetManager; }

        // Writes one entry per line to Favorites.txt in the root, then rebuilds the favourites
        // manager after the file is written. An empty list still writes an empty file.
        void setFavorites (const std::vector<const char*>& entries)
        {
            juce::String text;

            for (const auto* entry : entries)
                text << entry << "\n";

            ASSERT_TRUE (root.getChildFile ("Favorites.txt").replaceWithText (text));
            manager().favoritesManager = std::make_unique<FavoritesManager> (root);
        }

        void setCurrentName (const juce::String& name)
        {
            // The wrapper's current-index and current-file lookups read this state property, so
            // tests set it here rather than through a scan.
            processor->parameterState->state.setProperty (StateIDs::currentPreset, name, nullptr);
        }

        /** The categories as text: Name(preset=number,...) separated by spaces. */
        std::string scan (const juce::String& currentName, int& currentIndex, int& counter)
        {
            std::vector<ModernPresetMenu::CategoryItem> categories;
            // Numbering starts at 0, and -1 is the value the cases expect when no numbered preset
            // matches currentName.
            counter = 0;
            currentIndex = -1;
            wrapper.scanPresetDirectory (root, ".rcp", categories, counter, currentIndex, currentName);

            juce::StringArray shown;

            for (const auto& category : categories)
            {
                // Each category keeps three parallel containers (names, running numbers, files)
                // that must stay the same length, and no category may be empty.
                EXPECT_EQ ((size_t) category.presetNames.size(), category.presetIndices.size());
                EXPECT_EQ (category.presetIndices.size(), category.presetFiles.size());
                EXPECT_FALSE (category.presetFiles.empty());

                juce::StringArray entries;

                for (size_t i = 0; i < category.presetFiles.size(); ++i)
                {
                    // The shown name must be the file name without its extension, e.g. User/x.rcp
                    // shows as x.
                    EXPECT_EQ (category.presetFiles[i].getFileNameWithoutExtension(), category.presetNames[(int) i]);
                    entries.add (category.presetNames[(int) i] + "=" + juce::String (category.presetIndices[i]));
                }

                // One category renders as, e.g., User(x=2): its name, then name=number for each
                // preset in menu order.
                shown.add (category.name + "(" + entries.joinIntoString (",") + ")");
            }

            return shown.joinIntoString (" ").toStdString();
        }

        // Unlike scan, this includes files at any depth, e.g. Bass/Deep/d1.rcp, joined by spaces
        // as paths relative to root.
        std::string flatList (const juce::File& folder)
        {
            std::vector<juce::File> files;
            ModernPresetSelectorWrapper::collectAllPresets (folder, ".rcp", files);

            juce::StringArray paths;

            for (const auto& file : files)
                paths.add (file.getRelativePathFrom (root));

            return paths.joinIntoString (" ").toStdString();
        }

        // A folder named scan inside the temporary home; link cases also use its sibling Sync, so
        // both are wiped between cases.
        const juce::File root = TempHome::folder().getChildFile ("scan");
        std::unique_ptr<OrvidAudioProcessor> processor;
        // Constructed with no manager; SetUp attaches the fixture's manager once the processor
        // exists.
        ModernPresetSelectorWrapper wrapper { nullptr };
    };

    // One table row: the files to create, the favourites lines, the current name, and the expected
    // category string, current index and flat list.
    struct ScanCase
    {
        const char* what;
        std::vector<const char*> files;
        std::vector<const char*> favourites;
        const char* currentName;
        std::string categories;
        int currentIndex;
        std::string flatList;
    };

    // Shared by rows built on the same four files; the favourites row prefixes it with a Favorites
    // group.
    const std::string basicMenu = "A(A=0) b(b=1) User(x=2) Bass(y=3)";

    // Root files come first, each as its own category, then a User folder in any letter case, then
    // other first-level folders in path order. Presets deeper than one folder are listed flat but
    // never numbered. In the first row A=0, b=1, User/x=2 and Bass/y=3, so current name x gives 2;
    // favourites reuse those numbers rather than taking new ones. A trailing star on the current
    // name is matched as the bare name, so x* gives 2.
    const ScanCase scanCases[] = {
        { "root, User, other folder", { "A.rcp", "b.rcp", "User/x.rcp", "Bass/y.rcp" }, {}, "x",
          basicMenu, 2, "A.rcp b.rcp User/x.rcp Bass/y.rcp" },
        { "lower-case user folder first", { "Ambient/p.rcp", "user/q.rcp" }, {}, "",
          "user(q=0) Ambient(p=1)", -1, "user/q.rcp Ambient/p.rcp" },
        { "path order", { "Bass.rcp", "Bass 2.rcp", "a.rcp", "B.rcp", "Ab.rcp", "A_b.rcp" }, {}, "Bass",
          "a(a=0) Ab(Ab=1) A_b(A_b=2) B(B=3) Bass 2(Bass 2=4) Bass(Bass=5)", 5,
          "a.rcp Ab.rcp A_b.rcp B.rcp Bass 2.rcp Bass.rcp" },
        { "extension in any case", { "LEAD.RCP", "notes.txt", "Synth/pad.Rcp", "Synth/pad.rcp.bak" }, {}, "LEAD",
          "LEAD(LEAD=0) Synth(pad=1)", 0, "LEAD.RCP Synth/pad.Rcp" },
        { "folder named like a file", { "Vol. 2/v.rcp" }, {}, "v", "Vol(v=0)", 0, "Vol. 2/v.rcp" },
        { "deep folders unnumbered", { "Bass/b.rcp", "Bass/Deep/d1.rcp", "Bass/Deep/d2.rcp", "Keys/k.rcp", "Only/Sub/s.rcp", "Text/readme.txt" }, {}, "d1",
          "Bass(b=0) Keys(k=1)", -1, "Bass/b.rcp Bass/Deep/d1.rcp Bass/Deep/d2.rcp Keys/k.rcp Only/Sub/s.rcp" },
        { "User folders at every depth", { "Kit/Zed/z.rcp", "Kit/user/u.rcp", "Kit/k.rcp" }, {}, "",
          "Kit(k=0)", -1, "Kit/k.rcp Kit/user/u.rcp Kit/Zed/z.rcp" },
        { "User and user: ties by exact path, second gets no category", { "user/u.rcp", "User/U2.rcp", "Alpha/a.rcp" }, {}, "U2",
          "User(U2=0) Alpha(a=2)", 0, "User/U2.rcp user/u.rcp Alpha/a.rcp" },
        { "favourites first, in list order", { "A.rcp", "b.rcp", "User/x.rcp", "Bass/y.rcp" }, { "Bass/y.rcp", "A.rcp" }, "y",
          "Favorites(y=3,A=0) " + basicMenu, 3, "A.rcp b.rcp User/x.rcp Bass/y.rcp" },
        { "favourites that resolve to nothing numbered", { "A.rcp", "b.rcp", "User/x.rcp", "Bass/y.rcp", "Bass/Deep/d.rcp" },
          { "gone.rcp", "Bass", "bass/y.rcp", "Bass/Deep/d.rcp" }, "A",
          basicMenu, 0, "A.rcp b.rcp User/x.rcp Bass/y.rcp Bass/Deep/d.rcp" },
        { "modified name", { "A.rcp", "b.rcp", "User/x.rcp", "Bass/y.rcp" }, {}, "x*", basicMenu, 2, "A.rcp b.rcp User/x.rcp Bass/y.rcp" },
        { "name ending in a star never current", { "Star*.rcp" }, {}, "Star*", "Star*(Star*=0)", -1, "Star*.rcp" },
        { "same name at root and in User: last wins", { "Pad.rcp", "User/Pad.rcp" }, {}, "Pad", "Pad(Pad=0) User(Pad=1)", 1, "Pad.rcp User/Pad.rcp" },
        { "hidden file named like the extension; an empty name matches nothing", { ".rcp", "A.rcp" }, {}, "", ".rcp(.rcp=0) A(A=1)", -1, ".rcp A.rcp" },
        { "empty root", {}, {}, "", "", -1, "" },
    };
} // namespace

TEST_F (PresetScanTest, numbersGroupsAndListsPresetsInPathOrder)
{
    // Each row starts from an empty root with Sync removed, so files and favourites from one row
    // cannot leak into the next; SCOPED_TRACE tags any failure with the row's label.
    for (const auto& c : scanCases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (root.deleteRecursively());
        ASSERT_TRUE (root.getSiblingFile ("Sync").deleteRecursively());
        ASSERT_TRUE (root.createDirectory().wasOk());
        createFiles (root, c.files);
        setFavorites (c.favourites);

        int currentIndex = -1, counter = 0;
        EXPECT_EQ (scan (c.currentName, currentIndex, counter), c.categories);
        EXPECT_EQ (currentIndex, c.currentIndex);
        EXPECT_EQ (flatList (root), c.flatList);

        // Everything one level deep is numbered, nothing deeper.
        int numbered = 0;
        // Counts names ending in .rcp in any case with at most one slash, i.e. in the root or one
        // folder down. In the deep-folders row only Bass/b.rcp and Keys/k.rcp qualify, so counter
        // must be 2; Only/Sub/s.rcp has two slashes and is skipped.
        for (const auto* path : c.files)
            numbered += juce::String (path).endsWithIgnoreCase (".rcp") && ! juce::String (path).fromFirstOccurrenceOf ("/", false, false).containsChar ('/');
        EXPECT_EQ (counter, numbered);
    }
}

TEST_F (PresetScanTest, theCurrentPresetIsFoundInTheFlatListAndByName)
{
    // Pad.rcp appears twice and Bell lies two folders down, so the flat order is Pad, User/Pad,
    // Synth/LEAD, Synth/Deep/Bell.
    createFiles (root, { "Pad.rcp", "User/Pad.rcp", "Synth/LEAD.RCP", "Synth/Deep/Bell.rcp" });

    const struct
    {
        const char* name;
        int flatIndex;
        const char* file; // nullptr: either Pad
    } cases[] = {
        { "Pad", 0, nullptr },
        { "LEAD", 2, "Synth/LEAD.RCP" },
        { "Bell", 3, "Synth/Deep/Bell.rcp" },
        { "lead", -1, "" },
        { "Missing", -1, "" },
        { "", -1, "" },
    };

    // The flat index is the first match, so Pad gives 0, and Bell gets 3 although the menu never
    // numbers it. Matching is case-sensitive: lead does not find LEAD.RCP, and an empty name finds
    // nothing.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setCurrentName (c.name);
        EXPECT_EQ (wrapper.getCurrentPresetIndex(), c.flatIndex);

        const auto found = wrapper.getCurrentPresetFile();

        // A null file accepts either Pad copy; an empty string expects no file at all.
        if (c.file == nullptr)
            EXPECT_TRUE (found == root.getChildFile ("Pad.rcp") || found == root.getChildFile ("User/Pad.rcp"));
        else if (*c.file == 0)
            EXPECT_EQ (found, juce::File());
        else
            EXPECT_EQ (found, root.getChildFile (c.file));
    }
}

TEST_F (PresetScanTest, aLinkBackToAParentFolderEndsTheWalks)
{
    createFiles (root, { "A.rcp", "Sub/x.rcp" });
    // Sub/loop points at the root and Sub/self at Sub; both walks must stop at them, so x.rcp is
    // listed once and the root's files are not repeated under Sub.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Sub/loop"), true));
    ASSERT_TRUE (root.getChildFile ("Sub").createSymbolicLink (root.getChildFile ("Sub/self"), true));

    EXPECT_EQ (flatList (root), "A.rcp Sub/x.rcp");
    // findPresetFile walks the same tree and returns an empty File when no name matches.
    EXPECT_EQ (ModernPresetSelectorWrapper::findPresetFile (root, "x", ".rcp"), root.getChildFile ("Sub/x.rcp"));
    EXPECT_EQ (ModernPresetSelectorWrapper::findPresetFile (root, "missing", ".rcp"), juce::File());

    int currentIndex = -1, counter = 0;
    EXPECT_EQ (scan ("x", currentIndex, counter), "A(A=0) Sub(x=1)");
}

TEST_F (PresetScanTest, eachFolderIsWalkedOnceByItsBestRoad)
{
    struct Link
    {
        const char* path;
        const char* target; // relative to the root, or absolute
    };

    // Of several roads to one folder the shallower wins, then the folder
    // that is no link. Links out of the root are followed ("../Sync" lies
    // beside it), but not back into the root or into a folder holding it.
    const struct
    {
        const char* what;
        std::vector<const char*> files;
        std::vector<Link> links;
        std::string categories, flatList;
    } cases[] = {
        { "link to a sibling folder", { "Bass/y.rcp" }, { { "Alias", "Bass" } }, "Bass(y=0)", "Bass/y.rcp" },
        { "first-level link to a deeper folder", { "Bass/b.rcp", "Bass/Deep/d.rcp" }, { { "Alias", "Bass/Deep" } },
          "Alias(d=0) Bass(b=1)", "Alias/d.rcp Bass/b.rcp" },
        { "deeper link to a first-level folder", { "Bass/b.rcp", "Keys/k.rcp" }, { { "Keys/More", "Bass" } },
          "Bass(b=0) Keys(k=1)", "Bass/b.rcp Keys/k.rcp" },
        { "link to the root", { "A.rcp" }, { { "Up", "" } }, "A(A=0)", "A.rcp" },
        { "links to / and to the folder holding the root", { "A.rcp", "Deep/x.rcp" }, { { "Deep/slash", "/" }, { "Out", ".." } },
          "A(A=0) Deep(x=1)", "A.rcp Deep/x.rcp" },
        { "User linked to a folder elsewhere", { "A.rcp", "../Sync/Mine.rcp" }, { { "User", "../Sync" } },
          "A(A=0) User(Mine=1)", "A.rcp User/Mine.rcp" },
        { "a folder elsewhere linking back in", { "Bass/b.rcp", "../Sync/s.rcp" }, { { "Synced", "../Sync" }, { "../Sync/Back", "Bass" } },
          "Bass(b=0) Synced(s=1)", "Bass/b.rcp Synced/s.rcp" },
    };

    // In the second row Bass/Deep is reachable as Alias (depth one) and as Bass/Deep (depth two).
    // The shallower road wins, so d.rcp appears as Alias/d and is numbered, and Bass/Deep is not
    // walked again.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (root.deleteRecursively());
        ASSERT_TRUE (root.getSiblingFile ("Sync").deleteRecursively());
        ASSERT_TRUE (root.createDirectory().wasOk());
        createFiles (root, c.files);

        for (const auto& link : c.links)
            ASSERT_TRUE (root.getChildFile (link.target).createSymbolicLink (root.getChildFile (link.path), true));

        int currentIndex = -1, counter = 0;
        EXPECT_EQ (scan ("", currentIndex, counter), c.categories);
        EXPECT_EQ (flatList (root), c.flatList);

        // With nothing deeper than the first level, the flat list is the
        // numbered presets in number order, and the index and the find
        // look at those same files.
        std::vector<juce::File> all;
        ModernPresetSelectorWrapper::collectAllPresets (root, ".rcp", all);
        EXPECT_EQ ((int) all.size(), counter);

        for (const auto& file : all)
        {
            const auto name = file.getFileNameWithoutExtension();
            setCurrentName (name);
            const auto index = wrapper.getCurrentPresetIndex();
            // ASSERT ends the row here, since indexing all with -1 below would be out of range.
            ASSERT_GE (index, 0);
            EXPECT_EQ (all[(size_t) index].getFileNameWithoutExtension(), name);
            // The resolved file must be one of the walk's own paths, e.g. User/Mine.rcp rather
            // than the real path under Sync.
            EXPECT_NE (std::find (all.begin(), all.end(), wrapper.getCurrentPresetFile()), all.end());
        }

        EXPECT_EQ (ModernPresetSelectorWrapper::findPresetFile (root, "Default", ".rcp"), juce::File())
            << "the processor's own preset folder lies outside this root";
    }
}

TEST_F (PresetScanTest, aFolderReachedByManyRoadsIsListedOnce)
{
    // Sixteen folders, each with a preset and two links to the next: 2^15
    // roads lead to the last one.
    constexpr int numFolders = 16;
    // Two-digit names F00 to F15 keep path order equal to numeric order.
    const auto folder = [this] (int i) { return root.getChildFile (juce::String::formatted ("F%02d", i)); };
    juce::StringArray expectedFlat, expectedCategories;

    for (int i = 0; i < numFolders; ++i)
    {
        const auto name = juce::String::formatted ("p%02d", i);
        ASSERT_TRUE (folder (i).getChildFile (name + ".rcp").create().wasOk());
        expectedFlat.add (folder (i).getFileName() + "/" + name + ".rcp");
        expectedCategories.add (folder (i).getFileName() + "(" + name + "=" + juce::String (i) + ")");
    }

    for (int i = 0; i + 1 < numFolders; ++i)
        for (const auto* linkName : { "a", "b" })
            ASSERT_TRUE (folder (i + 1).createSymbolicLink (folder (i).getChildFile (linkName), true));

    EXPECT_EQ (flatList (root), expectedFlat.joinIntoString (" ").toStdString());

    int currentIndex = -1, counter = 0;
    EXPECT_EQ (scan ("p15", currentIndex, counter), expectedCategories.joinIntoString (" ").toStdString());
    // The last folder's preset keeps number 15, so the many roads neither duplicate nor renumber
    // anything.
    EXPECT_EQ (currentIndex, 15);

    setCurrentName ("p15");
    EXPECT_EQ (wrapper.getCurrentPresetIndex(), 15);
    EXPECT_EQ (wrapper.getCurrentPresetFile(), folder (15).getChildFile ("p15.rcp"));
}

TEST_F (PresetScanTest, aLatticeOfLinksElsewhereIsReadOncePerFolder)
{
    // Sixteen folders beside the root, each with a preset and two links to
    // the next, reached through one link: 2^15 roads lead to the last one.
    constexpr int numFolders = 16;
    // These folders lie beside the root and are reached only through the link Linked, so no
    // shallower real road exists for any of them.
    const auto folder = [this] (int i) { return root.getSiblingFile (juce::String::formatted ("Lattice/F%02d", i)); };
    juce::StringArray expected;
    juce::String road = "Linked";

    // Each folder is read once along the first road in path order, a before b, so road grows by /a
    // per folder, e.g. p02.rcp is expected at Linked/a/a/p02.rcp.
    for (int i = 0; i < numFolders; ++i, road += "/a")
    {
        const auto name = juce::String::formatted ("p%02d.rcp", i);
        ASSERT_TRUE (folder (i).getChildFile (name).create().wasOk());
        expected.add (road + "/" + name);
    }

    for (int i = 0; i + 1 < numFolders; ++i)
        for (const auto* linkName : { "a", "b" })
            ASSERT_TRUE (folder (i + 1).createSymbolicLink (folder (i).getChildFile (linkName), true));

    ASSERT_TRUE (folder (0).createSymbolicLink (root.getChildFile ("Linked"), true));

    EXPECT_EQ (flatList (root), expected.joinIntoString (" ").toStdString());

    int currentIndex = -1, counter = 0;
    // Only Linked's own preset sits one level deep, so it alone is numbered.
    EXPECT_EQ (scan ("", currentIndex, counter), "Linked(p00=0)");

    // The walk's own paths are listed, not where the files really lie.
    const auto tree = PresetFiles::FolderTree::read (root, ".rcp");
    EXPECT_TRUE (tree.listsPreset (root.getChildFile ("Linked/a/p01.rcp")));
    EXPECT_FALSE (tree.listsPreset (folder (1).getChildFile ("p01.rcp")));
    // The b road reaches a folder already read through a, so the tree lists nothing under it.
    EXPECT_FALSE (tree.listsPreset (root.getChildFile ("Linked/b/p01.rcp")));
    // The lattice lies beside the root rather than in it, so this test removes it itself.
    root.getSiblingFile ("Lattice").deleteRecursively();
}

TEST_F (PresetScanTest, aWalkReadsNoMoreThanItsFolderLimitLevelByLevel)
{
    createFiles (root, { "A.rcp", "F1/a.rcp", "F2/b.rcp", "F2/Deep/c.rcp", "F3/d.rcp" });

    // The limit counts folders read, the root included, taken level by level: root, F1, F2, F3,
    // then F2/Deep. A limit of 1 gives only A.rcp, 3 stops after F2, and 5 reaches everything.
    const auto flatUpTo = [this] (size_t limit)
    {
        juce::StringArray paths;

        for (const auto& file : PresetFiles::FolderTree::read (root, ".rcp", std::numeric_limits<int>::max(), limit).flatList())
            paths.add (file.getRelativePathFrom (root));

        return paths.joinIntoString (" ").toStdString();
    };

    EXPECT_EQ (flatUpTo (1), "A.rcp");
    EXPECT_EQ (flatUpTo (3), "A.rcp F1/a.rcp F2/b.rcp");
    EXPECT_EQ (flatUpTo (4), "A.rcp F1/a.rcp F2/b.rcp F3/d.rcp") << "the first level before any deeper folder";
    EXPECT_EQ (flatUpTo (5), flatList (root));
    // Pins the default cap so a change to it is noticed here.
    EXPECT_EQ (PresetFiles::FolderTree::folderLimit, 10000u);
}

TEST_F (PresetScanTest, onlyRegularFilesAndLinksToThemArePresets)
{
    createFiles (root, { "A.rcp" });
    // Link.rcp links to a regular file and counts as a preset. Zero.rcp links to a device and
    // Fifo.rcp is a named pipe, and neither may be listed, numbered or found.
    ASSERT_TRUE (root.getChildFile ("A.rcp").createSymbolicLink (root.getChildFile ("Link.rcp"), false));
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (root.getChildFile ("Zero.rcp"), false));
    // mkfifo returns 0 on success; 0644 sets the pipe's permissions.
    ASSERT_EQ (::mkfifo (root.getChildFile ("Fifo.rcp").getFullPathName().toRawUTF8(), 0644), 0);

    int currentIndex = -1, counter = 0;
    EXPECT_EQ (scan ("Fifo", currentIndex, counter), "A(A=0) Link(Link=1)");
    // Fifo is not a preset, so naming it current leaves the index at -1.
    EXPECT_EQ (currentIndex, -1);
    EXPECT_EQ (flatList (root), "A.rcp Link.rcp");

    for (const auto* name : { "Fifo", "Zero" })
        EXPECT_EQ (ModernPresetSelectorWrapper::findPresetFile (root, name, ".rcp").getFullPathName(), "") << name;
}

TEST_F (PresetScanTest, aSavedPresetIsListedButNeverItsTemporaryFile)
{
    auto& presets = manager();

    EXPECT_FALSE (presets.savePresetInternal (root.getChildFile ("User/Mine.rcp"))); // no User folder yet
    ASSERT_TRUE (root.getChildFile ("User").createDirectory().wasOk());
    // savePresetInternal must fail rather than create a missing parent folder; once User exists it
    // succeeds, and only Mine.rcp may then appear in the tree.
    ASSERT_TRUE (presets.savePresetInternal (root.getChildFile ("User/Mine.rcp")));

    EXPECT_EQ (flatList (root), "User/Mine.rcp");
    EXPECT_EQ (wrapper.getCurrentPresetIndex(), 0);
    EXPECT_EQ (wrapper.getCurrentPresetFile(), root.getChildFile ("User/Mine.rcp"));
    EXPECT_TRUE (presets.loadPreset (wrapper.getCurrentPresetFile()));
    // Loading the saved file back must yield a threshold of -10, the value the freshly built
    // processor had when it was saved.
    EXPECT_FLOAT_EQ (valueOf (*processor, ParameterIDs::threshold), -10.0f);
}
