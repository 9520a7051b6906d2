/*
 * Draws the plug-in's dark text buttons. One base look holds a shared rounded background fill and
 * a shared text routine, and three subclasses change only the font, where the text sits or the
 * outline. Both background overrides that fill call fillButtonBackground, which picks one of three
 * greys from the button's state, and every drawButtonText ends in drawButtonTextIn with an area
 * chosen per look. The text routine asks the virtual getTextButtonFont for its font, so a
 * subclass's font override also changes the text that the shared routine draws.
 */
#include "ButtonLookAndFeels.h"

namespace palvane::license
{
    LargeButtonLookAndFeel::LargeButtonLookAndFeel() = default;
    LargeButtonLookAndFeel::~LargeButtonLookAndFeel() = default;

    void LargeButtonLookAndFeel::fillButtonBackground (juce::Graphics& g, juce::Button& button, bool shouldDrawButtonAsDown)
    {
        // Hover comes from the button itself, never from JUCE's button colours.
        auto colour = shouldDrawButtonAsDown ? juce::Colour (0xff232323)
                    : button.isMouseOver()   ? juce::Colour (0xff454545)
                                             : juce::Colour (0xff2a2a2a);
        g.setColour (colour);
        // The whole button gets an 8 px corner radius, and the button's own colour settings play
        // no part in the fill.
        g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 8.0f);
    }

    void LargeButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool, bool shouldDrawButtonAsDown)
    {
        fillButtonBackground (g, button, shouldDrawButtonAsDown);
    }

    juce::Font LargeButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
    {
        return juce::Font (13.0f, juce::Font::plain);
    }

    void LargeButtonLookAndFeel::drawButtonTextIn (juce::Graphics& g, juce::TextButton& button, juce::Rectangle<int> area)
    {
        // The call is virtual, so the 22 px navigation font or the bold 14 px font reaches this
        // point; no override here reads the height argument.
        g.setFont (getTextButtonFont (button, button.getHeight()));
        // Toggled-on buttons use textColourOnId and the rest use textColourOffId. A disabled
        // button halves that alpha, so white text draws at alpha 0.5.
        g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                : juce::TextButton::textColourOffId)
                         .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
        // With false, text too wide for the area is not shortened with an ellipsis.
        g.drawText (button.getButtonText(), area, juce::Justification::centred, false);
    }

    void LargeButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
    {
        // The area starts at y = -2 but keeps the full height, so centring lifts the text 2 px. On
        // a 30 px button the text centres at y = 13 instead of 15.
        drawButtonTextIn (g, button, { 0, -2, button.getWidth(), button.getHeight() });
    }

    //==============================================================================
    PresetNavButtonLookAndFeel::PresetNavButtonLookAndFeel() = default;
    PresetNavButtonLookAndFeel::~PresetNavButtonLookAndFeel() = default;

    juce::Font PresetNavButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
    {
        return juce::Font (22.0f, juce::Font::plain);
    }

    //==============================================================================
    ABButtonLookAndFeel::ABButtonLookAndFeel() = default;
    ABButtonLookAndFeel::~ABButtonLookAndFeel() = default;

    void ABButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool, bool shouldDrawButtonAsDown)
    {
        // This is the same fill as the base; the A/B look differs only in font and text placement.
        fillButtonBackground (g, button, shouldDrawButtonAsDown);
    }

    juce::Font ABButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
    {
        return juce::Font (14.0f, juce::Font::bold);
    }

    void ABButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
    {
        // The full bounds are used with no upward shift, so A and B sit exactly centred.
        drawButtonTextIn (g, button, button.getLocalBounds());
    }

    //==============================================================================
    BypassButtonLookAndFeel::BypassButtonLookAndFeel() = default;
    BypassButtonLookAndFeel::~BypassButtonLookAndFeel() = default;

    void BypassButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
    {
        // An alpha of 0x80 is about half of white; neither hover nor press changes it.
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
        // Insetting by 0.5 puts the 1 px stroke on pixel centres inside the bounds, so its edges
        // are not cut off.
        g.drawRoundedRectangle (button.getLocalBounds().toFloat().reduced (0.5f), 4.0f, 1.0f);
    }

    juce::Font BypassButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
    {
        return juce::Font (14.0f, juce::Font::bold);
    }
} // namespace palvane::license
