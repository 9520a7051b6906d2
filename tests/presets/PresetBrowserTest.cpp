// The preset browser as a user meets it: the field's text and its poll, the
// menu and submenu on a fixture preset tree, choosing, favourites, the ways
// the menu closes, and tearing it down while it is open. The menus are real
// desktop windows; presses go through their peers. Run under a display, e.g.
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/tests/PresetTests --gtest_filter='PresetBrowser*'

#include "PresetBrowserSupport.h"
#include "PresetFixtures.h"
#include "WriteFailures.h"

using namespace PresetBrowserSupport;
using namespace PresetFixtures;

namespace
{
    /** A processor with its preset folder in the test's home, and a window
        like the editor's with the browser at its place in the top bar. */
    class PresetBrowser : public CleanHome
    {
    protected:
        void SetUp() override
        {
            CleanHome::SetUp();
            installHostXErrorHandler();
            processor = std::make_unique<OrvidAudioProcessor>();
        }

        void TearDown() override
        {
            wrapper.reset();
            host.reset();
            pumpMessages (20);
            processor.reset();
            CleanHome::TearDown();
        }

        void openHost()
        {
            host = std::make_unique<juce::Component>();
            host->setBounds (0, 0, 900, 506);
            addBrowser();
            host->setVisible (true);
            host->addToDesktop (0);
            parkPointer();
        }

        void addBrowser()
        {
            wrapper = std::make_unique<ModernPresetSelectorWrapper> (processor->presetManager.get());
            wrapper->setBounds (296, 24, 200, 28);
            host->addAndMakeVisible (*wrapper);
            wrapper->selector.parentEditor = host.get();
        }

        /** Opens the menu with a press on the field and waits for its
            deferred steps: the current category open, its current preset
            selected. */
        void openMenu (bool withSubMenu = true)
        {
            click (*host, fieldCentre);
            ASSERT_TRUE (selector().isMenuShowing());

            if (withSubMenu)
                ASSERT_TRUE (pumpUntil ([this] { return subMenu().isVisible() && subMenu().selectedIndex >= 0; }));
            else
                pumpMessages (50);
        }

        /** The fixture tree with Room Smash current, and the menu open on it. */
        void openOnFixtureTree()
        {
            writeTree (*processor, fixtureTree, fixtureFavourites, "Room Smash");
            openHost();
            openMenu();
        }

        void reopenMenu (const juce::String& current, bool withSubMenu = true)
        {
            selector().hideMenu();
            setCurrentPreset (*processor, current.trimCharactersAtEnd ("*"), current.endsWith ("*"));
            wrapper->refresh();
            openMenu (withSubMenu);
        }

        bool isClosed()
        {
            return ! selector().isMenuShowing() && ! menu().isOnDesktop() && ! subMenu().isVisible()
                   && ! subMenu().isOnDesktop() && selector().overlay == nullptr;
        }

        /** True when the row's heart is drawn filled. */
        bool heartIsFilled (int row)
        {
            const auto image = subMenu().createComponentSnapshot (subMenu().getLocalBounds());
            const auto pixel = image.getPixelAt ((int) heartCentre (subMenu(), row).x, (int) heartCentre (subMenu(), row).y);
            return pixel.getRed() > 200 && pixel.getGreen() < 140;
        }

        ModernPresetSelector& selector() { return wrapper->selector; }
        ModernPresetMenu& menu() { return *selector().menu; }
        PresetSubMenu& subMenu() { return *menu().subMenu; }
        juce::File presetFile (const char* path) { return processor->presetManager->presetRoot.getChildFile (path); }

        const juce::Point<float> fieldCentre { 396.0f, 38.0f };
        std::unique_ptr<OrvidAudioProcessor> processor;
        std::unique_ptr<juce::Component> host;
        std::unique_ptr<ModernPresetSelectorWrapper> wrapper;
    };
} // namespace

//==============================================================================
TEST_F (PresetBrowser, showsTheCurrentNameAndReportsEachChangeOnce)
{
    ModernPresetSelectorWrapper browser (processor->presetManager.get());
    int reports = 0;
    browser.onPresetChanged = [&] { ++reports; };
    EXPECT_EQ (browser.selector.presetName, "Default");

    const struct
    {
        const char* what;
        const char* name;
        bool modified;
        const char* shown;
        int reports;
    } steps[] {
        { "first tick after opening", "Default", false, "Default", 1 },
        { "nothing changed", "Default", false, "Default", 1 },
        { "modified", "Default", true, "Default*", 2 },
        { "deleted", "", false, "Init", 3 },
        { "still deleted", "", false, "Init", 3 },
        { "modified without a name", "", true, "*", 4 },
        { "another preset", "Pad", false, "Pad", 5 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        setCurrentPreset (*processor, step.name, step.modified);
        browser.timerCallback();
        EXPECT_EQ (browser.selector.presetName, step.shown);
        EXPECT_EQ (reports, step.reports);
    }

    // The poll runs by itself.
    setCurrentPreset (*processor, "Lead");
    EXPECT_TRUE (pumpUntil ([&] { return reports == 6; }));
    EXPECT_EQ (browser.selector.presetName, "Lead");
}

TEST_F (PresetBrowser, opensOnTheScannedCategoriesWithTheCurrentOneOpenBesideIt)
{
    writeTree (*processor, fixtureTree, fixtureFavourites, "Room Smash");
    openHost();
    int menusBuilt = 0;
    selector().onMenuShown = [&, wrapped = selector().onMenuShown]
    {
        ++menusBuilt;
        wrapped();
    };

    openMenu();
    EXPECT_EQ (categoriesText (menu()), fixtureMenu);
    EXPECT_EQ (menu().favoritesManager, processor->presetManager->favoritesManager.get());

    // 270 wide, as high as its rows, left edge under the field's, 5 pixels below it.
    EXPECT_EQ (menu().getScreenBounds(), juce::Rectangle<int> (296, 57, 270, 50 + 6 * 38));

    // The dimming covers the whole window, above every other child.
    ASSERT_NE (selector().overlay, nullptr);
    EXPECT_EQ (selector().overlay->getBounds(), host->getLocalBounds());
    EXPECT_EQ (host->getChildren().getLast(), selector().overlay.get());

    const struct
    {
        const char* current;
        int expanded;
        std::string rows;
        int selectedRow;
    } cases[] {
        { "Room Smash", 4, "Punchy=4 Room Smash=5< Snare=6+", 1 },
        { "Snare", 0, "Snare=6<+ Warm=1+", 0 },   // the first category holding it
        { "Mine*", 3, "Mine=2< Vocal Glue=3", 0 }, // modified
        { "Glue", 5, "Glue=7<", 0 },
        { "Hidden", -1, "", -1 },                  // two folders deep: no number
        { "", -1, "", -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        reopenMenu (c.current, c.expanded >= 0);

        EXPECT_EQ (menu().expandedCategory, c.expanded);
        EXPECT_EQ (subMenu().isVisible(), c.expanded >= 0);

        if (c.expanded < 0)
        {
            // Nothing to open: the first row is selected for the keyboard.
            EXPECT_EQ (menu().selectedIndex, 0);
            continue;
        }

        EXPECT_EQ (menu().selectedIndex, c.expanded);
        EXPECT_TRUE (menu().hasKeyboardFocus (false)); // given back after the submenu took it
        EXPECT_EQ (rowsText (subMenu()), c.rows);
        EXPECT_EQ (subMenu().selectedIndex, c.selectedRow);

        // Beside its row: 5 pixels to the right, its top 7 pixels above the row's.
        const auto rows = (int) subMenu().items.size();
        EXPECT_EQ (subMenu().getScreenBounds(),
                   juce::Rectangle<int> (296 + 270 + 5, 57 + 36 + c.expanded * 38 - 7, 270, 14 + rows * 32));
    }

    // One menu, built at the first opening.
    EXPECT_EQ (menusBuilt, 1);
    EXPECT_NE (selector().menu, nullptr);
}

TEST_F (PresetBrowser, categoryMenuKeys)
{
    openOnFixtureTree();

    using K = juce::KeyPress;
    const struct
    {
        const char* what;
        int key;
        juce::ModifierKeys modifiers;
        int selected, hovered, expanded;
        bool consumed;
        int selectedAfter, hoveredAfter, expandedAfter;
        bool open, subMenuFocused;
    } cases[] {
        { "Up from the hovered row", K::upKey, {}, -1, 3, 4, true, 2, -1, 4, true, false },
        { "Up with nothing selected or hovered", K::upKey, {}, -1, -1, 4, true, 0, -1, 4, true, false },
        { "Up on the first row", K::upKey, {}, 0, -1, 4, true, 0, -1, 4, true, false },
        { "Down", K::downKey, {}, 1, -1, 4, true, 2, -1, 4, true, false },
        { "Down from the hovered row", K::downKey, {}, -1, 2, 4, true, 3, -1, 4, true, false },
        { "Down with nothing selected or hovered", K::downKey, {}, -1, -1, 4, true, -1, -1, 4, true, false },
        { "Down on the last row", K::downKey, {}, 5, -1, 4, true, 5, -1, 4, true, false },
        { "Right opens another category", K::rightKey, {}, 2, -1, 4, true, 2, -1, 2, true, true },
        { "Right opens the hovered category", K::rightKey, {}, -1, 3, 4, true, -1, 3, 3, true, true },
        { "Right on the open category", K::rightKey, {}, 4, -1, 4, true, 4, -1, 4, true, false },
        { "Left", K::leftKey, {}, 4, -1, 4, true, 4, -1, 4, true, false },
        { "Escape closes", K::escapeKey, {}, 4, -1, 4, true, 4, -1, -1, false, false },
        { "Up with shift is not ours", K::upKey, juce::ModifierKeys::shiftModifier, 2, -1, 4, false, 2, -1, 4, true, false },
        { "a letter is not ours", 'a', {}, 2, -1, 4, false, 2, -1, 4, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (! selector().isMenuShowing())
            openMenu();

        if (menu().expandedCategory != c.expanded)
            menu().showSubMenu (c.expanded);

        menu().grabKeyboardFocus();
        menu().selectedIndex = c.selected;
        menu().hoveredIndex = c.hovered;

        EXPECT_EQ (menu().keyPressed (K (c.key, c.modifiers, 0)), c.consumed);
        EXPECT_EQ (menu().selectedIndex, c.selectedAfter);
        EXPECT_EQ (menu().hoveredIndex, c.hoveredAfter);
        EXPECT_EQ (menu().expandedCategory, c.expandedAfter);
        EXPECT_EQ (selector().isMenuShowing(), c.open);
        EXPECT_EQ (subMenu().hasKeyboardFocus (false), c.subMenuFocused);

        if (c.open && c.expandedAfter >= 0)
        {
            EXPECT_TRUE (subMenu().isVisible());
            EXPECT_EQ (subMenu().items.size(), (size_t) menu().categories[(size_t) c.expandedAfter].presetNames.size());
        }
    }
}

TEST_F (PresetBrowser, presetSubMenuKeys)
{
    openOnFixtureTree();

    using K = juce::KeyPress;
    const struct
    {
        const char* what;
        int key;
        int selected, hovered;
        bool consumed;
        int selectedAfter, hoveredAfter;
        const char* loaded; // the preset a deferred choice loads; null: nothing chosen
        bool subMenuShows, open;
    } cases[] {
        { "Up from the hovered row", K::upKey, -1, 2, true, 1, -1, nullptr, true, true },
        { "Up on the first row", K::upKey, 0, -1, true, 0, -1, nullptr, true, true },
        { "Down", K::downKey, 0, -1, true, 1, -1, nullptr, true, true },
        { "Down with nothing selected or hovered", K::downKey, -1, -1, true, -1, -1, nullptr, true, true },
        { "Down on the last row", K::downKey, 2, -1, true, 2, -1, nullptr, true, true },
        { "Right on the current preset", K::rightKey, 1, -1, true, 1, -1, nullptr, true, true },
        { "Right chooses another preset", K::rightKey, 0, -1, true, 0, -1, "Punchy", false, false },
        { "Return chooses the hovered preset", K::returnKey, -1, 2, true, -1, 2, "Snare", false, false },
        { "Return on the current preset chooses it again", K::returnKey, 1, -1, true, 1, -1, "Room Smash", false, false },
        { "Left goes back to the categories", K::leftKey, 1, -1, true, 1, -1, nullptr, false, true },
        { "Escape closes everything", K::escapeKey, 1, -1, true, 1, -1, nullptr, false, false },
        { "a letter is not ours", 'x', 1, -1, false, 1, -1, nullptr, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reopenMenu ("Room Smash");
        setThreshold (*processor, -10.0f);

        subMenu().selectedIndex = c.selected;
        subMenu().hoveredIndex = c.hovered;

        EXPECT_EQ (subMenu().keyPressed (K (c.key)), c.consumed);
        EXPECT_EQ (subMenu().selectedIndex, c.selectedAfter);
        EXPECT_EQ (subMenu().hoveredIndex, c.hoveredAfter);

        if (c.loaded != nullptr)
        {
            // The keyboard's choice arrives a moment later.
            EXPECT_TRUE (selector().isMenuShowing());
            EXPECT_TRUE (pumpUntil ([this] { return ! selector().isMenuShowing(); }));
            EXPECT_EQ (processor->parameterState->state[StateIDs::currentPreset].toString(), c.loaded);
        }
        else
        {
            pumpMessages (30);
            EXPECT_FLOAT_EQ (threshold (*processor), -10.0f);
        }

        EXPECT_EQ (subMenu().isVisible(), c.subMenuShows);
        EXPECT_EQ (selector().isMenuShowing(), c.open);
    }

    // Back in the categories, the one that was open is selected and the
    // next mouse move is swallowed.
    reopenMenu ("Room Smash");
    subMenu().keyPressed (K (K::leftKey));
    EXPECT_EQ (menu().expandedCategory, -1);
    EXPECT_EQ (menu().selectedIndex, 4);
    EXPECT_TRUE (menu().ignoreNextMouseMove);
}

TEST_F (PresetBrowser, aChosenRowLoadsItsOwnFileWhateverChangedMeanwhile)
{
    writeTree (*processor, fixtureTree, fixtureFavourites, "Room Smash");
    openHost();
    int loads = 0;
    wrapper->onLoaded = [&] { ++loads; };

    const struct
    {
        const char* what;
        const char* added;   // copied from Mix Bus/Glue.rcp while the menu is open
        const char* removed; // deleted while the menu is open
        int row;             // in the Drums submenu: Punchy, Room Smash, Snare
        bool byKey;
        const char* loaded;  // null: nothing loaded
        float thresholdAfter;
    } cases[] {
        { "click", nullptr, nullptr, 0, false, "Punchy", 4.0f },
        { "click after a preset appeared ahead of it", "A First.rcp", nullptr, 2, false, "Snare", 6.0f },
        { "Return after a folder appeared ahead of it", "Alpha/One.rcp", nullptr, 0, true, "Punchy", 4.0f },
        { "click on a preset deleted meanwhile", nullptr, "Drums/Snare.rcp", 2, false, nullptr, -10.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reopenMenu ("Room Smash");
        setThreshold (*processor, -10.0f);
        ASSERT_EQ (rowsText (subMenu()).substr (0, 6), "Punchy");

        if (c.added != nullptr)
        {
            ASSERT_TRUE (presetFile (c.added).getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (presetFile ("Mix Bus/Glue.rcp").copyFileTo (presetFile (c.added)));
        }

        if (c.removed != nullptr)
        {
            ASSERT_TRUE (presetFile (c.removed).deleteFile());
        }

        const auto loadsBefore = loads;

        if (c.byKey)
        {
            subMenu().selectedIndex = c.row;
            subMenu().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            EXPECT_TRUE (pumpUntil ([this] { return ! selector().isMenuShowing(); }));
        }
        else
        {
            click (subMenu(), presetRowCentre (subMenu(), c.row));
        }

        EXPECT_TRUE (isClosed());
        EXPECT_EQ (loads, loadsBefore + 1);
        EXPECT_FLOAT_EQ (threshold (*processor), c.thresholdAfter);
        EXPECT_EQ (processor->parameterState->state[StateIDs::currentPreset].toString(),
                   c.loaded != nullptr ? c.loaded : "Room Smash");

        // The field shows the folder as it is now.
        EXPECT_EQ (selector().presetName, c.loaded != nullptr ? c.loaded : "Room Smash");
        juce::StringArray names;
        for (const auto& category : selector().categories)
            names.addArray (category.presetNames);
        EXPECT_EQ (names.contains ("Snare"), c.removed == nullptr);
    }
}

TEST_F (PresetBrowser, aHeartTogglesTheFavouriteAndTheOpenCategoryFollows)
{
    writeTree (*processor, fixtureTree, {}, "Room Smash");
    openHost();
    int reports = 0;
    wrapper->onPresetChanged = [&] { ++reports; };
    openMenu();

    const auto favourites = processor->presetManager->favoritesManager->favoritesFile;
    const std::string withoutFavourites = "Default(1) Warm(1) User(2) Drums(3) Mix Bus(1)";
    ASSERT_EQ (categoriesText (menu()), withoutFavourites);
    ASSERT_EQ (menu().expandedCategory, 3);
    EXPECT_FALSE (heartIsFilled (0));

    const struct
    {
        const char* what;
        int row; // in the open submenu
        const char* fileAfter;
        std::string menuAfter;
        int expandedAfter;
        std::string rowsAfter; // "": submenu closed
    } steps[] {
        { "mark Punchy", 0, "Drums/Punchy.rcp\r\n", "Favorites(1) " + withoutFavourites, 4, "Punchy=4+ Room Smash=5< Snare=6" },
        { "mark Snare", 2, "Drums/Punchy.rcp\r\nDrums/Snare.rcp\r\n", "Favorites(2) " + withoutFavourites, 4, "Punchy=4+ Room Smash=5< Snare=6+" },
        { "unmark Punchy", 0, "Drums/Snare.rcp\r\n", "Favorites(1) " + withoutFavourites, 4, "Punchy=4 Room Smash=5< Snare=6+" },
        { "unmark Snare: the favourites go", 2, "", withoutFavourites, 3, "Punchy=4 Room Smash=5< Snare=6" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto reportsBefore = reports;
        click (subMenu(), heartCentre (subMenu(), step.row));

        EXPECT_EQ (favourites.loadFileAsString().toStdString(), step.fileAfter);
        EXPECT_EQ (categoriesText (menu()), step.menuAfter);
        EXPECT_EQ (menu().getHeight(), 50 + 38 * (int) menu().categories.size());
        EXPECT_EQ (menu().expandedCategory, step.expandedAfter);
        EXPECT_EQ (rowsText (subMenu()), step.rowsAfter);
        EXPECT_EQ (subMenu().getScreenY(), 57 + 36 + step.expandedAfter * 38 - 7);
        EXPECT_EQ (heartIsFilled (step.row), juce::String (step.fileAfter).contains (subMenu().items[(size_t) step.row].name));

        // The field's list, which the next opening copies, and the owner follow.
        EXPECT_EQ (selector().categories.size(), menu().categories.size());
        EXPECT_EQ (reports, reportsBefore + 1);
        EXPECT_TRUE (selector().isMenuShowing());
    }

    // Unmarking the last favourite from inside "Favorites" closes its submenu.
    click (subMenu(), heartCentre (subMenu(), 0));
    click (menu(), categoryRowCentre (menu(), 0));
    ASSERT_EQ (rowsText (subMenu()), "Punchy=4+");
    click (subMenu(), heartCentre (subMenu(), 0));
    EXPECT_EQ (categoriesText (menu()), withoutFavourites);
    EXPECT_EQ (menu().expandedCategory, -1);
    EXPECT_FALSE (subMenu().isVisible());
    EXPECT_TRUE (selector().isMenuShowing());
}

TEST_F (PresetBrowser, aHeartThatCannotChangeTheFileChangesNothingShownAndIsReported)
{
    openOnFixtureTree();
    int refusals = 0;
    wrapper->onFavoritesRefused = [&] { ++refusals; };

    const auto favourites = processor->presetManager->favoritesManager->favoritesFile;
    const auto fileBefore = favourites.loadFileAsString();
    ASSERT_EQ (categoriesText (menu()), fixtureMenu);
    ASSERT_EQ (rowsText (subMenu()), "Punchy=4 Room Smash=5< Snare=6+");

    WriteFailures::ReadOnlyFile readOnly (favourites);
    ASSERT_TRUE (readOnly.holds()) << "the file is read-only for this thread";

    for (const auto row : { 0, 2 }) // mark Punchy, unmark Snare
    {
        SCOPED_TRACE (row);
        const auto refusalsBefore = refusals;
        click (subMenu(), heartCentre (subMenu(), row));

        EXPECT_EQ (refusals, refusalsBefore + 1) << "the owner is told";
        EXPECT_EQ (favourites.loadFileAsString(), fileBefore);
        EXPECT_EQ (categoriesText (menu()), fixtureMenu);
        EXPECT_EQ (rowsText (subMenu()), "Punchy=4 Room Smash=5< Snare=6+");
        EXPECT_EQ (heartIsFilled (row), row == 2);
    }
}

TEST_F (PresetBrowser, closesOnTheDimmedWindowEscapeAndTheHeaderButNotOnItsRows)
{
    writeTree (*processor, fixtureTree, fixtureFavourites, "Room Smash");
    openHost();

    const struct
    {
        const char* what;
        std::function<void()> press;
        bool closes;
    } cases[] {
        { "press on the dimmed window", [&] { click (*host, { 100.0f, 300.0f }); }, true },
        { "right press on the dimmed field", [&] { click (*host, fieldCentre, juce::ModifierKeys::rightButtonModifier); }, true },
        { "Escape in the menu", [&] { menu().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, true },
        { "Escape in the submenu", [&] { subMenu().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, true },
        { "press on the header", [&] { click (menu(), { 100.0f, 10.0f }); }, true },
        { "press below the last row", [&] { click (menu(), { 100.0f, (float) menu().getHeight() - 3.0f }); }, true },
        { "press on a category", [&] { click (menu(), categoryRowCentre (menu(), 1)); }, false },
        { "press on the submenu's padding", [&] { click (subMenu(), { 100.0f, (float) subMenu().getHeight() - 2.0f }); }, false },
    };

    const ModernPresetMenu* firstMenu = nullptr;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reopenMenu ("Room Smash");
        firstMenu = firstMenu == nullptr ? selector().menu.get() : firstMenu;

        c.press();

        EXPECT_EQ (isClosed(), c.closes);
        EXPECT_EQ (selector().isMenuShowing(), ! c.closes);
        EXPECT_EQ (selector().menu.get(), firstMenu); // the same window every time
    }
}

TEST_F (PresetBrowser, aPressInAnotherApplicationsWindowClosesTheMenu)
{
    RealPointer pointer;

    if (! pointer.isAvailable())
        GTEST_SKIP() << "no X test extension";

    const juce::Point<int> elsewhere { 1000, 700 }; // outside the window and both menus
    if (! juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (elsewhere))
        GTEST_SKIP() << "screen too small; run with -s \"-screen 0 1600x1200x24\"";

    openOnFixtureTree();

    // The menu lies above the plug-in's window for every application.
    const auto menuWindow = (unsigned long) (juce::pointer_sized_uint) menu().getPeer()->getNativeHandle();
    const auto onMenu = menu().localPointToGlobal (categoryRowCentre (menu(), 1)).roundToInt();
    pointer.moveTo (onMenu);
    EXPECT_TRUE (pumpUntil ([&] { return pointer.windowUnderPointer() == menuWindow; }));

    // A move over the dimmed window whose event waits in JUCE's queue (a
    // round trip to the server reads it off the connection), then a press on
    // the menu seen by the outside check before the move is handled: the
    // press stays the menu's own, and the move stays a move.
    pointer.moveTo ({ 100, 300 });
    juce::Desktop::getMousePosition();
    pointer.moveTo (onMenu);
    pointer.press();
    selector().timerCallback();
    pointer.moveTo (onMenu + juce::Point<int> (1, 0)); // wakes JUCE's event loop
    pumpMessages (3 * ModernPresetSelector::outsideCheckPeriodMs);
    pointer.release();
    pumpMessages (2 * ModernPresetSelector::outsideCheckPeriodMs);
    EXPECT_TRUE (pumpUntil ([this] { return ! selector().buttonWasDown; })) << "the check saw the button go up";
    EXPECT_TRUE (selector().isMenuShowing());
    EXPECT_EQ (menu().expandedCategory, 1);

    // One on a window of no part of the plug-in is seen at the next check.
    pointer.moveTo (elsewhere);
    pointer.press();
    EXPECT_TRUE (pumpUntil ([this] { return ! selector().isMenuShowing(); }));
    pointer.release();
    EXPECT_TRUE (isClosed());
    parkPointer();
}

TEST_F (PresetBrowser, aQuickClickThatClosesTheMenuLeavesTheNextPressWhole)
{
    RealPointer pointer;

    if (! pointer.isAvailable())
        GTEST_SKIP() << "no X test extension";

    writeTree (*processor, fixtureTree, fixtureFavourites, "Room Smash");
    openHost();

    const auto nativeWindow = [] (juce::Component& window)
    {
        return (unsigned long) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
    };

    // Press and release sent together, as a touchpad's tap or any quick
    // click: the release is queued for the menu window before the press
    // that closes it has been handled.
    const struct
    {
        const char* what;
        std::function<juce::Component&()> window;
        std::function<juce::Point<float>()> where; // in that window
    } clicks[] {
        { "a preset row", [&]() -> juce::Component& { return subMenu(); }, [&] { return presetRowCentre (subMenu(), 0); } },
        { "the header", [&]() -> juce::Component& { return menu(); }, [] { return juce::Point<float> (100.0f, 10.0f); } },
    };

    const auto field = host->localPointToGlobal (fieldCentre).roundToInt();

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);

        pointer.moveTo (field);
        pointer.click();
        ASSERT_TRUE (pumpUntil ([this] { return selector().isMenuShowing() && subMenu().isVisible() && subMenu().selectedIndex >= 0; }));

        if (! juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (subMenu().getScreenBounds()))
            GTEST_SKIP() << "screen too small; run with -s \"-screen 0 1600x1200x24\"";

        auto& window = c.window();
        const auto handle = nativeWindow (window);
        pointer.moveTo (window.localPointToGlobal (c.where()).roundToInt());
        ASSERT_TRUE (pumpUntil ([&] { return pointer.windowUnderPointer() == handle; }));

        pointer.click();
        EXPECT_TRUE (pumpUntil ([this] { return isClosed(); }));

        // One press on the field opens the menu again.
        pointer.moveTo (field);
        pointer.click();
        EXPECT_TRUE (pumpUntil ([this] { return selector().isMenuShowing(); }));

        selector().hideMenu();
        pumpUntil ([this] { return isClosed(); });
    }

    parkPointer();
}

TEST_F (PresetBrowser, aHeartClickLeavesTheFocusAndTheHighlightWhereTheyWere)
{
    RealPointer pointer;

    if (! pointer.isAvailable())
        GTEST_SKIP() << "no X test extension";

    // With favourites from the start, a toggle leaves the open category in
    // its place, and the list under the resting mouse.
    writeTree (*processor, fixtureTree, fixtureFavourites, "Room Smash");
    openHost();

    // JUCE's focus as the window system has it too.
    const auto focusSettled = []
    {
        auto* owner = juce::Component::getCurrentlyFocusedComponent();
        return owner != nullptr && owner->getPeer() != nullptr && owner->getPeer()->isFocused();
    };

    const auto pressKey = [] (int key)
    {
        auto* owner = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_NE (owner, nullptr);
        owner->getPeer()->handleKeyPress (juce::KeyPress (key));
    };

    const auto highlighted = [] (const auto& rows, int selected, int hovered)
    {
        const auto row = selected >= 0 ? selected : hovered;
        return row >= 0 && row < (int) rows.size() ? rows[(size_t) row].name.toStdString() : std::string();
    };

    const struct
    {
        const char* what;
        bool keysInPresets;      // else the keyboard stays in the categories
        int downs;               // Down presses after the mouse came to rest
        std::string presetAfter; // highlighted in the presets
    } cases[] {
        // The mouse rests on Punchy's heart; the keys walk on to Snare.
        { "keys in the presets", true, 2, "Snare" },
        { "keys in the categories", false, 0, "Punchy" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reopenMenu ("Room Smash");
        ASSERT_TRUE (pumpUntil ([&] { return menu().hasKeyboardFocus (false) && focusSettled(); }));

        if (c.keysInPresets)
        {
            subMenu().grabKeyboardFocus();
            ASSERT_TRUE (pumpUntil ([&] { return subMenu().hasKeyboardFocus (false) && focusSettled(); }));
        }

        if (! juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (subMenu().getScreenBounds()))
            GTEST_SKIP() << "screen too small; run with -s \"-screen 0 1600x1200x24\"";

        const auto heart = subMenu().localPointToGlobal (heartCentre (subMenu(), 0)).roundToInt();
        pointer.moveTo (heart + juce::Point<int> (1, 0));
        pointer.moveTo (heart);
        ASSERT_TRUE (pumpUntil ([&] { return subMenu().hoveredHeartIndex == 0
                                             && juce::Desktop::getInstance().getMainMouseSource().getScreenPosition() == heart.toFloat(); }));

        for (int i = 0; i < c.downs; ++i)
            pressKey (juce::KeyPress::downKey);

        auto* focusBefore = juce::Component::getCurrentlyFocusedComponent();
        const auto categoryBefore = highlighted (menu().categories, menu().selectedIndex, menu().hoveredIndex);
        ASSERT_EQ (highlighted (subMenu().items, subMenu().selectedIndex, subMenu().hoveredIndex), c.presetAfter);

        // A click where the mouse rests: no move goes before it.
        const auto wasFavourite = subMenu().items[0].isFavorite;
        pointer.click();
        ASSERT_TRUE (pumpUntil ([&] { return subMenu().items[0].isFavorite != wasFavourite && focusSettled(); }));
        pumpMessages (100); // any late focus change of the press's

        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), focusBefore);
        EXPECT_EQ (highlighted (menu().categories, menu().selectedIndex, menu().hoveredIndex), categoryBefore);
        EXPECT_EQ (highlighted (subMenu().items, subMenu().selectedIndex, subMenu().hoveredIndex), c.presetAfter);

        if (c.keysInPresets)
        {
            pressKey (juce::KeyPress::returnKey);
            EXPECT_TRUE (pumpUntil ([this] { return threshold (*processor) == 6.0f; })) << "Snare chosen";
        }
    }

    parkPointer();
}

TEST_F (PresetBrowser, aChoosingPressWhoseReleaseNeverArrivesStillLeavesTheNextPressWhole)
{
    openOnFixtureTree();

    // A press on a preset row, and no release ever reaches the plug-in
    // (the window system's buttons are all up meanwhile).
    auto* peer = subMenu().getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, presetRowCentre (subMenu(), 0),
                            juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    ASSERT_FALSE (selector().isMenuShowing());
    EXPECT_FLOAT_EQ (threshold (*processor), 4.0f);

    EXPECT_TRUE (pumpUntil ([this] { return isClosed(); }));
    EXPECT_FALSE (juce::Desktop::getInstance().getMainMouseSource().isDragging());

    click (*host, fieldCentre);
    EXPECT_TRUE (selector().isMenuShowing());
}

TEST_F (PresetBrowser, goingWithItsMenuOpenLeavesNoWindowAndNoStepBehind)
{
    writeTree (*processor, fixtureTree, fixtureFavourites, "Room Smash");
    openHost();

    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (i);
        click (*host, fieldCentre);
        ASSERT_TRUE (selector().isMenuShowing());

        // Leave the opening's deferred steps pending, half done, or a
        // keyboard choice pending.
        if (i % 3 == 1)
            pumpMessages (2);

        if (i % 3 == 2)
        {
            ASSERT_TRUE (pumpUntil ([this] { return subMenu().isVisible(); }));
            subMenu().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        }

        wrapper.reset();
        EXPECT_EQ (host->getNumChildComponents(), 0);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 1);

        pumpMessages (30);
        addBrowser();
    }
}

TEST_F (PresetBrowser, longListsScrollByWheelAndToTheKeyboardSelection)
{
    std::vector<std::string> paths;
    std::vector<FixturePreset> presets;

    for (int i = 1; i <= 11; ++i)
        paths.push_back ("P" + std::to_string (i + 10) + ".rcp");

    for (int i = 1; i <= 10; ++i)
        paths.push_back ("Many/M" + std::to_string (i + 10) + ".rcp");

    for (const auto& path : paths)
        presets.push_back ({ path.c_str(), 0.0f });

    ASSERT_TRUE (processor->presetManager->presetRoot.getChildFile ("Default.rcp").deleteFile());
    writeTree (*processor, presets, {}, "M20"); // the last preset of the last category
    openHost();
    openMenu();

    // A touchpad's smooth scrolling: 50 pixels per unit of its delta.
    const auto wheel = [] (juce::Component& window, float deltaY)
    {
        juce::MouseWheelDetails details { 0.0f, deltaY, false, true, false };
        window.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, { 100.0f, 100.0f },
                                            juce::Time::currentTimeMillis(), details);
    };

    // 12 categories: the menu stops at 350, its list scrolls by up to
    // 12 x 38 - 314 and is narrower by the scroll bar; the current category
    // is scrolled into view.
    ASSERT_EQ (menu().categories.size(), 12u);
    EXPECT_EQ (menu().getHeight(), 350);
    EXPECT_TRUE (menu().scrollBar.isVisible());
    EXPECT_EQ (menu().listWidth(), 260);
    EXPECT_EQ (menu().scrollOffset, 142);
    EXPECT_EQ (menu().expandedCategory, 11);

    // 10 presets: the submenu stops at 300 and scrolls by up to 334 - 300;
    // the current preset, the last, is scrolled into view.
    EXPECT_EQ (subMenu().getHeight(), 300);
    EXPECT_TRUE (subMenu().scrollBar.isVisible());
    EXPECT_EQ (subMenu().scrollOffset, 7 + 9 * 32 + 32 - 300);
    EXPECT_EQ (subMenu().selectedIndex, 9);

    // Its heart boxes move left with the narrower list.
    const auto m = juce::Point<float> (0.0f, presetRowCentre (subMenu(), 9).y);
    EXPECT_TRUE (subMenu().isInHeartBox (9, m.withX (205.0f)));
    EXPECT_FALSE (subMenu().isInHeartBox (9, m.withX (221.0f)));

    const struct
    {
        juce::Component* window;
        int* offset;
        float deltaY;
        int offsetAfter;
    } wheelSteps[] {
        { &menu(), &menu().scrollOffset, 1.0f, 92 },
        { &menu(), &menu().scrollOffset, -10.0f, 142 },
        { &menu(), &menu().scrollOffset, 10.0f, 0 },
        { &subMenu(), &subMenu().scrollOffset, -1.0f, 34 },
        { &subMenu(), &subMenu().scrollOffset, 0.5f, 9 },
    };

    for (const auto& step : wheelSteps)
    {
        wheel (*step.window, step.deltaY);
        EXPECT_EQ (*step.offset, step.offsetAfter);
    }

    // The keyboard brings its selection into view.
    menu().selectedIndex = 11;
    menu().keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (menu().scrollOffset, 10 * 38 - 314 + 38);
    subMenu().selectedIndex = 1;
    subMenu().keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (subMenu().scrollOffset, 7);
}

TEST_F (PresetBrowser, aWheelNotchMovesEachListByOneRow)
{
    std::vector<std::string> paths;
    std::vector<FixturePreset> presets;

    for (int i = 0; i < 30; ++i)
        paths.push_back ("P" + std::to_string (i + 100) + ".rcp");

    for (int i = 0; i < 40; ++i)
        paths.push_back ("Many/M" + std::to_string (i + 100) + ".rcp");

    for (const auto& path : paths)
        presets.push_back ({ path.c_str(), 0.0f });

    ASSERT_TRUE (processor->presetManager->presetRoot.getChildFile ("Default.rcp").deleteFile());
    writeTree (*processor, presets, {}, "M100");
    openHost();
    openMenu();

    // The open category is the last of 31 and scrolled into view, so the
    // menu starts at its bottom; the submenu starts at its top.
    ASSERT_EQ (menu().categories.size(), 31u);
    ASSERT_EQ (menu().scrollOffset, 31 * 38 - 314);
    ASSERT_EQ (subMenu().scrollOffset, 0);

    // One notch of a wheel as JUCE's X11 layer reports it.
    constexpr float notch = 50.0f / 256.0f;

    const struct
    {
        const char* what;
        bool inSubMenu;
        float deltaY;
        bool smooth;
        int events;
        int rowsMoved; // up the list; for a smooth delta, pixels
    } steps[] {
        { "three notches up the categories", false, notch, false, 3, -3 },
        { "one notch down", false, -notch, false, 1, 1 },
        { "one notch in two halves", false, notch / 2.0f, false, 2, -1 },
        { "five notches down the presets", true, -notch, false, 5, 5 },
        { "two notches up", true, notch, false, 2, -2 },
        { "one notch in four quarters", true, -notch / 4.0f, false, 4, 1 },
        { "a smooth delta scrolls by pixels", true, -0.1f, true, 1, 5 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        juce::Component& window = step.inSubMenu ? (juce::Component&) subMenu() : (juce::Component&) menu();
        const auto& offset = step.inSubMenu ? subMenu().scrollOffset : menu().scrollOffset;
        const auto rowHeight = step.smooth ? 1 : (step.inSubMenu ? subMenu().rowHeight : menu().rowHeight);
        const auto before = offset;

        for (int i = 0; i < step.events; ++i)
        {
            const juce::MouseWheelDetails details { 0.0f, step.deltaY, false, step.smooth, false };
            window.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, { 100.0f, 100.0f },
                                                juce::Time::currentTimeMillis(), details);
        }

        EXPECT_EQ (offset, before + step.rowsMoved * rowHeight);
    }
}
