// The preset browser in the plug-in window: the menu opens under the field
// as the window's scale shows it, keeps its own size, and dims the window.

#include "MouseGestures.h"
#include "PresetBrowserSupport.h"
#include "WindowTestSupport.h"

using namespace WindowTestSupport;

using PresetBrowserWindow = WindowFixture;

// Each size is set on the same open window, so the menu's position is checked after resizing in
// place rather than on a window that was opened at that size.
TEST_F (PresetBrowserWindow, MenuOpensUnderTheFieldAtEveryScale)
{
    OpenWindow window (processor);
    showOnDesktop (*window);
    PresetBrowserSupport::parkPointer();

    auto& selector = window->presetSelector->selector;

    // The field rectangle scales with the window width. At 450 it is half the 900 values, and at
    // 1350 it is one and a half times them, e.g. 296 * 1.5 = 444.
    const struct
    {
        int width, height;
        juce::Rectangle<int> field; // in the window, as its scale shows it
    } scales[] {
        { 900, 506, { 296, 24, 200, 28 } },
        { 450, 253, { 148, 12, 100, 14 } },
        { 1350, 759, { 444, 36, 300, 42 } },
    };

    for (const auto& scale : scales)
    {
        SCOPED_TRACE (scale.width);
        window->setSize (scale.width, scale.height);
        // The field is converted to screen coordinates by adding the window's screen position,
        // because the menu is compared by its screen bounds. The click on the next line still uses
        // window coordinates.
        const auto field = scale.field + window->getScreenPosition();

        // This clicks the field's centre. At 900 that is (296 + 100, 24 + 14) = (396, 38).
        PresetBrowserSupport::click (*window, scale.field.getCentre().toFloat());
        ASSERT_TRUE (selector.isMenuShowing());

        // The menu's left edge follows the field's x, and its top is 5 below the field's bottom.
        // At 900 that top is the window's y + 52 + 5. The size stays 270 by 88 at every scale.
        EXPECT_EQ (selector.menu->getScreenBounds(), juce::Rectangle<int> (field.getX(), field.getBottom() + 5, 270, 50 + 38));
        ASSERT_NE (selector.overlay, nullptr);
        // The overlay must cover the whole window at each size, since it is what dims the window.
        EXPECT_EQ (selector.overlay->getBounds(), window->getLocalBounds());

        selector.hideMenu();
        // hideMenu must drop the overlay, so the next size starts with no menu or overlay left
        // over.
        EXPECT_EQ (selector.overlay, nullptr);
    }
}

//==============================================================================
/** The window on the fixture preset tree, Room Smash current. */
class PresetBrowserWindowOnPresets : public WindowFixture
{
protected:
    // Each test begins from an emptied preset root holding only the fixture tree, with Room Smash
    // current. A failed delete stops the setup.
    void SetUp() override
    {
        WindowFixture::SetUp();
        root = processor.presetManager->presetRoot;
        ASSERT_TRUE (root.deleteRecursively());
        PresetBrowserSupport::writeTree (processor, PresetBrowserSupport::fixtureTree,
                                         PresetBrowserSupport::fixtureFavourites, "Room Smash");
    }

    void TearDown() override
    {
        // Messages are pumped before the tree is deleted, so work queued while the test ran is
        // handled while its files still exist.
        pumpMessages (20);
        root.deleteRecursively();
        WindowFixture::TearDown();
    }

    juce::File root;
};

TEST_F (PresetBrowserWindowOnPresets, APressThatClosesTheMenuLetGoOutsideThePluginLeavesTheNextPressWhole)
{
    RealPointer pointer;

    if (! pointer.isAvailable())
        GTEST_SKIP() << "no X test extension";

    OpenWindow window (processor);
    showOnDesktop (*window);
    // At half scale the field is {148, 12, 100, 14}, so (198, 19) on the next lines is its centre.
    window->setSize (450, 253); // the submenu overhangs the window
    PresetBrowserSupport::parkPointer();

    auto& selector = window->presetSelector->selector;
    const auto field = window->localPointToGlobal (juce::Point<int> (198, 19));
    const juce::Point<int> beyond { 1000, 700 }; // no window of the plug-in

    // The release point has to be on some display, or the real pointer could not reach it.
    if (! juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (beyond))
        GTEST_SKIP() << "screen too small; run with -s \"-screen 0 1600x1200x24\"";

    // This returns false if the menu, its visible submenu and a selected row do not all appear.
    const auto openMenu = [&]
    {
        pointer.moveTo (field);
        pointer.click();
        return pumpUntil ([&] { return selector.isMenuShowing() && selector.menu->subMenu->isVisible()
                                       && selector.menu->subMenu->selectedIndex >= 0; });
    };

    // Pressed in a window of the menus, and let go outside the plug-in:
    // where the press was, or after a drag out.
    const struct
    {
        const char* what;
        // These are functions, so the menu windows are looked up at the time of each press and not
        // held from an earlier opening.
        std::function<juce::Component&()> window;
        std::function<juce::Point<float>()> where; // in that window
        bool dragOut;
        float thresholdAfter;
    } presses[] {
        { "the first preset",
          [&]() -> juce::Component& { return *selector.menu->subMenu; },
          [&] { return PresetBrowserSupport::presetRowCentre (*selector.menu->subMenu, 0); }, false, 4.0f },
        { "the header", [&]() -> juce::Component& { return *selector.menu; }, [] { return juce::Point<float> (100.0f, 10.0f); }, true, 4.0f },
    };

    ASSERT_TRUE (openMenu());

    for (const auto& p : presses)
    {
        SCOPED_TRACE (p.what);
        auto& pressed = p.window();
        // This is the native handle in the same form windowUnderPointer reports, so the two can be
        // compared.
        const auto handle = (unsigned long) (juce::pointer_sized_uint) pressed.getPeer()->getNativeHandle();
        const auto at = pressed.localPointToGlobal (p.where()).roundToInt();
        // A press without a drag must lie outside the plug-in window, so letting go where it was
        // pressed is already outside the plug-in.
        ASSERT_TRUE (p.dragOut || ! window->getScreenBounds().contains (at));

        pointer.moveTo (at);
        // This waits until the real pointer is over the pressed menu window, so the press lands in
        // that window.
        ASSERT_TRUE (pumpUntil ([&] { return pointer.windowUnderPointer() == handle; }));

        // The press closes the menu, which is gone from sight while the
        // button is still held.
        pointer.press();
        EXPECT_TRUE (pumpUntil ([&] { return ! selector.isMenuShowing(); }));
        EXPECT_FLOAT_EQ (PresetBrowserSupport::threshold (processor), p.thresholdAfter);
        // Once the menu hides, the pointer is no longer over its window, even while the button is
        // still held.
        EXPECT_NE (pointer.windowUnderPointer(), handle);

        if (p.dragOut)
            pointer.moveTo (beyond);

        pointer.release();
        // The old menu window has to leave the desktop before the field is pressed again.
        EXPECT_TRUE (pumpUntil ([&] { return ! pressed.isOnDesktop() && ! pressed.isVisible(); }));

        // One press on the field opens the menu again.
        EXPECT_TRUE (openMenu());
    }

    selector.hideMenu();
    PresetBrowserSupport::parkPointer();
}

TEST_F (PresetBrowserWindowOnPresets, APresetChosenInTheMenuIsOneStepOfUndoAndRedo)
{
    OpenWindow window (processor);
    showOnDesktop (*window);
    PresetBrowserSupport::parkPointer();

    auto& selector = window->presetSelector->selector;
    const auto threshold = [this] { return PresetBrowserSupport::threshold (processor); };
    const auto clickOn = [&] (juce::Component& c) { MouseGestures::click (*window, MouseGestures::centreOf (*window, c)); };

    // Row 3 is User (Mine 2, Vocal Glue 3), row 5 Mix Bus (Glue 8).
    const auto choose = [&] (int categoryRow, float expectedThreshold)
    {
        PresetBrowserSupport::click (*window, { 396.0f, 38.0f });
        ASSERT_TRUE (pumpUntil ([&] { return selector.isMenuShowing() && selector.menu->subMenu->isVisible(); }));
        auto& menu = *selector.menu;
        PresetBrowserSupport::click (menu, PresetBrowserSupport::categoryRowCentre (menu, categoryRow));
        // The submenu must list the chosen category before a preset is clicked: Mine for row 3,
        // Glue for row 5.
        ASSERT_TRUE (pumpUntil ([&] { return menu.subMenu->isVisible() && menu.subMenu->items.size() > 0
                                             && menu.subMenu->items[0].name == (categoryRow == 3 ? "Mine" : "Glue"); }));
        PresetBrowserSupport::click (*menu.subMenu, PresetBrowserSupport::presetRowCentre (*menu.subMenu, 0));
        ASSERT_TRUE (pumpUntil ([&] { return ! selector.isMenuShowing(); }));
        ASSERT_FLOAT_EQ (threshold(), expectedThreshold);
    };

    ASSERT_FLOAT_EQ (threshold(), -10.0f);
    // The drag gives one undo step that comes before any preset choice.
    MouseGestures::dragUp (*window, MouseGestures::centreOf (*window, *window->knob3Slider), 40.0f);
    const auto dragged = threshold();
    ASSERT_NE (dragged, -10.0f);

    choose (5, 8.0f);
    clickOn (window->undoButton);
    EXPECT_FLOAT_EQ (threshold(), dragged) << "UNDO after a choice returns to the dragged value";
    clickOn (window->redoButton);
    EXPECT_FLOAT_EQ (threshold(), 8.0f) << "REDO brings the choice back";
    EXPECT_EQ (window->presetSelector->currentPresetName(), "Glue");

    // Two choices in a row: each UNDO goes back one of them.
    choose (3, 2.0f);
    choose (5, 8.0f);
    // The undo history is, from the start: drag, Glue, Glue again, Mine, Glue. Each undo steps
    // back one entry.
    clickOn (window->undoButton);
    EXPECT_FLOAT_EQ (threshold(), 2.0f);
    EXPECT_EQ (window->presetSelector->currentPresetName(), "Mine");
    clickOn (window->undoButton);
    EXPECT_FLOAT_EQ (threshold(), 8.0f);
    clickOn (window->undoButton);
    EXPECT_FLOAT_EQ (threshold(), dragged);
    clickOn (window->undoButton);
    EXPECT_FLOAT_EQ (threshold(), -10.0f);
    // After four undos the history is at its start, so UNDO is disabled.
    EXPECT_FALSE (window->undoButton.isEnabled());

    PresetBrowserSupport::parkPointer();
}
