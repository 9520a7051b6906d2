#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrvidAudioProcessor;

namespace palvane::license
{
    //==============================================================================
    /** What the window's help line shows: a control's help text while the
        mouse is over it, otherwise the status line with the host's sample
        rate and the oversampling factor. The status line follows both while
        it is shown; the line can be switched off altogether.
    */
    class HelpLine : private juce::Timer
    {
    public:
        HelpLine (juce::Label& label, OrvidAudioProcessor& processor);
        ~HelpLine() override;

        /** A control's help text, or the status line for an empty text; while
            switched off the label keeps what it shows. */
        void show (const juce::String& helpText);

        /** Off empties the label. On shows nothing until the mouse next enters
            or leaves a control. */
        void setTooltipsEnabled (bool shouldBeOn);
        bool areTooltipsEnabled() const noexcept { return tooltipsEnabled; }

        /** "SR: 48k | Oversampling: OFF": a rate between two steps takes the
            higher step; 0 (not yet prepared) reads 44.1k. */
        static juce::String statusLine (double sampleRate, float oversamplingChoice);

        static constexpr int statusRefreshMilliseconds = 250;

    private:
        juce::String currentStatusLine() const;
        void timerCallback() override;

        juce::Label& label;
        OrvidAudioProcessor& processor;
        bool tooltipsEnabled = true;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpLine)
    };
} // namespace palvane::license
