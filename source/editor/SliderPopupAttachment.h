#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "SliderPopupBubble.h"

namespace palvane::license
{
    //==============================================================================
    /** Shows a knob's value in a bubble while the mouse is over the knob: the
        bubble fades in on entry, follows the value as the knob turns (by hand
        or by automation) and fades out on exit. The bubble is a child of the
        given parent, drawn above the knob.
    */
    class SliderPopupAttachment : public juce::MouseListener,
                                  public juce::Slider::Listener
    {
    public:
        /** Listens to the knob's own mouse events (not its children's) and to
            its value. gainInDecibels: the knob's value is a gain factor, shown
            in decibels. */
        SliderPopupAttachment (juce::Slider& slider, juce::Component& parent, const juce::String& suffix,
                               int decimals, bool negate, bool gainInDecibels = false);
        ~SliderPopupAttachment() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void sliderValueChanged (juce::Slider*) override;

        //==============================================================================
        juce::Slider& slider;
        juce::Component& parent;
        juce::String suffix;
        int decimals;
        bool negate;
        bool gainInDecibels;
        SliderPopupBubble bubble;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderPopupAttachment)
    };
} // namespace palvane::license
