/*
 * Checks that each knob style paints the frame of its film strip that a slider value rounds up to,
 * and that it draws one frame at its own size, or nothing when it has no strip. paintKnob builds a
 * rotary slider with a range and a value, attaches a fresh style, renders the slider, and returns
 * the image together with the style's strip. frameShown passes that pair to shownFrame to learn
 * which frame the image shows. frameCases pairs each knob's style with its range, a value and the
 * expected frame, and one test walks every case with a trace naming the knob and the value.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "KnobLookAndFeels.h"

using namespace EditorTestSupport;
using namespace palvane::license;

namespace
{
    // Matches the slider's setRange (start, end, interval) and setSkewFactor arguments, so each
    // constant below reads like that knob's setup.
    struct KnobRange
    {
        double start, end, interval, skew;
    };

    /** Paints a knob slider through the style, as the editor sets it up, and
        returns the image (size x size) together with the style's strip. */
    template <typename Style>
    std::pair<juce::Image, juce::Image> paintKnob (KnobRange range, double value, int size = Style::frameSize,
                                                   bool withoutStrip = false)
    {
        // A fresh style for each call, so no state carries over from a painting done for an
        // earlier case.
        Style style;

        // Clearing the strip before the slider is painted leaves the style nothing to draw from;
        // DrawsNothingWithoutAStrip relies on this path.
        if (withoutStrip)
            style.stripImage = {};

        juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider.setRange (range.start, range.end, range.interval);
        slider.setSkewFactor (range.skew);
        // dontSendNotification sets the value without running any listener, so only the painting
        // is under test.
        slider.setValue (value, juce::dontSendNotification);
        slider.setSize (size, size);
        slider.setLookAndFeel (&style);
        auto image = render (slider);
        // The style lives on this function's stack, so the slider must drop its pointer before
        // returning; JUCE expects a look-and-feel to be released by every component before it is
        // destroyed.
        slider.setLookAndFeel (nullptr);
        return { image, style.stripImage };
    }

    // Gives the painted frame's index. The frame count passed on is lastFrame + 1 because frames
    // are numbered from 0, so a style whose lastFrame is 128 has 129 frames.
    template <typename Style>
    int frameShown (KnobRange range, double value)
    {
        auto [image, strip] = paintKnob<Style> (range, value);
        return shownFrame (image, strip, Style::frameSize, Style::frameSize, Style::lastFrame + 1);
    }

    // Intervals and skews as the editor sets them. Worked frames: mix at 50 gives 50 / 100 × 128 =
    // 64; gain at 0 dB gives (0 + 48) / 72 × 128 ≈ 85.3, rounded up to 86; lift at 1.0001 gives
    // 0.0001 × 128 ≈ 0.013, rounded up to 1.
    const KnobRange mix { 0, 100, 0.0001, 1 }, gainDb { -48, 24, 0.1, 1.8 }, threshold { -10, 24, 0.001, 1 },
        ratio { 1, 4, 1, 1 }, timing { 1, 6, 1, 1 }, sideChainFilter { 1, 5, 1, 1 }, lift { 1, 2, 0.0001, 1 };

    struct FrameCase
    {
        const char* knob;
        // Points at the frameShown instantiation for the case's style, so one table can hold knobs
        // of different style types.
        int (*shown) (KnobRange, double);
        KnobRange range;
        double value;
        int expectedFrame;
    };

    // The stepped knobs (ratio, timing, sideChainFilter) expect value minus range start as the
    // frame: ratio 3 on 1..4 gives frame 2, and timing 4 on 1..6 gives frame 3. The continuous
    // knobs scale over frames 0 to 128.
    const FrameCase frameCases[] {
        { "MIX", frameShown<CustomLookAndFeel>, mix, 0.0, 0 },
        { "MIX", frameShown<CustomLookAndFeel>, mix, 0.1, 1 }, // rounded up, not to nearest
        { "MIX", frameShown<CustomLookAndFeel>, mix, 50.0, 64 },
        { "MIX", frameShown<CustomLookAndFeel>, mix, 100.0, 128 },
        { "INPUT", frameShown<CustomLookAndFeel2>, gainDb, -48.0, 0 },
        { "INPUT", frameShown<CustomLookAndFeel2>, gainDb, 0.0, 86 }, // linear in dB despite the skew
        { "INPUT", frameShown<CustomLookAndFeel2>, gainDb, 24.0, 128 },
        { "THRESHOLD", frameShown<CustomLookAndFeel3>, threshold, -10.0, 0 },
        { "THRESHOLD", frameShown<CustomLookAndFeel3>, threshold, 24.0, 128 },
        { "RATIO", frameShown<CustomLookAndFeel4>, ratio, 1.0, 0 },
        { "RATIO", frameShown<CustomLookAndFeel4>, ratio, 2.0, 1 },
        { "RATIO", frameShown<CustomLookAndFeel4>, ratio, 3.0, 2 },
        { "RATIO", frameShown<CustomLookAndFeel4>, ratio, 4.0, 3 },
        { "ATTACK", frameShown<CustomLookAndFeel5>, timing, 1.0, 0 },
        { "ATTACK", frameShown<CustomLookAndFeel5>, timing, 4.0, 3 },
        { "ATTACK", frameShown<CustomLookAndFeel5>, timing, 6.0, 5 },
        { "RELEASE", frameShown<CustomLookAndFeel6>, timing, 2.0, 1 },
        { "RELEASE", frameShown<CustomLookAndFeel6>, timing, 3.0, 2 },
        { "RELEASE", frameShown<CustomLookAndFeel6>, timing, 5.0, 4 },
        { "RELEASE", frameShown<CustomLookAndFeel6>, timing, 6.0, 5 },
        { "MAKEUP", frameShown<CustomLookAndFeel7>, gainDb, 0.0, 86 },
        { "MAKEUP", frameShown<CustomLookAndFeel7>, gainDb, 24.0, 128 },
        { "SC HPF", frameShown<CustomLookAndFeel8>, sideChainFilter, 1.0, 0 },
        { "SC HPF", frameShown<CustomLookAndFeel8>, sideChainFilter, 2.0, 1 },
        { "SC HPF", frameShown<CustomLookAndFeel8>, sideChainFilter, 4.0, 3 },
        { "SC HPF", frameShown<CustomLookAndFeel8>, sideChainFilter, 5.0, 4 },
        { "LIFT", frameShown<CustomLookAndFeel9>, lift, 1.0, 0 },
        { "LIFT", frameShown<CustomLookAndFeel9>, lift, 1.0001, 1 },
        { "LIFT", frameShown<CustomLookAndFeel9>, lift, 1.5, 64 },
        { "LIFT", frameShown<CustomLookAndFeel9>, lift, 2.0, 128 },
    };
} // namespace

TEST (KnobLookAndFeel, ShowsTheFrameOfTheValueRoundedUp)
{
    for (auto& c : frameCases)
    {
        // The trace names the knob and the value, so a failing row can be told apart from the
        // others in the loop.
        SCOPED_TRACE (std::string (c.knob) + " at " + std::to_string (c.value));
        EXPECT_EQ (c.shown (c.range, c.value), c.expectedFrame);
    }
}

TEST (KnobLookAndFeel, DrawsOneFrameAtItsOwnSizeInLargerBounds)
{
    // A 150-pixel slider is larger than the frame. At 24, the top of the threshold range, the
    // expected frame is 128 (as in frameCases), so the compared region lies 128 frame heights of
    // 117 pixels down the strip.
    auto [image, strip] = paintKnob<CustomLookAndFeel3> (threshold, 24.0, 150);
    EXPECT_TRUE (regionsEqual (image, 0, 0, strip, 0, 128 * 117, 117, 117));
    // Everything outside the top-left 117 × 117 square must stay transparent: one frame, drawn at
    // its own size and not stretched to the bounds.
    EXPECT_TRUE (transparentOutside (image, 117, 117));
}

TEST (KnobLookAndFeel, DrawsNothingWithoutAStrip)
{
    // The last argument clears the strip. Both checks follow: the strip returned is invalid, and
    // the 60-pixel image is left blank.
    auto [image, strip] = paintKnob<CustomLookAndFeel> (mix, 50.0, 60, true);
    EXPECT_FALSE (strip.isValid());
    EXPECT_TRUE (isBlank (image));
}
