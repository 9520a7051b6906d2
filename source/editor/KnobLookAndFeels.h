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

    /** The one knob design: a vertical strip of square frames, drawn 1:1
        with the frame for the slider's value. The strip is decoded once, when
        the look-and-feel is made. */
    template <int FrameSize, int LastFrame>
    class FilmStripKnobLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int frameSize = FrameSize;
        static constexpr int lastFrame = LastFrame;

        FilmStripKnobLookAndFeel (const char* pngData, int pngSize)
            : stripImage (juce::ImageCache::getFromMemory (pngData, pngSize))
        {
        }

        void drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float, juce::Slider& slider) override
        {
            drawFilmStripKnob (g, stripImage, x, y, slider, frameSize, lastFrame);
        }

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripKnobLookAndFeel)
    };

    /** MIX knob: 129 frames of 60 x 60. */
    class CustomLookAndFeel : public FilmStripKnobLookAndFeel<60, 128>
    {
    public:
        CustomLookAndFeel();
    };

    /** INPUT knob: 129 frames of 60 x 60. */
    class CustomLookAndFeel2 : public FilmStripKnobLookAndFeel<60, 128>
    {
    public:
        CustomLookAndFeel2();
    };

    /** THRESHOLD knob: 129 frames of 117 x 117. */
    class CustomLookAndFeel3 : public FilmStripKnobLookAndFeel<117, 128>
    {
    public:
        CustomLookAndFeel3();
    };

    /** RATIO knob: 4 frames of 117 x 117. */
    class CustomLookAndFeel4 : public FilmStripKnobLookAndFeel<117, 3>
    {
    public:
        CustomLookAndFeel4();
    };

    /** ATTACK knob: 6 frames of 117 x 117. */
    class CustomLookAndFeel5 : public FilmStripKnobLookAndFeel<117, 5>
    {
    public:
        CustomLookAndFeel5();
    };

    /** RELEASE knob: 6 frames of 117 x 117. */
    class CustomLookAndFeel6 : public FilmStripKnobLookAndFeel<117, 5>
    {
    public:
        CustomLookAndFeel6();
    };

    /** MAKEUP knob: 129 frames of 117 x 117. */
    class CustomLookAndFeel7 : public FilmStripKnobLookAndFeel<117, 128>
    {
    public:
        CustomLookAndFeel7();
    };

    /** SC HPF knob: 5 frames of 60 x 60. */
    class CustomLookAndFeel8 : public FilmStripKnobLookAndFeel<60, 4>
    {
    public:
        CustomLookAndFeel8();
    };

    /** LIFT knob: 129 frames of 60 x 60. */
    class CustomLookAndFeel9 : public FilmStripKnobLookAndFeel<60, 128>
    {
    public:
        CustomLookAndFeel9();
    };

} // namespace palvane::license
