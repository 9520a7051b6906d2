#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One category of the preset menu: a label and its presets, each with its
    name, its preset number and its file. The three lists always have the
    same length. */
struct PresetCategoryItem
{
    juce::String name;
    juce::StringArray presetNames;
    std::vector<int> presetIndices;
    std::vector<juce::File> presetFiles;
};
