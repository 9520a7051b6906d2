/*
 * Turns panel text into vector paths from a fixed table of single-stroke glyphs, then draws them.
 * Each glyph's command string is parsed into path segments at a running horizontal offset.
 * `textWidth` and `textPath` share the same advance rule, so the measured width matches the path.
 * `drawLettering` uses both: it measures the text, builds the path, scales it from cap units to
 * pixels and centres it. It then strokes the path, with an optional shadow underneath. Characters
 * missing from the table are skipped: silently when measuring, with a debug assertion when
 * building the path.
 */
#include "StrokeFont.h"

#include <map>

namespace
{
    // The width is the advance in cap units. 'I' uses 0, so its upright sits at x = 0 and only the
    // tracking separates it from the next glyph.
    struct GlyphDefinition
    {
        float width;
        const char* strokes;
    };

    // Stroke language, in cap units (y down, cap line 0, baseline 1):
    //   M x,y                       move
    //   L x,y                       line
    //   A cx,cy,rx,ry,from,to       elliptical arc, degrees clockwise from 12 o'clock
    //   E cx,cy,rx,ry               whole ellipse
    // Lower-case letters have their x-height at y = 0.36.
    const std::map<juce::juce_wchar, GlyphDefinition>& glyphTable()
    {
        // A function-local static, so the map is built once on first use and every caller gets the
        // same instance by reference.
        static const std::map<juce::juce_wchar, GlyphDefinition> table {
            { 'A', { 0.62f, "M 0,1 L .31,0 L .62,1 M .11,.66 L .51,.66" } },
            { 'B', { 0.54f, "M 0,.5 L .28,.5 A .28,.25,.24,.25,180,0 L 0,0 L 0,1 L .3,1 A .3,.75,.24,.25,180,0 L 0,.5" } },
            { 'C', { 0.55f, "A .3,.5,.3,.5,48,-228" } },
            { 'D', { 0.58f, "M 0,0 L 0,1 L .16,1 A .16,.5,.42,.5,180,0 L 0,0" } },
            { 'E', { 0.48f, "M .48,0 L 0,0 L 0,1 L .48,1 M 0,.5 L .4,.5" } },
            { 'F', { 0.46f, "M .46,0 L 0,0 L 0,1 M 0,.5 L .38,.5" } },
            { 'G', { 0.6f, "A .3,.5,.3,.5,48,-270 L .36,.5" } },
            { 'H', { 0.56f, "M 0,0 L 0,1 M .56,0 L .56,1 M 0,.5 L .56,.5" } },
            { 'I', { 0.0f, "M 0,0 L 0,1" } },
            { 'J', { 0.44f, "M .44,0 L .44,.74 A .22,.74,.22,.26,90,270" } },
            { 'K', { 0.54f, "M 0,0 L 0,1 M .54,0 L 0,.62 M .2,.44 L .56,1" } },
            { 'L', { 0.44f, "M 0,0 L 0,1 L .44,1" } },
            { 'M', { 0.7f, "M 0,1 L 0,0 L .35,.62 L .7,0 L .7,1" } },
            { 'N', { 0.58f, "M 0,1 L 0,0 L .58,1 L .58,0" } },
            { 'O', { 0.66f, "E .33,.5,.33,.5" } },
            { 'P', { 0.52f, "M 0,1 L 0,0 L .26,0 A .26,.26,.26,.26,0,180 L 0,.52" } },
            { 'Q', { 0.68f, "E .33,.5,.33,.5 M .42,.72 L .68,1.02" } },
            { 'R', { 0.54f, "M 0,1 L 0,0 L .26,0 A .26,.26,.26,.26,0,180 L 0,.52 M .24,.52 L .54,1" } },
            { 'S', { 0.52f, "A .26,.245,.25,.245,70,-180 A .26,.745,.26,.255,0,250" } },
            { 'T', { 0.56f, "M 0,0 L .56,0 M .28,0 L .28,1" } },
            { 'U', { 0.56f, "M 0,0 L 0,.7 A .28,.7,.28,.3,270,90 L .56,0" } },
            { 'V', { 0.6f, "M 0,0 L .3,1 L .6,0" } },
            { 'W', { 0.84f, "M 0,0 L .2,1 L .42,.32 L .64,1 L .84,0" } },
            { 'X', { 0.56f, "M 0,0 L .56,1 M .56,0 L 0,1" } },
            { 'Y', { 0.58f, "M 0,0 L .29,.52 L .58,0 M .29,.52 L .29,1" } },
            { 'Z', { 0.54f, "M 0,0 L .54,0 L 0,1 L .54,1" } },
            { '0', { 0.52f, "E .26,.5,.26,.5" } },
            { '1', { 0.26f, "M 0,.2 L .24,0 L .24,1" } },
            { '2', { 0.52f, "A .26,.27,.26,.27,-80,125 L 0,1 L .54,1" } },
            { '3', { 0.52f, "A .25,.25,.24,.25,-75,180 A .26,.74,.26,.26,0,255" } },
            { '4', { 0.56f, "M .42,1 L .42,0 L 0,.7 L .56,.7" } },
            { '5', { 0.52f, "M .48,0 L .06,0 L .03,.45 A .26,.68,.26,.32,-45,225" } },
            { '6', { 0.52f, "E .26,.7,.26,.3 M .44,0 L .03,.6" } },
            { '7', { 0.52f, "M 0,0 L .52,0 L .16,1" } },
            { '8', { 0.52f, "E .26,.25,.22,.25 E .26,.75,.26,.25" } },
            { '9', { 0.52f, "E .26,.3,.26,.3 M .49,.4 L .08,1" } },
            { '.', { 0.06f, "M .03,.99 L .03,1" } },
            { '-', { 0.36f, "M 0,.56 L .36,.56" } },
            { '+', { 0.46f, "M 0,.56 L .46,.56 M .23,.33 L .23,.79" } },
            { '/', { 0.4f, "M 0,1 L .4,0" } },
            { '%', { 0.54f, "E .1,.2,.1,.18 E .44,.8,.1,.18 M .5,0 L .04,1" } },
            { ':', { 0.06f, "M .03,.39 L .03,.4 M .03,.99 L .03,1" } },
            { 'm', { 0.66f, "M 0,1 L 0,.36 M 0,.54 A .165,.54,.165,.18,270,450 L .33,1 M .33,.54 A .495,.54,.165,.18,270,450 L .66,1" } },
            { 's', { 0.4f, "A .2,.52,.19,.16,70,-180 A .2,.84,.2,.16,0,250" } },
            { 'd', { 0.5f, "E .24,.68,.24,.32 M .48,0 L .48,1" } },
            { 'z', { 0.4f, "M 0,.36 L .4,.36 L 0,1 L .4,1" } },
            { 'k', { 0.44f, "M 0,0 L 0,1 M .42,.36 L 0,.76 M .14,.63 L .44,1" } },
            { ' ', { 0.3f, "" } },
        };

        return table;
    }

    const GlyphDefinition* findGlyph (juce::juce_wchar c)
    {
        if (c == 0x2212) // the typographic minus draws as the hyphen
            c = '-';

        auto& table = glyphTable();
        auto found = table.find (c);
        // The pointer refers into the static table and so stays valid for the life of the program;
        // nullptr means the font has no such glyph.
        return found != table.end() ? &found->second : nullptr;
    }

    void appendGlyph (juce::Path& path, const GlyphDefinition& glyph, float offsetX)
    {
        // Tokens are split on spaces. A one-letter token only sets the command, which stays in
        // effect for every coordinate token after it until the next letter.
        auto tokens = juce::StringArray::fromTokens (glyph.strokes, " ", {});
        char command = 0;
        // Records whether a subpath is open, so an arc either continues the current stroke or
        // starts its own.
        bool penDown = false;

        for (auto& token : tokens)
        {
            if (token.length() == 1 && juce::CharacterFunctions::isLetter (token[0]))
            {
                command = (char) token[0];
                continue;
            }

            juce::Array<float> v;
            // `juce::Array::operator[]` returns 0 for an index past the end, so a token with too
            // few numbers reads the missing ones as 0.
            for (auto& number : juce::StringArray::fromTokens (token, ",", {}))
                v.add (number.getFloatValue());

            switch (command)
            {
                case 'M':
                    path.startNewSubPath (offsetX + v[0], v[1]);
                    penDown = true;
                    break;
                case 'L':
                    path.lineTo (offsetX + v[0], v[1]);
                    break;
                case 'A':
                    // In 'C' there is no move first, so the arc starts a subpath; it runs from 48°
                    // back through 0, 270 and 180 to -228° (132°), leaving the opening on the
                    // right. In 'B' and 'G' the arc joins the line before or after it.
                    path.addCentredArc (offsetX + v[0], v[1], v[2], v[3], 0.0f,
                                        juce::degreesToRadians (v[4]), juce::degreesToRadians (v[5]),
                                        ! penDown);
                    penDown = true;
                    break;
                case 'E':
                    // `addEllipse` takes a top-left corner and a size, so the centre and radii are
                    // converted: 'O' becomes x = offset, y = 0, size .66 by 1. An ellipse closes
                    // itself, so the next arc must start fresh.
                    path.addEllipse (offsetX + v[0] - v[2], v[1] - v[3], v[2] * 2.0f, v[3] * 2.0f);
                    penDown = false;
                    break;
                default:
                    // Reached when coordinates appear before any command letter.
                    jassertfalse;
                    break;
            }
        }
    }
} // namespace

float StrokeFont::textWidth (const juce::String& text, float tracking)
{
    float width = 0.0f;
    int count = 0;

    for (auto c : text)
    {
        if (auto* glyph = findGlyph (c))
        {
            width += glyph->width;
            ++count;
        }
    }

    // Tracking is counted only between glyphs. For "AB" with tracking .28 this gives .62 + .54 +
    // .28 = 1.44; empty text gives 0 rather than a negative gap.
    return width + tracking * (float) juce::jmax (0, count - 1);
}

juce::Path StrokeFont::textPath (const juce::String& text, float tracking)
{
    juce::Path path;
    float x = 0.0f;

    for (auto c : text)
    {
        if (auto* glyph = findGlyph (c))
        {
            appendGlyph (path, *glyph, x);
            // This also adds tracking after the last glyph, but nothing is drawn there, so the
            // path's extent still matches `textWidth`.
            x += glyph->width + tracking;
        }
        else
        {
            jassertfalse; // a character the panel font does not have
        }
    }

    return path;
}

void drawLettering (juce::Graphics& g, const juce::String& text, float cx, float cy, const Lettering& style)
{
    auto h = style.capHeight;
    auto width = StrokeFont::textWidth (text, style.tracking) * h;
    auto path = StrokeFont::textPath (text, style.tracking);
    // Scales cap units to pixels, then moves the text's horizontal middle to cx and the cap
    // midpoint (0.5 cap units) to cy. For example, "AB" at cap height 7 is 10.08 px wide, so its
    // left edge lands at cx - 5.04 and its cap line at cy - 3.5.
    path.applyTransform (juce::AffineTransform::scale (h).translated (cx - width * 0.5f, cy - h * 0.5f));

    // Stroke width follows the cap height with a floor of 0.85 px: the default 0.13 × 7 gives
    // 0.91, while a cap height of 5 would give 0.65 and is raised to 0.85.
    juce::PathStrokeType stroke (juce::jmax (0.85f, style.weight * h),
                                 juce::PathStrokeType::curved,
                                 juce::PathStrokeType::rounded);

    if (style.shadow)
    {
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        // The shadow is stroked first, 0.9 px lower with the same stroke, so the coloured text
        // then covers all of it except the lower edge.
        g.strokePath (path, stroke, juce::AffineTransform::translation (0.0f, 0.9f));
    }

    g.setColour (style.colour);
    g.strokePath (path, stroke);
}
