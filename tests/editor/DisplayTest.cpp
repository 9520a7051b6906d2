/*
 * Checks what the editor's display components draw and how the top-bar meter's numbers move from
 * tick to tick. The film strip checks point a FilmStripComponent at an atomic value, render it
 * into a software image and find which frame of the embedded strip appears at its top-left corner.
 * The meter checks use a fixture that writes the processor's output levels and then calls the
 * meter's timer callback directly, once per tick. That way bar decay, peak hold and freezing under
 * bypass are checked one tick at a time without a running timer. The drawing checks render the
 * meter at 80 × 36 and probe single pixels.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "FilmStripComponent.h"
#include "MeterComponent.h"
#include "PluginProcessor.h"

#include <limits>

using namespace EditorTestSupport;

namespace
{
    /** Equal within a step or two of antialiasing at the shapes' straight edges. */
    bool near (juce::Colour a, juce::Colour b)
    {
        // Each channel may differ by at most 3 of 255, so edge pixels blended by antialiasing
        // still count as the expected colour. Alpha is compared too, so a transparent pixel never
        // matches an opaque one.
        auto close = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y) <= 3; };
        return close (a.getAlpha(), b.getAlpha()) && close (a.getRed(), b.getRed())
            && close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue());
    }

    juce::Image needleStrip()
    {
        // Loads the embedded picture through JUCE's image cache, so repeated calls give back the
        // cached image. shownFrame compares the rendered pixels against this same image.
        return juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_18, BinaryData::temp_binary_data_18Size);
    }
} // namespace

TEST (FilmStripComponent, NeedleShowsTheTruncatedFrameAndNeverTheStripsLastOne)
{
    std::atomic<float> needleValue { 0.0f };
    FilmStripComponent needle (&needleValue);
    // The frames are compared as stacked top to bottom, which is shownFrame's default layout, so
    // frame k starts at y = 56 × k.
    needle.stripImage = needleStrip();
    needle.numFrames = 129;
    needle.setSize (130, 56);

    // The expected frames match truncating value × 129 and holding the result in 0..128. For
    // example, 0.742 × 129 = 95.7 gives 95, and 1.0 × 129 = 129 is held at 128. Negative values
    // and NaN show frame 0, and infinity shows 128.
    const std::pair<float, int> cases[] {
        { -0.5f, 0 }, { 0.0f, 0 }, { 0.742f, 95 }, { 1.0f, 128 }, { 2.0f, 128 },
        { std::numeric_limits<float>::quiet_NaN(), 0 }, { std::numeric_limits<float>::infinity(), 128 },
    };

    for (auto [value, expected] : cases)
    {
        // Adds the value to any failure message, because every case otherwise reports from the
        // same line.
        SCOPED_TRACE (value);
        needleValue = value;
        // Frames 0 to 128 are the reachable ones.
        auto shown = shownFrame (render (needle), needle.stripImage, 130, 56, 129);
        // A result of -1 would mean that no frame matched the rendered corner, or that more than
        // one did.
        EXPECT_EQ (shown, expected);
    }
}

TEST (FilmStripComponent, PaintsNothingWithoutAnImage)
{
    std::atomic<float> value { 0.5f };
    FilmStripComponent strip (&value);
    strip.numFrames = 129;
    strip.setSize (130, 56);
    // With no strip image set, the component must paint no pixel at all, even with a frame count
    // and a size given.
    EXPECT_TRUE (isBlank (render (strip)));
}

//==============================================================================
class TopBarMeterTest : public ::testing::Test
{
protected:
    // Sets both output level readings and then runs the meter's timer callback ticks times. Each
    // call stands in for one timer period with the same reading.
    void feed (float left, float right, int ticks = 1)
    {
        processor.outputLevelL.value = left;
        processor.outputLevelR.value = right;

        for (int i = 0; i < ticks; ++i)
            meter.timerCallback();
    }

    OrvidAudioProcessor processor;
    TopBarMeter meter { processor };
};

TEST_F (TopBarMeterTest, BarRisesAtOnceHoldsASteadyLevelAndFallsByPoint85)
{
    // Each tick shows the larger of the reading and 0.85 times the bar.
    const std::pair<float, float> ticks[] {
        { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.5f },    // steady: no flicker
        { 0.0f, 0.425f }, { 0.0f, 0.36125f },              // a smooth fall
        { 0.4f, 0.4f }, { 0.35f, 0.35f }, { 0.0f, 0.2975f }, // readings above the fall lead
    };

    // The rule traced: 0.5 × 0.85 = 0.425, then 0.425 × 0.85 = 0.36125. Next, 0.4 beats 0.307 and
    // 0.35 beats 0.34, and after that 0.35 × 0.85 = 0.2975.
    for (auto [reading, shown] : ticks)
    {
        feed (reading, 0.0f);
        EXPECT_FLOAT_EQ (meter.level[0], shown) << reading;
        EXPECT_FLOAT_EQ (meter.level[1], 0.0f); // silence keeps the bar at 0
    }

    // Above full scale: the raw value is kept and falls from there.
    feed (1.5f, 0.0f);
    // The stored level is not clamped to 1, and the next silent tick gives 1.5 × 0.85 = 1.275.
    // Clamping happens only in drawing, as TracksAndBarsAtTheBaseSize checks.
    EXPECT_FLOAT_EQ (meter.level[0], 1.5f);
    feed (0.0f, 0.0f);
    EXPECT_FLOAT_EQ (meter.level[0], 1.275f);
}

TEST_F (TopBarMeterTest, SteadySineHoldsTheBarStill)
{
    constexpr int blockSize = 1584; // 33 ms at 48 kHz: one block per tick
    // Each tick below processes exactly one block, so every meter reading follows a full block of
    // the sine.
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    double phase = 0.0;
    float lowest = 1.0f, highest = 0.0f;

    for (int tick = 0; tick < 60; ++tick)
    {
        // The phase advances by 2π × 997 / 48000 per sample and carries across blocks, so the wave
        // stays continuous between ticks. Both channels get the same sample at amplitude 0.5.
        for (int i = 0; i < blockSize; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 997.0 / 48000.0)
            for (int c = 0; c < 2; ++c)
                block.setSample (c, i, 0.5f * (float) std::sin (phase));

        processor.processBlock (block, midi);
        meter.timerCallback();

        // The first ten ticks are left out so that the bar's initial rise does not count as
        // movement.
        if (tick >= 10)
        {
            lowest = juce::jmin (lowest, meter.level[0]);
            highest = juce::jmax (highest, meter.level[0]);
        }
    }

    // A lowest level of zero would make the ratio infinite. The next check then asks that the
    // settled bar vary by less than 0.1 dB.
    ASSERT_GT (lowest, 0.0f);
    EXPECT_LT (juce::Decibels::gainToDecibels (highest / lowest), 0.1f);
}

TEST_F (TopBarMeterTest, FreezesWhileBypassed)
{
    feed (0.8f, 0.6f);
    feed (0.2f, 0.1f, 3);
    // Snapshots every piece of meter state after a few ticks, so the bypassed ticks below can be
    // compared for exact equality.
    const float level[] { meter.level[0], meter.level[1] };
    const float peak[] { meter.peak[0], meter.peak[1] };
    const int hold[] { meter.holdCount[0], meter.holdCount[1] };

    // The processor keeps its levels while bypassed; the meter keeps its bars.
    processor.bypassed = true;
    feed (0.2f, 0.1f, 30);
    EXPECT_EQ (meter.level[0], level[0]);
    EXPECT_EQ (meter.level[1], level[1]);
    EXPECT_EQ (meter.peak[0], peak[0]);
    EXPECT_EQ (meter.peak[1], peak[1]);
    EXPECT_EQ (meter.holdCount[0], hold[0]);
    EXPECT_EQ (meter.holdCount[1], hold[1]);

    processor.bypassed = false;
    // Once bypass ends, one tick lowers the bar toward the 0.2 reading and counts the peak hold
    // down by one. This shows the frozen state resumes from where it stopped.
    feed (0.2f, 0.1f);
    EXPECT_LT (meter.level[0], level[0]);
    EXPECT_EQ (meter.holdCount[0], hold[0] - 1);
}

TEST_F (TopBarMeterTest, PeakHoldsTwentyTicksThenFallsByPoint97)
{
    feed (0.0f, 0.8f);
    EXPECT_FLOAT_EQ (meter.peak[1], 0.8f);
    // A new peak restarts the hold counter at 20 ticks.
    EXPECT_EQ (meter.holdCount[1], 20);

    feed (0.0f, 0.0f, 20);
    EXPECT_FLOAT_EQ (meter.peak[1], 0.8f);
    // During the hold the marker stays where it is while the counter runs down to 0.
    EXPECT_EQ (meter.holdCount[1], 0);

    feed (0.0f, 0.0f, 2);
    // Once the hold has run out, each tick multiplies the marker by 0.97: 0.8 × 0.97 × 0.97 ≈
    // 0.7527.
    EXPECT_FLOAT_EQ (meter.peak[1], 0.8f * 0.97f * 0.97f);

    // A value above the falling marker moves it at once and restarts the hold.
    feed (0.0f, 0.9f);
    EXPECT_FLOAT_EQ (meter.peak[1], 0.9f);
    EXPECT_EQ (meter.holdCount[1], 20);
    EXPECT_FLOAT_EQ (meter.peak[0], 0.0f);
}

TEST_F (TopBarMeterTest, TracksAndBarsAtTheBaseSize)
{
    meter.setSize (80, 36);
    meter.level[0] = 1.0f;
    meter.level[1] = 2.0f; // clamped to full width when drawn
    auto image = render (meter);

    const juce::Colour track (0xff111111);
    // Bar pixels are recognised as opaque with a strong red channel, not by one exact colour, so
    // shading along the bar still passes.
    auto isBar = [] (juce::Colour c) { return c.getAlpha() == 255 && c.getRed() > 200; };

    // Rows 4 and 20 are the tops of the left and right tracks.
    for (auto top : { 4, 20 })
    {
        SCOPED_TRACE (top);
        // Track (0, top, 80, 12), bar (1, top + 1, 78, 10), seen along x = 40 and y = top + 6.
        EXPECT_EQ (image.getPixelAt (40, top - 1).getAlpha(), 0);
        EXPECT_TRUE (near (image.getPixelAt (40, top), track));
        EXPECT_TRUE (isBar (image.getPixelAt (40, top + 1)));
        EXPECT_TRUE (isBar (image.getPixelAt (40, top + 10)));
        EXPECT_TRUE (near (image.getPixelAt (40, top + 11), track));
        EXPECT_EQ (image.getPixelAt (40, top + 12).getAlpha(), 0);
        EXPECT_TRUE (near (image.getPixelAt (0, top + 6), track));
        EXPECT_TRUE (isBar (image.getPixelAt (1, top + 6)));
        EXPECT_TRUE (isBar (image.getPixelAt (78, top + 6)));
        EXPECT_TRUE (near (image.getPixelAt (79, top + 6), track));
    }
}

TEST_F (TopBarMeterTest, PeakMarkerShowsOnlyBeyondTwoPixels)
{
    meter.setSize (80, 36);
    const juce::Colour track (0xff111111);

    // The bar width W is 78. When p × W is exactly 2, the marker is not drawn.
    meter.peak[0] = 2.0f / 78.0f; // p x W = 2: hidden
    meter.peak[1] = 0.5f;         // marker from x 38.5 to 40.5
    auto image = render (meter);

    // Row 10 is the middle of the left track. Pixels 1 to 5 must be exactly the track colour,
    // because the level is 0 and no marker is drawn.
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ (image.getPixelAt (x, 10), track) << x;

    EXPECT_EQ (image.getPixelAt (39, 26), juce::Colours::white);
    EXPECT_TRUE (near (image.getPixelAt (37, 26), track));
    EXPECT_TRUE (near (image.getPixelAt (41, 26), track));

    meter.peak[0] = 0.25f; // shown, from x 19 to 21
    image = render (meter);
    // 0.25 × 78 = 19.5, so the marker covers pixels 19 and 20 fully, and pixel 21 lies beyond its
    // right edge.
    EXPECT_EQ (image.getPixelAt (19, 10), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (20, 10), juce::Colours::white);
    EXPECT_TRUE (near (image.getPixelAt (21, 10), track));
}
