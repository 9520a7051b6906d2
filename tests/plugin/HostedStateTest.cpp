#include "PluginHost.h"
#include "StateBlob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace PluginHost;

namespace
{
    /** A VST3 host chunk as JUCE's host writes it: XML holding the
        component's state (our state blob plus the wrapper's trailer
        [int64 0][private tree][int64 size]"JUCEPrivateData") in base 64. */
    class HostChunk
    {
    public:
        explicit HostChunk (const juce::MemoryBlock& chunk)
            : xml (juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize()))
        {
            if (xml != nullptr)
                if (auto* element = xml->getChildByName ("IComponent"))
                    component.fromBase64Encoding (element->getAllSubText());
        }

        /** The same chunk carrying other component bytes. */
        juce::MemoryBlock withComponent (const juce::MemoryBlock& bytes) const
        {
            juce::XmlElement copy (*xml);
            auto* element = copy.getChildByName ("IComponent");
            element->deleteAllTextElements();
            element->addTextElement (bytes.toBase64Encoding());

            juce::MemoryBlock chunk;
            juce::AudioProcessor::copyXmlToBinary (copy, chunk);
            return chunk;
        }

        /** Bytes of the component state before the wrapper's trailer. */
        size_t stateSize() const
        {
            static constexpr char identifier[] = "JUCEPrivateData";
            const auto identifierSize = sizeof (identifier) - 1;
            const auto* bytes = static_cast<const char*> (component.getData());
            const auto size = component.getSize();

            if (size < identifierSize + 16 || std::memcmp (bytes + size - identifierSize, identifier, identifierSize) != 0)
                return 0;

            juce::uint64 privateSize = 0;
            std::memcpy (&privateSize, bytes + size - identifierSize - 8, 8);
            return size - identifierSize - 16 - (size_t) privateSize;
        }

        std::unique_ptr<juce::XmlElement> xml;
        juce::MemoryBlock component;
    };

    juce::MemoryBlock flipped (const juce::MemoryBlock& bytes, const std::vector<size_t>& bits)
    {
        auto copy = bytes;

        for (const auto bit : bits)
            static_cast<juce::uint8*> (copy.getData())[bit / 8] ^= (juce::uint8) (1u << (bit % 8));

        return copy;
    }

    /** JUCE's binary value-tree stream written by hand, to say what no real
        tree holds. */
    class TreeBytes
    {
    public:
        TreeBytes& text (const char* value) { out.write (value, std::strlen (value) + 1); return *this; }
        TreeBytes& count (int value) { out.writeCompressedInt (value); return *this; }
        TreeBytes& trueValue() { out.writeCompressedInt (1); out.writeByte (2); return *this; }

        /** A value that is an array announcing the count; its items follow. */
        TreeBytes& arrayOf (int items) { out.writeCompressedInt (6); out.writeByte (7); return count (items); }

        /** A true value wrapped in the given number of one-item arrays. */
        TreeBytes& nestedArrays (int depth)
        {
            // Each level's size field counts the levels inside it.
            std::vector<int> sizes ((size_t) depth + 1, 2);

            for (size_t level = 1; level < sizes.size(); ++level)
            {
                const auto body = 2 + sizes[level - 1];
                sizes[level] = compressedIntSize (1 + body) + 1 + body;
            }

            for (auto level = (size_t) depth; level > 0; --level)
            {
                out.writeCompressedInt (1 + 2 + sizes[level - 1]);
                out.writeByte (7);
                count (1);
            }

            return trueValue();
        }

        juce::MemoryBlock bytes() const { return out.getMemoryBlock(); }

    private:
        static int compressedIntSize (int value) { return value < 0x100 ? 2 : value < 0x10000 ? 3 : value < 0x1000000 ? 4 : 5; }

        juce::MemoryOutputStream out;
    };

    class CorruptVst3State : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            plugin = load (Format::vst3);
            ASSERT_NE (plugin, nullptr);

            // A state away from the defaults, so a reset would show.
            const std::pair<const char*, float> settings[] = {
                { "Wet/Dry %", 33.3f }, { "Input Gain dB", -4.5f }, { "Threshold dB", 7.0f },
                { "Ratio", 2.0f }, { "Attack", 5.0f }, { "Release", 3.0f },
                { "Makeup Gain dB", 2.5f }, { "Sidechain HPF", 5.0f }, { "Lift EQ", 1.25f },
                { "Auto Gain", 1.0f }, { "Sidechain", 1.0f }, { "TransX Power", 1.0f }, { "OverSampling", 1.0f },
            };

            for (const auto& [name, value] : settings)
                setPlain (Format::vst3, *plugin, indexOf (name), value);

            plugin->getStateInformation (saved);
            chunk = std::make_unique<HostChunk> (saved);
            ASSERT_NE (chunk->xml, nullptr);

            stateSize = chunk->stateSize();
            ASSERT_GT (stateSize, 0u);
            ASSERT_TRUE (StateBlob::isCompleteTree (chunk->component.getData(), stateSize));

            restore (saved);
            expected = parameterValues (*plugin);
        }

        void TearDown() override
        {
            if (plugin == nullptr)
                return;

            // Still fully usable: the saved state loads and audio runs.
            restore (saved);
            EXPECT_EQ (parameterValues (*plugin), expected);

            auto audio = testSignal (2, 4800, 48000.0);
            process (*plugin, audio, [] { return 480; });
            EXPECT_LT (peak (audio), 100.0f);
        }

        void restore (const juce::MemoryBlock& hostChunk)
        {
            plugin->setStateInformation (hostChunk.getData(), (int) hostChunk.getSize());

            // Lets the host handle the plug-in's restart requests now and then.
            if (++restores % 256 == 0)
                pumpMessages (1);
        }

        /** Gives the plug-in a component state; unless mayChange, its
            parameters must stay as they were. */
        void tryComponent (const juce::MemoryBlock& component, bool mayChange, const std::string& what)
        {
            restore (chunk->withComponent (component));

            if (mayChange)
            {
                ++accepted;
                restore (saved);
            }
            else if (parameterValues (*plugin) != expected)
            {
                if (++changed <= 5)
                    ADD_FAILURE() << what << " changed the parameters";

                restore (saved);
            }
        }

        /** The saved component state with the wrapper's trailer holding the
            given private tree instead of its own. */
        juce::MemoryBlock withPrivateTree (const juce::MemoryBlock& tree) const
        {
            juce::MemoryOutputStream out;
            out.write (chunk->component.getData(), stateSize);
            out.writeInt64 (0);
            out << tree;
            out.writeInt64 ((juce::int64) tree.getSize());
            out.write ("JUCEPrivateData", 15);
            return out.getMemoryBlock();
        }

        /** True when the bytes before the trailer differ from the saved
            state and still form a complete state, which is accepted. */
        bool completeOtherState (const juce::MemoryBlock& component) const
        {
            return std::memcmp (component.getData(), chunk->component.getData(), stateSize) != 0
                && StateBlob::isCompleteTree (component.getData(), stateSize);
        }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
        juce::MemoryBlock saved;
        std::unique_ptr<HostChunk> chunk;
        size_t stateSize = 0;
        std::vector<float> expected;
        int restores = 0, accepted = 0, changed = 0;
    };
} // namespace

TEST_F (CorruptVst3State, EverySingleBitFlipIsSurvivedAndOnlyACompleteStateIsTaken)
{
    const auto numBits = chunk->component.getSize() * 8;

    for (size_t bit = 0; bit < numBits; ++bit)
    {
        const auto component = flipped (chunk->component, { bit });
        tryComponent (component, completeOtherState (component), "flipping bit " + std::to_string (bit));
    }

    EXPECT_EQ (changed, 0);
    // Flips inside numbers and names make other complete states.
    EXPECT_GT (accepted, 0);
}

TEST_F (CorruptVst3State, EveryTruncationIsIgnored)
{
    for (size_t length = 0; length < chunk->component.getSize(); ++length)
        tryComponent (juce::MemoryBlock (chunk->component.getData(), length), false,
                      "cutting the state to " + std::to_string (length) + " bytes");

    // The host's own chunk cut short.
    for (size_t length = 0; length < saved.getSize(); length += 7)
    {
        restore (juce::MemoryBlock (saved.getData(), length));
        EXPECT_EQ (parameterValues (*plugin), expected) << "host chunk cut to " << length << " bytes";
    }

    EXPECT_EQ (changed, 0);
}

TEST_F (CorruptVst3State, AWrongTrailerSizeChangesNothing)
{
    // JUCE's wrapper trusted this field: one larger than the blob wrapped its
    // byte count around and read far outside the blob.
    const auto size = (juce::uint64) chunk->component.getSize();
    const auto privateSize = size - stateSize - 31;
    const juce::uint64 corruptSizes[] = { 0, privateSize - 1, privateSize + 1, size - 31, size - 30, size, size + 1,
                                          (juce::uint64) 1 << 31, (juce::uint64) 1 << 32, (juce::uint64) 1 << 63,
                                          ~(juce::uint64) 0, ~(juce::uint64) 0 - 64 };

    for (const auto corruptSize : corruptSizes)
    {
        auto component = chunk->component;
        std::memcpy (static_cast<char*> (component.getData()) + size - 15 - 8, &corruptSize, 8);
        tryComponent (component, false, "trailer size " + std::to_string (corruptSize));
    }

    EXPECT_EQ (changed, 0);
}

TEST_F (CorruptVst3State, RandomDamageIsSurvived)
{
    juce::Random random (8);
    const auto numBits = (int) chunk->component.getSize() * 8;

    // Several bits at once.
    for (int i = 0; i < 1500; ++i)
    {
        std::vector<size_t> bits;

        for (int n = 2 + random.nextInt (7); --n >= 0;)
            bits.push_back ((size_t) random.nextInt (numBits));

        const auto component = flipped (chunk->component, bits);
        tryComponent (component, completeOtherState (component), "flipping " + std::to_string (bits.size()) + " bits, round " + std::to_string (i));
    }

    // Bytes that were never a state, some with a trailer of JUCE's shape.
    for (int i = 0; i < 300; ++i)
    {
        juce::MemoryBlock garbage ((size_t) random.nextInt (2000));

        for (size_t b = 0; b < garbage.getSize(); ++b)
            garbage[b] = (char) random.nextInt (256);

        if (i % 2 == 0)
        {
            const juce::uint64 trailerSize = (juce::uint64) random.nextInt64();
            garbage.append (&trailerSize, 8);
            garbage.append ("JUCEPrivateData", 15);
        }

        tryComponent (garbage, StateBlob::isCompleteTree (garbage.getData(), garbage.getSize()), "random bytes, round " + std::to_string (i));
    }

    // The host's own chunk damaged.
    for (int i = 0; i < 300; ++i)
    {
        const auto damaged = flipped (saved, { (size_t) random.nextInt ((int) saved.getSize() * 8) });
        const HostChunk parsed (damaged);
        const auto legible = parsed.xml != nullptr && parsed.component.getSize() >= stateSize;
        const auto mayChange = legible && completeOtherState (parsed.component);

        restore (damaged);

        if (! mayChange && parameterValues (*plugin) != expected)
            ADD_FAILURE() << "a damaged host chunk changed the parameters, round " << i;

        restore (saved);
    }

    EXPECT_EQ (changed, 0);
}

TEST_F (CorruptVst3State, AHostileBypassTrailerIsIgnoredAndThePluginStateStillLoads)
{
    constexpr auto deep = 60000;
    constexpr auto huge = std::numeric_limits<int>::max();

    // Each tree holds the bypass switched on, which only a trailer that is
    // read would pass on.
    const auto nestedChildren = [&]
    {
        TreeBytes tree;
        tree.text ("JUCEPrivateData").count (1).text ("Bypass").trueValue().count (1);

        for (int level = 1; level < deep; ++level)
            tree.text ("c").count (0).count (1);

        return tree.text ("c").count (0).count (0).bytes();
    };

    // JUCE's reader slows down with the square of the distinct names.
    const auto manyNames = [&]
    {
        TreeBytes tree;
        tree.text ("JUCEPrivateData").count (100000).text ("Bypass").trueValue();

        for (int i = 1; i < 100000; ++i)
            tree.text (("p" + std::to_string (i)).c_str()).trueValue();

        return tree.count (0).bytes();
    };

    const struct
    {
        const char* what;
        juce::MemoryBlock tree;
        bool taken;
    } cases[] = {
        { "a sound trailer", TreeBytes().text ("JUCEPrivateData").count (1).text ("Bypass").trueValue().count (0).bytes(), true },
        { "children nested 60,000 deep", nestedChildren(), false },
        { "the bypass nested in 60,000 arrays",
          TreeBytes().text ("JUCEPrivateData").count (1).text ("Bypass").nestedArrays (deep).count (0).bytes(), false },
        { "2^31-1 properties announced", TreeBytes().text ("JUCEPrivateData").count (huge).text ("Bypass").trueValue().bytes(), false },
        { "an array of 2^31-1 items announced",
          TreeBytes().text ("JUCEPrivateData").count (2).text ("Bypass").trueValue().text ("a").arrayOf (huge).bytes(), false },
        { "2^31-1 children announced",
          TreeBytes().text ("JUCEPrivateData").count (1).text ("Bypass").trueValue().count (huge).bytes(), false },
        { "100,000 properties of distinct names", manyNames(), false },
    };

    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    const auto threshold = indexOf ("Threshold dB");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        restore (saved);
        ASSERT_EQ (bypass->getValue(), 0.0f);

        // The plug-in's own state must bring this back.
        setPlain (Format::vst3, *plugin, threshold, -20.0f);
        ASSERT_NE (parameterValues (*plugin), expected);

        restore (chunk->withComponent (withPrivateTree (c.tree)));

        EXPECT_EQ (parameterValues (*plugin), expected);
        EXPECT_EQ (bypass->getValue(), c.taken ? 1.0f : 0.0f);
    }
}
