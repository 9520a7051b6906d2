// The plug-in window inside a host, clicked as a user clicks it: the X
// server's pointer presses the switches, UNDO, REDO, A and B, and the host
// reads the parameters back through the plug-in format.

#include "HostXErrorHandler.h"
#include "PluginHost.h"
#include "RealPointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace PluginHost;

namespace
{
    class HostedEditor : public ::testing::TestWithParam<Format>
    {
    };

    std::string nameOf (const ::testing::TestParamInfo<Format>& info) { return formatName (info.param); }
} // namespace

TEST_P (HostedEditor, SwitchUndoRedoAndABAnswerRealClicks)
{
    // The screen's pointer is shared by every window on the display, so the
    // case runs alone, through its own test (PluginTests.cmake).
    if (juce::SystemStats::getEnvironmentVariable ("HEXALON_RUN_SCREEN_MOUSE_CASE", {}).isEmpty())
        GTEST_SKIP() << "run alone by the ScreenMouse tests";

    RealPointer mouse;
    ASSERT_TRUE (mouse.isAvailable()) << "the display's XTEST extension, through libXtst (libxtst6)";

    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);

    // Audio runs, so an LV2 host hears of every value the window sets.
    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        auto block = testSignal (2, 512, 48000.0);
        juce::MidiBuffer midi;

        while (running.load())
        {
            plugin->processBlock (block, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    installHostXErrorHandler();
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setVisible (true);
    editor->addToDesktop (0);
    pumpMessages (300);

    auto& autoGain = parameter (*plugin, indexOf ("Auto Gain"));
    const auto origin = editor->getScreenPosition();

    // No two presses in a row land on the same place, so none make a double click.
    const auto clickAt = [&] (juce::Point<int> position)
    {
        mouse.moveTo (origin + position);
        pumpMessages (50);
        mouse.click();
        pumpMessages (50);
    };

    // The value reaches the host once the plug-in's messages and blocks have run.
    const auto autoGainIs = [&] (bool on)
    {
        return pumpUntil ([&] { return (autoGain.getValue() > 0.5f) == on; });
    };

    const juce::Point<int> autoGainSwitch { 442, 196 }, undo { 180, 38 }, redo { 212, 38 }, a { 670, 38 }, b { 702, 38 };

    ASSERT_TRUE (autoGainIs (false));
    clickAt (autoGainSwitch);
    EXPECT_TRUE (autoGainIs (true)) << "the switch";
    clickAt (undo);
    EXPECT_TRUE (autoGainIs (false)) << "UNDO";
    clickAt (redo);
    EXPECT_TRUE (autoGainIs (true)) << "REDO";

    // B starts from the current state; its own edit goes when A comes back.
    clickAt (b);
    clickAt (autoGainSwitch);
    EXPECT_TRUE (autoGainIs (false)) << "the switch in B";
    clickAt (a);
    EXPECT_TRUE (autoGainIs (true)) << "A";
    clickAt (b);
    EXPECT_TRUE (autoGainIs (false)) << "B";

    plugin->editorBeingDeleted (editor.get());
    editor.reset();
    running = false;
    audio.join();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, ::testing::Values (Format::vst3, Format::lv2), nameOf);
