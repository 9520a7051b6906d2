// Seconds of audio per second of CPU for LV2 plug-ins on one loud/quiet test
// signal, stereo, so this plug-in's LV2 build can be set beside other
// compressors under the same host conditions.
//
//   Lv2PeerBenchmark [--seconds S] [--rounds N]
//                    --plugin NAME URI [symbol=value ...] [--plugin ...]
//
// A setting names a control port by its symbol, or a parameter the plug-in
// lists as patch:writable by the last part of its URI; parameters are sent as
// patch:Set messages before the first block, as hosts send them.
//
// Each plug-in first runs the signal once to settle, then once more while its
// output's level is compared with the input's, in the loud seconds and in the
// quiet ones. The reduction printed is how far the loud seconds come down
// against the quiet ones, so a fixed or automatic makeup gain, which moves
// both alike, does not count. Then every round runs S seconds of audio
// through each plug-in in turn; the factor printed is the median over the
// rounds. The plug-ins are found on LV2_PATH.

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>

#if defined(__SSE2__)
    #include <pmmintrin.h>
    #include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    // Every plug-in is instantiated and told of this rate, and the test signal is generated at it.
    constexpr double sampleRate = 48000.0;
    // The only block length ever run; the options in main declare it as minimum, maximum and
    // nominal length alike.
    constexpr uint32_t blockSize = 512;
    // Bytes per atom port buffer, also passed to plug-ins as the sequence size option.
    constexpr size_t atomCapacity = 65536;

    //==========================================================================
    /** One second loud (peaks near -6 dBFS), one second 24 dB quieter, twice
        over: a tone cluster with some noise on it, a little different on each
        side. The length is a whole number of blocks, so the loop never splits
        one. */
    struct TestSignal
    {
        // The two sides are separate, equally long arrays; run copies a block from each at the
        // same position.
        std::vector<float> left, right;

        TestSignal()
        {
            // Four seconds, 192000 samples at 48 kHz: exactly 375 blocks of 512, which run relies
            // on when it wraps.
            const auto length = (size_t) (sampleRate * 4.0);
            left.resize (length);
            right.resize (length);
            std::mt19937 random (42);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
            // About 0.501 and 0.0316 in amplitude, 24 dB apart.
            const auto loud = std::pow (10.0, -6.0 / 20.0);
            const auto quiet = std::pow (10.0, -30.0 / 20.0);

            for (size_t i = 0; i < length; ++i)
            {
                const auto t = (double) i / sampleRate;
                const auto level = isLoud (i) ? loud : quiet;
                // The tone amplitudes sum to 0.95, and the noise adds at most 0.1, so a sample
                // never exceeds 1.05 times the level.
                const auto tones = 0.5 * std::sin (2.0 * M_PI * 110.0 * t) + 0.3 * std::sin (2.0 * M_PI * 331.0 * t)
                                 + 0.15 * std::sin (2.0 * M_PI * 1470.0 * t);
                // Left and right draw noise in turn from one generator, so the noise on each side
                // depends on that order; the right side also has its tones at 0.9.
                left[i] = (float) (level * (tones + 0.1 * noise (random)));
                right[i] = (float) (level * (0.9 * tones + 0.1 * noise (random)));
            }
        }

        size_t size() const { return left.size(); }
        // Whole seconds counted from zero: seconds 0 and 2 are loud, 1 and 3 quiet; sample 50000
        // lies in second 1 and is quiet.
        static bool isLoud (size_t sample) { return (sample / (size_t) sampleRate) % 2 == 0; }
    };

    //==========================================================================
    /** The host's URI table: plug-ins map every URI they use through it. */
    struct UridTable
    {
        std::vector<std::string> uris;

        // A linear search; a new URI is appended and gets its position plus one, so the first URI
        // maps to 1 and 0 is never handed out, as LV2 reserves it.
        LV2_URID map (const char* uri)
        {
            for (size_t i = 0; i < uris.size(); ++i)
                if (uris[i] == uri)
                    return (LV2_URID) (i + 1);
            uris.emplace_back (uri);
            return (LV2_URID) uris.size();
        }

        const char* unmap (LV2_URID urid) const
        {
            // Anything outside 1 to the table size, 0 included, gives nullptr.
            return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
        }

        static LV2_URID mapCallback (LV2_URID_Map_Handle handle, const char* uri)
        {
            // The handle is the table's own address, placed there when main builds the
            // LV2_URID_Map and LV2_URID_Unmap structs.
            return static_cast<UridTable*> (handle)->map (uri);
        }

        static const char* unmapCallback (LV2_URID_Unmap_Handle handle, LV2_URID urid)
        {
            return static_cast<UridTable*> (handle)->unmap (urid);
        }
    };

    /** Nodes for the port classes and properties, made once. */
    struct Vocabulary
    {
        LilvNode* input;
        LilvNode* output;
        LilvNode* audio;
        LilvNode* control;
        LilvNode* atom;
        LilvNode* sideChain;
        LilvNode* writable;
        LilvNode* minimum;
        LilvNode* maximum;

        explicit Vocabulary (LilvWorld* world)
            : input (lilv_new_uri (world, LV2_CORE__InputPort)),
              output (lilv_new_uri (world, LV2_CORE__OutputPort)),
              audio (lilv_new_uri (world, LV2_CORE__AudioPort)),
              control (lilv_new_uri (world, LV2_CORE__ControlPort)),
              atom (lilv_new_uri (world, LV2_ATOM__AtomPort)),
              sideChain (lilv_new_uri (world, LV2_CORE_PREFIX "isSideChain")),
              writable (lilv_new_uri (world, LV2_PATCH__writable)),
              minimum (lilv_new_uri (world, LV2_CORE__minimum)),
              maximum (lilv_new_uri (world, LV2_CORE__maximum))
        {
        }

        ~Vocabulary()
        {
            // Each node made in the constructor is freed here; main keeps the vocabulary inside
            // the try block so this runs before the world is freed.
            for (auto* node : { input, output, audio, control, atom, sideChain, writable, minimum, maximum })
                lilv_node_free (node);
        }
    };

    struct Setting
    {
        std::string symbol;
        float value;
    };

    struct Measurement
    {
        std::string name, uri;
        std::vector<Setting> settings;
        std::vector<double> factors;
        // Output against input energy, in dB, over the loud seconds and over the quiet seconds of
        // the measuring pass; their difference is the reduction printed.
        double loudGainDb = 0.0, quietGainDb = 0.0;
    };

    //==========================================================================
    /** One instance with every port connected: the two main audio inputs to
        the test signal, any further (side-chain) input to silence, each
        control to a value, each atom port to an empty sequence. */
    class Instance
    {
    public:
        Instance (LilvWorld* world, const Vocabulary& v, const Measurement& m, UridTable& table,
                  const LV2_Feature* const* features)
            : urids (table),
              chunkType (table.map (LV2_ATOM__Chunk)),
              sequenceType (table.map (LV2_ATOM__Sequence))
        {
            auto* uriNode = lilv_new_uri (world, m.uri.c_str());
            // The plug-in is looked up among all plug-ins the world loaded from LV2_PATH; the
            // lookup node is freed once the search is done.
            const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uriNode);
            lilv_node_free (uriNode);

            if (plugin == nullptr)
                throw std::runtime_error ("no plug-in " + m.uri + " on LV2_PATH");

            const auto ports = lilv_plugin_get_num_ports (plugin);
            std::vector<float> minimum (ports), maximum (ports), defaults (ports);
            lilv_plugin_get_port_ranges_float (plugin, minimum.data(), maximum.data(), defaults.data());

            controls.resize (ports, 0.0f);
            for (uint32_t i = 0; i < ports; ++i)
                controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];

            for (const auto& setting : m.settings)
            {
                auto* symbol = lilv_new_string (world, setting.symbol.c_str());
                const auto* port = lilv_plugin_get_port_by_symbol (plugin, symbol);
                lilv_node_free (symbol);

                // A symbol that is a control port sets that port; any other symbol is taken as the
                // name of a writable parameter, which throws if none matches.
                if (port != nullptr && lilv_port_is_a (plugin, port, v.control))
                {
                    const auto index = lilv_port_get_index (plugin, port);
                    // If a bound is NaN, both comparisons with it are false, so an undeclared
                    // bound never rejects a value.
                    if (setting.value < minimum[index] || setting.value > maximum[index])
                        throw std::runtime_error (m.name + ": " + setting.symbol + " outside its range");

                    controls[index] = setting.value;
                }
                else
                {
                    parameters.push_back ({ writableParameter (world, v, plugin, m.name, setting), setting.value });
                }
            }

            instance.reset (lilv_plugin_instantiate (plugin, sampleRate, features));
            if (instance == nullptr)
                throw std::runtime_error ("could not instantiate " + m.uri);

            silence.assign (blockSize, 0.0f);
            size_t mainInputs = 0;

            // Ports are connected by index; controls was sized to the port count before this loop
            // and never grows, so the addresses handed over stay put.
            for (uint32_t i = 0; i < ports; ++i)
            {
                const auto* port = lilv_plugin_get_port_by_index (plugin, i);
                const auto isInput = lilv_port_is_a (plugin, port, v.input);

                if (lilv_port_is_a (plugin, port, v.control))
                {
                    lilv_instance_connect_port (instance.get(), i, &controls[i]);
                }
                else if (lilv_port_is_a (plugin, port, v.audio))
                {
                    auto& buffers = isInput ? inputs : outputs;

                    // Only the first two non-side-chain inputs get the test signal; side-chain
                    // inputs and any further inputs all share one silent buffer.
                    if (isInput && (mainInputs == 2 || lilv_port_has_property (plugin, port, v.sideChain)))
                    {
                        lilv_instance_connect_port (instance.get(), i, silence.data());
                        continue;
                    }

                    // An input never gets here with two buffers already, as the test above sends a
                    // third to silence, so only a third output throws.
                    if (buffers.size() == 2)
                        throw std::runtime_error (m.name + " has more than two audio outputs");

                    mainInputs += isInput ? 1 : 0;
                    // The outer vector may reallocate, but moving an inner vector keeps its
                    // storage, so pointers already given to the plug-in stay valid.
                    buffers.emplace_back (blockSize, 0.0f);
                    lilv_instance_connect_port (instance.get(), i, buffers.back().data());
                }
                else if (lilv_port_is_a (plugin, port, v.atom))
                {
                    // 8192 64-bit words, atomCapacity bytes in all, cleared to zero.
                    sequences.emplace_back (atomCapacity / sizeof (uint64_t), 0);
                    sequenceIsOutput.push_back (! isInput);
                    lilv_instance_connect_port (instance.get(), i, sequences.back().data());
                }
                else
                {
                    throw std::runtime_error (m.name + " has a port of a kind this host does not know");
                }
            }

            if (inputs.size() != 2 || outputs.size() != 2)
                throw std::runtime_error (m.name + " is not stereo");

            // Parameters go out only through an atom input, so a plug-in with settings it can take
            // only that way and only atom outputs is refused before it runs.
            if (! parameters.empty() && std::find (sequenceIsOutput.begin(), sequenceIsOutput.end(), false) == sequenceIsOutput.end())
                throw std::runtime_error (m.name + " has parameters but no atom input to set them through");

            // Activation comes after every port has a buffer; the destructor deactivates before
            // the unique_ptr frees the instance.
            lilv_instance_activate (instance.get());
        }

        ~Instance() { lilv_instance_deactivate (instance.get()); }

        // Copying is deleted: the plug-in holds pointers into this object's buffers, and only one
        // owner may deactivate and free the instance.
        Instance (const Instance&) = delete;
        Instance& operator= (const Instance&) = delete;

        void run (const TestSignal& signal)
        {
            // Remembered so addEnergies can tell which samples of this block are loud; position
            // then wraps to 0 after the 375th block, never inside one.
            blockStart = position;
            std::memcpy (inputs[0].data(), signal.left.data() + position, blockSize * sizeof (float));
            std::memcpy (inputs[1].data(), signal.right.data() + position, blockSize * sizeof (float));
            position = (position + blockSize) % signal.size();

            // The first input sequence carries the parameters once, then
            // nothing; an output sequence is handed over as empty space the
            // plug-in may fill.
            auto parametersSent = parameters.empty();
            for (size_t s = 0; s < sequences.size(); ++s)
            {
                auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (sequences[s].data());
                if (sequenceIsOutput[s])
                {
                    // An output sequence is handed over as a Chunk whose size is the free space,
                    // which the plug-in may overwrite with its own sequence.
                    sequence->atom.size = (uint32_t) (atomCapacity - sizeof (LV2_Atom));
                    sequence->atom.type = chunkType;
                }
                else if (! parametersSent)
                {
                    writeParameters (sequence);
                    parametersSent = true;
                }
                else
                {
                    // An empty input sequence is just the header and body, with unit 0 and no
                    // events.
                    sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
                    sequence->atom.type = sequenceType;
                    sequence->body.unit = 0;
                    sequence->body.pad = 0;
                }
            }
            // Cleared after the first block, so on every later call parametersSent starts true and
            // each input sequence is reset to empty.
            parameters.clear();

            lilv_instance_run (instance.get(), blockSize);
        }

        /** Adds the squares of the last block's samples, both sides together,
            to the loud or the quiet sums. */
        void addEnergies (double (&input)[2], double (&output)[2]) const
        {
            for (size_t i = 0; i < blockSize; ++i)
            {
                // Index 1 collects loud samples and 0 quiet ones; each output sample is paired
                // with the input sample at the same index of the same block.
                const auto loud = TestSignal::isLoud (blockStart + i) ? 1 : 0;
                for (size_t c = 0; c < 2; ++c)
                {
                    input[loud] += (double) inputs[c][i] * inputs[c][i];
                    output[loud] += (double) outputs[c][i] * outputs[c][i];
                }
            }
        }

    private:
        struct Parameter
        {
            std::string uri;
            float value;
        };

        static std::string writableParameter (LilvWorld* world, const Vocabulary& v, const LilvPlugin* plugin,
                                              const std::string& pluginName, const Setting& setting)
        {
            // All patch:writable objects of this plug-in, searched by the last part of their URI.
            auto* candidates = lilv_world_find_nodes (world, lilv_plugin_get_uri (plugin), v.writable, nullptr);
            std::string found;

            LILV_FOREACH (nodes, i, candidates)
            {
                const auto* node = lilv_nodes_get (candidates, i);
                const std::string uri = lilv_node_as_uri (node);
                // The part after the last ':', '#' or '/': a URI ending in "#threshold" gives
                // "threshold"; if no such character exists, find_last_of returns npos and the + 1
                // yields the whole string.
                const auto localName = uri.substr (uri.find_last_of (":#/") + 1);

                if (localName != setting.symbol)
                    continue;

                auto* lowest = lilv_world_get (world, node, v.minimum, nullptr);
                auto* highest = lilv_world_get (world, node, v.maximum, nullptr);
                // A bound the parameter does not declare is not checked; a declared one must hold,
                // inclusive.
                const auto inRange = (lowest == nullptr || setting.value >= lilv_node_as_float (lowest))
                                     && (highest == nullptr || setting.value <= lilv_node_as_float (highest));
                lilv_node_free (lowest);
                lilv_node_free (highest);

                if (! inRange)
                {
                    // The node list is freed before throwing, as the normal path does after the
                    // loop.
                    lilv_nodes_free (candidates);
                    throw std::runtime_error (pluginName + ": " + setting.symbol + " outside its range");
                }

                // If several URIs share the name, the last one found is used.
                found = uri;
            }

            lilv_nodes_free (candidates);

            if (found.empty())
                throw std::runtime_error (pluginName + " has no control port or parameter " + setting.symbol);

            return found;
        }

        void writeParameters (LV2_Atom_Sequence* sequence)
        {
            // The forge maps through the same table the plug-in was given, so the URIDs it writes
            // are those the plug-in already knows.
            LV2_URID_Map map { &urids, UridTable::mapCallback };
            LV2_Atom_Forge forge;
            lv2_atom_forge_init (&forge, &map);
            // The forge writes from the start of the buffer and refuses to go past atomCapacity
            // bytes.
            lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (sequence), atomCapacity);

            LV2_Atom_Forge_Frame sequenceFrame;
            // A sequence in audio frames, unit 0, holding one patch:Set event per parameter, all
            // at frame 0 so they apply before the first sample.
            lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);

            for (const auto& parameter : parameters)
            {
                LV2_Atom_Forge_Frame objectFrame;
                lv2_atom_forge_frame_time (&forge, 0);
                lv2_atom_forge_object (&forge, &objectFrame, 0, urids.map (LV2_PATCH__Set));
                lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
                lv2_atom_forge_urid (&forge, urids.map (parameter.uri.c_str()));
                lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
                lv2_atom_forge_float (&forge, parameter.value);
                // Popping the frames writes the final sizes of the object and then of the whole
                // sequence.
                lv2_atom_forge_pop (&forge, &objectFrame);
            }

            lv2_atom_forge_pop (&forge, &sequenceFrame);
        }

        UridTable& urids;
        const LV2_URID chunkType, sequenceType;
        std::unique_ptr<LilvInstance, decltype (&lilv_instance_free)> instance { nullptr, lilv_instance_free };
        // One control value per port index, including ports that are not controls; silence is
        // shared by all extra inputs.
        std::vector<float> controls, silence;
        std::vector<std::vector<float>> inputs, outputs;
        // The plug-in reads and writes these by address, so they are created only in the
        // constructor, one per atom port, with sequenceIsOutput kept in step.
        std::vector<std::vector<uint64_t>> sequences; // 64-bit words keep the atoms aligned
        std::vector<bool> sequenceIsOutput;
        std::vector<Parameter> parameters; // waiting for the first block
        size_t position = 0, blockStart = 0;
    };

    /** The whole process's CPU time: a plug-in that hands work to a thread of
        its own pays for that too. */
    double cpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
        return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    }

    double median (std::vector<double> values)
    {
        // Takes its vector by value, so sorting leaves the caller's factors in round order.
        std::sort (values.begin(), values.end());
        const auto middle = values.size() / 2;
        // An even count averages the two middle values: {3, 1, 2, 4} sorts to 1, 2, 3, 4 and gives
        // 2.5. An empty vector is never passed, as parse insists on at least one round.
        return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
    }

    [[noreturn]] void usage()
    {
        std::fprintf (stderr, "usage: Lv2PeerBenchmark [--seconds S] [--rounds N] "
                              "--plugin NAME URI [symbol=value ...] [--plugin ...]\n");
        // Exits with 2 for every malformed command line.
        std::exit (2);
    }

    std::vector<Measurement> parse (int argc, char** argv, double& seconds, int& rounds)
    {
        std::vector<Measurement> measurements;

        for (int i = 1; i < argc; ++i)
        {
            const std::string argument = argv[i];

            // A flag with no value after it falls through to usage, as does any unknown word.
            if (argument == "--seconds" && i + 1 < argc)
                seconds = std::atof (argv[++i]);
            else if (argument == "--rounds" && i + 1 < argc)
                rounds = std::atoi (argv[++i]);
            else if (argument == "--plugin" && i + 2 < argc)
            {
                // Name and URI, with no settings or factors yet and both gains at 0.
                measurements.push_back ({ argv[i + 1], argv[i + 2], {}, {}, 0.0 });
                i += 2;
            }
            else if (! measurements.empty() && argument.find ('=') != std::string::npos)
            {
                // name=value pairs attach to the latest --plugin; one given before any --plugin is
                // a usage error. A value strtof cannot read becomes 0.
                const auto equals = argument.find ('=');
                measurements.back().settings.push_back (
                    { argument.substr (0, equals), std::strtof (argument.c_str() + equals + 1, nullptr) });
            }
            else
                usage();
        }

        // atof and atoi give 0 for text that is not a number, so such a seconds or rounds value
        // ends here in usage.
        if (measurements.empty() || seconds <= 0.0 || rounds < 1)
            usage();

        return measurements;
    }
} // namespace

int main (int argc, char** argv)
{
    // Defaults: 120 seconds of audio per plug-in in each of 7 rounds.
    double seconds = 120.0;
    int rounds = 7;
    auto measurements = parse (argc, argv, seconds, rounds);

#if defined(__SSE2__)
    // As hosts do: denormals cost every plug-in alike, and none should pay.
    _MM_SET_FLUSH_ZERO_MODE (_MM_FLUSH_ZERO_ON);
    _MM_SET_DENORMALS_ZERO_MODE (_MM_DENORMALS_ZERO_ON);
#endif

    UridTable urids;
    LV2_URID_Map map { &urids, UridTable::mapCallback };
    LV2_URID_Unmap unmap { &urids, UridTable::unmapCallback };

    const auto rate = (float) sampleRate;
    const auto block = (int32_t) blockSize;
    const auto sequenceSize = (int32_t) atomCapacity;
    const auto floatType = urids.map (LV2_ATOM__Float);
    const auto intType = urids.map (LV2_ATOM__Int);
    // Options shared by every instance: the rate, one fixed block length for minimum, maximum and
    // nominal, and the atom buffer size; the all-zero entry ends the list.
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_PARAMETERS__sampleRate), sizeof (float), floatType, &rate },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), intType, &sequenceSize },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };

    const LV2_Feature mapFeature { LV2_URID__map, &map };
    const LV2_Feature unmapFeature { LV2_URID__unmap, &unmap };
    // The feature's data pointer is non-const, so the const array is cast; the options are only
    // read through it.
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    // The list every plug-in gets, null-terminated; boundedBlockLength promises that min and max
    // block lengths are given in the options.
    const LV2_Feature* const features[] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };

    auto* world = lilv_world_new();
    // Loads every bundle found on LV2_PATH, the default search path when it is unset.
    lilv_world_load_all (world);
    int result = 0;

    try
    {
        const Vocabulary vocabulary (world);
        const TestSignal signal;
        const auto loopBlocks = signal.size() / blockSize;
        // Blocks per plug-in per round, rounded up: 120 s gives exactly 11250 blocks, 1 s gives
        // 94.
        const auto timedBlocks = (size_t) std::ceil (seconds * sampleRate / blockSize);

        // Instances stay alive through every round, so the timed runs continue the same signal and
        // state left by the two passes below.
        std::vector<std::unique_ptr<Instance>> instances;
        for (auto& m : measurements)
        {
            instances.push_back (std::make_unique<Instance> (world, vocabulary, m, urids, features));
            auto& instance = *instances.back();

            for (size_t b = 0; b < loopBlocks; ++b)
                instance.run (signal);

            double in[2] {}, out[2] {};
            for (size_t b = 0; b < loopBlocks; ++b)
            {
                instance.run (signal);
                instance.addEnergies (in, out);
            }
            // Index 0 is quiet and 1 loud, as addEnergies fills them; the floor keeps the
            // logarithm finite if a plug-in outputs pure silence.
            m.quietGainDb = 10.0 * std::log10 (std::max (out[0], 1.0e-30) / in[0]);
            m.loudGainDb = 10.0 * std::log10 (std::max (out[1], 1.0e-30) / in[1]);
        }

        // Round by round rather than plug-in by plug-in, so that a change in
        // the machine's load falls on all of them alike.
        for (int r = 0; r < rounds; ++r)
        {
            for (size_t p = 0; p < instances.size(); ++p)
            {
                const auto start = cpuSeconds();
                for (size_t b = 0; b < timedBlocks; ++b)
                    instances[p]->run (signal);
                const auto used = cpuSeconds() - start;
                // Seconds of audio over seconds of CPU: 11250 blocks are 120 s of audio, and if
                // they used 0.4 s of CPU the factor is 300.
                measurements[p].factors.push_back ((double) timedBlocks * blockSize / sampleRate / used);
            }
        }

        std::printf ("%-18s %9s %16s %10s %20s\n", "plug-in", "reduction", "gain loud/quiet", "real-time", "over the rounds");
        for (const auto& m : measurements)
        {
            const auto [lowest, highest] = std::minmax_element (m.factors.begin(), m.factors.end());
            // Reduction is the quiet gain minus the loud gain: a loud gain of -8 dB with a quiet
            // gain of +2 dB prints 10 dB, the makeup's shift cancelling out.
            std::printf ("%-18s %6.1f dB %7.1f /%5.1f dB %9.0fx %9.0fx to %5.0fx\n", m.name.c_str(),
                         m.quietGainDb - m.loudGainDb, m.loudGainDb, m.quietGainDb, median (m.factors), *lowest, *highest);
        }
        std::printf ("(stereo, %.0f Hz, blocks of %u, %.0f s of audio per round, median of %d rounds)\n",
                     sampleRate, blockSize, seconds, rounds);
    }
    catch (const std::exception& e)
    {
        std::fprintf (stderr, "Lv2PeerBenchmark: %s\n", e.what());
        result = 1;
    }

    // Instances and vocabulary nodes were destroyed at the end of the try block, so every object
    // made from the world is gone before the world is freed.
    lilv_world_free (world);
    return result;
}
