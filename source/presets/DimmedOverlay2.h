#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** Darkens the whole plug-in window while the preset browser is open; a
    press on it closes the browser.
*/
class DimmedOverlay2 : public juce::Component
{
public:
    DimmedOverlay2();
    ~DimmedOverlay2() override;

    /** Calls onClick, for any button. The handler may delete the overlay. */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void()> onClick;

    static constexpr float opacity = 0.6f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DimmedOverlay2)
};
