/*
 * Checks the dark combo-box and alert-window styles. Colour tables are read back through
 * findColour. The combo box is drawn into blank pictures, pressed and idle, with its drop-down
 * button taken as the 20 x 28 area from x 40. Its label is placed and coloured through
 * positionComboBoxText. The alert style is checked for its colour entries and its three fonts.
 */
#include <gtest/gtest.h>

#include "ComboAlertLookAndFeels.h"
#include "EditorTestSupport.h"

using namespace EditorTestSupport;
using namespace palvane::license;

namespace
{
    // Draws the whole box with the button area at x 40, y 0, 20 wide and 28 high, which is the
    // right-hand part of a 60 x 28 box.
    juce::Image drawBox (OVXComboLookAndFeel& style, juce::ComboBox& box, bool down)
    {
        auto image = blankImage (box.getWidth(), box.getHeight());
        juce::Graphics g (image);
        style.drawComboBox (g, box.getWidth(), box.getHeight(), down, 40, 0, 20, 28, box);
        return image;
    }
} // namespace

TEST (OVXComboLookAndFeel, ColourEntries)
{
    OVXComboLookAndFeel style;

    const std::pair<int, juce::uint32> entries[] {
        { juce::ComboBox::backgroundColourId, 0xff1a1a1a },
        { juce::ComboBox::textColourId, 0xffffffff },
        { juce::ComboBox::outlineColourId, 0xff444444 },
        { juce::ComboBox::arrowColourId, 0xb2ffffff },
        { juce::PopupMenu::backgroundColourId, 0xff1a1a1a },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff444444 },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
    };

    // The id is printed in hex so that a failing entry can be matched to its colour id.
    for (auto [id, argb] : entries)
        EXPECT_EQ (style.findColour (id), juce::Colour (argb)) << std::hex << id;
}

TEST (OVXComboLookAndFeel, BoxLooksTheSamePressedOrIdleAndTakesTheBoxsOwnColours)
{
    OVXComboLookAndFeel style;
    juce::ComboBox box;
    box.setSize (60, 28);
    // With the style attached, the box's findColour falls back to the style's entries wherever the
    // box sets no colour of its own.
    box.setLookAndFeel (&style);

    auto idle = drawBox (style, box, false);
    // Pressed and idle drawings must match pixel for pixel.
    EXPECT_TRUE (regionsEqual (idle, 0, 0, drawBox (style, box, true), 0, 0, 60, 28));

    EXPECT_EQ (idle.getPixelAt (30, 14), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (idle.getPixelAt (0, 14), juce::Colour (0xff1a1a1a)); // no outline
    EXPECT_EQ (idle.getPixelAt (0, 0).getAlpha(), 0);                // rounded corner
    // The arrow: (44, 11), (54, 11), (49, 17); its middle is white at 0xB2 over the background.
    auto arrow = idle.getPixelAt (49, 12);
    // 0xb2 white over 0x1a gives 178 + 26 × 77 / 255 ≈ 185.9 in each channel.
    EXPECT_NEAR (arrow.getRed(), 0xb2 + (0x1a * (255 - 0xb2)) / 255, 2);
    // Points beside the triangle, left of it at x 42 and below its tip at y 19, keep the
    // background colour.
    EXPECT_EQ (idle.getPixelAt (42, 12), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (idle.getPixelAt (49, 19), juce::Colour (0xff1a1a1a));

    // Colours set on the box itself take precedence over the style's entries.
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::blue);
    auto custom = drawBox (style, box, false);
    EXPECT_EQ (custom.getPixelAt (30, 14), juce::Colours::red);
    EXPECT_EQ (custom.getPixelAt (49, 12).getBlue(), 255);
    box.setLookAndFeel (nullptr);
}

TEST (OVXComboLookAndFeel, TextLabelPlacement)
{
    OVXComboLookAndFeel style;
    juce::ComboBox box;
    box.setSize (60, 28);
    box.setLookAndFeel (&style);
    juce::Label label;

    style.positionComboBoxText (box, label);
    // The label is given these bounds with a plain 12 px font and the style's white text colour;
    // after the box sets yellow, the label follows.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (4, 0, 42, 28));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);
    EXPECT_FALSE (label.getFont().isBold());
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::white);

    box.setColour (juce::ComboBox::textColourId, juce::Colours::yellow);
    style.positionComboBoxText (box, label);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::yellow);
    box.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (DarkAlertLookAndFeel, ColourEntriesAndFonts)
{
    DarkAlertLookAndFeel style;

    // The entries cover the alert window itself, its text fields and its buttons.
    const std::pair<int, juce::uint32> entries[] {
        { juce::AlertWindow::backgroundColourId, 0xff1a1a1a },
        { juce::AlertWindow::textColourId, 0xffffffff },
        { juce::AlertWindow::outlineColourId, 0xff444444 },
        { juce::TextEditor::backgroundColourId, 0xff2a2a2a },
        { juce::TextEditor::textColourId, 0xffffffff },
        { juce::TextEditor::outlineColourId, 0xff555555 },
        { juce::TextEditor::focusedOutlineColourId, 0xff888888 },
        { juce::TextButton::buttonColourId, 0xff3a3a3a },
        { juce::TextButton::textColourOffId, 0xffffffff },
        { juce::TextButton::textColourOnId, 0xffffffff },
    };

    for (auto [id, argb] : entries)
        EXPECT_EQ (style.findColour (id), juce::Colour (argb)) << std::hex << id;

    // Title bold at 17 px and message plain at 14 px; the general alert font is 14 px, and its
    // weight is not checked.
    EXPECT_FLOAT_EQ (style.getAlertWindowTitleFont().getHeight(), 17.0f);
    EXPECT_TRUE (style.getAlertWindowTitleFont().isBold());
    EXPECT_FLOAT_EQ (style.getAlertWindowMessageFont().getHeight(), 14.0f);
    EXPECT_FALSE (style.getAlertWindowMessageFont().isBold());
    EXPECT_FLOAT_EQ (style.getAlertWindowFont().getHeight(), 14.0f);
}
