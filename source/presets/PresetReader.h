#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Turns a preset file into the tree that a preset carries, refusing a file
    that could hang, crash or bloat the plug-in.

    A preset holds the state tree: the root's two preset properties and one
    "PARAM" child (its "id" and "value") per parameter, two levels in all. A
    file is read once and only when it is a small regular file; XML that
    nests deeper than two levels, or holds anything whose structure JUCE's
    parser could read differently from the check that comes before it, is
    refused before that parser (which recurses once per level) sees it.
    Everything else in an accepted file (other children, other attributes, a
    second "PARAM" for the same parameter) is left out of the tree.
*/
namespace PresetReader
{
    /** Elements nest no deeper than the root and its "PARAM" children. */
    inline constexpr int maximumDepth = 2;

    struct Preset
    {
        enum class Form
        {
            xml,
            stateBlob
        };

        juce::ValueTree tree; ///< invalid when the file was refused
        Form form = Form::xml;
    };

    /** Reads the file as XML holding a state tree or else as a binary state
        blob, keeping only the parameters named. */
    Preset read (const juce::File& file, const juce::StringArray& parameterIds);
} // namespace PresetReader
