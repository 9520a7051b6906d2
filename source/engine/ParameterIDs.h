#pragma once

/** Every parameter ID and state-tree property name, spelt once. */
namespace ParameterIDs
{
    inline constexpr const char* mix = "knob1";
    inline constexpr const char* input = "knob2";
    inline constexpr const char* threshold = "knob3";
    inline constexpr const char* ratio = "knob4";
    inline constexpr const char* attack = "knob5";
    inline constexpr const char* release = "knob6";
    inline constexpr const char* makeup = "knob7";
    inline constexpr const char* sideChainFilter = "knob8";
    inline constexpr const char* lift = "knob9";
    inline constexpr const char* autoGain = "AutoGain power";
    inline constexpr const char* sideChain = "sideChain power";
    inline constexpr const char* transX = "transX power";
    inline constexpr const char* oversampling = "os";
} // namespace ParameterIDs

namespace StateIDs
{
    inline constexpr const char* treeType = "Hexalon";
    inline constexpr const char* currentPreset = "Current_Selected_Preset";
    inline constexpr const char* presetModified = "Preset_Has_Been_Modified";

    // The parameter state's own names for the child of each parameter.
    inline constexpr const char* parameterType = "PARAM";
    inline constexpr const char* parameterId = "id";
    inline constexpr const char* parameterValue = "value";
} // namespace StateIDs
