// NaN and infinite parameter values, from every road a value can take into
// the processor: host state, preset file and automation.

#include <gtest/gtest.h>

#include "ProcessorFixture.h"
#include "StateBlob.h"
#include "TempHome.h"

#include <cmath>
#include <limits>

using namespace ParameterIDs;

namespace
{
    // The three routes a bad value can take into the processor: a state blob through
    // setStateInformation, an XML preset through presetManager->loadPreset, and a normalised value
    // through setValueNotifyingHost. The test runs each parameter and each bad value through all
    // three.
    enum class Entry
    {
        hostState,
        presetFile,
        automation
    };

    // Used only in SCOPED_TRACE messages. The closing return gives a value for any enumerator
    // value the switch does not list.
    const char* nameOf (Entry entry)
    {
        switch (entry)
        {
            case Entry::hostState: return "host state";
            case Entry::presetFile: return "preset file";
            case Entry::automation: return "automation";
        }
        return "";
    }

    /** Every parameter away from its default, compressing a loud signal. */
    void setBase (ProcessorFixture& f)
    {
        // The loud noise from expectSameOutput runs against threshold 20, so the compressor is
        // reducing. A ratio, attack, release or detector value that loaded wrongly then changes
        // the output and fails the sample-exact comparison.
        f.set (mix, 10.0f);
        f.set (input, 3.0f);
        f.set (threshold, 20.0f);
        f.set (ratio, 3.0f);
        f.set (attack, 2.0f);
        f.set (release, 6.0f);
        f.set (makeup, 2.0f);
        f.set (sideChainFilter, 3.0f);
        f.set (lift, 1.5f);
        f.set (autoGain, 1.0f);
        f.set (sideChain, 1.0f);
        f.set (transX, 1.0f);
        f.set (oversampling, 1.0f);
    }

    juce::RangedAudioParameter& parameterOf (ProcessorFixture& f, const juce::String& id)
    {
        return *f.processor->parameterState->getParameter (id);
    }

    /** The base state with one parameter's value replaced. */
    juce::ValueTree baseStateWith (const juce::String& id, const juce::var& value)
    {
        // This fixture is never prepared. It exists only to yield a complete parameter tree
        // holding the base values.
        ProcessorFixture f;
        setBase (f);
        auto tree = f.processor->parameterState->copyState();

        // Iterating by value still edits tree, because a ValueTree is a handle to shared data. If
        // no child has this id, the tree comes back unchanged.
        for (auto child : tree)
            if (child["id"].toString() == id)
                child.setProperty ("value", value, nullptr);

        return tree;
    }

    // Children that are not PARAM are skipped, so a tree with no PARAM children counts as finite.
    bool allParameterValuesFinite (const juce::ValueTree& tree)
    {
        for (const auto& child : tree)
            if (child.hasType ("PARAM") && ! std::isfinite ((double) child["value"]))
                return false;

        return true;
    }

    /** What the host and a preset would store now. */
    void expectFiniteStoredState (OrvidAudioProcessor& processor)
    {
        // Both storage routes are checked on the same processor: the host blob decoded through
        // StateBlob, and a preset written to Stored.rcp and parsed back as XML.
        const auto blob = stateOf (processor);
        EXPECT_TRUE (allParameterValuesFinite (StateBlob::read (blob.getData(), blob.getSize()))) << "host state";

        const auto file = TempHome::folder().getChildFile ("Stored.rcp");
        ASSERT_TRUE (processor.presetManager->savePresetInternal (file));
        const auto xml = juce::XmlDocument::parse (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (allParameterValuesFinite (juce::ValueTree::fromXml (*xml))) << "preset file";
    }

    /** Runs the same noise through both and expects the same output. */
    void expectSameOutput (ProcessorFixture& subject, ProcessorFixture& reference, int numBlocks, juce::Random& random)
    {
        // Each block is fresh noise in [-0.7, 0.7) on both channels. The caller's Random keeps
        // advancing across calls, so later calls feed new data.
        for (int b = 0; b < numBlocks; ++b)
        {
            juce::AudioBuffer<float> block (2, 256);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    block.setSample (c, i, 0.7f * (random.nextFloat() * 2.0f - 1.0f));

            // The copy is taken before processing because process works in place. ASSERT_EQ then
            // demands bit-identical samples from the two processors.
            juce::AudioBuffer<float> expected (block);
            subject.process (block);
            reference.process (expected);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    ASSERT_EQ (block.getSample (c, i), expected.getSample (c, i)) << "block " << b << " channel " << c << " sample " << i;
        }
    }
} // namespace

// There are 13 parameters × 3 routes × 3 bad values, which gives 117 cases, each with fresh
// fixtures.
TEST (NonFiniteValue, NeverReachesTheEngineOrAStoredFile)
{
    // From a state or a preset a NaN takes the parameter's default and an
    // infinity the nearer end of its range, while the rest loads as usual;
    // automated NaN is ignored by the audio path, which keeps the last finite
    // value (JUCE already clamps an automated infinity).
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), inf, -inf };

    // The folder is cleared here and again at the end, so Bad.rcp and Stored.rcp do not outlast
    // the test.
    TempHome::clear();
    const auto presetFile = TempHome::folder().getChildFile ("Bad.rcp");

    for (auto* id : { mix, input, threshold, ratio, attack, release, makeup, sideChainFilter, lift,
                      autoGain, sideChain, transX, oversampling })
    {
        for (auto entry : { Entry::hostState, Entry::presetFile, Entry::automation })
        {
            for (float bad : badValues)
            {
                SCOPED_TRACE (testing::Message() << id << " = " << bad << " from " << nameOf (entry));

                ProcessorFixture subject, reference;
                setBase (reference);

                // Only the automation case starts the subject from the base values. For state and
                // preset loads, the subject starts at defaults and must get every base value from
                // the loaded tree.
                if (entry == Entry::automation)
                {
                    setBase (subject);

                    // A switch taken for on while NaN must show: start it off.
                    if (dynamic_cast<juce::AudioParameterBool*> (&parameterOf (subject, id)) != nullptr)
                    {
                        subject.set (id, 0.0f);
                        reference.set (id, 0.0f);
                    }
                }

                // Both fixtures are prepared before the bad value arrives, so the value lands in a
                // running engine.
                subject.prepare (48000.0, 256);
                reference.prepare (48000.0, 256);

                auto& parameter = parameterOf (subject, id);
                const auto& range = parameter.getNormalisableRange();
                // Worked case: for a NaN the expected value is the default mapped back to plain
                // units. For +inf it is range.end, and for -inf it is range.start.
                float expected = std::isnan (bad) ? parameter.convertFrom0to1 (parameter.getDefaultValue())
                                                  : (bad > 0.0f ? range.end : range.start);

                if (entry == Entry::hostState)
                {
                    juce::MemoryBlock blob;
                    // Here the bad value is stored as a double inside the binary blob.
                    StateBlob::write (baseStateWith (id, (double) bad), blob);
                    subject.processor->setStateInformation (blob.getData(), (int) blob.getSize());
                }
                else if (entry == Entry::presetFile)
                {
                    // In a preset the value travels as text, so the three bad values are written
                    // as the strings "nan", "inf" and "-inf".
                    const auto xml = baseStateWith (id, std::isnan (bad) ? "nan" : (bad > 0.0f ? "inf" : "-inf")).createXml();
                    ASSERT_TRUE (xml->writeTo (presetFile));
                    EXPECT_TRUE (subject.processor->presetManager->loadPreset (presetFile));
                }
                else
                {
                    // The bad value goes straight in as the normalised value. Whatever finite raw
                    // value results is expected; otherwise the reference's base value is expected,
                    // which is the last finite value.
                    parameter.setValueNotifyingHost (bad);
                    const auto raw = subject.raw (id);
                    expected = std::isfinite (raw) ? raw : reference.raw (id);
                }

                // An automated NaN has no stored-value check here. The output comparison below
                // shows whether the audio path kept the last finite value.
                if (entry != Entry::automation)
                {
                    EXPECT_EQ (subject.raw (id), expected);
                }
                else if (! std::isnan (bad))
                {
                    EXPECT_TRUE (std::isfinite (subject.raw (id))) << "an automated infinity is clamped";
                }

                // The reference is given the value the subject should be using, so any divergence
                // in the engine shows as a sample mismatch.
                reference.set (id, expected);
                expectFiniteStoredState (*subject.processor);

                juce::Random random (17);
                expectSameOutput (subject, reference, 8, random);

                // Automation moves on to a good value again.
                if (entry == Entry::automation)
                {
                    // The default in plain units is finite for every parameter. Forty more blocks
                    // then check that the subject tracks the reference after the bad value.
                    const float good = parameter.convertFrom0to1 (parameter.getDefaultValue());
                    subject.set (id, good);
                    reference.set (id, good);
                    expectSameOutput (subject, reference, 40, random);
                }
            }
        }
    }

    TempHome::clear();
}
