/*
 * Drives one label that shows either a control's help text or a live status line built from the
 * processor's sample rate and oversampling choice. show decides which. Non-empty text stops the
 * refresh timer and is shown as is. Empty text shows the status line and starts a 250 ms timer
 * whose callback rebuilds it from the processor on every tick. setTooltipsEnabled gates show;
 * switching it off stops the timer and empties the label.
 */
#include "HelpLine.h"

#include "ParameterIDs.h"
#include "PluginProcessor.h"

namespace palvane::license
{
    HelpLine::HelpLine (juce::Label& l, OrvidAudioProcessor& p)
        : label (l),
          processor (p)
    {
    }

    HelpLine::~HelpLine() = default;

    void HelpLine::show (const juce::String& helpText)
    {
        if (! tooltipsEnabled)
            return;

        if (helpText.isNotEmpty())
        {
            // Without this, a tick still pending from an earlier status line would overwrite the
            // help text.
            stopTimer();
            label.setText (helpText, juce::dontSendNotification);
            return;
        }

        label.setText (currentStatusLine(), juce::dontSendNotification);

        // The host may prepare the processor at another rate, and automation
        // or a preset may change the oversampling, while the line is shown.
        startTimer (statusRefreshMilliseconds);
    }

    void HelpLine::setTooltipsEnabled (bool shouldBeOn)
    {
        tooltipsEnabled = shouldBeOn;

        if (! shouldBeOn)
        {
            stopTimer();
            label.setText ({}, juce::dontSendNotification);
        }
    }

    void HelpLine::timerCallback()
    {
        label.setText (currentStatusLine(), juce::dontSendNotification);
    }

    juce::String HelpLine::currentStatusLine() const
    {
        return statusLine (processor.getSampleRate(),
                           processor.parameterState->getRawParameterValue (ParameterIDs::oversampling)->load());
    }

    juce::String HelpLine::statusLine (double sampleRate, float oversamplingChoice)
    {
        // Each step is an upper bound, tested in order: 50000 Hz is above 48000 and not above
        // 88200, so it reads 88.2k, and anything above 176400 reads 192k.
        const char* rate = sampleRate <= 44100.0   ? "44.1k"
                           : sampleRate <= 48000.0  ? "48k"
                           : sampleRate <= 88200.0  ? "88.2k"
                           : sampleRate <= 96000.0  ? "96k"
                           : sampleRate <= 176400.0 ? "176.4k"
                                                    : "192k";

        const char* factors[] { "OFF", "2x", "4x" };
        const auto choice = juce::roundToInt (oversamplingChoice);
        // The choice is rounded first, so 1.4 reads 2x; any index outside 0 to 2, a negative one
        // included, reads 8x.
        const char* factor = choice >= 0 && choice < 3 ? factors[choice] : "8x";

        return juce::String ("SR: ") + rate + " | Oversampling: " + factor;
    }
} // namespace palvane::license
