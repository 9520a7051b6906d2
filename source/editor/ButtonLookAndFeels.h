#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace palvane::license
{
    /** Dark rounded text buttons: the shared background and text drawing. */
    class LargeButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        LargeButtonLookAndFeel();
        ~LargeButtonLookAndFeel() override;

        /** 0xFF232323 while down, 0xFF454545 under the mouse, else 0xFF2A2A2A;
            the colour and highlight arguments are not used. */
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

        /** The text centred 2 px above the button's centre. */
        void drawButtonText (juce::Graphics&, juce::TextButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    protected:
        static void fillButtonBackground (juce::Graphics&, juce::Button&, bool shouldDrawButtonAsDown);
        void drawButtonTextIn (juce::Graphics&, juce::TextButton&, juce::Rectangle<int> area);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LargeButtonLookAndFeel)
    };

    /** PREV, NEXT, SAVE and DELETE: the large symbols. */
    class PresetNavButtonLookAndFeel : public LargeButtonLookAndFeel
    {
    public:
        PresetNavButtonLookAndFeel();
        ~PresetNavButtonLookAndFeel() override;

        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNavButtonLookAndFeel)
    };

    /** A and B: bold letters, centred without the upward shift. */
    class ABButtonLookAndFeel : public LargeButtonLookAndFeel
    {
    public:
        ABButtonLookAndFeel();
        ~ABButtonLookAndFeel() override;

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ABButtonLookAndFeel)
    };

    /** BYPASS: a thin half-transparent outline, the same in every state. */
    class BypassButtonLookAndFeel : public LargeButtonLookAndFeel
    {
    public:
        BypassButtonLookAndFeel();
        ~BypassButtonLookAndFeel() override;

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BypassButtonLookAndFeel)
    };
} // namespace palvane::license
