#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Reading the processor's state blob (JUCE's binary value-tree stream)
    from untrusted bytes.

    JUCE's reader trusts the counts and sizes inside the stream: a corrupt
    blob can make it allocate gigabytes, spin for minutes or hand back a tree
    cut short. These functions check the whole structure first and accept a
    tree only when it accounts for every byte and writes back to exactly the
    same bytes.
*/
namespace StateBlob
{
    /** True when the bytes hold exactly one complete value tree and nothing
        else, with every count and length inside the data, nested at most 32
        deep and of at most 4096 trees, properties and array items together.
        Reads nothing into memory. */
    bool isCompleteTree (const void* data, size_t sizeInBytes);

    /** The tree held by the bytes, or an invalid tree when they are not one
        complete tree that serialises back to the same bytes. */
    juce::ValueTree read (const void* data, size_t sizeInBytes);

    /** Writes the tree in JUCE's binary stream format, replacing the block's content. */
    void write (const juce::ValueTree& tree, juce::MemoryBlock& destination);
} // namespace StateBlob
