// Opens the plug-in window over a small preset folder, opens the preset
// browser on its current category and writes the category menu, the preset
// submenu and both over the dimmed window into build/preset-menu-screenshots/,
// so the browser can be looked at without a plug-in host. Run under a
// display, e.g.:
//   xvfb-run -a build/tests/EditorTests --gtest_filter=PresetMenuScreenshots.*

#include "EditorTestSupport.h"
#include "PresetBrowserSupport.h"
#include "WindowTestSupport.h"

using namespace WindowTestSupport;

using PresetMenuScreenshots = WindowFixture;

TEST_F (PresetMenuScreenshots, WritesTheOpenMenuAndSubmenu)
{
    const auto folder = juce::File (HEXALON_BINARY_DIR).getChildFile ("preset-menu-screenshots");
    ASSERT_TRUE (folder.createDirectory());

    using namespace PresetBrowserSupport;
    writeTree (processor, fixtureTree, fixtureFavourites, "Room Smash");

    {
        OpenWindow window (processor);
        showOnDesktop (*window);
        parkPointer();

        auto& selector = window->presetSelector->selector;
        window->presetSelector->refresh();
        selector.showMenu();

        auto& menu = *selector.menu;
        auto& subMenu = *menu.subMenu;
        ASSERT_TRUE (pumpUntil ([&] { return subMenu.isVisible() && subMenu.selectedIndex >= 0; }));
        pumpMessages (100); // the windows paint

        const auto menuImage = menu.createComponentSnapshot (menu.getLocalBounds());
        const auto subMenuImage = subMenu.createComponentSnapshot (subMenu.getLocalBounds());
        EXPECT_TRUE (EditorTestSupport::writePng (menuImage, folder.getChildFile ("preset-menu.png")));
        EXPECT_TRUE (EditorTestSupport::writePng (subMenuImage, folder.getChildFile ("preset-submenu.png")));

        // Both where they are on the screen, over the dimmed window.
        auto picture = window->createComponentSnapshot (window->getLocalBounds());
        {
            juce::Graphics g (picture);
            const auto origin = window->getScreenPosition();

            for (auto* menuWindow : { (juce::Component*) &menu, (juce::Component*) &subMenu })
                g.drawImageAt (menuWindow == &menu ? menuImage : subMenuImage,
                               menuWindow->getScreenX() - origin.x, menuWindow->getScreenY() - origin.y);
        }
        EXPECT_TRUE (EditorTestSupport::writePng (picture, folder.getChildFile ("preset-browser.png")));

        selector.hideMenu();
    }

    // Leave the preset folder as other tests expect it: only "Default".
    const auto presetRoot = processor.presetManager->presetRoot;

    for (const auto& entry : presetRoot.findChildFiles (juce::File::findFilesAndDirectories, false))
        if (entry.getFileName() != "Default.rcp")
            entry.deleteRecursively();
}
