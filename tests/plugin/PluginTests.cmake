# The built plug-ins as hosts see them: the VST3 and LV2 binaries loaded
# through JUCE's own hosting, and the LV2 bundle's metadata checked by the LV2
# tools. The host is its own program built with JUCE alone and does not link
# the plug-in's code, so everything it sees went through the plug-in formats.

if (NOT TARGET HexalonV3_VST3 OR NOT TARGET HexalonV3_LV2)
    return()
endif()

set (hexalon_vst3_bundle "$<GENEX_EVAL:$<TARGET_PROPERTY:HexalonV3_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
set (hexalon_lv2_bundle "$<GENEX_EVAL:$<TARGET_PROPERTY:HexalonV3_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>")

add_executable (PluginHostTests
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/PluginHost.h"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/PluginHost.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/HostedPluginTest.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/HostedStateTest.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/HostedEditorTest.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/TempHome.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/TempHomeFolder.cpp"
    # The one rule for a complete state blob, to tell which corrupt chunks
    # may legitimately change the parameters.
    "${PROJECT_SOURCE_DIR}/source/engine/StateBlob.cpp")

# The hosted plug-ins must be built first.
add_dependencies (PluginHostTests HexalonV3_VST3 HexalonV3_LV2)

target_include_directories (PluginHostTests PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/support"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin"
    "${PROJECT_SOURCE_DIR}/source/engine")

target_compile_definitions (PluginHostTests PRIVATE
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_PLUGINHOST_VST=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    HEXALON_VST3_BUNDLE="${hexalon_vst3_bundle}"
    HEXALON_LV2_BUNDLE="${hexalon_lv2_bundle}"
    HEXALON_LV2_URI="${HEXALON_LV2_URI}")

target_link_libraries (PluginHostTests PRIVATE
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_dsp
    PkgConfig::HEXALON_IMAGE_LIBS
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags
    GTest::gtest)

set_source_files_properties (
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/PluginHost.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/HostedPluginTest.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/HostedStateTest.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/HostedEditorTest.cpp"
    PROPERTIES COMPILE_OPTIONS "-Werror")

gtest_discover_tests (PluginHostTests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS host)

# The editor cases of each format, repeated once when they crash (see the
# tests).
add_test (NAME Vst3Editor.OpensAndClosesWhileAudioRuns
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/plugin/run_editor_case.sh" "$<TARGET_FILE:PluginHostTests>"
            "Formats/HostedPlugin.Editor*/VST3")
add_test (NAME Lv2Editor.OpensAndClosesWhileAudioRuns
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/plugin/run_editor_case.sh" "$<TARGET_FILE:PluginHostTests>"
            "Formats/HostedPlugin.Editor*/LV2")
set_tests_properties (Vst3Editor.OpensAndClosesWhileAudioRuns Lv2Editor.OpensAndClosesWhileAudioRuns PROPERTIES
    TIMEOUT 300 LABELS host)

# The window clicked through the screen's own pointer, which every window on
# the display shares: each case runs alone (the LV2 one through the same
# repeat-once wrapper).
add_test (NAME ScreenMouse.Vst3EditorAnswersRealClicks
    COMMAND "$<TARGET_FILE:PluginHostTests>" "--gtest_filter=Formats/HostedEditor.SwitchUndoRedoAndABAnswerRealClicks/VST3")
add_test (NAME ScreenMouse.Lv2EditorAnswersRealClicks
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/plugin/run_editor_case.sh" "$<TARGET_FILE:PluginHostTests>"
            "Formats/HostedEditor.SwitchUndoRedoAndABAnswerRealClicks/LV2")
set_tests_properties (ScreenMouse.Vst3EditorAnswersRealClicks ScreenMouse.Lv2EditorAnswersRealClicks PROPERTIES
    TIMEOUT 300 LABELS host RUN_SERIAL TRUE ENVIRONMENT "HEXALON_RUN_SCREEN_MOUSE_CASE=1")

#==============================================================================
# The LV2 plug-in as the Linux hosts load it: a host of our own on lilv (its
# own executable, since JUCE's LV2 hosting carries a copy of lilv), speaking
# to the plug-in through atom messages and the state interface only.
pkg_check_modules (HEXALON_LILV IMPORTED_TARGET lilv-0)

if (HEXALON_LILV_FOUND)
    file (GLOB lv2_host_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/plugin/lv2/*.cpp")

    add_executable (Lv2HostTests
        ${lv2_host_sources}
        "${CMAKE_CURRENT_SOURCE_DIR}/support/TempHomeFolder.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp")

    add_dependencies (Lv2HostTests HexalonV3_LV2)
    target_include_directories (Lv2HostTests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/support")
    target_compile_definitions (Lv2HostTests PRIVATE
        HEXALON_LV2_BUNDLE="${hexalon_lv2_bundle}"
        HEXALON_LV2_URI="${HEXALON_LV2_URI}")
    target_compile_options (Lv2HostTests PRIVATE -Wall -Wextra -Werror)
    target_link_libraries (Lv2HostTests PRIVATE PkgConfig::HEXALON_LILV GTest::gtest)

    gtest_discover_tests (Lv2HostTests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS host)
else()
    message (WARNING "lilv (Debian package liblilv-dev) missing: the LV2 plug-in is not hosted through lilv.")
endif()

#==============================================================================
# The LV2 bundle's metadata, read by the LV2 tools a user's system has.
find_program (HEXALON_LV2_VALIDATE lv2_validate)
find_program (HEXALON_LV2INFO lv2info)
find_program (HEXALON_SORDI sordi)

if (HEXALON_LV2_VALIDATE AND HEXALON_LV2INFO AND HEXALON_SORDI)
    set (lv2_check "${CMAKE_CURRENT_SOURCE_DIR}/plugin/check_lv2_bundle.sh")

    add_test (NAME Lv2Bundle.Validate
        COMMAND bash "${lv2_check}" validate "${hexalon_lv2_bundle}" "${HEXALON_LV2_URI}")
    add_test (NAME Lv2Bundle.Lv2info
        COMMAND bash "${lv2_check}" info "${hexalon_lv2_bundle}" "${HEXALON_LV2_URI}")
    add_test (NAME Lv2Bundle.OversamplingScalePoints
        COMMAND bash "${lv2_check}" scalepoints "${hexalon_lv2_bundle}" "${HEXALON_LV2_URI}")
    set_tests_properties (Lv2Bundle.Validate Lv2Bundle.Lv2info Lv2Bundle.OversamplingScalePoints
        PROPERTIES TIMEOUT 120 LABELS host)

    # The LV2 specifications lv2_validate checks against, which also define
    # the plug-in classes.
    find_path (HEXALON_LV2_SPECS core.lv2/lv2core.ttl
        PATHS /usr/lib/lv2 /usr/local/lib/lv2 "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/lv2"
        NO_DEFAULT_PATH)

    if (HEXALON_LV2_SPECS)
        add_test (NAME Lv2Bundle.CompressorClass
            COMMAND bash "${lv2_check}" class "${hexalon_lv2_bundle}" "${HEXALON_LV2_URI}" "${HEXALON_LV2_SPECS}")
        set_tests_properties (Lv2Bundle.CompressorClass PROPERTIES TIMEOUT 120 LABELS host)
    else()
        message (WARNING "The LV2 specifications (core.lv2, Debian package lv2-dev) were not found: "
                         "the LV2 plug-in class is not checked.")
    endif()
else()
    message (WARNING "lv2_validate, lv2info or sordi missing (Debian packages lv2-dev, lilv-utils, sordi): "
                     "the LV2 bundle's metadata is not checked.")
endif()
