// The preset browser in the plug-in window: the menu opens under the field
// as the window's scale shows it, keeps its own size, and dims the window.

#include "PresetBrowserSupport.h"
#include "WindowTestSupport.h"

using namespace WindowTestSupport;

using PresetBrowserWindow = WindowFixture;

TEST_F (PresetBrowserWindow, MenuOpensUnderTheFieldAtEveryScale)
{
    OpenWindow window (processor);
    showOnDesktop (*window);
    PresetBrowserSupport::parkPointer();

    auto& selector = window->presetSelector->selector;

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
        const auto field = scale.field + window->getScreenPosition();

        PresetBrowserSupport::click (*window, scale.field.getCentre().toFloat());
        ASSERT_TRUE (selector.isMenuShowing());

        EXPECT_EQ (selector.menu->getScreenBounds(), juce::Rectangle<int> (field.getX(), field.getBottom() + 5, 270, 50 + 38));
        ASSERT_NE (selector.overlay, nullptr);
        EXPECT_EQ (selector.overlay->getBounds(), window->getLocalBounds());

        selector.hideMenu();
        EXPECT_EQ (selector.overlay, nullptr);
    }
}

//==============================================================================
/** The window on the fixture preset tree, Room Smash current. */
class PresetBrowserWindowOnPresets : public WindowFixture
{
protected:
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
        pumpMessages (20);
        root.deleteRecursively();
        WindowFixture::TearDown();
    }

    juce::File root;
};

TEST_F (PresetBrowserWindowOnPresets, AChoiceLetGoOutsideThePluginLeavesTheNextPressWhole)
{
    RealPointer pointer;

    if (! pointer.isAvailable())
        GTEST_SKIP() << "no X test extension";

    OpenWindow window (processor);
    showOnDesktop (*window);
    window->setSize (450, 253); // the submenu overhangs the window
    PresetBrowserSupport::parkPointer();

    auto& selector = window->presetSelector->selector;
    const auto field = window->localPointToGlobal (juce::Point<int> (198, 19));

    pointer.moveTo (field);
    pointer.click();
    ASSERT_TRUE (pumpUntil ([&] { return selector.isMenuShowing() && selector.menu->subMenu->isVisible()
                                         && selector.menu->subMenu->selectedIndex >= 0; }));

    auto& subMenu = *selector.menu->subMenu;
    const auto row = subMenu.localPointToGlobal (PresetBrowserSupport::presetRowCentre (subMenu, 0)).roundToInt();
    ASSERT_EQ (subMenu.items[0].name, "Punchy");
    ASSERT_FALSE (window->getScreenBounds().contains (row));

    if (! juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (subMenu.getScreenBounds()))
        GTEST_SKIP() << "screen too small; run with -s \"-screen 0 1600x1200x24\"";

    const auto subMenuWindow = (unsigned long) (juce::pointer_sized_uint) subMenu.getPeer()->getNativeHandle();
    pointer.moveTo (row);
    ASSERT_TRUE (pumpUntil ([&] { return pointer.windowUnderPointer() == subMenuWindow; }));

    // The press chooses and closes; the menu is gone from sight while the
    // button is still held, and let go where no window of the plug-in is.
    pointer.press();
    EXPECT_TRUE (pumpUntil ([&] { return ! selector.isMenuShowing(); }));
    EXPECT_FLOAT_EQ (PresetBrowserSupport::threshold (processor), 4.0f);
    EXPECT_NE (pointer.windowUnderPointer(), subMenuWindow);
    pointer.release();
    EXPECT_TRUE (pumpUntil ([&] { return ! subMenu.isOnDesktop() && ! subMenu.isVisible(); }));

    pointer.moveTo (field);
    pointer.click();
    EXPECT_TRUE (pumpUntil ([&] { return selector.isMenuShowing(); }));

    selector.hideMenu();
    PresetBrowserSupport::parkPointer();
}
