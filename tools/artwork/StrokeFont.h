#pragma once

#include <juce_graphics/juce_graphics.h>

/** A single-stroke engraving font drawn from paths.

    The panel lettering is built from our own glyph outlines rather than from a
    system typeface, so the artwork comes out the same on every machine,
    whatever fonts happen to be installed (or none at all).

    Glyphs are defined in cap units: y runs down from 0 (cap line) to 1
    (baseline), x from 0 to the glyph's width.
*/
class StrokeFont
{
public:
    /** Width of the text in cap units, tracking included between glyphs. */
    static float textWidth (const juce::String& text, float tracking);

    /** The text's centre lines as a path in cap units, starting at x = 0. */
    static juce::Path textPath (const juce::String& text, float tracking);
};

/** How a line of panel text is drawn. */
struct Lettering
{
    float capHeight = 7.0f;
    float tracking = 0.28f;   // extra space between glyphs, in cap units
    float weight = 0.13f;     // stroke width in cap units
    juce::Colour colour { 0xffe6e0d0 };
    bool shadow = true;       // a soft dark line under the text lifts it off the panel
};

/** Draws text centred horizontally on cx with its cap middle on cy. */
void drawLettering (juce::Graphics& g, const juce::String& text, float cx, float cy, const Lettering& style);
