# quorlin_add_layer (name): one static library per layer of the program, with its
# `quorlin::` alias. Sources come from the folder's own CMakeLists.txt files.
function (quorlin_add_layer name)
    add_library (quorlin_${name} STATIC)
    add_library (quorlin::${name} ALIAS quorlin_${name})
    set_target_properties (quorlin_${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        LINKER_LANGUAGE CXX)
    target_link_libraries (quorlin_${name} PUBLIC quorlin::options quorlin_juce)
endfunction()

# The engine may use the standard library and juce_core only: it must build into any host
# or tool without the GUI or the processor. Checked at configure time.
function (quorlin_check_engine_includes folder)
    file (GLOB_RECURSE sources "${folder}/*.h" "${folder}/*.cpp")
    foreach (source IN LISTS sources)
        file (STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach (line IN LISTS includes)
            if (line MATCHES "[<\"](juce_[a-z_]+)/" AND NOT CMAKE_MATCH_1 STREQUAL "juce_core")
                message (FATAL_ERROR "${source}: the engine may include juce_core only, not ${CMAKE_MATCH_1}")
            endif()
            if (line MATCHES "[<\"](plugin_core|ui_kit|editor|preset_browser|standalone)/")
                message (FATAL_ERROR "${source}: the engine may not include ${CMAKE_MATCH_1}")
            endif()
        endforeach()
    endforeach()
endfunction()
