#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/** A small LV2 host on lilv, the library of the Linux hosts (jalv, Ardour):
    it loads the built bundle, instantiates the plug-in with the features the
    bundle requires and reaches it only through its ports, its atom messages
    and the LV2 state interface. It links nothing of JUCE. */
class Lv2Host
{
public:
    static constexpr std::uint32_t blockSize = 256;
    static constexpr double sampleRate = 48000.0;

    Lv2Host (const std::string& bundlePath, const std::string& pluginUri);
    ~Lv2Host();

    Lv2Host (const Lv2Host&) = delete;
    Lv2Host& operator= (const Lv2Host&) = delete;

    /** True when the bundle's plug-in was found. */
    bool hasPlugin() const { return plugin != nullptr; }

    /** The parameters the plug-in declares patch:readable, by URI. */
    std::vector<std::string> readableParameters() const;

    /** A parameter's lv2:default. */
    float defaultValue (const std::string& parameter) const;

    /** A port's rsz:minimumSize: the buffer a host gives it (0 when none). */
    std::size_t minimumSize (const char* portSymbol) const;

    //==============================================================================
    /** One running instance of the plug-in, stereo in and out. */
    class Instance
    {
    public:
        explicit Instance (Lv2Host& host);
        ~Instance();

        Instance (const Instance&) = delete;
        Instance& operator= (const Instance&) = delete;

        bool isValid() const { return instance != nullptr; }

        /** Queues a patch:Set of a parameter (by URI) for the next block. */
        void set (const std::string& parameter, float value);

        /** Queues a patch:Get for the next block: of one parameter (by URI),
            or of every one when none is named. */
        void get (const std::string& parameter = {});

        /** What the plug-in sent on its output atom port in one block. */
        struct Block
        {
            struct Value
            {
                std::string parameter;
                float value;
            };

            std::vector<Value> values;   // the patch:Set messages, in order
            std::size_t otherEvents = 0; // events of any other kind
            std::size_t bytes = 0;       // the whole output sequence atom
            std::size_t allocations = 0; // heap allocations while it ran
        };

        /** Sends the queued messages and runs one block of silence. */
        Block run();

        /** The plug-in's state as a host keeps it in a session: lilv's
            Turtle text of the snapshot the state interface gave. */
        std::string saveState();

        /** Restores a saved state through the state interface. */
        void restoreState (const std::string& state);

    private:
        struct Message
        {
            LV2_URID kind;
            LV2_URID property; // 0: none
            float value;
        };

        static const void* portValue (const char* symbol, void* self, std::uint32_t* size, std::uint32_t* type);
        static void setPortValue (const char* symbol, void* self, const void* value, std::uint32_t size, std::uint32_t type);
        float* controlFor (const char* symbol);

        Lv2Host& host;
        LilvInstance* instance = nullptr;
        std::vector<std::vector<float>> audio;      // one per port, used by audio ports
        std::vector<float> controls;                // one per port, used by control ports
        std::vector<std::uint64_t> atomIn, atomOut; // 64-bit aligned, as atoms need
        std::vector<Message> queued;
    };

private:
    static LV2_URID map (LV2_URID_Map_Handle self, const char* uri);
    static const char* unmap (LV2_URID_Unmap_Handle self, LV2_URID urid);
    LV2_URID urid (const char* uri) { return map (this, uri); }
    LilvNode* uriNode (const char* uri) const { return lilv_new_uri (world, uri); }

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;

    mutable std::mutex uriLock;
    std::vector<std::string> uris; // URID n is uris[n - 1]
    LV2_URID_Map mapFeature { this, map };
    LV2_URID_Unmap unmapFeature { this, unmap };

    const std::int32_t maxBlockLength = (std::int32_t) blockSize;
    LV2_Options_Option options[2] {};
    LV2_Feature mapFeatureEntry {}, unmapFeatureEntry {}, optionsFeatureEntry {}, boundedBlockFeatureEntry {};
    const LV2_Feature* features[5] {};

    LV2_Atom_Forge forge {};
    LV2_URID atomChunk = 0, atomFloat = 0, atomObject = 0, atomSequence = 0, atomUrid = 0;
    LV2_URID patchGet = 0, patchSet = 0, patchProperty = 0, patchValue = 0;
};
