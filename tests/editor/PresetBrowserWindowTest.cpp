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
