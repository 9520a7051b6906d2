/*
 * Renders the faceplate artwork in software, and each picture is named after a numbered resource
 * file. The pictures are a vertical filmstrip per knob, two-frame switch strips, a meter needle
 * strip, the background and the logo. One table of knob designs drives both the strips and the
 * scales and names printed on the background. The same needle-angle functions place both the
 * needle frames and the meter marks, so pictures and scales agree. renderPreview puts the rendered
 * files together at one knob position, in the window layout. Nothing depends on the clock, so
 * every run draws the same pixels.
 */
#include "Artwork.h"

#include "StrokeFont.h"

#include <cmath>

namespace
{
    using juce::Colour;
    namespace Colours = juce::Colours;
    using juce::Point;
    using juce::Rectangle;

    //==============================================================================
    // Window geometry. Control bounds are the editor's base layout (900 x 506);
    // the background picture is drawn from base y 78 down to 466.
    constexpr float backgroundTop = 78.0f;
    // Background picture size in pixels; the height is 466 - 78, the span of the window it covers.
    constexpr int backgroundWidth = 900;
    constexpr int backgroundHeight = 388;

    // Moves window coordinates into the background picture, whose row 0 is window row 78, so a
    // control at window y 337 lands at y 259.
    Rectangle<float> onBackground (Rectangle<float> windowBounds)
    {
        return windowBounds.translated (0.0f, -backgroundTop);
    }

    // Palette: dark anodised faceplate, warm silkscreen, amber lamps.
    const Colour panelTop { 0xff2c2d31 };
    const Colour panelBottom { 0xff1d1e21 };
    const Colour silkscreen { 0xffe6e0d0 };
    const Colour silkscreenDim { 0xffa9a498 };
    const Colour amber { 0xffffb43c };
    const Colour knobCream { 0xfff0e8d6 };
    const Colour meterInk { 0xff241d16 };

    // Cap height of the smallest lettering, in base pixels: 4 pixels in a
    // window at half size is as small as a scale number can be and be read.
    constexpr float smallestLettering = 8.0f;

    float radians (float degrees) { return juce::degreesToRadians (degrees); }

    /** A point at a JUCE angle (clockwise from 12 o'clock). */
    Point<float> polar (Point<float> centre, float radius, float angleRadians)
    {
        return centre.getPointOnCircumference (radius, angleRadians);
    }

    // Cleared on creation and held as a software image, so the pixels come from JUCE's software
    // renderer alone.
    juce::Image newImage (int width, int height, bool withAlpha = true)
    {
        return juce::Image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true,
                            juce::SoftwareImageType());
    }

    /** Deterministic noise for the brushed finish; no seeds from the clock. */
    struct Lcg
    {
        juce::uint32 state;

        float next()
        {
            // A 32-bit linear congruential step that wraps modulo 2^32. The top 24 bits divided by
            // 2^24 give a float in [0, 1).
            state = state * 1664525u + 1013904223u;
            return (float) (state >> 8) / (float) (1u << 24);
        }
    };

    //==============================================================================
    // Knobs

    enum class KnobShape
    {
        round,
        pointer
    };

    struct ScaleLabel
    {
        float position; // 0 at the range minimum, 1 at the maximum
        juce::String text;
    };

    struct KnobDesign
    {
        // Number in the file name the strip is saved under.
        int resource;
        juce::String name, unit;
        Rectangle<float> bounds; // base bounds in the window
        // Frames in the strip; the stepped selectors have one per position.
        int frames;
        // Pointer angles at the two range ends, in degrees clockwise from 12 o'clock.
        float startDegrees, endDegrees;
        KnobShape shape;
        int ticks; // evenly spread ticks over the travel; stepped knobs tick each step
        std::vector<ScaleLabel> labels;

        // Knob cells are square, so the width is also the height of one frame.
        int size() const { return (int) bounds.getWidth(); }
        // The 117-pixel knobs count as large and the 60-pixel ones as small.
        bool isLarge() const { return size() > 80; }

        // Linear in position, so for -150 to 150 a position of 0.5 gives 0 degrees, pointing
        // straight up.
        float angleAt (float position) const
        {
            return radians (startDegrees + (endDegrees - startDegrees) * position);
        }
    };

    // Spreads labels evenly from 0 to 1: four texts sit at 0, 1/3, 2/3 and 1, one per selector
    // step.
    std::vector<ScaleLabel> steppedLabels (std::initializer_list<const char*> texts)
    {
        std::vector<ScaleLabel> labels;
        auto last = (float) texts.size() - 1.0f;
        float index = 0.0f;

        for (auto* text : texts)
            labels.push_back ({ index++ / last, text });

        return labels;
    }

    // The fields are, in order: resource number, name, unit, window bounds, frames, start and end
    // angle, shape, tick count and labels. Label positions are fractions of travel. THRESHOLD runs
    // from +10 to -24 dB, 34 dB in all, so 0 dB sits at 10/34. INPUT and MAKEUP span 72 dB from
    // -48, which puts 0 dB at 48/72 and -24 at 1/3.
    const std::vector<KnobDesign>& knobDesigns()
    {
        // Continuous knobs turn through 300 degrees. The stepped selectors spread
        // their positions evenly; frame k of every strip sits at position k / (F - 1).
        static const std::vector<KnobDesign> designs {
            // MIX is the dry share: 0 is all processed, 100 all dry. Its ends say
            // so in words, so turning it up is never mistaken for more effect.
            { 7, "MIX", "DRY %", { 84, 337, 60, 60 }, 129, -150, 150, KnobShape::round, 11, { { 0.0f, "WET" }, { 0.5f, "50" }, { 1.0f, "DRY" } } },
            { 3, "INPUT", "dB", { 149, 337, 60, 60 }, 129, -150, 150, KnobShape::round, 7, { { 0.0f, "-48" }, { 48.0f / 72.0f, "0" }, { 1.0f, "+24" } } },
            { 10, "THRESHOLD", "dB", { 242, 290, 117, 117 }, 129, -150, 150, KnobShape::round, 18, { { 0.0f, "+10" }, { 10.0f / 34.0f, "0" }, { 20.0f / 34.0f, "-10" }, { 1.0f, "-24" } } },
            { 9, "RATIO", "", { 355, 290, 117, 117 }, 4, -60, 60, KnobShape::pointer, 4, steppedLabels ({ "2", "4", "10", "100" }) },
            { 0, "ATTACK", "ms", { 475, 290, 117, 117 }, 6, -110, 110, KnobShape::pointer, 6, steppedLabels ({ ".1", ".3", "1", "3", "10", "30" }) },
            { 11, "RELEASE", "s", { 592, 290, 117, 117 }, 6, -110, 110, KnobShape::pointer, 6, steppedLabels ({ ".1", ".3", ".6", "1.2", "2.4", "AUTO" }) },
            { 6, "MAKEUP", "dB", { 710, 290, 117, 117 }, 129, -150, 150, KnobShape::round, 13, { { 0.0f, "-48" }, { 1.0f / 3.0f, "-24" }, { 2.0f / 3.0f, "0" }, { 1.0f, "+24" } } },
            { 1, "SC HPF", "Hz", { 681, 182, 60, 60 }, 5, -120, 120, KnobShape::pointer, 5, steppedLabels ({ "30", "60", "105", "125", "185" }) },
            { 4, "LIFT", "dB", { 756, 182, 60, 60 }, 129, -150, 150, KnobShape::round, 11, { { 0.0f, "0" }, { 0.5f, "+3.5" }, { 1.0f, "+6" } } },
        };

        // Built once on first call and shared by the strips, the background scales and the
        // preview.
        return designs;
    }

    void fillSoftShadow (juce::Graphics& g, const juce::Path& shape, Point<float> offset, float spread, float strength)
    {
        // A few widening, faint copies read as a soft contact shadow.
        for (int i = 0; i < 4; ++i)
        {
            // Copy i grows by i/3 of the spread and fades as strength / (1 + i). With strength 0.3
            // the four copies get alpha 0.3, 0.15, 0.1 and 0.075, laid over each other so the
            // shadow is darkest near the shape.
            auto grow = spread * (float) i / 3.0f;
            auto bounds = shape.getBounds();
            // One uniform scale, taken from the width alone, about the shape's centre; jmax keeps
            // a zero-width path from dividing by zero.
            auto scale = (bounds.getWidth() + grow * 2.0f) / juce::jmax (1.0f, bounds.getWidth());
            auto transform = juce::AffineTransform::scale (scale, scale, bounds.getCentreX(), bounds.getCentreY())
                                 .translated (offset);
            g.setColour (juce::Colours::black.withAlpha (strength / (1.0f + (float) i)));
            g.fillPath (shape, transform);
        }
    }

    void drawKnurling (juce::Graphics& g, Point<float> c, float inner, float outer, float angle, int count, float width)
    {
        g.setColour (juce::Colours::black.withAlpha (0.45f));

        for (int i = 0; i < count; ++i)
        {
            // The grooves are spaced evenly round the full circle, starting at the pointer angle
            // so they turn with the knob.
            auto a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) count;
            g.drawLine ({ polar (c, inner, a), polar (c, outer, a) }, width);
        }
    }

    /** The round knob: knurled skirt, black body, concave face and a cream
        pointer line. Light comes from above and stays put; only the skirt
        grooves and the pointer turn. */
    void drawRoundKnob (juce::Graphics& g, Point<float> c, float r, float angle)
    {
        juce::Path disc;
        disc.addEllipse (Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c));
        // The shadow is offset down and slightly right, away from the light above.
        fillSoftShadow (g, disc, { r * 0.04f, r * 0.1f }, r * 0.12f, 0.3f);

        auto circle = [c] (float radius) { return Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (c); };

        // Skirt
        g.setGradientFill ({ Colour (0xff4a4b51), c.x, c.y - r, Colour (0xff141518), c.x, c.y + r, false });
        g.fillEllipse (circle (r));
        // Grooves fill the outer 16% of the radius, and their width scales with the knob but never
        // drops below 0.7 px.
        drawKnurling (g, c, r * 0.84f, r, angle, 40, juce::jmax (0.7f, r * 0.03f));
        g.setGradientFill ({ Colours::white.withAlpha (0.28f), c.x, c.y - r, Colours::white.withAlpha (0.0f), c.x, c.y + r * 0.2f, false });
        g.drawEllipse (circle (r - 0.5f), 1.0f);

        // Skirt index mark
        g.setColour (knobCream.withAlpha (0.9f));
        // A short cream mark on the skirt at the pointer angle, from 86% to 99% of the radius.
        g.drawLine ({ polar (c, r * 0.86f, angle), polar (c, r * 0.99f, angle) }, juce::jmax (1.2f, r * 0.055f));

        // Body
        auto body = r * 0.8f;
        g.setGradientFill ({ Colour (0xff34353b), c.x, c.y - body, Colour (0xff0a0a0c), c.x, c.y + body, false });
        g.fillEllipse (circle (body));
        g.setGradientFill ({ Colours::white.withAlpha (0.32f), c.x, c.y - body, Colours::white.withAlpha (0.0f), c.x, c.y, false });
        g.drawEllipse (circle (body - 0.5f), 1.0f);

        // Concave face: darker at the top, catching light at the bottom
        auto face = r * 0.64f;
        g.setGradientFill ({ Colour (0xff121315), c.x, c.y - face, Colour (0xff2d2e33), c.x, c.y + face, false });
        g.fillEllipse (circle (face));
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawEllipse (circle (face), juce::jmax (0.8f, r * 0.025f));

        // Pointer
        juce::Line<float> pointer (polar (c, r * 0.18f, angle), polar (c, r * 0.76f, angle));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // A dark line under the cream stroke, reaching half a pixel past its start, outlines the
        // pointer against the face.
        g.drawLine (pointer.withShortenedStart (-0.5f), juce::jmax (2.0f, r * 0.1f));
        juce::Path line;
        line.startNewSubPath (pointer.getStart());
        line.lineTo (pointer.getEnd());
        g.setColour (knobCream);
        g.strokePath (line, juce::PathStrokeType (juce::jmax (1.6f, r * 0.07f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    /** The stepped selector: a bakelite bar ("chicken head") over a round skirt. */
    void drawPointerKnob (juce::Graphics& g, Point<float> c, float r, float angle)
    {
        // The bar is built pointing up about the origin, then rotated and moved to the centre, so
        // one shape serves every step.
        auto rotate = juce::AffineTransform::rotation (angle).translated (c);

        // The bar, pointing up before rotation: a narrow tip, a rounded tail.
        juce::Path bar;
        bar.startNewSubPath (-r * 0.07f, -r);
        bar.lineTo (r * 0.07f, -r);
        bar.lineTo (r * 0.25f, r * 0.12f);
        // The arc from 90 to 270 degrees runs round the bottom, from the right flank back to the
        // left, closing the rounded tail.
        bar.addCentredArc (0.0f, r * 0.12f, r * 0.25f, r * 0.25f, 0.0f, radians (90.0f), radians (270.0f));
        bar.closeSubPath();
        bar = bar.createPathWithRoundedCorners (r * 0.06f);
        bar.applyTransform (rotate);

        auto skirtRadius = r * 0.62f;
        juce::Path skirt;
        skirt.addEllipse (Rectangle<float> (skirtRadius * 2.0f, skirtRadius * 2.0f).withCentre (c));

        // Skirt and bar cast one shadow together, so it follows the bar as it turns.
        juce::Path outline (skirt);
        outline.addPath (bar);
        fillSoftShadow (g, outline, { r * 0.04f, r * 0.09f }, r * 0.08f, 0.3f);

        // Skirt
        g.setGradientFill ({ Colour (0xff45464c), c.x, c.y - skirtRadius, Colour (0xff121316), c.x, c.y + skirtRadius, false });
        g.fillPath (skirt);
        drawKnurling (g, c, skirtRadius * 0.82f, skirtRadius, angle, 36, juce::jmax (0.7f, r * 0.025f));
        g.setGradientFill ({ Colours::white.withAlpha (0.25f), c.x, c.y - skirtRadius, Colours::white.withAlpha (0.0f), c.x, c.y + skirtRadius * 0.3f, false });
        g.strokePath (skirt, juce::PathStrokeType (1.0f));

        // Bar, lit from above whichever way it points
        auto bounds = outline.getBounds();
        // The gradient ends come from the rotated outline's bounds, not the bar's own axis, so its
        // dark end is always at the bottom.
        g.setGradientFill ({ Colour (0xff3c3d43), c.x, bounds.getY(), Colour (0xff0c0c0e), c.x, bounds.getBottom(), false });
        g.fillPath (bar);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.strokePath (bar, juce::PathStrokeType (juce::jmax (0.8f, r * 0.02f)));
        g.setGradientFill ({ Colours::white.withAlpha (0.22f), c.x, bounds.getY(), Colours::white.withAlpha (0.02f), c.x, bounds.getBottom(), false });
        g.strokePath (bar, juce::PathStrokeType (juce::jmax (0.6f, r * 0.015f)), juce::AffineTransform::translation (0.0f, 0.6f));

        // Inlaid index line
        juce::Path line;
        line.startNewSubPath (polar (c, r * 0.15f, angle));
        line.lineTo (polar (c, r * 0.9f, angle));
        g.setColour (knobCream);
        g.strokePath (line, juce::PathStrokeType (juce::jmax (1.5f, r * 0.06f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // Centre cap
        auto cap = r * 0.14f;
        g.setGradientFill ({ Colour (0xff505157), c.x, c.y - cap, Colour (0xff18191b), c.x, c.y + cap, false });
        g.fillEllipse (Rectangle<float> (cap * 2.0f, cap * 2.0f).withCentre (c));
    }

    // The centre of the cell. Round knobs get radius 36 in a 117 cell or 20.5 in a 60 cell, and
    // bar knobs 39 or 23, leaving margin for the shadow.
    void drawKnobFrame (juce::Graphics& g, const KnobDesign& design, float angle)
    {
        auto s = (float) design.size();
        Point<float> c (s * 0.5f, s * 0.5f);

        if (design.shape == KnobShape::round)
            drawRoundKnob (g, c, design.isLarge() ? 36.0f : 20.5f, angle);
        else
            drawPointerKnob (g, c, design.isLarge() ? 39.0f : 23.0f, angle);
    }

    juce::Image renderKnobStrip (const KnobDesign& design)
    {
        auto s = design.size();
        // Frames stack downwards, with frame k occupying rows k * s up to (k + 1) * s.
        auto strip = newImage (s, s * design.frames);
        juce::Graphics g (strip);

        for (int frame = 0; frame < design.frames; ++frame)
        {
            // setOrigin is relative, so restoring the state each frame keeps the offsets from
            // adding up. The clip keeps each frame's shadow out of its neighbours.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin ({ 0, frame * s });
            g.reduceClipRegion (0, 0, s, s);
            // Frame k shows position k / (frames - 1), so a 129-frame strip covers 300 degrees in
            // 128 steps of about 2.34 degrees.
            drawKnobFrame (g, design, design.angleAt ((float) frame / (float) (design.frames - 1)));
        }

        return strip;
    }

    void drawKnobScale (juce::Graphics& g, const KnobDesign& design)
    {
        auto area = onBackground (design.bounds);
        auto c = area.getCentre();
        auto large = design.isLarge();
        // The large selectors keep their scale close, so that neighbouring
        // knobs' labels stay clearly apart (ATTACK's "30" from RELEASE's ".1").
        auto closeScale = large && design.shape == KnobShape::pointer;
        // Radii are measured from the knob centre in background pixels. The knob itself reaches 36
        // or 39 px on a large cell, so the ticks start just beyond it.
        auto tickInner = closeScale ? 40.5f : (large ? 41.5f : 23.5f);
        auto tickOuter = closeScale ? 43.5f : (large ? 46.5f : 28.0f);
        auto labelRadius = closeScale ? 49.0f : (large ? 52.5f : 33.0f);

        Lettering numbers;
        numbers.capHeight = smallestLettering;
        numbers.tracking = 0.22f;
        numbers.weight = 0.14f;

        // Labels match ticks within 0.001, because the label at 10/34 and tick 5/17 come from
        // different divisions.
        auto isLabelled = [&design] (float position)
        {
            for (auto& label : design.labels)
                if (std::abs (label.position - position) < 0.001f)
                    return true;
            return false;
        };

        for (int i = 0; i < design.ticks; ++i)
        {
            // Ticks divide the travel evenly. THRESHOLD's 18 ticks make 17 steps of 2 dB, and its
            // labels at 10/34 and 20/34 fall on ticks 5 and 10.
            auto position = (float) i / (float) (design.ticks - 1);
            auto angle = design.angleAt (position);
            // Labelled ticks and every selector step are drawn long and bright. The rest are
            // shorter by 2 px on large knobs or 1.5 px on small ones, and dimmer.
            auto major = isLabelled (position) || design.shape == KnobShape::pointer;
            g.setColour (major ? silkscreen : silkscreenDim);
            g.drawLine ({ polar (c, tickInner, angle), polar (c, major ? tickOuter : tickOuter - (large ? 2.0f : 1.5f), angle) },
                        major ? 1.3f : 0.9f);
        }

        for (auto& label : design.labels)
        {
            auto angle = design.angleAt (label.position);

            // The small knobs sit close together: their end labels go right
            // under the end ticks, not out to the side towards the next
            // knob's scale.
            if (! large && std::abs (angle) > radians (120.0f))
            {
                // The continuous small knobs end at ±150 degrees, beyond the 120-degree test, so
                // their end labels hang below the outer end of the end tick.
                auto tickEnd = polar (c, tickOuter, angle);
                drawLettering (g, label.text, tickEnd.x, tickEnd.y + numbers.capHeight * 0.5f + 2.5f, numbers);
                continue;
            }

            // Keep wide labels clear of the ticks at the sides.
            auto halfWidth = StrokeFont::textWidth (label.text, numbers.tracking) * numbers.capHeight * 0.5f;
            // A label moves outwards by 85% of half its width times |sin angle|. At the top it
            // stays at labelRadius, and at the sides it moves out most, so its inner edge clears
            // the ticks.
            auto radius = labelRadius + halfWidth * std::abs (std::sin (angle)) * 0.85f;
            auto at = polar (c, radius, angle);
            drawLettering (g, label.text, at.x, at.y, numbers);
        }
    }

    //==============================================================================
    // Switches

    void drawLamp (juce::Graphics& g, Rectangle<float> lens, bool on)
    {
        // A corner radius of half the shorter side makes the lens a pill shape.
        auto corner = juce::jmin (lens.getWidth(), lens.getHeight()) * 0.5f;

        if (on)
        {
            // The glow reaches 1.6 lens heights beyond the lens on every side and fades radially
            // until it is clear at its top edge.
            auto glow = lens.expanded (lens.getHeight() * 1.6f, lens.getHeight() * 1.6f);
            g.setGradientFill ({ amber.withAlpha (0.45f), lens.getCentreX(), lens.getCentreY(),
                                 amber.withAlpha (0.0f), lens.getCentreX(), glow.getY(), true });
            g.fillEllipse (glow);
            g.setGradientFill ({ Colour (0xffffe7b0), lens.getCentreX(), lens.getY(),
                                 Colour (0xffff9a1c), lens.getCentreX(), lens.getBottom(), false });
        }
        else
        {
            g.setGradientFill ({ Colour (0xff4a3515), lens.getCentreX(), lens.getY(),
                                 Colour (0xff22180b), lens.getCentreX(), lens.getBottom(), false });
        }

        g.fillRoundedRectangle (lens, corner);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawRoundedRectangle (lens.expanded (0.5f), corner + 0.5f, 1.0f);

        // Specular highlight on the lens
        g.setColour (juce::Colours::white.withAlpha (on ? 0.55f : 0.18f));
        // A thin strip near the top of the lens, 22% of its height, brighter when lit.
        g.fillRoundedRectangle (lens.reduced (lens.getWidth() * 0.18f, lens.getHeight() * 0.2f)
                                    .withHeight (lens.getHeight() * 0.22f),
                                corner * 0.4f);
    }

    /** Illuminated push button: a recessed bezel, a cap that sinks when on,
        and an amber lens that lights. */
    void drawLampButton (juce::Graphics& g, Rectangle<float> frame, bool on)
    {
        auto bezel = frame.reduced (1.0f);
        g.setColour (Colour (0xff0c0d0e));
        g.fillRoundedRectangle (bezel, 4.0f);
        g.setGradientFill ({ Colours::white.withAlpha (0.0f), 0.0f, bezel.getY(), Colours::white.withAlpha (0.16f), 0.0f, bezel.getBottom(), false });
        g.drawRoundedRectangle (bezel.reduced (0.5f), 4.0f, 1.0f);

        auto cap = bezel.reduced (2.5f);

        // When on, the cap sits 0.8 px lower and slightly smaller, as if pressed in. When off, it
        // stands proud and casts a shadow instead.
        if (on)
            cap = cap.translated (0.0f, 0.8f).reduced (0.4f);
        else
            fillSoftShadow (g, [&cap] { juce::Path p; p.addRoundedRectangle (cap, 3.0f); return p; }(), { 0.0f, 1.2f }, 0.8f, 0.35f);

        g.setGradientFill ({ on ? Colour (0xff313237) : Colour (0xff4a4b51), 0.0f, cap.getY(),
                             on ? Colour (0xff1e1f22) : Colour (0xff26272b), 0.0f, cap.getBottom(), false });
        g.fillRoundedRectangle (cap, 3.0f);
        g.setColour (juce::Colours::white.withAlpha (on ? 0.08f : 0.2f));
        g.drawHorizontalLine ((int) cap.getY() + 1, cap.getX() + 3.0f, cap.getRight() - 3.0f);

        // The lens is 60% of the cap width and about a quarter of its height, never under 4 px.
        auto lens = cap.reduced (cap.getWidth() * 0.2f, 0.0f).withSizeKeepingCentre (cap.getWidth() * 0.6f, juce::jmax (4.0f, cap.getHeight() * 0.26f));
        drawLamp (g, lens, on);
    }

    /** Bat-handle toggle with a status lamp: lever up and lamp lit when on. */
    void drawToggleSwitch (juce::Graphics& g, Rectangle<float> frame, bool on)
    {
        auto cx = frame.getCentreX();
        // Positions are fixed for the 37 x 52 cell: lamp centred at y 7.5, pivot at 32, and lever
        // tip at 17 when on or 47 when off.
        drawLamp (g, Rectangle<float> (7.0f, 7.0f).withCentre ({ cx, frame.getY() + 7.5f }), on);

        Point<float> pivot (cx, frame.getY() + 32.0f);

        // Mounting plate and hex nut
        auto plate = Rectangle<float> (24.0f, 30.0f).withCentre (pivot);
        g.setGradientFill ({ Colour (0xff3a3b40), 0.0f, plate.getY(), Colour (0xff18191b), 0.0f, plate.getBottom(), false });
        g.fillRoundedRectangle (plate, 3.0f);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawRoundedRectangle (plate.expanded (0.5f), 3.5f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawHorizontalLine ((int) plate.getY() + 1, plate.getX() + 2.0f, plate.getRight() - 2.0f);

        juce::Path nut;
        // A hexagonal nut of radius 9.5, turned 30 degrees.
        nut.addPolygon (pivot, 6, 9.5f, radians (30.0f));
        fillSoftShadow (g, nut, { 0.5f, 1.5f }, 1.0f, 0.35f);
        g.setGradientFill ({ Colour (0xffd3d5da), pivot.x - 6.0f, pivot.y - 8.0f, Colour (0xff484a4f), pivot.x + 6.0f, pivot.y + 8.0f, false });
        g.fillPath (nut);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.strokePath (nut, juce::PathStrokeType (0.8f));

        // Collar
        g.setGradientFill ({ Colour (0xff2a2b2f), pivot.x, pivot.y - 5.5f, Colour (0xff8d9096), pivot.x, pivot.y + 5.5f, false });
        g.fillEllipse (Rectangle<float> (11.0f, 11.0f).withCentre (pivot));

        // Lever, tapering towards its ball end
        auto tip = Point<float> (cx, on ? frame.getY() + 17.0f : frame.getY() + 47.0f);
        juce::Path lever;
        lever.startNewSubPath (pivot.x - 3.2f, pivot.y);
        lever.lineTo (pivot.x + 3.2f, pivot.y);
        lever.lineTo (tip.x + 2.1f, tip.y);
        lever.lineTo (tip.x - 2.1f, tip.y);
        lever.closeSubPath();
        fillSoftShadow (g, lever, { 1.4f, 2.2f }, 0.6f, 0.3f);
        // A horizontal gradient across the lever, brightest 40% of the way from its left edge, so
        // it reads as a rounded metal bar.
        juce::ColourGradient chrome (Colour (0xff5d5f64), cx - 3.2f, 0.0f, Colour (0xff55575c), cx + 3.2f, 0.0f, false);
        chrome.addColour (0.4, Colour (0xfff2f3f5));
        g.setGradientFill (chrome);
        g.fillPath (lever);

        // Ball end
        auto ball = Rectangle<float> (8.5f, 8.5f).withCentre (tip);
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        g.fillEllipse (ball.translated (1.2f, 1.8f));
        g.setGradientFill ({ Colour (0xffffffff), tip.x - 1.8f, tip.y - 2.0f, Colour (0xff505257), tip.x + 4.0f, tip.y + 4.0f, true });
        g.fillEllipse (ball);
    }

    // Two frames side by side, off at x 0 and on at x frameWidth; renderPreview picks one half or
    // the other.
    juce::Image renderSwitchStrip (int frameWidth, int frameHeight, bool toggle)
    {
        auto image = newImage (frameWidth * 2, frameHeight);
        juce::Graphics g (image);

        for (int on = 0; on < 2; ++on)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin ({ on * frameWidth, 0 });
            g.reduceClipRegion (0, 0, frameWidth, frameHeight);
            Rectangle<float> frame (0.0f, 0.0f, (float) frameWidth, (float) frameHeight);

            if (toggle)
                drawToggleSwitch (g, frame, on == 1);
            else
                drawLampButton (g, frame, on == 1);
        }

        return image;
    }

    //==============================================================================
    // Gain-reduction meters

    constexpr int needleWidth = 130;
    constexpr int needleHeight = 56;
    constexpr int needleStripFrames = 130;   // the last frame is never shown by the editor
    // Frames 0 to 128 sweep the needle. renderNeedleStrip draws frame 129 the same as 128, so an
    // index of value * 129 with a value of 1 still shows the end position.
    constexpr int needleReachableFrames = 129;
    // Half the sweep: the needle turns from -42 to +42 degrees about the pivot.
    constexpr float needleSweepDegrees = 42.0f;
    // The pivot lies in needle-frame pixels, 44 px below the bottom of the 56-px frame, so each
    // frame shows only the needle's upper part.
    const Point<float> needlePivot { 65.0f, 100.0f };

    // Meter windows in window pixels, each the size of one needle frame.
    const Rectangle<float> meterWindows[] { { 261, 162, 130, 56 }, { 494, 162, 130, 56 } };

    /** Where the processor parks the needle for a steady gain reduction. */
    float needleValueForReduction (double reductionDb)
    {
        // Turns the reduction into a linear gain offset by 2.15 dB, then maps it through a
        // fifth-order polynomial clamped to 0..1. At 0 dB, g is about 0.78 and the result is about
        // 0.74.
        auto g = std::pow (10.0, (-reductionDb - 2.15) / 20.0);
        auto p = 0.000265126 + 0.3941142 * g + 1.47376 * g * g - 2.784559 * std::pow (g, 3.0)
               + 3.744436 * std::pow (g, 4.0) - 1.828593 * std::pow (g, 5.0);
        return (float) juce::jlimit (0.0, 1.0, p);
    }

    /** Needle angle for a frame position 0..128: frame 0 full left, 128 full right. */
    float needleAngle (float framePosition)
    {
        // Linear over the reachable frames: frame 0 gives -42 degrees, 64 gives 0 and 128 gives
        // +42.
        return radians (-needleSweepDegrees + 2.0f * needleSweepDegrees * framePosition / (float) (needleReachableFrames - 1));
    }

    /** The scale mark for a value sits where the frames showing it point. */
    float needleAngleForValue (float value)
    {
        // The value times 129, less half a frame, clamped to 0..128. So 0.5 maps to frame 64,
        // pointing straight up, and 1 maps to 128.5, which is held at 128.
        return needleAngle (juce::jlimit (0.0f, 128.0f, value * (float) needleReachableFrames - 0.5f));
    }

    juce::Image renderNeedleStrip()
    {
        auto strip = newImage (needleWidth, needleHeight * needleStripFrames);
        juce::Graphics g (strip);

        for (int frame = 0; frame < needleStripFrames; ++frame)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin ({ 0, frame * needleHeight });
            g.reduceClipRegion (0, 0, needleWidth, needleHeight);

            // Frame 129 is clamped to 128 and so repeats the last reachable angle.
            auto angle = needleAngle ((float) juce::jmin (frame, needleReachableFrames - 1));
            juce::Path needle;
            // The needle shape runs from radius 38 to 85 above the origin, 2.2 px wide at the base
            // and 0.9 at the tip, before being rotated and moved to the pivot.
            needle.startNewSubPath (-1.1f, -38.0f);
            needle.lineTo (1.1f, -38.0f);
            needle.lineTo (0.45f, -85.0f);
            needle.lineTo (-0.45f, -85.0f);
            needle.closeSubPath();
            needle.applyTransform (juce::AffineTransform::rotation (angle).translated (needlePivot));

            // Two faint offset copies give the needle a soft shadow on the face.
            g.setColour (juce::Colours::black.withAlpha (0.14f));
            g.fillPath (needle, juce::AffineTransform::translation (1.6f, 2.2f));
            g.setColour (juce::Colours::black.withAlpha (0.1f));
            g.fillPath (needle, juce::AffineTransform::translation (2.4f, 3.2f));
            g.setColour (Colour (0xff17130f));
            g.fillPath (needle);
        }

        return strip;
    }

    void drawMeterFace (juce::Graphics& g, Rectangle<float> window)
    {
        // Bezel
        auto bezel = window.expanded (7.0f);
        g.setGradientFill ({ Colour (0xff45464c), 0.0f, bezel.getY(), Colour (0xff141517), 0.0f, bezel.getBottom(), false });
        g.fillRoundedRectangle (bezel, 7.0f);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.drawRoundedRectangle (bezel.expanded (0.5f), 7.5f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.drawHorizontalLine ((int) bezel.getY() + 1, bezel.getX() + 6.0f, bezel.getRight() - 6.0f);
        g.setColour (Colour (0xff070708));
        // A dark gap 2 px wide between the bezel and the face.
        g.fillRoundedRectangle (window.expanded (2.0f), 3.0f);

        // Backlit face
        g.setGradientFill ({ Colour (0xfff7e4b4), 0.0f, window.getY(), Colour (0xffe2bf72), 0.0f, window.getBottom(), false });
        g.fillRect (window);
        auto pivot = window.getPosition() + needlePivot;
        // A radial shade centred just below the window's bottom edge, strongest at its top-left
        // corner, darkens the face towards its edges.
        g.setGradientFill ({ juce::Colours::black.withAlpha (0.0f), pivot.x, pivot.y - 40.0f,
                             juce::Colours::black.withAlpha (0.28f), window.getX(), window.getY(), true });
        g.fillRect (window);

        // Scale
        juce::Path arc;
        // The scale arc runs between the needle's two end angles, 80 px from the pivot.
        arc.addCentredArc (pivot.x, pivot.y, 80.0f, 80.0f, 0.0f, needleAngle (0.0f), needleAngle (128.0f), true);
        g.setColour (meterInk);
        g.strokePath (arc, juce::PathStrokeType (1.0f));

        // Past 0 dB the needle never goes: mark it as the rest zone.
        juce::Path rest;
        // The red zone runs from the 0 dB mark out to full right.
        rest.addCentredArc (pivot.x, pivot.y, 82.0f, 82.0f, 0.0f, needleAngleForValue (needleValueForReduction (0.0)), needleAngle (128.0f), true);
        g.setColour (Colour (0xffb0321f));
        g.strokePath (rest, juce::PathStrokeType (3.0f));

        Lettering numbers;
        numbers.capHeight = smallestLettering;
        numbers.tracking = 0.2f;
        numbers.weight = 0.15f;
        numbers.colour = meterInk;
        numbers.shadow = false;

        struct Mark { double reductionDb; const char* label; };
        // Marks without a label become short minor ticks.
        const Mark marks[] { { 0, "0" }, { 1, "1" }, { 2, nullptr }, { 3, "3" }, { 4, nullptr }, { 5, nullptr },
                             { 6, "6" }, { 8, nullptr }, { 10, "10" }, { 15, nullptr }, { 20, "20" } };

        for (auto& mark : marks)
        {
            // Each mark goes through the same value-to-frame mapping as the needle strip, so it
            // lines up with the frame shown for that reduction.
            auto angle = needleAngleForValue (needleValueForReduction (mark.reductionDb));
            auto major = mark.label != nullptr;
            g.setColour (meterInk);
            g.drawLine ({ polar (pivot, 80.0f, angle), polar (pivot, major ? 87.0f : 85.0f, angle) }, major ? 1.3f : 0.9f);

            if (major)
            {
                auto at = polar (pivot, 92.5f, angle);
                drawLettering (g, mark.label, at.x, at.y, numbers);
            }
        }

        Lettering legend = numbers;
        legend.tracking = 0.3f;
        drawLettering (g, "GR dB", window.getCentreX(), window.getY() + 42.0f, legend);

        // Glass: a shade under the bezel's top edge
        g.setGradientFill ({ juce::Colours::black.withAlpha (0.35f), 0.0f, window.getY(), juce::Colours::black.withAlpha (0.0f), 0.0f, window.getY() + 9.0f, false });
        // The shade covers the top 9 px of the face only.
        g.fillRect (window.withHeight (9.0f));
    }

    //==============================================================================
    // Background

    void drawScrew (juce::Graphics& g, Point<float> c, float slotAngle)
    {
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (Rectangle<float> (13.0f, 13.0f).withCentre (c.translated (0.0f, 0.5f)));
        g.setGradientFill ({ Colour (0xffa4a6ab), c.x - 3.0f, c.y - 4.0f, Colour (0xff3d3f43), c.x + 4.0f, c.y + 5.0f, false });
        g.fillEllipse (Rectangle<float> (11.0f, 11.0f).withCentre (c));
        g.setColour (Colour (0xff1a1b1d));
        // The screw slot is a line through the centre, 4.2 px out each way, at the given angle.
        g.drawLine ({ polar (c, 4.2f, slotAngle), polar (c, 4.2f, slotAngle + juce::MathConstants<float>::pi) }, 1.5f);
    }

    void drawSectionFrame (juce::Graphics& g, Rectangle<float> area, const juce::String& title)
    {
        g.setColour (juce::Colours::black.withAlpha (0.18f));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.drawRoundedRectangle (area, 6.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawRoundedRectangle (area.translated (0.0f, 1.0f), 6.0f, 1.0f);

        if (title.isNotEmpty())
        {
            Lettering heading;
            heading.capHeight = smallestLettering;
            heading.tracking = 0.4f;
            heading.colour = silkscreenDim;
            drawLettering (g, title, area.getCentreX(), area.getY() + 9.0f, heading);
        }
    }

    juce::Image renderBackground()
    {
        // No alpha channel, since the faceplate is opaque over its whole area.
        auto image = newImage (backgroundWidth, backgroundHeight, false);
        juce::Graphics g (image);
        auto w = (float) backgroundWidth;
        auto h = (float) backgroundHeight;

        g.setGradientFill ({ panelTop, 0.0f, 0.0f, panelBottom, 0.0f, h, false });
        g.fillAll();

        // Brushed finish: faint horizontal streaks from a fixed-seed generator.
        Lcg noise { 0x4e58u };
        // Each row gets five streaks, and each streak takes four draws in a fixed order: x from
        // -60 to 840, length 40 to 360, light or dark, and alpha 0.012 to 0.042. Changing the
        // number or order of draws changes every streak after it.
        for (int y = 0; y < backgroundHeight; ++y)
        {
            for (int i = 0; i < 5; ++i)
            {
                auto x = noise.next() * w - 60.0f;
                auto length = 40.0f + noise.next() * 320.0f;
                auto light = noise.next() > 0.5f;
                g.setColour ((light ? juce::Colours::white : juce::Colours::black).withAlpha (0.012f + 0.03f * noise.next()));
                g.fillRect (x, (float) y, length, 1.0f);
            }
        }

        // Faceplate edges
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.fillRect (0.0f, 0.0f, w, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (0.0f, h - 1.0f, w, 1.0f);

        // The four corner screws have their slots at different angles.
        drawScrew (g, { 14.0f, 14.0f }, 0.6f);
        drawScrew (g, { w - 14.0f, 14.0f }, 2.1f);
        drawScrew (g, { 14.0f, h - 14.0f }, 1.2f);
        drawScrew (g, { w - 14.0f, h - 14.0f }, 0.2f);

        // Maker plate, top left
        {
            Lettering brand;
            brand.capHeight = 17.0f;
            brand.tracking = 0.42f;
            brand.weight = 0.11f;
            brand.colour = silkscreen;
            drawLettering (g, "HEXALON", 128.0f, 44.0f, brand);

            Lettering version = brand;
            version.capHeight = 9.0f;
            version.weight = 0.16f;
            version.colour = amber;
            drawLettering (g, "V3", 226.0f, 48.0f, version);

            g.setColour (amber.withAlpha (0.85f));
            g.fillRect (40.0f, 62.0f, 176.0f, 1.5f);

            Lettering subtitle;
            subtitle.capHeight = smallestLettering;
            subtitle.tracking = 0.55f;
            subtitle.colour = silkscreenDim;
            drawLettering (g, "VCA BUS COMPRESSOR", 128.0f, 74.0f, subtitle);
        }

        // Gain-reduction meters
        for (auto& window : meterWindows)
            drawMeterFace (g, onBackground (window));

        Lettering name;
        name.capHeight = 9.0f;
        name.tracking = 0.32f;
        name.weight = 0.13f;

        Lettering small = name;
        small.capHeight = smallestLettering;
        small.tracking = 0.3f;

        Lettering unit = small;
        unit.colour = silkscreenDim;

        // AUTO GAIN toggle between the meters; its frame is the left 37 px of the button.
        {
            // Bounds in window pixels, moved onto the background.
            auto toggle = onBackground ({ 424, 170, 37, 52 });
            drawLettering (g, "AUTO GAIN", toggle.getCentreX(), toggle.getY() - 7.0f, small);
            drawLettering (g, "ON", toggle.getRight() + 12.0f, toggle.getY() + 20.0f, unit);
            drawLettering (g, "OFF", toggle.getRight() + 12.0f, toggle.getY() + 44.0f, unit);
        }

        // Side-chain section: switch, filter and Lift knobs
        {
            auto sideChain = onBackground ({ 713, 140, 62, 31 });
            // The section frame is given directly in background pixels, and its empty title leaves
            // out the heading.
            drawSectionFrame (g, { 664.0f, 36.0f, 168.0f, 158.0f }, {});
            drawLettering (g, "SIDECHAIN", sideChain.getCentreX(), sideChain.getY() - 11.0f, small);
        }

        // TRANS X: its picture covers the top 28 px of the button.
        {
            auto transX = onBackground ({ 82, 296, 52, 28 });
            drawLettering (g, "TRANS X", transX.getCentreX(), transX.getY() - 10.0f, small);
        }

        // Knob scales and names: names of the bottom row share one line.
        for (auto& design : knobDesigns())
        {
            drawKnobScale (g, design);
            auto area = onBackground (design.bounds);
            // Every knob whose bounds start below window y 280 puts its name on background row
            // 340; that is the whole bottom row, including MIX and INPUT. The others place it 18
            // px below their area.
            auto nameY = design.bounds.getY() > 280.0f ? 340.0f : area.getBottom() + 18.0f;
            drawLettering (g, design.name, area.getCentreX(), nameY, design.isLarge() ? name : small);

            if (design.unit.isNotEmpty())
                drawLettering (g, design.unit, area.getCentreX(), nameY + 13.0f, unit);
        }

        return image;
    }

    //==============================================================================
    // Maker logo: a hexagon with the maker's monogram.

    juce::Image renderLogo()
    {
        // A 92 x 86 picture, which renderPreview draws smaller.
        auto image = newImage (92, 86);
        juce::Graphics g (image);
        Point<float> c (46.0f, 43.0f);

        juce::Path hexagon;
        hexagon.addPolygon (c, 6, 38.0f, 0.0f);
        g.setColour (silkscreen);
        g.strokePath (hexagon, juce::PathStrokeType (6.0f, juce::PathStrokeType::mitered));

        juce::Path inner;
        inner.addPolygon (c, 6, 29.0f, 0.0f);
        g.setColour (silkscreen.withAlpha (0.35f));
        g.strokePath (inner, juce::PathStrokeType (1.5f));

        Lettering monogram;
        monogram.capHeight = 22.0f;
        monogram.tracking = 0.1f;
        monogram.weight = 0.15f;
        monogram.colour = silkscreen;
        monogram.shadow = false;
        drawLettering (g, "QW", c.x, c.y, monogram);

        return image;
    }

    juce::String resourceName (int number)
    {
        // Files are named by number alone, so each design's number decides which resource file its
        // strip becomes.
        return "temp_binary_data_" + juce::String (number) + ".png";
    }
} // namespace

// Knob strips come first, in table order, then the three switch strips, the needle strip, the
// background and the logo. The switch cells are 37 x 52 for the toggle, and 62 x 31 and 52 x 28
// for the lamp buttons.
std::vector<ArtworkFile> renderAllArtwork()
{
    std::vector<ArtworkFile> files;

    for (auto& design : knobDesigns())
        files.push_back ({ resourceName (design.resource), renderKnobStrip (design) });

    files.push_back ({ resourceName (2), renderSwitchStrip (37, 52, true) });
    files.push_back ({ resourceName (8), renderSwitchStrip (62, 31, false) });
    files.push_back ({ resourceName (13), renderSwitchStrip (52, 28, false) });
    files.push_back ({ resourceName (18), renderNeedleStrip() });
    files.push_back ({ resourceName (20), renderBackground() });
    files.push_back ({ resourceName (24), renderLogo() });

    return files;
}

juce::Image renderPreview (const std::vector<ArtworkFile>& files, float knobPosition)
{
    // Looks a file up by its resource number, giving an empty image when none matches.
    auto find = [&files] (int number)
    {
        for (auto& file : files)
            if (file.fileName == resourceName (number))
                return file.image;
        return juce::Image();
    };

    auto preview = newImage (900, 506, false);
    juce::Graphics g (preview);
    g.fillAll (Colours::black);
    // The background goes at window row 78, the same offset onBackground takes away.
    g.drawImageAt (find (20), 0, (int) backgroundTop);

    for (auto& design : knobDesigns())
    {
        auto s = design.size();
        // Picks the nearest frame to the position: 0.5 gives frame 64 of a 129-frame strip, and
        // frame 2 of RATIO's 4.
        auto frame = juce::roundToInt (knobPosition * (float) (design.frames - 1));
        g.drawImage (find (design.resource), (int) design.bounds.getX(), (int) design.bounds.getY(), s, s, 0, frame * s, s, s);
    }

    auto drawSwitch = [&g] (const juce::Image& strip, int x, int y, bool on)
    {
        auto half = strip.getWidth() / 2;
        g.drawImage (strip, x, y, half, strip.getHeight(), on ? half : 0, 0, half, strip.getHeight());
    };

    // AUTO GAIN and SIDECHAIN are lit above the midpoint and TRANS X below it, so every preview
    // shows both switch states.
    drawSwitch (find (2), 424, 170, knobPosition > 0.5f);
    drawSwitch (find (8), 713, 140, knobPosition > 0.5f);
    drawSwitch (find (13), 82, 296, knobPosition <= 0.5f);

    // The needle frame for a reduction of twelve times the knob position, truncated to an index
    // from 0 to 129.
    auto restFrame = (int) (needleValueForReduction (knobPosition * 12.0f) * (float) needleReachableFrames);
    for (auto& window : meterWindows)
        g.drawImage (find (18), (int) window.getX(), (int) window.getY(), needleWidth, needleHeight,
                     0, restFrame * needleHeight, needleWidth, needleHeight);

    // The logo is scaled from its 92 x 86 source to 36 x 32 at (12, 22).
    g.drawImage (find (24), 12, 22, 36, 32, 0, 0, 92, 86);
    return preview;
}
