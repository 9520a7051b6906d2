// The value bubbles of INPUT, THRESHOLD, MAKEUP and LIFT: their texts, their
// place over the knob at every window scale, their fades, and presses that
// go through them.

#include "MouseGestures.h"
#include "ParameterIDs.h"
#include "WindowTestSupport.h"

using namespace WindowTestSupport;
using namespace MouseGestures;
using palvane::license::SliderPopupBubble;

namespace
{
    // Maps the child's whole bounds into window coordinates through every transform between them,
    // so the result is where the knob is actually drawn at the current window scale.
    juce::Rectangle<float> drawnArea (Editor& window, juce::Component& c)
    {
        return window.getLocalArea (&c, c.getLocalBounds().toFloat());
    }

    // A window point the tests move to when the mouse must leave every knob; each bubble is then
    // expected to fade out and hide.
    constexpr juce::Point<float> freeSurface { 30.0f, 200.0f };

    // Converts a plain value into the parameter's 0..1 range and sets it with host notification,
    // as automation would; the id must name a parameter of the state, because the pointer is used
    // unchecked.
    void setValue (OrvidAudioProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.parameterState->getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Ties a bubbled knob to plain function accessors for its slider and its bubble, plus its
    // parameter id, so one table serves every window a test opens.
    struct Bubbled
    {
        const char* name;
        juce::Slider* (*knob) (Editor&);
        SliderPopupBubble& (*bubble) (Editor&);
        const char* id;
    };

    // The order is relied on: the text cases index this as 0 INPUT, 1 THRESHOLD, 2 MAKEUP, 3 LIFT,
    // and the scale test walks all four by index.
    const Bubbled bubbled[] {
        { "INPUT", [] (Editor& w) { return w.knob2Slider.get(); }, [] (Editor& w) -> SliderPopupBubble& { return w.inputPopup->bubble; }, ParameterIDs::input },
        { "THRESHOLD", [] (Editor& w) { return w.knob3Slider.get(); }, [] (Editor& w) -> SliderPopupBubble& { return w.thresholdPopup->bubble; }, ParameterIDs::threshold },
        { "MAKEUP", [] (Editor& w) { return w.knob7Slider.get(); }, [] (Editor& w) -> SliderPopupBubble& { return w.makeupPopup->bubble; }, ParameterIDs::makeup },
        { "LIFT", [] (Editor& w) { return w.knob9Slider.get(); }, [] (Editor& w) -> SliderPopupBubble& { return w.liftPopup->bubble; }, ParameterIDs::lift },
    };

    /** Delivers the fade timer's ticks until the bubble settles. */
    void waitForFade (SliderPopupBubble& bubble)
    {
        // Returns once the bubble's timer has stopped, whichever way the fade went: shown at full
        // opacity, or faded out and hidden.
        pumpUntil ([&bubble] { return ! bubble.isTimerRunning(); });
    }
} // namespace

using ValueBubble = WindowFixture;

TEST_F (ValueBubble, ShowsTheValueAsTheScaleReadsItAndFollowsAutomation)
{
    OpenWindow window (processor);
    showOnDesktop (*window);

    // Each case is an index into bubbled, a plain parameter value and the exact text expected in
    // that knob's bubble.
    const struct
    {
        size_t knob;
        float value;
        const char* text;
    } cases[] {
        { 0, -48.0f, "-48.00 dB" }, { 0, 0.0f, "0.00 dB" }, { 0, 24.0f, "24.00 dB" },
        // THRESHOLD reads with its sign reversed, and never as -0.00.
        { 1, -10.0f, "10.00 dB" }, { 1, 24.0f, "-24.00 dB" }, { 1, 0.0f, "0.00 dB" }, { 1, 0.001f, "0.00 dB" },
        { 2, -48.0f, "-48.00 dB" }, { 2, 24.0f, "24.00 dB" },
        // LIFT's gain factor 1 to 2 in decibels, as its scale reads.
        { 3, 1.0f, "0.00 dB" }, { 3, 1.5f, "3.52 dB" }, { 3, 2.0f, "6.02 dB" },
    };

    for (const auto& c : cases)
    {
        const auto& b = bubbled[c.knob];
        auto& bubble = b.bubble (*window);
        moveTo (*window, drawnArea (*window, *b.knob (*window)).getCentre());
        // Asserting here stops the case instead of checking the text and width of a bubble that
        // never appeared.
        ASSERT_TRUE (bubble.isVisible()) << b.name;

        // Automation moving the knob under the mouse.
        const auto widthBefore = bubble.getWidth();
        // The mouse does not move, so the bubble's text must follow from the parameter change
        // alone.
        setValue (processor, b.id, c.value);
        EXPECT_EQ (bubble.text, c.text) << b.name << " at " << c.value;
        // The width is expected to be the text's width in 13-point bold plus 16, recomputed per
        // case, so the bubble must resize whenever the text changes; the earlier width is printed
        // only to help diagnose.
        EXPECT_EQ (bubble.getWidth(), juce::Font (13.0f, juce::Font::bold).getStringWidth (c.text) + 16)
            << b.name << " at " << c.value << " (was " << widthBefore << ")";

        // A knob not under the mouse keeps its bubble hidden.
        for (const auto& other : bubbled)
        {
            // Compares table entries by address to skip the knob under the mouse.
            if (&other == &b)
                continue;

            EXPECT_FALSE (other.bubble (*window).isVisible()) << other.name << " while over " << b.name;
        }

        moveTo (*window, freeSurface);
        waitForFade (bubble);
        EXPECT_FALSE (bubble.isVisible()) << b.name;
    }

    // The other knobs have no bubble.
    for (auto* knob : { window->knob1Slider.get(), window->knob4Slider.get(), window->knob5Slider.get(),
                        window->knob6Slider.get(), window->knob8Slider.get() })
    {
        // Hidden bubbles leave the window entirely, as the fade test shows, so finding no bubble
        // among the children means none appeared for this knob.
        moveTo (*window, drawnArea (*window, *knob).getCentre());

        for (auto* child : window->getChildren())
            EXPECT_EQ (dynamic_cast<SliderPopupBubble*> (child), nullptr) << knob->getName();
    }
}

TEST_F (ValueBubble, SitsCentredAboveTheKnobAsDrawnAtEveryScale)
{
    // Zero marks a slot not yet filled; the first scale is "1", so that pass fills every slot and
    // the later scales compare against it.
    int widthAtScaleOne[4] {};

    for (const auto* scale : { "1", "0.5", "1.5" })
    {
        // Stored before the window opens, so the window opens at this ratio; each window closes at
        // the end of its iteration.
        storeSetting (palvane::license::EditorSettings::sizeRatioKey, scale);
        OpenWindow window (processor);
        showOnDesktop (*window);

        for (size_t k = 0; k < 4; ++k)
        {
            const auto& b = bubbled[k];
            auto& bubble = b.bubble (*window);
            const auto knob = drawnArea (*window, *b.knob (*window));
            moveTo (*window, knob.getCentre());

            // The bubble is a child of the window itself, not of the knob, so its bounds are
            // already in window coordinates.
            ASSERT_EQ (bubble.getParentComponent(), window.get()) << b.name << " at " << scale;
            // The bubble's top sits 26 pixels above the floored top of the drawn knob; for
            // example, THRESHOLD drawn from y 145 at half scale puts the top at 119.
            EXPECT_EQ (bubble.getY(), (int) std::floor (knob.getY()) - 26) << b.name << " at " << scale;
            // Allows one pixel, because integer bounds cannot centre exactly on a fractional knob
            // centre.
            EXPECT_NEAR (bubble.getBounds().toFloat().getCentreX(), knob.getCentreX(), 1.0f) << b.name << " at " << scale;
            EXPECT_EQ (bubble.getHeight(), 22) << b.name << " at " << scale;
            // The bubble is never scaled with the window, which is why its width can stay the same
            // at every scale.
            EXPECT_TRUE (bubble.getTransform().isIdentity());

            // The same size at every scale.
            if (widthAtScaleOne[k] == 0)
                widthAtScaleOne[k] = bubble.getWidth();

            EXPECT_EQ (bubble.getWidth(), widthAtScaleOne[k]) << b.name << " at " << scale;
            // Leaves the knob without waiting for the fade, so the next knob starts with only its
            // own bubble showing.
            moveTo (*window, freeSurface);
        }
    }
}

TEST_F (ValueBubble, FadesInAndOutFromTheOpacityReached)
{
    OpenWindow window (processor);
    showOnDesktop (*window);
    auto& bubble = window->thresholdPopup->bubble;
    const auto knob = drawnArea (*window, *window->knob3Slider).getCentre();

    moveTo (*window, knob);
    // Entering the knob shows the bubble at zero opacity; the fade starts from there.
    EXPECT_EQ (bubble.getAlpha(), 0.0f);
    waitForFade (bubble);
    EXPECT_EQ (bubble.getAlpha(), 1.0f);
    EXPECT_FALSE (bubble.isTimerRunning());

    // Out and back in during the fade-out: up again from 0.
    moveTo (*window, freeSurface);
    // Ticking the fade timer by hand makes each step exact: two fade-out ticks from 1 reach 0.76,
    // a step of 0.12 per tick.
    bubble.timerCallback();
    bubble.timerCallback();
    ASSERT_NEAR (bubble.alpha, 0.76f, 1.0e-5f);
    moveTo (*window, knob);
    // Coming back during a fade-out restarts the fade-in from 0, not from the opacity reached.
    EXPECT_EQ (bubble.alpha, 0.0f);
    EXPECT_TRUE (bubble.fadingIn);

    // Out during the fade-in: down from where it got, without a jump.
    bubble.timerCallback();
    bubble.timerCallback();
    bubble.timerCallback();
    const auto reached = bubble.alpha;
    ASSERT_NEAR (reached, 0.36f, 1.0e-5f);
    moveTo (*window, freeSurface);
    // Leaving during a fade-in keeps the current opacity, and the next tick takes 0.12 from it:
    // 0.36 becomes 0.24.
    EXPECT_EQ (bubble.alpha, reached);
    bubble.timerCallback();
    EXPECT_NEAR (bubble.alpha, reached - 0.12f, 1.0e-5f);

    waitForFade (bubble);
    EXPECT_FALSE (bubble.isVisible());
    // Once fully faded out, the bubble is taken out of the window as well as hidden.
    EXPECT_EQ (bubble.getParentComponent(), nullptr);
}

TEST_F (ValueBubble, LetsPressesThroughToTheControlBeneath)
{
    OpenWindow window (processor);
    showOnDesktop (*window);
    auto& bubble = window->liftPopup->bubble;

    // LIFT's bubble lies over the SIDECHAIN switch's right end.
    moveTo (*window, drawnArea (*window, *window->knob9Slider).getCentre());
    // A point inside both the bubble and the switch; the two assertions below stop the test if the
    // layout no longer overlaps there.
    const juce::Point<float> shared { 760.0f, 166.0f };
    ASSERT_TRUE (bubble.getBounds().toFloat().contains (shared));
    ASSERT_TRUE (drawnArea (*window, window->sideChainButton).contains (shared));

    const auto wasOn = window->sideChainButton.getToggleState();
    // The click lands where the bubble covers the switch, yet the switch must toggle, and the
    // bubble must still be showing afterwards.
    click (*window, shared);
    EXPECT_TRUE (bubble.isVisible());
    EXPECT_NE (window->sideChainButton.getToggleState(), wasOn);
}
