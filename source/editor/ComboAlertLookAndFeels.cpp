/*
 * Provides two looks. The combo look sets default colours for the box and the list it opens, then
 * draws the box as a filled rounded shape with a small downward triangle, looking colours up on
 * the box so that colours set on the box itself win. The alert look sets default colours for alert
 * windows and for the text editors and buttons that use it. It then paints the panel with fixed
 * colours and draws only the prepared text layout. Colours set in the constructors are only
 * fallbacks for those look-ups.
 */
#include "ComboAlertLookAndFeels.h"

namespace palvane::license
{
    OVXComboLookAndFeel::OVXComboLookAndFeel()
    {
        setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff1a1a1a));
        setColour (juce::ComboBox::textColourId, juce::Colours::white);
        setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff444444));
        // The alpha 0xb2 gives an arrow of white at about 70% opacity.
        setColour (juce::ComboBox::arrowColourId, juce::Colour (0xb2ffffff));
        setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff1a1a1a));
        setColour (juce::PopupMenu::textColourId, juce::Colours::white);
        setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff444444));
        setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    }

    OVXComboLookAndFeel::~OVXComboLookAndFeel() = default;

    void OVXComboLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                            juce::ComboBox& box)
    {
        auto w = (float) width;
        auto h = (float) height;

        // Colours looked up on the box, so a colour set on the box itself wins.
        g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
        // The fill covers the whole box with a 6 px corner radius, and no outline is drawn over
        // it.
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);

        juce::Path arrow;
        // The triangle points down, is 10 px wide and 6 px tall, and ends 6 px from the right
        // edge. On a 100 x 24 box its corners are (84, 9), (94, 9) and (89, 15).
        arrow.addTriangle (w - 16.0f, h / 2.0f - 3.0f, w - 6.0f, h / 2.0f - 3.0f, w - 11.0f, h / 2.0f + 3.0f);
        g.setColour (box.findColour (juce::ComboBox::arrowColourId));
        g.fillPath (arrow);
    }

    juce::Font OVXComboLookAndFeel::getComboBoxFont (juce::ComboBox&)
    {
        return juce::Font (12.0f, juce::Font::plain);
    }

    void OVXComboLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
    {
        // The label runs from x = 4 to 14 px short of the right edge. On a 100 px box that is 4 to
        // 86, which leaves the arrow's space mostly clear.
        label.setBounds (4, 0, box.getWidth() - 18, box.getHeight());
        label.setFont (getComboBoxFont (box));
        // Font and colour are set again on every layout pass, and the text colour is taken from
        // the box so that a per-box colour takes effect.
        label.setColour (juce::Label::textColourId, box.findColour (juce::ComboBox::textColourId));
    }

    //==============================================================================
    DarkAlertLookAndFeel::DarkAlertLookAndFeel()
    {
        setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff1a1a1a));
        setColour (juce::AlertWindow::textColourId, juce::Colours::white);
        setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xff444444));
        // These are the defaults for text editors and text buttons drawn with this look.
        setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff2a2a2a));
        setColour (juce::TextEditor::textColourId, juce::Colours::white);
        setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff555555));
        setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff888888));
        setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3a3a3a));
        setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    }

    DarkAlertLookAndFeel::~DarkAlertLookAndFeel() = default;

    void DarkAlertLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                             const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
    {
        // Fixed colours, not looked up on the dialog: the panel always matches the plug-in.
        auto bounds = alert.getLocalBounds().toFloat();
        g.setColour (juce::Colour (0xff1a1a1a));
        // The fill ignores the colours set above, so a colour set on a single alert window does
        // not change this panel.
        g.fillRoundedRectangle (bounds, 8.0f);
        g.setColour (juce::Colour (0xff444444));
        // Insetting by half a pixel keeps the 1 px outline fully inside the panel.
        g.drawRoundedRectangle (bounds.reduced (0.5f), 8.0f, 1.0f);

        // The title and message come in the text layout JUCE builds with the two fonts below; no
        // icon is drawn.
        textLayout.draw (g, textArea.toFloat());
    }

    juce::Font DarkAlertLookAndFeel::getAlertWindowTitleFont()
    {
        return juce::Font (17.0f, juce::Font::bold);
    }

    juce::Font DarkAlertLookAndFeel::getAlertWindowMessageFont()
    {
        return juce::Font (14.0f, juce::Font::plain);
    }

    juce::Font DarkAlertLookAndFeel::getAlertWindowFont()
    {
        return juce::Font (14.0f, juce::Font::plain);
    }
} // namespace palvane::license
