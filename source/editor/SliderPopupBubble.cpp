/*
 * Draws a rounded dark label with a slider's formatted value above the slider, in the slider's
 * parent, and animates its opacity with a timer. Each tick moves alpha by fadeStep toward 1 or 0.
 * A finished fade-out hides the bubble and removes it from its parent. textFor is static and
 * formats a value on its own.
 */
#include "SliderPopupBubble.h"

#include <cmath>

namespace palvane::license
{
    SliderPopupBubble::SliderPopupBubble()
    {
        // It lies over other controls' space; a press there is theirs.
        setInterceptsMouseClicks (false, false);
    }

    SliderPopupBubble::~SliderPopupBubble() = default;

    juce::Font SliderPopupBubble::font()
    {
        // One font both measures the width and draws the text, so the text fits the bubble.
        return juce::Font (13.0f, juce::Font::bold);
    }

    juce::String SliderPopupBubble::textFor (double value, int decimals, bool negate, bool gainInDecibels,
                                             const juce::String& suffix)
    {
        if (gainInDecibels)
            value = 20.0 * std::log10 (value);

        if (negate)
            value = -value;

        // Rounded to what is shown first, so a value just off zero reads
        // 0.00 and never -0.00.
        const auto scale = std::pow (10.0, decimals);
        // Example: −0.004 with 2 decimals gives round (−0.4) / 100 = −0.0. Adding 0.0 turns −0.0
        // into +0.0, so the text reads 0.00.
        value = std::round (value * scale) / scale + 0.0;

        return juce::String (value, decimals) + suffix;
    }

    void SliderPopupBubble::updatePosition()
    {
        if (slider == nullptr)
            return;

        text = textFor (slider->getValue(), decimals, negate, gainInDecibels, suffix);
        // 8 px of padding on each side of the measured text.
        const auto width = font().getStringWidth (text) + 16;

        // The knob's area as drawn, through the window's scale transform.
        const auto knob = slider->getBoundsInParent();
        // Example: a knob at x 100, 60 wide, with 40 px of text gives a bubble 56 wide at x 102.
        // Its top is 26 above the knob and it is 22 tall, leaving a 4 px gap.
        setBounds (knob.getX() + knob.getWidth() / 2 - width / 2, knob.getY() - gapAboveKnob, width, height);
        repaint();
    }

    void SliderPopupBubble::paint (juce::Graphics& g)
    {
        const auto area = getLocalBounds().toFloat();
        g.setColour (juce::Colour (0xee000000));
        g.fillRoundedRectangle (area, 5.0f);
        g.setColour (juce::Colours::white);
        g.setFont (font());
        g.drawText (text, area, juce::Justification::centred, false);
    }

    //==============================================================================
    void SliderPopupBubble::startFadeIn()
    {
        // Alpha goes back to 0 even when a fade-out was partway, so re-entering always starts from
        // transparent.
        setAlpha (0.0f);
        setVisible (true);
        fadingIn = true;
        fadingOut = false;
        alpha = 0.0f;
        startTimer (fadeIntervalMilliseconds);
    }

    void SliderPopupBubble::startFadeOut()
    {
        // A fade-in under way turns round from where it is.
        fadingIn = false;
        fadingOut = true;

        // A running timer is left alone, so the next tick keeps its schedule rather than waiting a
        // full interval.
        if (! isTimerRunning())
            startTimer (fadeIntervalMilliseconds);
    }

    void SliderPopupBubble::timerCallback()
    {
        if (fadingIn)
        {
            // Example: steps of 0.12 reach 0.96 after 8 ticks and are clamped to 1 on the 9th,
            // about 144 ms at 16 ms per tick.
            alpha = juce::jmin (alpha + fadeStep, 1.0f);
            setAlpha (alpha);

            if (alpha >= 1.0f)
            {
                fadingIn = false;
                stopTimer();
            }
        }
        else if (fadingOut)
        {
            alpha = juce::jmax (alpha - fadeStep, 0.0f);
            setAlpha (alpha);

            if (alpha <= 0.0f)
            {
                fadingOut = false;
                // At 0 the parent keeps no invisible child; the attachment adds the bubble again
                // on the next entry.
                setVisible (false);
                stopTimer();

                if (auto* parent = getParentComponent())
                    parent->removeChildComponent (this);
            }
        }
    }
} // namespace palvane::license
