#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace palvane::license
{
    /** Dims the plug-in window behind the about box. A press on it only
        takes the dimming away: the about box stays, and the press goes no
        further. */
    class DimmingOverlay : public juce::Component
    {
    public:
        DimmingOverlay();
        ~DimmingOverlay() override;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DimmingOverlay)
    };
} // namespace palvane::license
