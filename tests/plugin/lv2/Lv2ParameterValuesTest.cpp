#include "Lv2Host.h"

#include <lv2/atom/atom.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
    std::string parameterUri (const char* id) { return std::string (HEXALON_LV2_URI) + ":" + id; }

    using Values = std::map<std::string, float>;

    /** A block's patch:Set values by parameter; a parameter sent twice in one
        block fails the test. */
    Values valuesOf (const Lv2Host::Instance::Block& block)
    {
        Values values;

        for (const auto& [parameter, value] : block.values)
            EXPECT_TRUE (values.emplace (parameter, value).second) << parameter << " was sent twice in one block";

        return values;
    }

    void expectValues (const Values& expected, const Values& actual)
    {
        ASSERT_EQ (actual.size(), expected.size()) << "parameters whose value was sent";

        for (const auto& [parameter, value] : expected)
        {
            const auto found = actual.find (parameter);
            ASSERT_NE (found, actual.end()) << parameter << " was not sent";
            EXPECT_NEAR (found->second, value, 1.0e-4f) << parameter;
        }
    }

    class Lv2ParameterValues : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { host = std::make_unique<Lv2Host> (HEXALON_LV2_BUNDLE, HEXALON_LV2_URI); }
        static void TearDownTestSuite() { host.reset(); }

        void SetUp() override { ASSERT_TRUE (host->hasPlugin()) << "the built LV2 bundle has no plug-in " << HEXALON_LV2_URI; }

        /** A running instance whose first block (the announcement of its
            values) has gone by. */
        std::unique_ptr<Lv2Host::Instance> started()
        {
            auto instance = std::make_unique<Lv2Host::Instance> (*host);
            instance->run();
            return instance;
        }

        /** Every readable parameter at its lv2:default. */
        static Values defaults()
        {
            Values values;

            for (const auto& parameter : host->readableParameters())
                values[parameter] = host->defaultValue (parameter);

            return values;
        }

        /** A few parameters away from their defaults, of every kind. */
        static Values settings()
        {
            return { { parameterUri ("knob3"), 7.5f },          // threshold
                     { parameterUri ("knob4"), 3.0f },          // ratio
                     { parameterUri ("AutoGain_20power"), 1.0f },
                     { parameterUri ("os"), 2.0f } };
        }

        static Values defaultsWithSettings()
        {
            auto values = defaults();

            for (const auto& [parameter, value] : settings())
                values[parameter] = value;

            return values;
        }

        static void apply (Lv2Host::Instance& instance, const Values& values)
        {
            for (const auto& [parameter, value] : values)
                instance.set (parameter, value);
        }

        static inline std::unique_ptr<Lv2Host> host;
    };
} // namespace

// A host that never asks still learns every value, once.
TEST_F (Lv2ParameterValues, FirstBlockAnnouncesEveryDefault)
{
    ASSERT_EQ (host->readableParameters().size(), 13u);
    ASSERT_EQ (defaults().at (parameterUri ("knob3")), -10.0f);

    Lv2Host::Instance instance (*host);
    ASSERT_TRUE (instance.isValid());

    const auto first = instance.run();
    expectValues (defaults(), valuesOf (first));
    EXPECT_EQ (first.allocations, 0u);

    EXPECT_TRUE (instance.run().values.empty()) << "values are announced again although nothing changed";
}

TEST_F (Lv2ParameterValues, PatchGetIsAnsweredWithTheCurrentValues)
{
    const auto instance = started();
    apply (*instance, settings());
    instance->run();

    instance->get();
    const auto all = instance->run();
    expectValues (defaultsWithSettings(), valuesOf (all));
    EXPECT_EQ (all.allocations, 0u);

    const auto threshold = parameterUri ("knob3");
    instance->get (threshold);
    const auto one = instance->run();
    expectValues ({ { threshold, settings().at (threshold) } }, valuesOf (one));
    EXPECT_EQ (one.allocations, 0u);
}

// Restored as a host restores a session, into an instance that announced its
// defaults; restored once more, nothing changes, and every value is still
// announced.
TEST_F (Lv2ParameterValues, RestoredStateIsAnnounced)
{
    const auto source = started();
    apply (*source, settings());
    source->run();
    const auto state = source->saveState();
    ASSERT_FALSE (state.empty());

    const auto target = started();

    for (const auto* restore : { "into the defaults", "again, unchanged" })
    {
        SCOPED_TRACE (restore);
        target->restoreState (state);
        const auto block = target->run();
        expectValues (defaultsWithSettings(), valuesOf (block));
        EXPECT_EQ (block.allocations, 0u);
    }
}

// The most the plug-in sends in one block is one patch:Set per parameter and
// a state:StateChanged; the output port's declared minimum must hold that.
TEST_F (Lv2ParameterValues, OutputPortMinimumSizeHoldsTheLargestBlock)
{
    // Sizes as lv2_atom_forge writes them: an event is its frame time and
    // atom header, an object body is its id and type, and a property is its
    // key, context and value atom, each value padded to 8 bytes.
    constexpr auto propertySize = sizeof (LV2_Atom_Property_Body) + 8;
    constexpr auto patchSetSize = sizeof (LV2_Atom_Event) + sizeof (LV2_Atom_Object_Body) + 2 * propertySize;
    constexpr auto stateChangedSize = sizeof (LV2_Atom_Event) + sizeof (LV2_Atom_Object_Body);

    const auto parameters = host->readableParameters().size();
    const auto largest = sizeof (LV2_Atom_Sequence) + parameters * patchSetSize + stateChangedSize;

    // A host hands the port its buffer as a chunk whose atom header takes
    // part of it.
    EXPECT_LE (largest + sizeof (LV2_Atom), host->minimumSize ("out"));

    // Everything asked at once still brings one message per parameter.
    const auto instance = started();
    apply (*instance, settings());
    instance->get();
    instance->get();
    instance->get (parameterUri ("knob3"));
    const auto block = instance->run();

    expectValues (defaultsWithSettings(), valuesOf (block));
    EXPECT_EQ (block.otherEvents, 0u);
    EXPECT_EQ (block.bytes, sizeof (LV2_Atom_Sequence) + parameters * patchSetSize);
}

// The state string is the state's size in bytes, a '.', then the bytes. A
// damaged size is a corrupt state: ignored, the instance keeps its values and
// the host goes on. So is a size merely larger or smaller than the bytes.
TEST_F (Lv2ParameterValues, StateWithADamagedSizeIsIgnored)
{
    const auto source = started();
    apply (*source, settings());
    source->run();
    const auto saved = source->saveState();

    // The digits in front of the '.' of the state string's literal.
    const auto key = saved.find ("StateString>");
    ASSERT_NE (key, std::string::npos) << saved;
    const auto digits = saved.find ('"', key) + 1;
    const auto dot = saved.find ('.', digits);
    ASSERT_NE (dot, std::string::npos) << saved;
    const auto size = std::stoll (saved.substr (digits, dot - digits));
    ASSERT_GT (size, 0);

    const auto threshold = parameterUri ("knob3");
    const auto before = 2.5f;
    ASSERT_NE (before, settings().at (threshold));

    for (const auto& damaged : { std::string ("-1"), std::string ("-2147483648"), std::string ("2147483648"),
                                std::string ("4294967295"), std::string ("99999999999999999999"),
                                std::to_string (size + 1), std::to_string (size * 2), std::to_string (size - 1) })
    {
        SCOPED_TRACE ("size " + damaged);
        auto state = saved;
        state.replace (digits, dot - digits, damaged);

        const auto target = started();
        target->set (threshold, before);
        target->run();

        target->restoreState (state);
        const auto block = target->run();
        const auto values = valuesOf (block);
        ASSERT_EQ (values.count (threshold), 1u) << "the values are announced after the restore";
        EXPECT_NEAR (values.at (threshold), before, 1.0e-4f);
    }

    // The same state with its size intact is restored.
    const auto target = started();
    target->set (threshold, before);
    target->run();
    target->restoreState (saved);
    expectValues (defaultsWithSettings(), valuesOf (target->run()));
}
