// The help line: each control's help text while the mouse is over it, the
// status line otherwise, and the info button that switches the line off and
// on, remembered in the settings file.

#include "EditorTestSupport.h"
#include "MouseGestures.h"
#include "ParameterIDs.h"
#include "WindowTestSupport.h"


using namespace WindowTestSupport;
using namespace MouseGestures;

namespace
{
    // A point on the window that is over no control. Moving here makes the help line fall back to
    // the status line.
    constexpr juce::Point<float> freeSurface { 30.0f, 200.0f };

    void setOversampling (OrvidAudioProcessor& processor, int choice)
    {
        // Maps the choice index into the parameter's 0..1 range and sets it with host
        // notification, so listeners react as they would to host automation.
        auto* parameter = processor.parameterState->getParameter (ParameterIDs::oversampling);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) choice));
    }

    // The help line's text as the window currently shows it.
    juce::String shown (Editor& window) { return window.tooltipLabel.getText(); }
} // namespace

using HelpLine = WindowFixture;

TEST_F (HelpLine, ShowsEachControlsHelpTextAndTheStatusLineWhenTheMouseLeaves)
{
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    OpenWindow window (processor);
    showOnDesktop (*window);
    // A rate of 48000 Hz with oversampling choice 0 reads as 48k and OFF.
    const juce::String status ("SR: 48k | Oversampling: OFF");
    EXPECT_EQ (shown (*window), status);

    auto& w = *window;
    // Positions are control centres in window coordinates, taken from the open window, so they
    // follow its actual layout.
    const auto knob = [&w] (int k) { return centreOf (w, *w.knobs()[(size_t) k]); };
    const auto at = [&w] (juce::Component& c) { return centreOf (w, c); };

    const struct
    {
        juce::Point<float> position;
        const char* text; // null: the status line
    } places[] {
        { knob (0), "MIX: Wet/dry blend" },
        { knob (1), "INPUT: Input gain trim" },
        { knob (2), "THRESHOLD: Compression threshold" },
        { knob (3), "RATIO: Compression ratio" },
        { knob (4), "ATTACK: Attack time" },
        { knob (5), "RELEASE: Release time" },
        { knob (6), "MAKEUP: Output gain" },
        { knob (7), "SC HPF: Sidechain highpass filter" },
        { knob (8), "LIFT: Low-end EQ boost" },
        { { 442.0f, 196.0f }, "AUTO GAIN: Automatic gain compensation" },
        { { 744.0f, 155.0f }, "SIDECHAIN: Sidechain HPF routing" },
        { { 108.0f, 310.0f }, "TRANS X: Transient saturation" },
        { at (w.bypassButton), "BYPASS: Toggle plugin bypass on/off" },
        { { 815.0f, 38.0f }, "OVX: Oversampling multiplier (1x / 2x / 4x / 8x)" },
        { { 785.0f, 38.0f }, nullptr }, // the box's text label is a child of its own
        { at (w.undoButton), "UNDO: Revert last parameter change" },
        { at (w.redoButton), "REDO: Restore last undone change" },
        { at (w.heartButton), "FAVORITE: Toggle favorite for current preset" },
        { at (w.prevButton), "PREV: Load previous preset" },
        { at (w.nextButton), "NEXT: Load next preset" },
        { at (w.saveButton), "SAVE: Save current settings as preset" },
        { at (w.deleteButton), "DELETE: Delete current preset" },
        { at (w.aButton), "A/B COMPARE: Switch to state A" },
        { at (w.bButton), "A/B COMPARE: Switch to state B" },
        { at (w.logoButton), "Click for About and Plugin Info" },
        { at (w.infoButton), nullptr },
        { at (w.needleMeter1), nullptr },
        { at (w.topBarMeter), nullptr },
    };

    // Each control is checked on its own. Moving back to the free surface between controls proves
    // the text reverts instead of lingering from the previous one.
    for (const auto& place : places)
    {
        moveTo (w, place.position);
        EXPECT_EQ (shown (w), place.text != nullptr ? juce::String (place.text) : status) << place.position.toString();
        moveTo (w, freeSurface);
        EXPECT_EQ (shown (w), status) << "after leaving " << place.position.toString();
    }
}

TEST_F (HelpLine, StatusLineNamesTheRateAndTheOversamplingFactor)
{
    const struct
    {
        double rate;
        int choice;
        const char* text;
    } cases[] {
        { 0.0, 0, "SR: 44.1k | Oversampling: OFF" }, // before the host has prepared
        { 44100.0, 0, "SR: 44.1k | Oversampling: OFF" },
        { 48000.0, 1, "SR: 48k | Oversampling: 2x" },
        { 50000.0, 2, "SR: 88.2k | Oversampling: 4x" },
        { 88200.0, 3, "SR: 88.2k | Oversampling: 8x" },
        { 96000.0, 3, "SR: 96k | Oversampling: 8x" },
        { 176400.0, 1, "SR: 176.4k | Oversampling: 2x" },
        { 192000.0, 2, "SR: 192k | Oversampling: 4x" },
    };

    // A fresh window for each case, because here the status line is read as the window opens.
    for (const auto& c : cases)
    {
        processor.setRateAndBufferSizeDetails (c.rate, 512);
        setOversampling (processor, c.choice);
        OpenWindow window (processor);
        EXPECT_EQ (shown (*window), c.text);
    }
}

TEST_F (HelpLine, StatusLineFollowsTheProcessorWhileShown)
{
    processor.setRateAndBufferSizeDetails (44100.0, 512);
    OpenWindow window (processor);
    showOnDesktop (*window);
    ASSERT_EQ (shown (*window), "SR: 44.1k | Oversampling: OFF");

    const auto waitFor = [&] (const juce::String& text)
    {
        // Pumps messages until the refreshed status line appears. Returning the text means a
        // timeout reports what was actually shown.
        pumpUntil ([&] { return shown (*window) == text; });
        return shown (*window);
    };

    // A host preparing at another rate, and automation of the factor.
    processor.setRateAndBufferSizeDetails (96000.0, 512);
    setOversampling (processor, 3);
    EXPECT_EQ (waitFor ("SR: 96k | Oversampling: 8x"), "SR: 96k | Oversampling: 8x");

    // A help text stays while the mouse is on its control.
    moveTo (*window, centreOf (*window, *window->knob3Slider));
    setOversampling (processor, 1);
    // Three refresh periods give the status line time to update, yet the help text must still win
    // while the mouse stays on the knob.
    pumpMessages (3 * palvane::license::HelpLine::statusRefreshMilliseconds);
    EXPECT_EQ (shown (*window), "THRESHOLD: Compression threshold");

    moveTo (*window, freeSurface);
    // Leaving the knob shows the status line with the factor that changed during the hover.
    EXPECT_EQ (shown (*window), "SR: 96k | Oversampling: 2x");
}

TEST_F (HelpLine, InfoButtonSwitchesTheLineOffAndOnAndIsRemembered)
{
    const auto threshold = [] (Editor& w) { return centreOf (w, *w.knob3Slider); };
    const auto info = [] (Editor& w) { return centreOf (w, w.infoButton); };

    {
        // The window lives only in this block, so it is destroyed before reopening. The new window
        // must then read the setting back.
        OpenWindow window (processor);
        showOnDesktop (*window);
        ASSERT_TRUE (window->infoButton.getToggleState());
        ASSERT_TRUE (shown (*window).startsWith ("SR: "));

        click (*window, info (*window));
        EXPECT_FALSE (window->infoButton.getToggleState());
        EXPECT_FALSE (window->helpLine.areTooltipsEnabled());
        // With the line switched off, the status line is not shown either.
        EXPECT_EQ (shown (*window), "");

        // Stored at once, not with the settings file's delayed save.
        EXPECT_FALSE (settingsOnDisk()->getBoolValue ("tooltipsEnabled", true));

        moveTo (*window, threshold (*window));
        EXPECT_EQ (shown (*window), "");
        moveTo (*window, freeSurface);
        EXPECT_EQ (shown (*window), "");
    }

    // The reopened window takes its switch state from the stored setting, not from the earlier
    // window.
    OpenWindow reopened (processor);
    showOnDesktop (*reopened);
    EXPECT_FALSE (reopened->infoButton.getToggleState());
    EXPECT_EQ (shown (*reopened), "");
    moveTo (*reopened, threshold (*reopened));
    EXPECT_EQ (shown (*reopened), "");

    // Back on, the line stays empty until the mouse next leaves or enters a control.
    click (*reopened, info (*reopened));
    EXPECT_TRUE (reopened->helpLine.areTooltipsEnabled());
    EXPECT_TRUE (settingsOnDisk()->getBoolValue ("tooltipsEnabled", false));
    EXPECT_EQ (shown (*reopened), "");
    moveTo (*reopened, threshold (*reopened));
    EXPECT_EQ (shown (*reopened), "THRESHOLD: Compression threshold");
}

TEST_F (HelpLine, InfoButtonIsBrightWhenOnAndDimWhenOff)
{
    OpenWindow window (processor);
    auto& button = window->infoButton;

    const auto peakAlpha = [&button] (bool on)
    {
        // Set without notification so that no listener runs; only the drawing is inspected.
        button.setToggleState (on, juce::dontSendNotification);
        const auto image = EditorTestSupport::render (button);
        int peak = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                peak = juce::jmax (peak, (int) image.getPixelAt (x, y).getAlpha());

        return peak;
    };

    // The drawing covers some pixels fully; only the colour's alpha changes.
    EXPECT_EQ (peakAlpha (true), 204);
    EXPECT_EQ (peakAlpha (false), 89);
}
