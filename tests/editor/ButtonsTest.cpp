/*
 * Checks how the editor's buttons and button styles draw and react, by painting them into blank
 * images and reading pixels. Toggle switches must show exactly one half of their strip at its own
 * size. The heart, undo, redo and logo buttons are checked for colour per state, mirror symmetry,
 * scaling and which mouse releases count as clicks. The style classes are checked for background,
 * outline, text placement, text colour and font. Helpers find a picture's most opaque pixel and
 * compare colours channel by channel within a tolerance.
 */
#include <gtest/gtest.h>

#include "ButtonLookAndFeels.h"
#include "EditorTestSupport.h"
#include "IconButtons.h"

using namespace EditorTestSupport;
using namespace palvane::license;

namespace
{
    // Builds a one-click mouse event at a point in the component's own coordinates, with the
    // component as both event target and originator, so handlers can be called directly without a
    // peer.
    juce::MouseEvent mouseAt (juce::Component& component, float x, float y)
    {
        juce::Point<float> position (x, y);
        return { juce::Desktop::getInstance().getMainMouseSource(), position, {},
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, juce::Time(), position, juce::Time(), 1, false };
    }

    /** The brightest (most opaque) pixel: the icon's solid colour. */
    juce::Colour solidColour (const juce::Image& image)
    {
        // A default Colour is fully transparent, so any pixel with alpha above 0 replaces it. Ties
        // keep the first pixel in row order, and a fully transparent image gives transparent
        // black.
        juce::Colour best;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);

        return best;
    }

    void expectNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        // Each of the four channels is compared on its own, and every failure prints the whole
        // colour.
        EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toDisplayString (true);
    }
} // namespace

//==============================================================================
TEST (Retrotogglebutton, ShowsTheRightHalfExactlyWhileOnAtItsOwnSize)
{
    // Each switch's strip holds its off and on pictures side by side, and the base bounds need not
    // match them. AUTO GAIN's 74 x 52 strip gives 37 x 52 halves in a 74 x 52 button; TRANS X's
    // 104 x 28 strip gives 52 x 28 halves in a 52 x 58 button.
    struct Switch
    {
        const char* name;
        const char* data;
        int size;
        int width, height; // base bounds of the button
    };

    const Switch switches[] {
        { "AUTO GAIN", BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size, 74, 52 },
        { "SIDECHAIN", BinaryData::temp_binary_data_8, BinaryData::temp_binary_data_8Size, 62, 31 },
        { "TRANS X", BinaryData::temp_binary_data_13, BinaryData::temp_binary_data_13Size, 52, 58 },
    };

    for (auto& s : switches)
    {
        Retrotogglebutton button (s.name);
        button.stripImage = juce::ImageCache::getFromMemory (s.data, s.size);
        button.setSize (s.width, s.height);
        // Half the strip width is one frame, e.g. 124 / 2 = 62 for SIDECHAIN.
        auto half = button.stripImage.getWidth() / 2;
        auto height = button.stripImage.getHeight();

        for (bool on : { false, true })
        {
            SCOPED_TRACE (std::string (s.name) + (on ? " on" : " off"));
            button.setToggleState (on, juce::dontSendNotification);

            // Hover and press change nothing.
            for (bool pressedLook : { false, true })
            {
                auto image = blankImage (s.width, s.height);
                juce::Graphics g (image);
                button.paintButton (g, pressedLook, pressedLook);
                // Frame 0 must be shown when off and frame 1 when on, and nothing may be drawn
                // outside one frame's size, so the half is not stretched to the button.
                EXPECT_EQ (shownFrame (image, button.stripImage, half, height, 2, true), on ? 1 : 0);
                EXPECT_TRUE (transparentOutside (image, half, height));
            }
        }
    }
}

//==============================================================================
TEST (HeartFavButton, FavouriteIsFilledOtherwiseAnOutline)
{
    // 34 x 32 is the heart's size in every case below.
    HeartFavButton heart;
    heart.setSize (34, 32);

    struct Case
    {
        bool favourite, hovered;
        juce::Colour inside; // (17, 20): between the notch and the tip
        juce::Colour solid;  // the most opaque pixel
    };

    const juce::Colour none (0x00000000);
    // A favourite is filled at alpha 0xd9, or opaque when hovered. A plain heart is only an
    // outline, white at 0x4c or 0x99 when hovered, with nothing drawn at the inside point.
    const Case cases[] {
        { true, false, juce::Colour (0xd9ff6b6b), juce::Colour (0xd9ff6b6b) },
        { true, true, juce::Colour (0xffff6b6b), juce::Colour (0xffff6b6b) },
        { false, false, none, juce::Colours::white.withAlpha ((juce::uint8) 0x4c) },
        { false, true, none, juce::Colours::white.withAlpha ((juce::uint8) 0x99) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.favourite ? "favourite" : "plain") + (c.hovered ? ", hovered" : ""));
        heart.isFavorite = c.favourite;
        heart.isHovered = c.hovered;
        auto image = render (heart);
        expectNear (image.getPixelAt (17, 20), c.inside);
        expectNear (solidColour (image), c.solid);
        // Nothing below the tip at 25.1, nor above the lobes.
        EXPECT_EQ (image.getPixelAt (17, 28).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (17, 5).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (8, 3).getAlpha(), 0);
    }
}

TEST (IconButtons, UndoArrowIsWhiteWhenEnabledAndGreyAtPoint7WhenDisabled)
{
    UndoIconButton undo;
    RedoIconButton redo;

    for (auto* button : std::initializer_list<juce::Component*> { &undo, &redo })
    {
        button->setSize (28, 28);
        // Each type's isHovered is set through its own class, chosen by dynamic_cast; anything
        // that is not an undo button is taken to be a redo button.
        auto setHovered = [button] (bool hovered)
        {
            if (auto* u = dynamic_cast<UndoIconButton*> (button))
                u->isHovered = hovered;
            else
                static_cast<RedoIconButton*> (button)->isHovered = hovered;
        };

        // Enabled: white at 0.7 alpha, or full white under the mouse. Disabled: grey 0x666666 at
        // 0.7 alpha whether hovered or not.
        const struct
        {
            bool enabled, hovered;
            juce::Colour expected;
        } cases[] {
            { true, false, juce::Colours::white.withAlpha (0.7f) },
            { true, true, juce::Colours::white },
            { false, false, juce::Colour (0xff666666).withAlpha (0.7f) },
            { false, true, juce::Colour (0xff666666).withAlpha (0.7f) },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.enabled ? "enabled" : "disabled") + (c.hovered ? ", hovered" : ""));
            button->setEnabled (c.enabled);
            setHovered (c.hovered);
            expectNear (solidColour (render (*button)), c.expected);
        }
    }
}

TEST (IconButtons, RedoIsTheMirrorImageOfUndo)
{
    UndoIconButton undo;
    RedoIconButton redo;
    undo.setSize (28, 28);
    redo.setSize (28, 28);
    auto undoImage = render (undo);
    auto redoImage = render (redo);

    // The arrowhead of undo points left; redo is undo flipped left to right.
    int differing = 0;
    // Alpha-weighted sums over pixel centres (x + 0.5); the moment divided by the weight gives the
    // undo icon's horizontal centre.
    float undoWeight = 0.0f, undoMoment = 0.0f;

    for (int y = 0; y < 28; ++y)
    {
        for (int x = 0; x < 28; ++x)
        {
            auto a = undoImage.getPixelAt (x, y).getAlpha();
            undoWeight += (float) a;
            undoMoment += (float) a * ((float) x + 0.5f);
            // Compares undo at x with redo at 27 − x. Alpha gaps above 8 count, and at most 4 such
            // pixels are allowed.
            differing += std::abs ((int) a - (int) redoImage.getPixelAt (27 - x, y).getAlpha()) > 8 ? 1 : 0;
        }
    }

    EXPECT_LE (differing, 4);
    // A centre left of 14, the middle of 28 pixels, puts most of the undo icon's ink on the left.
    EXPECT_LT (undoMoment / undoWeight, 14.0f);
}

TEST (IconButtons, ClickNeedsAReleaseInsideAndAnEnabledUndoButton)
{
    HeartFavButton heart;
    QwLogoButton logo;
    UndoIconButton undo;
    RedoIconButton redo;
    int clicks = 0;
    // One counter is shared by all four handlers and reset before each release.
    heart.onClick = logo.onClick = undo.onClick = redo.onClick = [&clicks] { ++clicks; };

    // Releases with 0 ≤ x, y < 28 count; 28.0 on either axis, negative coordinates and points
    // beyond the button don't, so the edge is half-open.
    const struct
    {
        float x, y;
        bool counts;
    } releases[] { { 1.0f, 1.0f, true }, { 27.9f, 27.9f, true }, { 28.0f, 10.0f, false },
                   { 10.0f, 28.0f, false }, { -1.0f, 10.0f, false }, { 40.0f, 40.0f, false } };

    for (auto* button : std::initializer_list<juce::Component*> { &heart, &logo, &undo, &redo })
    {
        button->setSize (28, 28);

        for (auto& r : releases)
        {
            clicks = 0;
            // Only mouseUp is sent, with no press before it, so the click is decided by the
            // release point alone.
            button->mouseUp (mouseAt (*button, r.x, r.y));
            EXPECT_EQ (clicks, r.counts ? 1 : 0) << button->getName() << " at " << r.x << ", " << r.y;
        }
    }

    for (auto* button : std::initializer_list<juce::Component*> { &undo, &redo })
    {
        clicks = 0;
        // A disabled undo or redo button ignores a release inside it.
        button->setEnabled (false);
        button->mouseUp (mouseAt (*button, 10.0f, 10.0f));
        EXPECT_EQ (clicks, 0);
    }

    // Entering and leaving switch the hover look.
    heart.mouseEnter (mouseAt (heart, 5.0f, 5.0f));
    EXPECT_TRUE (heart.isHovered);
    heart.mouseExit (mouseAt (heart, 40.0f, 5.0f));
    EXPECT_FALSE (heart.isHovered);
}

TEST (IconButtons, LogoIsScaledToFitAndDimmedUntilHovered)
{
    QwLogoButton logo;
    ASSERT_TRUE (logo.logoImage.isValid());
    logo.setSize (40, 36);
    auto image = render (logo);

    // 92 x 86 fitted into 36 x 32 (bounds less 2 px): 34.2 x 32, centred.
    EXPECT_TRUE (transparentOutside (image, 38, 34));
    EXPECT_EQ (image.getPixelAt (2, 10).getAlpha(), 0);
    // 178 is about 0.7 × 255, the dimmed alpha; hovering gives full 255.
    EXPECT_NEAR (solidColour (image).getAlpha(), 178, 2);

    logo.isHovered = true;
    EXPECT_EQ (solidColour (render (logo)).getAlpha(), 255);
}

//==============================================================================
namespace
{
    /** The same font everywhere, so only the text placement differs. */
    template <typename Style>
    struct SameFont : Style
    {
        // Bold 14 px for every style, whatever the style itself would choose.
        juce::Font getTextButtonFont (juce::TextButton&, int) override { return juce::Font (14.0f, juce::Font::bold); }
    };

    template <typename Style>
    juce::Image drawText (juce::TextButton& button)
    {
        SameFont<Style> style;
        // Four spare rows and an origin 2 px down let text drawn up to 2 px above or below its
        // usual place still land inside the picture.
        auto image = blankImage (button.getWidth(), button.getHeight() + 4);
        juce::Graphics g (image);
        g.setOrigin ({ 0, 2 });
        style.drawButtonText (g, button, false, false);
        return image;
    }

    template <typename Style>
    juce::Colour backgroundAtCentre (juce::TextButton& button, bool down)
    {
        Style style;
        auto image = blankImage (button.getWidth(), button.getHeight());
        juce::Graphics g (image);
        // Red is passed as the background colour and the highlighted flag is always true; only
        // down varies.
        style.drawButtonBackground (g, button, juce::Colours::red, true, down);
        return image.getPixelAt (button.getWidth() / 2, button.getHeight() / 2);
    }
} // namespace

TEST (ButtonLookAndFeels, BackgroundsIgnoreTheButtonColour)
{
    juce::TextButton button ("A");
    button.setSize (28, 28);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);

    // Fixed greys despite the red colour: 0x232323 when down and 0x2a2a2a otherwise, for both
    // styles.
    EXPECT_EQ (backgroundAtCentre<PresetNavButtonLookAndFeel> (button, true), juce::Colour (0xff232323));
    EXPECT_EQ (backgroundAtCentre<PresetNavButtonLookAndFeel> (button, false), juce::Colour (0xff2a2a2a));
    EXPECT_EQ (backgroundAtCentre<ABButtonLookAndFeel> (button, true), juce::Colour (0xff232323));
    EXPECT_EQ (backgroundAtCentre<ABButtonLookAndFeel> (button, false), juce::Colour (0xff2a2a2a));

    // BYPASS: a half-transparent 1 px outline, no fill, in every state.
    juce::TextButton bypass ("BYPASS");
    bypass.setSize (120, 24);

    for (bool down : { false, true })
    {
        BypassButtonLookAndFeel style;
        auto image = blankImage (120, 24);
        juce::Graphics g (image);
        // Down is passed as both highlighted and down, so the idle and pressed looks are both
        // covered.
        style.drawButtonBackground (g, bypass, juce::Colours::red, down, down);
        // The top row 0 and the right column 119 carry the white outline at alpha 0x80, while row
        // 1 and the centre stay empty, so there is no fill.
        expectNear (image.getPixelAt (60, 0), juce::Colours::white.withAlpha ((juce::uint8) 0x80), 4);
        EXPECT_EQ (image.getPixelAt (60, 1).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (60, 12).getAlpha(), 0);
        expectNear (image.getPixelAt (119, 12), juce::Colours::white.withAlpha ((juce::uint8) 0x80), 4);
    }
}

TEST (ButtonLookAndFeels, PresetTextSitsTwoPixelsHighABTextCentred)
{
    juce::TextButton button ("B");
    button.setSize (28, 28);
    auto preset = drawText<PresetNavButtonLookAndFeel> (button);
    auto ab = drawText<ABButtonLookAndFeel> (button);

    EXPECT_FALSE (isBlank (ab));
    // The preset picture's rows 0 to 29 equal the AB picture's rows 2 to 31, so the preset text
    // sits 2 px higher. The blank check stops two empty pictures from passing.
    EXPECT_TRUE (regionsEqual (preset, 0, 0, ab, 0, 2, 28, 30));
}

TEST (ButtonLookAndFeels, TextColourFollowsToggleStateAndHalvesWhenDisabled)
{
    juce::TextButton button ("A");
    button.setSize (28, 28);
    // Distinct off and on colours show which one the style reads.
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff00ff00));

    expectNear (solidColour (drawText<ABButtonLookAndFeel> (button)), juce::Colours::white);
    button.setToggleState (true, juce::dontSendNotification);
    expectNear (solidColour (drawText<ABButtonLookAndFeel> (button)), juce::Colour (0xff00ff00));

    // Disabled through its parent: half alpha.
    juce::Component parent;
    // Disabling the parent is enough: JUCE reports a child of a disabled component as disabled
    // too.
    parent.addAndMakeVisible (button);
    parent.setEnabled (false);
    // The toggle is still on, so the on colour is expected at half alpha, 0x80, within 3.
    expectNear (solidColour (drawText<LargeButtonLookAndFeel> (button)), juce::Colour (0xff00ff00).withAlpha ((juce::uint8) 0x80), 3);
}

TEST (ButtonLookAndFeels, Fonts)
{
    juce::TextButton button;
    LargeButtonLookAndFeel large;
    PresetNavButtonLookAndFeel preset;
    ABButtonLookAndFeel ab;
    BypassButtonLookAndFeel bypass;

    const struct
    {
        // The table holds LargeButtonLookAndFeel pointers, so the other three styles must convert
        // to it; getTextButtonFont is virtual, so each call still reaches the style's own font.
        LargeButtonLookAndFeel* style;
        float height;
        bool bold;
    } fonts[] { { &large, 13.0f, false }, { &preset, 22.0f, false }, { &ab, 14.0f, true }, { &bypass, 14.0f, true } };

    for (auto& f : fonts)
    {
        // A button height of 99 is passed, yet each expected height is fixed, so the font does not
        // follow the button height.
        auto font = f.style->getTextButtonFont (button, 99);
        EXPECT_FLOAT_EQ (font.getHeight(), f.height);
        EXPECT_EQ (font.isBold(), f.bold);
    }
}
