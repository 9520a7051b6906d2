#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace palvane::license
{
    /** The help line's on/off switch: a round "i", bright while on, dim while
        off, a step brighter under the mouse. */
    class InfoButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        InfoButtonLookAndFeel();
        ~InfoButtonLookAndFeel() override;

        /** The colour and the two flags are not used. */
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        /** Nothing: the background draws the "i". */
        void drawButtonText (juce::Graphics&, juce::TextButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoButtonLookAndFeel)
    };
} // namespace palvane::license
