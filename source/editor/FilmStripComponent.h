#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstddef>

//==============================================================================
/** Shows one frame of a vertical film strip, picked by a value that another
    thread publishes (the gain-reduction needles read the processor's needle
    position). It takes no mouse input. The owner assigns the strip, the frame count and the opacity
    directly, starts the timer and keeps the value alive.
*/
class FilmStripComponent : public juce::Component,
                           public juce::Timer
{
public:
    /** The value is only ever loaded, never stored. */
    explicit FilmStripComponent (const std::atomic<float>* valueSource);
    ~FilmStripComponent() override;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    /** The frame shown for a value: the value times the frame count,
        truncated; below 0 (or not a number) shows frame 0, 1.0 and above the
        last frame. */
    static int frameIndexFor (float value, size_t numFrames);

    const std::atomic<float>* valueSource = nullptr;
    juce::Image stripImage;
    size_t numFrames = 1;
    float alpha = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripComponent)
};
