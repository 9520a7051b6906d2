/*
 * Connects one slider to a bubble it owns. Entering the slider adds the bubble to the parent,
 * copies the formatting settings into it and fades it in. Leaving starts the fade-out, and value
 * changes re-place the bubble while it is visible.
 */
#include "SliderPopupAttachment.h"

namespace palvane::license
{
    SliderPopupAttachment::SliderPopupAttachment (juce::Slider& s, juce::Component& p, const juce::String& suffixToShow,
                                                  int decimalPlaces, bool shouldNegate, bool isGainInDecibels)
        : slider (s),
          parent (p),
          suffix (suffixToShow),
          decimals (decimalPlaces),
          negate (shouldNegate),
          gainInDecibels (isGainInDecibels)
    {
        // false: only the slider's own mouse events, not those of its children.
        slider.addMouseListener (this, false);
        slider.addListener (this);
    }

    SliderPopupAttachment::~SliderPopupAttachment()
    {
        slider.removeMouseListener (this);
        slider.removeListener (this);
    }

    void SliderPopupAttachment::mouseEnter (const juce::MouseEvent&)
    {
        parent.addAndMakeVisible (bubble);

        // Copied before updatePosition, which reads these fields to build the text.
        bubble.slider = &slider;
        bubble.suffix = suffix;
        bubble.decimals = decimals;
        bubble.negate = negate;
        bubble.gainInDecibels = gainInDecibels;

        bubble.startFadeIn();
        bubble.updatePosition();
        // false: raised above its siblings, such as the knob, without taking keyboard focus.
        bubble.toFront (false);
    }

    void SliderPopupAttachment::mouseExit (const juce::MouseEvent&)
    {
        bubble.startFadeOut();
    }

    void SliderPopupAttachment::sliderValueChanged (juce::Slider*)
    {
        // A hidden bubble is skipped, so value changes while the mouse is elsewhere do no layout
        // work.
        if (bubble.isVisible())
            bubble.updatePosition();
    }
} // namespace palvane::license
