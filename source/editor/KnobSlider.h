#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace palvane::license
{
    //==============================================================================
    /** A rotary knob slider that takes presses on the round knob and its ring
        of scale marks only, not in the corners of its square: neighbouring
        knobs' squares overlap there (THRESHOLD's and RATIO's by four base
        pixels), and a press must go to the knob it lands on.
    */
    class KnobSlider : public juce::Slider
    {
    public:
        using juce::Slider::Slider;

        /** True within 0.45 of the square's side from its centre. */
        bool hitTest (int x, int y) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobSlider)
    };
} // namespace palvane::license
