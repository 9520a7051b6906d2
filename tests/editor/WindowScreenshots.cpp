// Opens the plug-in window on the (virtual) desktop and writes what it shows
// at 1:1, half and one and a half times its base size, and once bypassed,
// into build/window-screenshots/, so the whole window can be looked at
// without a plug-in host. Run under a display, e.g.:
//   xvfb-run -a build/tests/EditorTests --gtest_filter=WindowScreenshots.*

#include "EditorTestSupport.h"
#include "WindowTestSupport.h"

using namespace WindowTestSupport;

using WindowScreenshots = WindowFixture;

TEST_F (WindowScreenshots, WritesTheWindowAtThreeScalesAndBypassed)
{
    const auto folder = juce::File (HEXALON_BINARY_DIR).getChildFile ("window-screenshots");
    ASSERT_TRUE (folder.createDirectory());

    OpenWindow window (processor);
    showOnDesktop (*window);

    const struct
    {
        const char* name;
        float scale;
        bool bypassed;
    } shots[] { { "window-1.png", 1.0f, false }, { "window-0.5.png", 0.5f, false },
                { "window-1.5.png", 1.5f, false }, { "window-bypassed.png", 1.0f, true } };

    for (const auto& shot : shots)
    {
        const auto width = juce::roundToInt (900.0f * shot.scale);
        const auto height = (int) (506.0f * shot.scale);
        window->setSize (width, height);

        if (window->bypassOverlay != shot.bypassed)
            window->bypassButton.onClick();

        pumpMessages (100); // meters and needles tick, the desktop window paints

        const auto image = window->createComponentSnapshot (window->getLocalBounds());
        EXPECT_EQ (image.getWidth(), width);
        EXPECT_EQ (image.getHeight(), height);
        EXPECT_TRUE (EditorTestSupport::writePng (image, folder.getChildFile (shot.name)));
    }

    window->bypassButton.onClick();
}
