#include "StateBlob.h"

namespace
{
    /** Walks JUCE's value-tree stream format exactly as ValueTree::readFromStream
        and var::readFromStream consume it, checking every count and length
        against the bytes that remain and the nesting and the number of items
        against fixed limits. */
    class TreeWalker
    {
    public:
        TreeWalker (const void* data, size_t size)
            : bytes (static_cast<const juce::uint8*> (data)), end (size) {}

        bool walkWholeTree()
        {
            return walkTree (0) && position == end;
        }

    private:
        static constexpr int maximumDepth = 32;

        // Trees, properties and array items together. JUCE's reader slows
        // down with the square of the distinct names it meets (a megabyte of
        // them blocks it for seconds); a state holds a few dozen items.
        static constexpr int maximumItems = 4096;

        // The fewest bytes each kind of item takes in the stream: a property
        // a one-letter name, its terminator and an empty value; a tree a
        // one-letter type, its terminator and two empty counts.
        static constexpr size_t smallestProperty = 3, smallestTree = 4, smallestArrayItem = 1;

        size_t remaining() const noexcept { return end - position; }

        bool skip (size_t count) noexcept
        {
            if (count > remaining())
                return false;

            position += count;
            return true;
        }

        /** A NUL-terminated string; false when it runs past the end. */
        bool string (bool& isEmpty) noexcept
        {
            const auto start = position;

            while (position < end)
                if (bytes[position++] == 0)
                {
                    isEmpty = (position - start) == 1;
                    return true;
                }

            return false;
        }

        /** OutputStream::writeCompressedInt's format; false when malformed. */
        bool compressedInt (int& value) noexcept
        {
            if (remaining() < 1)
                return false;

            const auto sizeByte = bytes[position++];

            if (sizeByte == 0)
            {
                value = 0;
                return true;
            }

            const int numBytes = sizeByte & 0x7f;

            if (numBytes > 4 || remaining() < (size_t) numBytes)
                return false;

            juce::uint32 magnitude = 0;

            for (int i = 0; i < numBytes; ++i)
                magnitude |= (juce::uint32) bytes[position++] << (8 * i);

            if (magnitude > (juce::uint32) std::numeric_limits<int>::max())
                return false;

            value = (sizeByte & 0x80) != 0 ? -(int) magnitude : (int) magnitude;
            return true;
        }

        /** A count of items that each take at least the given bytes, taken
            from the items left for the whole stream. */
        bool count (int& value, size_t smallestItem) noexcept
        {
            if (! compressedInt (value) || value < 0 || (size_t) value > remaining() / smallestItem || value > itemsLeft)
                return false;

            itemsLeft -= value;
            return true;
        }

        bool walkVar (int depth) noexcept
        {
            int numBytes = 0;

            if (! compressedInt (numBytes))
                return false;

            if (numBytes <= 0)
                return numBytes == 0;

            if (remaining() < 1 || depth > maximumDepth)
                return false;

            const auto marker = bytes[position++];
            const auto payload = (size_t) numBytes - 1;

            switch (marker)
            {
                case 1: return skip (4);           // int
                case 6: return skip (8);           // int64
                case 2: case 3: return true;       // bool
                case 4: return skip (8);           // double
                case 5: case 8: return skip (payload); // string, binary

                case 7:                            // array
                {
                    int items = 0;

                    if (! count (items, smallestArrayItem))
                        return false;

                    for (int i = 0; i < items; ++i)
                        if (! walkVar (depth + 1))
                            return false;

                    return true;
                }

                default: return skip (payload);
            }
        }

        bool walkTree (int depth) noexcept
        {
            if (depth > maximumDepth)
                return false;

            bool typeEmpty = true;

            if (! string (typeEmpty) || typeEmpty)
                return false;

            int numProperties = 0;

            if (! count (numProperties, smallestProperty))
                return false;

            for (int i = 0; i < numProperties; ++i)
            {
                bool nameEmpty = true;

                if (! string (nameEmpty) || nameEmpty || ! walkVar (depth))
                    return false;
            }

            int numChildren = 0;

            if (! count (numChildren, smallestTree))
                return false;

            for (int i = 0; i < numChildren; ++i)
                if (! walkTree (depth + 1))
                    return false;

            return true;
        }

        const juce::uint8* bytes;
        size_t end;
        size_t position = 0;
        int itemsLeft = maximumItems;
    };
} // namespace

namespace StateBlob
{
    bool isCompleteTree (const void* data, size_t sizeInBytes)
    {
        if (data == nullptr || sizeInBytes == 0)
            return false;

        return TreeWalker (data, sizeInBytes).walkWholeTree();
    }

    juce::ValueTree read (const void* data, size_t sizeInBytes)
    {
        if (! isCompleteTree (data, sizeInBytes))
            return {};

        juce::MemoryInputStream input (data, sizeInBytes, false);
        auto tree = juce::ValueTree::readFromStream (input);

        if (! tree.isValid())
            return {};

        // Only a tree that writes back to the very same bytes was read whole.
        juce::MemoryOutputStream rewritten;
        tree.writeToStream (rewritten);

        if (rewritten.getDataSize() != sizeInBytes
            || std::memcmp (rewritten.getData(), data, sizeInBytes) != 0)
            return {};

        return tree;
    }

    void write (const juce::ValueTree& tree, juce::MemoryBlock& destination)
    {
        juce::MemoryOutputStream stream (destination, false);
        tree.writeToStream (stream);
    }
} // namespace StateBlob
