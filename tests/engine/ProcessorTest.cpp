/*
 * Checks the processor as a host sees it: fixed answers about its name, MIDI, tail and programs,
 * then the 13 parameters in host order with their names, labels, defaults, snapping and skew. The
 * state tests save a blob with stateOf or getStateInformation and feed it to setStateInformation.
 * They then compare raw values, tree properties and the tree type. Damaged blobs (empty, garbage,
 * negative size, truncated, padded or with corrupt counts) must leave the state exactly as it was.
 * Bypass and meter values stay outside the saved state, and only matching mono or stereo bus
 * layouts are accepted.
 */
#include <gtest/gtest.h>

#include "ProcessorFixture.h"
#include "StateBlob.h"

using namespace ParameterIDs;

namespace
{
    // Reads every parameter in host order and converts its normalized value back into its own
    // range, so two processors can be compared value for value whatever each parameter's mapping
    // is.
    std::vector<float> allRawValues (OrvidAudioProcessor& p)
    {
        std::vector<float> values;
        for (auto* parameter : p.getParameters())
            values.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (parameter->getValue()));
        return values;
    }
} // namespace

// Only one program exists. setCurrentProgram (3) and changeProgramName leave the current program
// at 0, and every name is empty, including those for the out-of-range indices -1 and 7.
TEST (Processor, HostAnswers)
{
    OrvidAudioProcessor p;
    EXPECT_EQ (p.getName(), "HexalonV3");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    p.setCurrentProgram (3);
    p.changeProgramName (0, "x");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    for (int index : { -1, 0, 1, 7 })
        EXPECT_TRUE (p.getProgramName (index).isEmpty());
    // The os parameter indexes these choices, so its value 3 shows as "8x", as the snapping test
    // checks.
    EXPECT_EQ (p.oversamplingChoices, juce::StringArray ({ "off", "2x", "4x", "8x" }));
}

TEST (Processor, ParametersInHostOrderWithNamesLabelsAndDefaults)
{
    // Each row gives the expected id, display name, label and default in the parameter's own
    // range, and the rows follow the order the host sees.
    struct Expected { const char* id; const char* name; const char* label; float defaultValue; };
    const Expected table[] = {
        { "knob1", "Wet/Dry %", "Wet/Dry %", 0.0f },
        { "knob2", "Input Gain dB", "Input Gain dB", 0.0f },
        { "knob3", "Threshold dB", "Threshold dB", -10.0f },
        { "knob4", "Ratio", "Ratio", 1.0f },
        { "knob5", "Attack", "Attack", 1.0f },
        { "knob6", "Release", "Release", 1.0f },
        { "knob7", "Makeup Gain dB", "Makeup Gain dB", 0.0f },
        { "knob8", "Sidechain HPF", "Sidechain HPF", 1.0f },
        { "knob9", "Lift EQ", "Lift EQ", 1.0f },
        { "AutoGain power", "Auto Gain", "Auto Gain", 0.0f },
        { "sideChain power", "Sidechain", "Sidechain", 0.0f },
        { "transX power", "TransX Power", "TransX Power", 0.0f },
        { "os", "OverSampling", "Oversampling Factor", 0.0f },
    };

    OrvidAudioProcessor p;
    const auto& parameters = p.getParameters();
    ASSERT_EQ (parameters.size(), 13);

    // The table and getParameters must line up index by index, so a reordered parameter list fails
    // here with the id in the trace.
    for (int i = 0; i < 13; ++i)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (table[i].id);
        EXPECT_EQ (parameter->getParameterID(), table[i].id);
        EXPECT_EQ (parameter->getName (100), table[i].name);
        EXPECT_EQ (parameter->getLabel(), table[i].label);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        // The default is checked three ways: through the current normalized value, the declared
        // default and the raw atomic of the parameter state. All three must agree on a fresh
        // processor.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), table[i].defaultValue);
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), table[i].defaultValue);
        EXPECT_EQ (p.parameterState->getRawParameterValue (table[i].id)->load(), table[i].defaultValue);
    }

    // The os choice at its default reads "off", while a power switch at 0 reads "Off" with a
    // capital, so the two kinds of parameter produce their own text.
    EXPECT_EQ (parameters[12]->getText (parameters[12]->getValue(), 10), "off");
    EXPECT_EQ (parameters[9]->getText (0.0f, 10), "Off");
}

TEST (Processor, SteppedParametersSnapAndSkewedGainsFavourTheTop)
{
    ProcessorFixture f;

    struct Case { const char* id; float request; float expected; };
    // Stepped values round to the nearest step and clamp at the ends. For ratio, 2.4 becomes 2,
    // 3.6 becomes 4 and 9 is clamped to 4. The side chain filter rounds 4.5 up to 5 and raises 0
    // to 1.
    for (auto c : { Case { ratio, 2.4f, 2.0f }, Case { ratio, 3.6f, 4.0f }, Case { ratio, 9.0f, 4.0f },
                    Case { sideChainFilter, 4.5f, 5.0f }, Case { sideChainFilter, 0.0f, 1.0f },
                    Case { attack, 5.2f, 5.0f }, Case { release, 6.0f, 6.0f } })
    {
        f.set (c.id, c.request);
        EXPECT_EQ (f.raw (c.id), c.expected) << c.id << " <- " << c.request;
    }

    for (auto* id : { input, makeup })
    {
        // The normalized middle 0.5 must read about 0.99 dB (within 0.06) on both gains, a
        // position set by the skew of their ranges.
        f.processor->parameterState->getParameter (id)->setValueNotifyingHost (0.5f);
        EXPECT_NEAR (f.raw (id), 0.99f, 0.06f) << id;
    }

    // A value of 3 must be kept as it is and show as the fourth choice, "8x".
    f.set (oversampling, 3.0f);
    EXPECT_EQ (f.raw (oversampling), 3.0f);
    auto* os = f.processor->parameterState->getParameter (oversampling);
    EXPECT_EQ (os->getCurrentValueAsText(), "8x");
}

TEST (Processor, StateRoundTripsIntoAFreshProcessor)
{
    ProcessorFixture source;
    source.set (mix, 37.5f);
    source.set (threshold, 12.345f);
    source.set (ratio, 3.0f);
    source.set (release, 6.0f);
    source.set (transX, 1.0f);
    source.set (oversampling, 2.0f);
    // The preset name and the modified flag are properties of the state tree, so they must travel
    // in the same blob as the parameters.
    auto& tree = source.processor->parameterState->state;
    tree.setProperty (StateIDs::currentPreset, "Crush", nullptr);
    tree.setProperty (StateIDs::presetModified, true, nullptr);

    const auto blob = stateOf (*source.processor);

    // A processor that never had settings restores the whole blob; comparing every raw value
    // catches any parameter the blob loses.
    OrvidAudioProcessor restored;
    restored.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (allRawValues (restored), allRawValues (*source.processor));
    EXPECT_EQ (restored.parameterState->state[StateIDs::currentPreset].toString(), "Crush");
    EXPECT_TRUE ((bool) restored.parameterState->state[StateIDs::presetModified]);
    // The processor writes its tree with the type "Hexalon", although the foreign-type test below
    // shows that reading does not require it.
    EXPECT_EQ (restored.parameterState->state.getType().toString(), "Hexalon");

    // Every PARAM child carries its id and its value in the parameter's own range.
    const auto saved = StateBlob::read (blob.getData(), blob.getSize());
    // Parsing the same blob with StateBlob checks its layout directly: 13 PARAM children, each
    // carrying an id and a value.
    int params = 0;
    for (const auto& child : saved)
    {
        if (! child.hasType ("PARAM"))
            continue;
        ++params;
        EXPECT_TRUE (child.hasProperty ("id"));
        EXPECT_TRUE (child.hasProperty ("value"));
        if (child["id"].toString() == "os")
        {
            // The os value is stored as 2, the choice index, and not as its normalized position.
            EXPECT_EQ ((float) child["value"], 2.0f);
        }
    }
    EXPECT_EQ (params, 13);
}

TEST (Processor, StateIsWrittenOverWhateverTheBlockHeld)
{
    OrvidAudioProcessor p;
    const auto expected = stateOf (p);

    // The block starts 4096 bytes long and filled with one repeated byte. After
    // getStateInformation it must equal a fresh save exactly, size included, so neither the old
    // bytes nor the old length survive.
    juce::MemoryBlock block (4096, true);
    block.fillWith (0xab);
    p.getStateInformation (block);
    EXPECT_EQ (block, expected);
}

TEST (Processor, UnreadableStateChangesNothing)
{
    ProcessorFixture f;
    f.set (threshold, 5.0f);
    f.processor->parameterState->state.setProperty (StateIDs::currentPreset, "Keep", nullptr);
    const auto before = stateOf (*f.processor);

    // The other fixture lives only in this scope, so the blob does not depend on the processor
    // that made it staying alive.
    juce::MemoryBlock changed;
    {
        ProcessorFixture other;
        other.set (threshold, 20.0f);
        other.set (ratio, 4.0f);
        changed = stateOf (*other.processor);
    }

    // sizeof counts the terminating null, so the whole array including it is offered as state.
    const char garbage[] = "this is not a value tree at all";
    f.processor->setStateInformation (nullptr, 0);
    f.processor->setStateInformation (garbage, (int) sizeof (garbage));
    // A negative size must be ignored even when the data itself is valid.
    f.processor->setStateInformation (changed.getData(), -5);

    // Every truncation of a valid blob is ignored, however long.
    for (size_t length = 1; length < changed.getSize(); ++length)
        f.processor->setStateInformation (changed.getData(), (int) length);

    // After all these refusals, the saved state, preset name included, must be byte for byte what
    // it was.
    EXPECT_EQ (stateOf (*f.processor), before);
    EXPECT_FLOAT_EQ (f.raw (threshold), 5.0f);

    // A blob with trailing bytes is not one complete tree either.
    juce::MemoryBlock padded (changed);
    padded.append ("xyz", 3);
    f.processor->setStateInformation (padded.getData(), (int) padded.getSize());
    EXPECT_EQ (stateOf (*f.processor), before);

    // The intact blob is then accepted, which shows that the refusals above came from the damage
    // and not from the blob itself.
    f.processor->setStateInformation (changed.getData(), (int) changed.getSize());
    EXPECT_FLOAT_EQ (f.raw (threshold), 20.0f);
}

TEST (Processor, CorruptCountsAndSizesAreRejectedWithoutReadingThem)
{
    // Hand-made streams whose counts would make JUCE's reader allocate or spin.
    const unsigned char hugeChildCount[] = { 'T', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f };
    const unsigned char hugePropertyCount[] = { 'T', 0, 4, 0xff, 0xff, 0xff, 0x7f, 0 };
    const unsigned char hugeBinary[] = { 'T', 0, 1, 'p', 0, 4, 0xff, 0xff, 0xff, 0x7f, 8, 0 };
    const unsigned char negativeCount[] = { 'T', 0, 0x81, 1, 0 };

    // Each array is passed with its own byte length, and StateBlob::read must return an invalid
    // tree for every one.
    for (auto blob : { std::make_pair (hugeChildCount, sizeof (hugeChildCount)),
                       std::make_pair (hugePropertyCount, sizeof (hugePropertyCount)),
                       std::make_pair (hugeBinary, sizeof (hugeBinary)),
                       std::make_pair (negativeCount, sizeof (negativeCount)) })
        EXPECT_FALSE (StateBlob::read (blob.first, blob.second).isValid());
}

TEST (Processor, TreeOfAnotherTypeIsAccepted)
{
    ProcessorFixture f;
    // A tree of another type that holds a PARAM child still loads. knob3, the threshold, takes
    // 7.5, and the tree keeps its foreign type and its preset property.
    juce::ValueTree foreign ("SomethingElse");
    foreign.setProperty (StateIDs::currentPreset, "Foreign", nullptr);
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "knob3", nullptr);
    param.setProperty ("value", 7.5, nullptr);
    foreign.appendChild (param, nullptr);

    juce::MemoryBlock blob;
    // StateBlob::write builds the blob from this hand-made tree instead of from a processor's own
    // save.
    StateBlob::write (foreign, blob);
    f.processor->setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_FLOAT_EQ (f.raw (threshold), 7.5f);
    EXPECT_EQ (f.processor->parameterState->state.getType().toString(), "SomethingElse");
    EXPECT_EQ (f.processor->parameterState->state[StateIDs::currentPreset].toString(), "Foreign");
}

TEST (Processor, BypassAndMetersAreNotPartOfTheState)
{
    ProcessorFixture f;
    f.prepare();
    f.runSine (0.5f, 1000.0f, 10);
    // The bypass flag and two meter values are captured after processing and just before a default
    // state is loaded; the load must leave all three untouched.
    f.processor->bypassed = true;
    const auto level = f.processor->outputLevelL.value.load();
    const auto needle = f.processor->needleValue.load();

    OrvidAudioProcessor fresh;
    const auto blob = stateOf (fresh);
    f.processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_TRUE (f.processor->bypassed.load());
    EXPECT_EQ (f.processor->outputLevelL.value.load(), level);
    EXPECT_EQ (f.processor->needleValue.load(), needle);
}

TEST (Processor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    // Each case gives one input set and one output set and says whether each bus exists. Only
    // equal mono or equal stereo pairs are accepted; a missing bus or a 5.1 pair is refused.
    struct Case { Set in, out; bool hasIn, hasOut, accepted; };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true, true, true },
        { Set::stereo(), Set::stereo(), true, true, true },
        { Set::stereo(), Set::mono(), true, true, false },
        { Set::mono(), Set::stereo(), true, true, false },
        { Set::disabled(), Set::stereo(), false, true, false },
        { Set::stereo(), Set::disabled(), true, false, false },
        { Set::create5point1(), Set::create5point1(), true, true, false },
    };

    OrvidAudioProcessor p;
    for (const auto& c : cases)
    {
        // A bus is added only when its flag is set, so the disabled cases produce a layout with no
        // bus on that side.
        juce::AudioProcessor::BusesLayout layout;
        if (c.hasIn)
            layout.inputBuses.add (c.in);
        if (c.hasOut)
            layout.outputBuses.add (c.out);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}
