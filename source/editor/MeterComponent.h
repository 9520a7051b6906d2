#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrvidAudioProcessor;

//==============================================================================
/** The two-bar output meter of the top bar. It polls the processor's output
    levels every 33 ms and gives them its own ballistics: the bar shows the
    larger of the level and 0.85 times what it showed (instant rise, smooth
    fall), peak markers hold for 20 ticks and then fall by 0.97 per tick.
    While the processor is bypassed it stands still. Linear in amplitude:
    full width is 1.0. It takes no mouse input.
*/
class TopBarMeter : public juce::Component,
                    public juce::Timer
{
public:
    /** Starts the meter's own 33 ms timer. */
    explicit TopBarMeter (OrvidAudioProcessor&);
    ~TopBarMeter() override;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    static constexpr int peakHoldTicks = 20;

    OrvidAudioProcessor* processor = nullptr;

    // Left, right. Raw values: clamping happens only when painting.
    float level[2] {};
    float peak[2] {};
    int holdCount[2] {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBarMeter)
};
