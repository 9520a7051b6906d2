#include "MeterComponent.h"

#include "PluginProcessor.h"

namespace
{
    /** 0..1 for painting; anything not above 0, NaN included, draws as 0. */
    float clampForDrawing (float value)
    {
        return value > 0.0f ? juce::jmin (value, 1.0f) : 0.0f;
    }
} // namespace

TopBarMeter::TopBarMeter (OrvidAudioProcessor& owner)
    : processor (&owner)
{
    // A display only: presses go through to the window beneath.
    setInterceptsMouseClicks (false, false);
    startTimer (33);
}

TopBarMeter::~TopBarMeter() = default;

void TopBarMeter::timerCallback()
{
    // The processor keeps its levels while bypassed; the bars keep theirs.
    if (processor->bypassed.load())
        return;

    // Single words stored by the audio thread; a relaxed load may show a value
    // from the middle of a block, which is all a meter needs.
    const std::atomic<float>* sources[] { &processor->outputLevelL.value, &processor->outputLevelR.value };

    for (int i = 0; i < 2; ++i)
    {
        auto n = sources[i]->load (std::memory_order_relaxed);

        // Held, falling smoothly: a steady level keeps the bar still, where
        // a fall on every tick not above it made a steady tone flicker.
        level[i] = juce::jmax (n, level[i] * 0.85f);

        if (n > peak[i])
        {
            peak[i] = n;
            holdCount[i] = peakHoldTicks;
        }
        else if (holdCount[i] > 0)
        {
            --holdCount[i];
        }
        else
        {
            peak[i] *= 0.97f;
        }
    }

    repaint();
}

void TopBarMeter::paint (juce::Graphics& g)
{
    const auto x0 = 1.0f;
    const auto width = juce::jmax (0.0f, (float) getWidth() - 2.0f);
    const auto height = juce::jmax (0.0f, (float) getHeight() - 2.0f);
    const auto centreY = 1.0f + height / 2.0f;
    const float rows[] { centreY - 13.0f, centreY + 3.0f };
    const auto barHeight = 10.0f;

    g.setColour (juce::Colour (0xff111111));

    for (auto y : rows)
        g.fillRoundedRectangle (x0 - 1.0f, y - 1.0f, width + 2.0f, barHeight + 2.0f, 2.0f);

    for (int i = 0; i < 2; ++i)
    {
        auto l = clampForDrawing (level[i]);
        auto p = clampForDrawing (peak[i]);

        g.setColour (juce::Colour (0xd9ffffff));
        g.fillRoundedRectangle (x0, rows[i], l * width, barHeight, 1.5f);

        if (p * width > 2.0f)
        {
            g.setColour (juce::Colours::white);
            g.fillRect (x0 + p * width - 1.5f, rows[i], 2.0f, barHeight);
        }
    }
}
