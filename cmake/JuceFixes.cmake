# Workarounds for defects of the JUCE build that Debian ships.
#
# Two plug-in wrapper sources are compiled from a patched copy in the build
# tree instead of JUCE's own files (each patch says what it mends):
#   VST3/juce_VST3_Wrapper.cpp  cmake/patches/vst3-private-data-size.patch,
#                               cmake/patches/vst3-private-data-tree.patch
#   LV2/juce_LV2_Client.cpp     cmake/patches/lv2-plain-scale-points.patch,
#                               cmake/patches/lv2-turtle-metadata.patch,
#                               cmake/patches/lv2-parameter-values.patch,
#                               cmake/patches/lv2-state-size.patch
# The copy is made at configure time; JUCE's installed files stay untouched and
# nothing of JUCE's is kept in the repository.

set (HEXALON_PATCHED_JUCE_VERSION 7.0.5)

if (NOT JUCE_VERSION VERSION_EQUAL HEXALON_PATCHED_JUCE_VERSION)
    message (FATAL_ERROR
        "JUCE ${JUCE_VERSION} found, but cmake/JuceFixes.cmake patches the plug-in "
        "wrappers of JUCE ${HEXALON_PATCHED_JUCE_VERSION}. Check whether this JUCE still has the "
        "defects described in cmake/patches/, then update or drop the patches and "
        "HEXALON_PATCHED_JUCE_VERSION.")
endif()

find_program (HEXALON_PATCH_EXECUTABLE patch)

if (NOT HEXALON_PATCH_EXECUTABLE)
    message (FATAL_ERROR "The 'patch' program is needed to mend JUCE's plug-in wrappers (Debian package 'patch').")
endif()

function (hexalon_patch_juce_plugin_client)
    set (module_name juce_audio_plugin_client)
    set (original "${JUCE_MODULES_DIR}/${module_name}")
    set (patched "${CMAKE_BINARY_DIR}/juce_patched/${module_name}")
    set (staging "${CMAKE_BINARY_DIR}/juce_patched/staging")
    set (patch_dir "${PROJECT_SOURCE_DIR}/cmake/patches")

    # The wrapper sources as the wrapper targets list them, and the files they
    # include that the patches change.
    set (units     juce_audio_plugin_client_VST3.cpp  juce_audio_plugin_client_LV2.cpp)
    set (includes  VST3/juce_VST3_Wrapper.cpp         LV2/juce_LV2_Client.cpp)
    set (patches
        vst3-private-data-size.patch
        vst3-private-data-tree.patch
        lv2-plain-scale-points.patch
        lv2-turtle-metadata.patch
        lv2-parameter-values.patch
        lv2-state-size.patch)

    file (REMOVE_RECURSE "${staging}")
    file (MAKE_DIRECTORY "${patched}/VST3" "${patched}/LV2")

    # The wrapper reaches its helpers as "../utility/..."; a link to JUCE's own
    # folder keeps every header a single file for the compiler.
    if (NOT EXISTS "${patched}/utility")
        file (CREATE_LINK "${original}/utility" "${patched}/utility" SYMBOLIC)
    endif()

    # JUCE's sources have CRLF line ends; the patches are kept with LF.
    foreach (include IN LISTS includes)
        file (READ "${original}/${include}" text)
        string (REPLACE "\r\n" "\n" text "${text}")
        file (WRITE "${staging}/${include}" "${text}")
    endforeach()

    foreach (patch_name IN LISTS patches)
        set (patch_file "${patch_dir}/${patch_name}")
        set_property (DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch_file}")

        execute_process (
            COMMAND "${HEXALON_PATCH_EXECUTABLE}" --batch --forward --silent -p1 --no-backup-if-mismatch -i "${patch_file}"
            WORKING_DIRECTORY "${staging}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if (NOT result EQUAL 0)
            message (FATAL_ERROR "cmake/patches/${patch_name} does not apply to JUCE's ${module_name}:\n${output}")
        endif()
    endforeach()

    # Rewritten only when changed, so a new configure rebuilds nothing.
    foreach (unit include IN ZIP_LISTS units includes)
        file (COPY_FILE "${staging}/${include}" "${patched}/${include}" ONLY_IF_DIFFERENT)
        file (COPY_FILE "${original}/${unit}" "${patched}/${unit}" ONLY_IF_DIFFERENT)
    endforeach()

    file (REMOVE_RECURSE "${staging}")

    # Every wrapper target compiles all of the module's wrapper sources (each
    # builds only its own format); point them at the patched copies.
    foreach (kind IN ITEMS VST3 LV2 Standalone Unity VST AU AUv3 AAX)
        set (target juce_audio_plugin_client_${kind})

        if (NOT TARGET ${target})
            continue()
        endif()

        get_target_property (sources ${target} INTERFACE_SOURCES)

        foreach (unit IN LISTS units)
            list (FIND sources "${original}/${unit}" index)

            if (index EQUAL -1)
                if (kind STREQUAL "VST3" OR kind STREQUAL "LV2")
                    message (FATAL_ERROR "${target} no longer compiles ${original}/${unit}; cmake/JuceFixes.cmake needs a look.")
                endif()

                continue()
            endif()

            list (REMOVE_AT sources ${index})
            list (INSERT sources ${index} "${patched}/${unit}")
        endforeach()

        set_property (TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
    endforeach()
endfunction()

hexalon_patch_juce_plugin_client()
