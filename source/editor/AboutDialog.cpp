/*
 * Draws and runs a small always-on-top panel that shows credits, the processor type the build
 * targets and an optional website link. paint lays out a dimmed panel with accent-tinted glows, a
 * close cross, a scaled logo, a divider and fixed-position rows of label and value, then a build
 * line under them. Clicking the close box or pressing Escape goes through close(), which hides the
 * panel and then calls onClose if one is set. Focus is taken whenever the panel becomes visible or
 * moves to a new parent, so Escape reaches keyPressed without a click first. The link is a child
 * component that opens its address in the browser and brightens on hover.
 */
#include "AboutDialog.h"

#include "BinaryData.h"

namespace palvane::license
{
    namespace
    {
        constexpr float cornerSize = 12.0f;
        const juce::Colour panelColour { 0xff1a1a1a };
        const juce::Colour dimTextColour { 0xff888888 };

        /** A radial glow of the colour, from alpha at the centre to nothing at the radius. */
        void fillGlow (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour colour,
                       juce::Point<float> centre, float radius, juce::uint8 alpha)
        {
            g.setGradientFill (juce::ColourGradient (colour.withAlpha (alpha), centre,
                                                     colour.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f), true));
            g.fillRect (bounds);
        }
    } // namespace

    //==============================================================================
    AboutDialog::WebsiteLink::WebsiteLink (juce::URL page)
        : address (std::move (page))
    {
        // The link brightens on hover and acts on a press, so it shows the pointing-hand cursor.
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    AboutDialog::WebsiteLink::~WebsiteLink() = default;

    // Entering and leaving only repaint; paint reads isMouseOver to pick between full colour and
    // the dimmer one.
    void AboutDialog::WebsiteLink::mouseEnter (const juce::MouseEvent&) { repaint(); }

    void AboutDialog::WebsiteLink::mouseExit (const juce::MouseEvent&) { repaint(); }

    void AboutDialog::WebsiteLink::mouseDown (const juce::MouseEvent&)
    {
        address.launchInDefaultBrowser();
    }

    void AboutDialog::WebsiteLink::paint (juce::Graphics& g)
    {
        g.setFont (juce::Font (12.0f, juce::Font::bold).withExtraKerningFactor (0.08f));
        // Full link colour under the mouse, otherwise alpha 0xb2, about 70% opacity.
        g.setColour (isMouseOver() ? linkColour : linkColour.withAlpha ((juce::uint8) 0xb2));
        // toString(false) drops any query parameters; the rest is shown in capitals, clipped to
        // the link's bounds.
        g.drawText (address.toString (false).toUpperCase(), getLocalBounds(), juce::Justification::centred, true);
    }

    //==============================================================================
    juce::String AboutDialog::builtForProcessor()
    {
       #if defined(__x86_64__) || defined(_M_X64)
        // Chosen at compile time from the compiler's target macros; 32-bit and 64-bit ARM both
        // give "ARM", and unknown targets give "other".
        return "x86-64";
       #elif defined(__i386__) || defined(_M_IX86)
        return "x86";
       #elif defined(__aarch64__) || defined(_M_ARM64) || defined(__arm__) || defined(_M_ARM)
        return "ARM";
       #else
        return "other";
       #endif
    }

    std::vector<std::pair<juce::String, juce::String>> AboutDialog::rows()
    {
        // The project credits itself: it names no person and no company.
        return { { "Plugin", "HexalonV3" },
                 { "Version", "1.0" },
                 { "DSP & Code", "HexalonV3 contributors" },
                 { "GUI", "HexalonV3 contributors" } };
    }

    AboutDialog::AboutDialog (const juce::String& pageAddress)
        : logoImage (juce::ImageFileFormat::loadFrom (BinaryData::temp_binary_data_24, (size_t) BinaryData::temp_binary_data_24Size))
    {
        if (pageAddress.isNotEmpty())
        {
            websiteLink = std::make_unique<WebsiteLink> (juce::URL (pageAddress));
            addAndMakeVisible (*websiteLink);
        }

        setAlwaysOnTop (true);
        // Needed for the panel to receive keyPressed at all, and so Escape can close it.
        setWantsKeyboardFocus (true);
    }

    AboutDialog::~AboutDialog() = default;

    juce::Rectangle<float> AboutDialog::closeBox() const
    {
        // A 45 by 45 corner square inset by 12, a 21-pixel box: at width 400 it spans x 367 to 388
        // and y 12 to 33. Hover, clicks and the cross all use this same box.
        return getLocalBounds().removeFromRight (45).removeFromTop (45).reduced (12).toFloat();
    }

    juce::String AboutDialog::buildLine() const
    {
        return "BUILD: " + buildArch.toUpperCase();
    }

    void AboutDialog::close()
    {
        // Hidden before onClose runs, so the callback already sees the panel hidden.
        setVisible (false);

        if (onClose != nullptr)
            onClose();
    }

    //==============================================================================
    void AboutDialog::mouseMove (const juce::MouseEvent& e)
    {
        const auto hovered = closeBox().contains (e.position);

        // Repaints only when the pointer crosses the close box's edge, not on every move inside
        // it.
        if (hovered != closeHovered)
        {
            closeHovered = hovered;
            repaint();
        }
    }

    void AboutDialog::mouseDown (const juce::MouseEvent& e)
    {
        if (closeBox().contains (e.position))
            close();
    }

    bool AboutDialog::keyPressed (const juce::KeyPress& key)
    {
        // Other keys return false so they pass on to the parent components.
        if (key != juce::KeyPress::escapeKey)
            return false;

        close();
        return true;
    }

    void AboutDialog::visibilityChanged()
    {
        // Escape works as soon as the box is shown.
        if (isVisible())
            grabKeyboardFocus();
    }

    void AboutDialog::parentHierarchyChanged()
    {
        // Also taken when the panel is reparented while visible, where visibilityChanged would not
        // fire.
        if (isVisible())
            grabKeyboardFocus();
    }

    void AboutDialog::resized()
    {
        // A strip along the bottom 40 pixels, inset 20 at the sides and 8 above and below.
        if (websiteLink != nullptr)
            websiteLink->setBounds (getLocalBounds().removeFromBottom (40).reduced (20, 8));
    }

    //==============================================================================
    void AboutDialog::paint (juce::Graphics& g)
    {
        const auto bounds = getLocalBounds().toFloat();
        const auto w = bounds.getWidth();
        const auto h = bounds.getHeight();

        g.fillAll (panelColour);
        g.setColour (panelColour);
        // The rounded panel and the glows below are clipped to it, so nothing spills past the
        // rounded corners.
        g.fillRoundedRectangle (bounds, cornerSize);

        {
            juce::Graphics::ScopedSaveState clip (g);
            juce::Path panel;
            panel.addRoundedRectangle (bounds, cornerSize);
            g.reduceClipRegion (panel);

            // A muted colour of the accent's hue: 40% of its saturation at half brightness.
            const auto glow = juce::Colour::fromHSV (accentColour.getHue(), accentColour.getSaturation() * 0.4f, 0.5f, 1.0f);
            // Three soft glows at fixed fractions of the panel's size, each fading to nothing over
            // its radius in pixels.
            fillGlow (g, bounds, glow, { 0.20f * w, 0.15f * h }, 140.0f, 0x1f);
            fillGlow (g, bounds, glow, { 0.80f * w, 0.30f * h }, 120.0f, 0x1a);
            fillGlow (g, bounds, glow, { 0.50f * w, 0.80f * h }, 150.0f, 0x1a);
        }

        g.setColour (accentColour);
        g.drawRoundedRectangle (bounds.reduced (1.0f), cornerSize, 2.0f);

        const auto centre = closeBox().getCentre();
        g.setColour (closeHovered ? juce::Colours::white : dimTextColour);
        g.drawLine (centre.x - 7.0f, centre.y - 7.0f, centre.x + 7.0f, centre.y + 7.0f, 2.0f);
        g.drawLine (centre.x + 7.0f, centre.y - 7.0f, centre.x - 7.0f, centre.y + 7.0f, 2.0f);

        if (logoImage.isValid())
        {
            g.setOpacity (1.0f);
            // Scaled to 32 pixels tall with its aspect kept: a 200 by 100 image is drawn 64 wide,
            // centred, at y 22.
            const auto logoWidth = (float) logoImage.getWidth() * 32.0f / (float) logoImage.getHeight();
            g.drawImage (logoImage, (int) ((w - logoWidth) / 2.0f), 22, (int) logoWidth, 32,
                         0, 0, logoImage.getWidth(), logoImage.getHeight());
        }

        g.setColour (accentColour.withAlpha ((juce::uint8) 0x33));
        g.drawLine (25.0f, 64.0f, w - 25.0f, 64.0f, 1.0f);

        const auto labelFont = juce::Font (11.0f, juce::Font::bold).withExtraKerningFactor (0.14f);
        const auto valueFont = juce::Font (13.0f, juce::Font::bold).withExtraKerningFactor (0.06f);
        auto y = 78;

        // Rows start at y 78 and step 26 pixels: labels in a 100-pixel column at x 30, values from
        // x 135. With four rows the loop leaves y at 182.
        for (const auto& [label, value] : rows())
        {
            g.setFont (labelFont);
            g.setColour (dimTextColour);
            g.drawText (label.toUpperCase(), 30, y, 100, 22, juce::Justification::left, true);

            g.setFont (valueFont);
            g.setColour (juce::Colours::white);
            g.drawText (value, 135, y, 200, 22, juce::Justification::left, true);

            y += 22 + 4;
        }

        y += 4;
        g.setFont (labelFont);
        g.setColour (juce::Colour (0xff666666));
        // Four pixels below the last row, 186 with four rows.
        g.drawText (buildLine(), 30, y, 250, 22, juce::Justification::left, true);
    }
} // namespace palvane::license
