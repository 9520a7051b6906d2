/*
 * Draws the info switch as a ring holding a bold "i", set 2 px inside the button. The alpha comes
 * from the toggle state and rises 0.2 under the mouse. The text pass draws nothing, so the
 * background pass is the whole look.
 */
#include "InfoButtonLookAndFeel.h"

namespace palvane::license
{
    InfoButtonLookAndFeel::InfoButtonLookAndFeel() = default;
    InfoButtonLookAndFeel::~InfoButtonLookAndFeel() = default;

    void InfoButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
    {
        const juce::Rectangle<float> r (2.0f, 2.0f, (float) juce::jmax (0, button.getWidth() - 4),
                                        (float) juce::jmax (0, button.getHeight() - 4));

        // Off and hovered gives 0.35 + 0.2 = 0.55; on and hovered gives 0.8 + 0.2, which jmin caps
        // at 1.0.
        auto alpha = button.getToggleState() ? 0.8f : 0.35f;

        if (button.isMouseOver (false))
            alpha = juce::jmin (1.0f, alpha + 0.2f);

        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.drawEllipse (r, 1.5f);
        g.setFont (juce::Font (r.getHeight() * 0.6f, juce::Font::bold));
        g.drawText ("i", r, juce::Justification::centred, true);
    }

    void InfoButtonLookAndFeel::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
    {
    }
} // namespace palvane::license
