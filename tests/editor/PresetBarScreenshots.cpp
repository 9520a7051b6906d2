// Writes the preset bar's dialogs ("Save Preset", the same after a refused
// name, "Delete Preset") and the window with the about box open into
// build/preset-bar-screenshots/, so they can be looked at without a host.
// Run under a display, e.g.:
//   xvfb-run -a build/tests/EditorTests --gtest_filter=PresetBarScreenshots.*

#include "EditorTestSupport.h"
#include "WindowTestSupport.h"

using namespace WindowTestSupport;

using PresetBarScreenshots = WindowFixture;

TEST_F (PresetBarScreenshots, WritesTheSaveAndDeleteDialogsAndTheAboutBox)
{
    const auto folder = juce::File (HEXALON_BINARY_DIR).getChildFile ("preset-bar-screenshots");
    ASSERT_TRUE (folder.createDirectory());

    OpenWindow window (processor);
    showOnDesktop (*window);
    auto& bar = *window->presetBar;

    const auto shoot = [&folder] (juce::Component& c, const char* name)
    {
        pumpMessages (50);
        EXPECT_TRUE (EditorTestSupport::writePng (c.createComponentSnapshot (c.getLocalBounds()), folder.getChildFile (name)));
    };

    const auto preset = processor.presetManager->presetRoot.getChildFile ("User/Warm Bus.rcp");
    ASSERT_TRUE (preset.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (processor.presetManager->savePresetInternal (preset));

    window->saveButton.onClick();
    ASSERT_NE (bar.openDialog(), nullptr);
    shoot (*bar.openDialog(), "save-dialog.png");

    bar.openDialog()->getTextEditor ("name")->setText ("Bus/Warm");
    bar.openDialog()->findButton ("Save")->triggerClick();
    shoot (*bar.openDialog(), "save-dialog-refused.png");
    bar.openDialog()->findButton ("Cancel")->triggerClick();
    pumpMessages (50);

    window->deleteButton.onClick();
    ASSERT_NE (bar.openDialog(), nullptr);
    shoot (*bar.openDialog(), "delete-dialog.png");
    bar.openDialog()->findButton ("Cancel")->triggerClick();
    pumpMessages (50);
    EXPECT_EQ (bar.openDialog(), nullptr);

    window->logoButton.onClick();
    shoot (*window, "about-box.png");
    preset.deleteFile();
}
