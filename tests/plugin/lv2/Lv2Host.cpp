/*
 * Loads one LV2 bundle into a private lilv world, maps URIs to URIDs through a locked table, and
 * builds the feature list the plug-in is instantiated with. Instance connects every port to
 * host-owned buffers, with atom buffers sized from the port's rsz:minimumSize, then activates the
 * plug-in. set and get only queue patch messages; run forges them into the input sequence, runs
 * one block while counting heap allocations, and parses the output sequence. saveState and
 * restoreState go through lilv's state API, reading and writing control ports through the
 * portValue and setPortValue callbacks.
 */
#include "Lv2Host.h"

#include "AllocationCounter.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    /** A lilv node that frees itself. */
    struct Node
    {
        explicit Node (LilvNode* n) : node (n) {}
        ~Node() { lilv_node_free (node); }
        Node (const Node&) = delete;
        Node& operator= (const Node&) = delete;
        // The conversion lets a Node be passed straight to lilv calls while this struct keeps
        // ownership of the node.
        operator const LilvNode*() const { return node; }

        LilvNode* node;
    };
} // namespace

Lv2Host::Lv2Host (const std::string& bundlePath, const std::string& pluginUri)
    : world (lilv_world_new())
{
    // Only this bundle: an installed copy of the plug-in must not answer.
    const Node bundle (lilv_new_file_uri (world, nullptr, (bundlePath + "/").c_str()));
    lilv_world_load_bundle (world, bundle);

    const Node uri (uriNode (pluginUri.c_str()));
    // Null when the bundle has no plug-in with this URI; hasPlugin reports that to the tests.
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);

    // Loads the plug-in's data files, where its parameters are described.
    if (plugin != nullptr)
        lilv_plugin_get_num_ports (plugin);

    // Mapped once here so run() compares atom and object types against plain integers.
    atomChunk = urid (LV2_ATOM__Chunk);
    atomFloat = urid (LV2_ATOM__Float);
    atomObject = urid (LV2_ATOM__Object);
    atomSequence = urid (LV2_ATOM__Sequence);
    atomUrid = urid (LV2_ATOM__URID);
    patchGet = urid (LV2_PATCH__Get);
    patchSet = urid (LV2_PATCH__Set);
    patchProperty = urid (LV2_PATCH__property);
    patchValue = urid (LV2_PATCH__value);
    // The forge maps its own atom types through mapFeature, so it needs the URID table set up
    // first; every Instance of this host writes through this one forge.
    lv2_atom_forge_init (&forge, &mapFeature);

    // What the bundle requires: urid:map, opts:options with the largest
    // block, bufs:boundedBlockLength.
    options[0] = { LV2_OPTIONS_INSTANCE, 0, urid (LV2_BUF_SIZE__maxBlockLength),
                   sizeof (maxBlockLength), urid (LV2_ATOM__Int), &maxBlockLength };
    // The zeroed entry ends the options list.
    options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };

    mapFeatureEntry = { LV2_URID__map, &mapFeature };
    unmapFeatureEntry = { LV2_URID__unmap, &unmapFeature };
    optionsFeatureEntry = { LV2_OPTIONS__options, options };
    // boundedBlockLength is a promise about block sizes and carries no data.
    boundedBlockFeatureEntry = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    features[0] = &mapFeatureEntry;
    features[1] = &unmapFeatureEntry;
    features[2] = &optionsFeatureEntry;
    features[3] = &boundedBlockFeatureEntry;
    // lilv_plugin_instantiate reads features up to this null entry.
    features[4] = nullptr;
}

Lv2Host::~Lv2Host() { lilv_world_free (world); }

LV2_URID Lv2Host::map (LV2_URID_Map_Handle self, const char* uri)
{
    // The lock lets map and unmap be called from any thread the plug-in uses.
    auto& host = *static_cast<Lv2Host*> (self);
    const std::lock_guard<std::mutex> lock (host.uriLock);

    // Linear search; URID n is uris[n - 1], so IDs start at 1 and 0 stays free for "none". For
    // example, the first URI mapped gets 1 and mapping it again returns 1.
    for (size_t i = 0; i < host.uris.size(); ++i)
        if (host.uris[i] == uri)
            return (LV2_URID) (i + 1);

    host.uris.emplace_back (uri);
    return (LV2_URID) host.uris.size();
}

const char* Lv2Host::unmap (LV2_URID_Unmap_Handle self, LV2_URID urid)
{
    const auto& host = *static_cast<const Lv2Host*> (self);
    const std::lock_guard<std::mutex> lock (host.uriLock);
    // Zero and any ID past the table give nullptr.
    return urid >= 1 && urid <= host.uris.size() ? host.uris[urid - 1].c_str() : nullptr;
}

std::vector<std::string> Lv2Host::readableParameters() const
{
    std::vector<std::string> result;
    const Node readable (uriNode (LV2_PATCH__readable));

    // lilv returns null when the plug-in declares no patch:readable; the node collection it
    // returns is freed here.
    if (auto* nodes = lilv_plugin_get_value (plugin, readable))
    {
        LILV_FOREACH (nodes, i, nodes)
            result.emplace_back (lilv_node_as_uri (lilv_nodes_get (nodes, i)));

        lilv_nodes_free (nodes);
    }

    return result;
}

float Lv2Host::defaultValue (const std::string& parameter) const
{
    const Node subject (uriNode (parameter.c_str()));
    const Node predicate (uriNode (LV2_CORE__default));
    const Node value (lilv_world_get (world, subject, predicate, nullptr));
    // Returns -12345 when no lv2:default is found.
    return value.node != nullptr ? lilv_node_as_float (value) : -12345.0f;
}

std::size_t Lv2Host::minimumSize (const char* portSymbol) const
{
    const Node symbol (lilv_new_string (world, portSymbol));
    const auto* port = lilv_plugin_get_port_by_symbol (plugin, symbol);

    if (port == nullptr)
        return 0;

    const Node predicate (uriNode (LV2_RESIZE_PORT__minimumSize));
    const Node value (lilv_port_get (plugin, port, predicate));
    // Zero when the port has no minimumSize or it is not an integer.
    return value.node != nullptr && lilv_node_is_int (value) ? (std::size_t) lilv_node_as_int (value) : 0;
}

//==============================================================================
Lv2Host::Instance::Instance (Lv2Host& h)
    : host (h)
{
    // The options feature tells the plug-in that no block is longer than blockSize.
    instance = lilv_plugin_instantiate (host.plugin, sampleRate, host.features);

    if (instance == nullptr)
    {
        ADD_FAILURE() << "the plug-in did not instantiate";
        return;
    }

    const auto numPorts = lilv_plugin_get_num_ports (host.plugin);
    // Both vectors have one entry per port, so a port index indexes them directly whatever kind
    // the port is.
    controls.assign (numPorts, 0.0f);
    // Nothing writes these buffers after they are zeroed, so every run processes silence.
    audio.assign (numPorts, std::vector<float> (blockSize, 0.0f));
    // Fills controls with each port's default value.
    lilv_plugin_get_port_ranges_float (host.plugin, nullptr, nullptr, controls.data());

    const Node audioPort (host.uriNode (LV2_CORE__AudioPort));
    const Node atomPort (host.uriNode (LV2_ATOM__AtomPort));
    const Node controlPort (host.uriNode (LV2_CORE__ControlPort));
    const Node inputPort (host.uriNode (LV2_CORE__InputPort));

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (host.plugin, index);
        const auto isInput = lilv_port_is_a (host.plugin, port, inputPort);

        if (lilv_port_is_a (host.plugin, port, audioPort))
        {
            lilv_instance_connect_port (instance, index, audio[index].data());
        }
        else if (lilv_port_is_a (host.plugin, port, atomPort))
        {
            // Exactly the size the plug-in asks for.
            const Node symbol (lilv_node_duplicate (lilv_port_get_symbol (host.plugin, port)));
            auto& buffer = isInput ? atomIn : atomOut;
            // Rounds the byte size up to whole 8-byte words: 1000 bytes take 125 words, 1001 take
            // 126 (1008 bytes). A size of 0 leaves the buffer empty, which is reported below.
            buffer.assign ((host.minimumSize (lilv_node_as_string (symbol)) + 7) / 8, 0);
            lilv_instance_connect_port (instance, index, buffer.data());
        }
        else if (lilv_port_is_a (host.plugin, port, controlPort))
        {
            lilv_instance_connect_port (instance, index, &controls[index]);
        }
        else
        {
            ADD_FAILURE() << "port " << index << " is of no kind this host knows";
        }
    }

    if (atomIn.empty() || atomOut.empty())
        ADD_FAILURE() << "the plug-in has no atom ports with a minimum size";

    // Activation comes after every port has a buffer.
    lilv_instance_activate (instance);
}

Lv2Host::Instance::~Instance()
{
    // Nothing to release when instantiation failed.
    if (instance != nullptr)
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }
}

void Lv2Host::Instance::set (const std::string& parameter, float value)
{
    queued.push_back ({ host.patchSet, host.urid (parameter.c_str()), value });
}

void Lv2Host::Instance::get (const std::string& parameter)
{
    // Property 0 means the message carries no patch:property, which asks for every parameter.
    queued.push_back ({ host.patchGet, parameter.empty() ? 0 : host.urid (parameter.c_str()), 0.0f });
}

Lv2Host::Instance::Block Lv2Host::Instance::run()
{
    Block block;

    if (instance == nullptr)
        return block;

    // The input sequence: every queued message at frame 0.
    auto& forge = host.forge;
    // The forge takes the capacity in bytes, hence the 8 bytes per word; the sequence header's
    // unit 0 means frame times.
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (atomIn.data()), atomIn.size() * 8);
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);

    for (const auto& message : queued)
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, message.kind);

        if (message.property != 0)
        {
            lv2_atom_forge_key (&forge, host.patchProperty);
            lv2_atom_forge_urid (&forge, message.property);
        }

        // Only patch:Set carries a patch:value; a patch:Get ends after its optional property.
        if (message.kind == host.patchSet)
        {
            lv2_atom_forge_key (&forge, host.patchValue);
            lv2_atom_forge_float (&forge, message.value);
        }

        lv2_atom_forge_pop (&forge, &object);
    }

    lv2_atom_forge_pop (&forge, &sequence);
    // Cleared so each queued message is sent in exactly one block.
    queued.clear();

    // The output port gets the whole buffer to write into, as a chunk.
    auto* output = reinterpret_cast<LV2_Atom*> (atomOut.data());
    output->type = host.atomChunk;
    // The chunk's size is the room after its header: a 1008-byte buffer offers 1000 bytes to the
    // plug-in.
    output->size = (uint32_t) (atomOut.size() * 8 - sizeof (LV2_Atom));

    {
        // Only the plug-in's own run is counted; forging and parsing happen outside this scope.
        ScopedAllocationCounter counter;
        lilv_instance_run (instance, blockSize);
        block.allocations = counter.count();
    }

    // A plug-in that did not write a sequence leaves the chunk type, and the block reports
    // nothing.
    if (output->type != host.atomSequence)
        return block;

    const auto* written = reinterpret_cast<const LV2_Atom_Sequence*> (output);
    // Includes the sequence atom's header.
    block.bytes = sizeof (LV2_Atom) + written->atom.size;

    LV2_ATOM_SEQUENCE_FOREACH (written, event)
    {
        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

        // A value is counted only for a patch:Set object whose property is a URID and whose value
        // is a float; every other event goes to otherEvents.
        if (event->body.type == host.atomObject && object->body.otype == host.patchSet)
        {
            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get (object, host.patchProperty, &property, host.patchValue, &value, 0);

            if (property != nullptr && property->type == host.atomUrid && value != nullptr && value->type == host.atomFloat)
            {
                const auto* uri = unmap (&host, reinterpret_cast<const LV2_Atom_URID*> (property)->body);
                // A URID missing from the table gives an empty parameter name.
                block.values.push_back ({ uri != nullptr ? uri : "", reinterpret_cast<const LV2_Atom_Float*> (value)->body });
                continue;
            }
        }

        ++block.otherEvents;
    }

    return block;
}

//==============================================================================
float* Lv2Host::Instance::controlFor (const char* symbol)
{
    const Node node (lilv_new_string (host.world, symbol));
    const auto* port = lilv_plugin_get_port_by_symbol (host.plugin, node);
    // Null for a symbol the plug-in lacks.
    return port != nullptr ? &controls[lilv_port_get_index (host.plugin, port)] : nullptr;
}

// lilv calls this for each port while saving, with this Instance passed as self; it reports every
// port as one float.
const void* Lv2Host::Instance::portValue (const char* symbol, void* self, uint32_t* size, uint32_t* type)
{
    auto& instance = *static_cast<Instance*> (self);
    *size = sizeof (float);
    *type = instance.host.atomFloat;
    return instance.controlFor (symbol);
}

void Lv2Host::Instance::setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
{
    auto& instance = *static_cast<Instance*> (self);

    // Values that are not a single float are ignored.
    if (auto* control = instance.controlFor (symbol); control != nullptr && type == instance.host.atomFloat && size == sizeof (float))
        std::memcpy (control, value, sizeof (float));
}

std::string Lv2Host::Instance::saveState()
{
    // The POD and portable flags are passed to the plug-in's state save; port values are read
    // through portValue.
    auto* state = lilv_state_new_from_instance (host.plugin, instance, &host.mapFeature,
                                                nullptr, nullptr, nullptr, nullptr,
                                                portValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                                host.features);

    if (state == nullptr)
    {
        ADD_FAILURE() << "the plug-in gave no state";
        return {};
    }

    auto* text = lilv_state_to_string (host.world, &host.mapFeature, &host.unmapFeature,
                                       state, "urn:hexalon-test:session-state", nullptr);
    std::string result (text != nullptr ? text : "");
    // The text came from lilv, so lilv frees it.
    lilv_free (text);
    lilv_state_free (state);
    return result;
}

void Lv2Host::Instance::restoreState (const std::string& text)
{
    auto* state = lilv_state_new_from_string (host.world, &host.mapFeature, text.c_str());

    if (state == nullptr)
    {
        ADD_FAILURE() << "lilv could not read the saved state";
        return;
    }

    // lilv writes port values through setPortValue and calls the plug-in's state restore.
    lilv_state_restore (state, instance, setPortValue, this, 0, host.features);
    lilv_state_free (state);
}
