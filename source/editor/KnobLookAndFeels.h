#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace palvane::license
{
    /** The frame, 0 to lastFrame, that a film-strip knob shows for the
        slider's value: linear in the value (a skewed drag mapping does not
        bend it), rounded up, so only the exact minimum shows frame 0. */
    int filmStripKnobFrame (const juce::Slider& slider, int lastFrame);

    /** Draws one square frame of a vertical knob strip at (x, y), 1:1, at its
        own size whatever the slider's size; nothing without a strip. */
    void drawFilmStripKnob (juce::Graphics& g, const juce::Image& strip, int x, int y,
                            const juce::Slider& slider, int frameSize, int lastFrame);

    /** MIX knob: 129 frames of 60 x 60. */
    class CustomLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int frameSize = 60;
        static constexpr int lastFrame = 128;

        CustomLookAndFeel();
        ~CustomLookAndFeel() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle,
                               float rotaryEndAngle, juce::Slider&) override;

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
    };

    /** INPUT knob: 129 frames of 60 x 60. */
    class CustomLookAndFeel2 : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int frameSize = 60;
        static constexpr int lastFrame = 128;

        CustomLookAndFeel2();
        ~CustomLookAndFeel2() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle,
                               float rotaryEndAngle, juce::Slider&) override;

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel2)
    };

    /** THRESHOLD knob: 129 frames of 117 x 117. */
    class CustomLookAndFeel3 : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int frameSize = 117;
        static constexpr int lastFrame = 128;

        CustomLookAndFeel3();
        ~CustomLookAndFeel3() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle,
                               float rotaryEndAngle, juce::Slider&) override;

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel3)
    };

    /** RATIO knob: 4 frames of 117 x 117. */
    class CustomLookAndFeel4 : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int frameSize = 117;
        static constexpr int lastFrame = 3;

        CustomLookAndFeel4();
        ~CustomLookAndFeel4() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle,
                               float rotaryEndAngle, juce::Slider&) override;

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel4)
    };

    /** ATTACK knob: 6 frames of 117 x 117. */
    class CustomLookAndFeel5 : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int frameSize = 117;
        static constexpr int lastFrame = 5;

        CustomLookAndFeel5();
        ~CustomLookAndFeel5() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle,
                               float rotaryEndAngle, juce::Slider&) override;

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel5)
    };

    /** RELEASE knob: 6 frames of 117 x 117. */
    class CustomLookAndFeel6 : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int frameSize = 117;
        static constexpr int lastFrame = 5;

        CustomLookAndFeel6();
        ~CustomLookAndFeel6() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle,
                               float rotaryEndAngle, juce::Slider&) override;

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel6)
    };

    /** MAKEUP knob: 129 frames of 117 x 117. */
    class CustomLookAndFeel7 : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int frameSize = 117;
        static constexpr int lastFrame = 128;

        CustomLookAndFeel7();
        ~CustomLookAndFeel7() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle,
                               float rotaryEndAngle, juce::Slider&) override;

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel7)
    };

    /** SC HPF knob: 5 frames of 60 x 60. */
    class CustomLookAndFeel8 : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int frameSize = 60;
        static constexpr int lastFrame = 4;

        CustomLookAndFeel8();
        ~CustomLookAndFeel8() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle,
                               float rotaryEndAngle, juce::Slider&) override;

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel8)
    };

    /** LIFT knob: 129 frames of 60 x 60. */
    class CustomLookAndFeel9 : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int frameSize = 60;
        static constexpr int lastFrame = 128;

        CustomLookAndFeel9();
        ~CustomLookAndFeel9() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle,
                               float rotaryEndAngle, juce::Slider&) override;

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel9)
    };
} // namespace palvane::license
