#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** One picture the plug-in embeds, as temp_binary_data_N.png: the editor looks
    it up as BinaryData::temp_binary_data_N. */
struct ArtworkFile
{
    juce::String fileName;
    juce::Image image;
};

/** Renders every embedded picture. Pure drawing, no clock, no randomness
    outside a fixed-seed generator: the same pixels on every run. */
std::vector<ArtworkFile> renderAllArtwork();

/** The window as the editor will show it at its base size, from the pictures
    alone: background, knobs at the given position (0..1), both switch states
    and the needles at rest. For looking at the artwork without building the
    plug-in. */
juce::Image renderPreview (const std::vector<ArtworkFile>& files, float knobPosition);
