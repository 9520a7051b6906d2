/*
 * Implements the small clickable pictures of the top bar and a toggle drawn from an image strip.
 * HoverClickComponent sets its hover flag on enter and exit and repaints. It fires onClick on
 * mouse-up only when acceptsClicks allows it and the release lies inside the bounds. Subclasses
 * only paint, reading isHovered to brighten. The heart is a path built from the component's size,
 * the logo an embedded image, and the arrows an SVG drawable recoloured per state through one
 * shared helper. The toggle picks one half of its strip by its toggle state.
 */
#include "IconButtons.h"

#include "BinaryData.h"

namespace palvane::license
{
    namespace
    {
        /** A release counts as a click only inside the bounds: x = width or
            y = height is already outside. The exact position is used, not
            one rounded to whole pixels. */
        bool isReleaseInside (const juce::Component& button, const juce::MouseEvent& e)
        {
            auto position = e.position;
            return position.x >= 0.0f && position.y >= 0.0f
                && position.x < (float) button.getWidth() && position.y < (float) button.getHeight();
        }

        std::unique_ptr<juce::Drawable> loadIcon (const char* svg, int size)
        {
            // An unparseable SVG yields a null drawable; paintIcon then draws nothing, but the
            // button still takes clicks.
            return juce::Drawable::createFromImageData (svg, (size_t) size);
        }

        /** The icon artwork is black, so it can be recoloured per state. */
        void paintIcon (juce::Graphics& g, const juce::Component& button, const juce::Drawable* icon, bool isHovered)
        {
            if (icon == nullptr)
                return;

            auto enabled = button.isEnabled();
            // The stored icon stays black and is never recoloured itself. Changing it in place
            // would leave no black to replace on the next paint, so a later switch between enabled
            // and disabled would not show.
            auto copy = icon->createCopy();
            copy->replaceColour (juce::Colours::black, enabled ? juce::Colours::white : juce::Colour (0xff666666));
            // A 4 px inset on every side; full opacity only when both hovered and enabled, 0.7
            // otherwise.
            copy->drawWithin (g, button.getLocalBounds().toFloat().reduced (4.0f),
                              juce::RectanglePlacement::centred, isHovered && enabled ? 1.0f : 0.7f);
        }
    } // namespace

    //==============================================================================
    HoverClickComponent::HoverClickComponent()
    {
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    HoverClickComponent::~HoverClickComponent() = default;

    void HoverClickComponent::mouseEnter (const juce::MouseEvent&)
    {
        isHovered = true;
        repaint();
    }

    void HoverClickComponent::mouseExit (const juce::MouseEvent&)
    {
        isHovered = false;
        repaint();
    }

    void HoverClickComponent::mouseUp (const juce::MouseEvent& e)
    {
        // A press that starts inside but is released outside does nothing. So does any release
        // while onClick is empty.
        if (acceptsClicks() && isReleaseInside (*this, e) && onClick != nullptr)
            onClick();
    }

    //==============================================================================
    HeartFavButton::HeartFavButton()
    {
    }

    HeartFavButton::~HeartFavButton() = default;

    void HeartFavButton::paint (juce::Graphics& g)
    {
        // A 3 px margin on each side; jmax keeps the size at 0 for a component under 6 px.
        // Example: 34 x 32 gives w = 28, h = 26 and the centre (17, 16).
        auto w = juce::jmax (0.0f, (float) getWidth() - 6.0f);
        auto h = juce::jmax (0.0f, (float) getHeight() - 6.0f);
        auto cx = 3.0f + w / 2.0f;
        auto cy = 3.0f + h / 2.0f;

        juce::Path heart;
        // The path starts at the bottom tip, 0.35 h below the centre. Two mirrored cubic lobes
        // meet at the top dip, 0.15 h above it. With h = 26 the tip is at y = 25.1 and the dip at
        // y = 12.1.
        heart.startNewSubPath (cx, cy + 0.35f * h);
        heart.cubicTo (cx - 0.55f * w, cy - 0.10f * h, cx - 0.25f * w, cy - 0.45f * h, cx, cy - 0.15f * h);
        heart.cubicTo (cx + 0.25f * w, cy - 0.45f * h, cx + 0.55f * w, cy - 0.10f * h, cx, cy + 0.35f * h);
        heart.closeSubPath();

        if (isFavorite)
        {
            // Filled: fully opaque red under the mouse, alpha 0xd9 otherwise.
            g.setColour (isHovered ? juce::Colour (0xffff6b6b) : juce::Colour (0xd9ff6b6b));
            g.fillPath (heart);
        }
        else
        {
            // An outline only: white at alpha 0x99 under the mouse, 0x4c otherwise, 2 px wide.
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (isHovered ? 0x99 : 0x4c)));
            g.strokePath (heart, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
    }

    //==============================================================================
    QwLogoButton::QwLogoButton()
        : logoImage (juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_24, BinaryData::temp_binary_data_24Size))
    {
    }

    QwLogoButton::~QwLogoButton() = default;

    void QwLogoButton::paint (juce::Graphics& g)
    {
        // If the embedded image failed to decode, nothing is drawn, but clicks on the empty area
        // still reach onClick.
        if (! logoImage.isValid())
            return;

        g.setOpacity (isHovered ? 1.0f : 0.7f);
        // The logo is fitted into the bounds less 2 px with its proportions kept and centred,
        // dimmed to 0.7 unless hovered.
        g.drawImage (logoImage, getLocalBounds().reduced (2).toFloat(), juce::RectanglePlacement::centred);
    }

    //==============================================================================
    ArrowIconButton::ArrowIconButton (const char* svgData, int svgSize)
        : icon (loadIcon (svgData, svgSize))
    {
    }

    ArrowIconButton::~ArrowIconButton() = default;

    void ArrowIconButton::paint (juce::Graphics& g)
    {
        paintIcon (g, *this, icon.get(), isHovered);
    }

    UndoIconButton::UndoIconButton() : ArrowIconButton (BinaryData::undo_svg, BinaryData::undo_svgSize) {}

    RedoIconButton::RedoIconButton() : ArrowIconButton (BinaryData::redo_svg, BinaryData::redo_svgSize) {}

    //==============================================================================
    Retrotogglebutton::Retrotogglebutton (const juce::String& buttonName)
        : juce::ToggleButton (buttonName)
    {
    }

    Retrotogglebutton::~Retrotogglebutton() = default;

    void Retrotogglebutton::paintButton (juce::Graphics& g, bool, bool)
    {
        if (! stripImage.isValid())
            return;

        // Integer halving: with an odd strip width, the last column of the right frame is never
        // drawn.
        auto half = stripImage.getWidth() / 2;
        // Off uses the left half from x = 0, on the right half from x = half. The frame is copied
        // at its own size to the component's top-left corner.
        auto sourceX = getToggleState() ? half : 0;
        g.drawImage (stripImage, 0, 0, half, stripImage.getHeight(), sourceX, 0, half, stripImage.getHeight(), false);
    }
} // namespace palvane::license
