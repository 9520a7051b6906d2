#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace palvane::license
{
    //==============================================================================
    /** A small dark bubble showing a knob's value above the knob. It fades in
        and out on a 16 ms timer, keeps its size at every window scale while
        following the knob's scaled position, and lets every click through to
        whatever lies beneath it.
    */
    class SliderPopupBubble : public juce::Component,
                              public juce::Timer
    {
    public:
        SliderPopupBubble();
        ~SliderPopupBubble() override;

        void paint (juce::Graphics&) override;
        void timerCallback() override;

        /** Sets the text from the knob's value and centres the bubble over the
            knob as drawn; nothing before a knob is set. */
        void updatePosition();

        /** From opacity 0 up to 1. */
        void startFadeIn();

        /** Down from the opacity reached; the bubble leaves its parent at 0. */
        void startFadeOut();

        /** The text for a value: negated, or a gain factor in decibels, with
            the given decimals and suffix. */
        static juce::String textFor (double value, int decimals, bool negate, bool gainInDecibels, const juce::String& suffix);

        static constexpr int fadeIntervalMilliseconds = 16;
        static constexpr float fadeStep = 0.12f;
        static constexpr int height = 22;
        static constexpr int gapAboveKnob = 26;

        //==============================================================================
        juce::Slider* slider = nullptr;
        juce::String suffix;
        juce::String text;
        int decimals = 2;
        bool negate = false;
        bool gainInDecibels = false;
        float alpha = 0.0f;
        bool fadingIn = false;
        bool fadingOut = false;

    private:
        static juce::Font font();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderPopupBubble)
    };
} // namespace palvane::license
