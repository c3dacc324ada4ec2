# Configures the project's own CMakeLists against stand-in JUCE trees that differ only in their
# stamp: only the stamp scripts/fetch-juce.sh wrote into the real tree gets past the check. A
# stand-in's CMakeLists fails at once with a marker, so reaching it shows the check let it through.
#
# cmake -DORZ_SOURCE_DIR=<checkout> -DORZ_JUCE_DIR=<patched tree> -DORZ_WORK_DIR=<scratch>
#       -DORZ_GENERATOR=<generator> -P JuceTreeCheck.cmake

file(READ "${ORZ_JUCE_DIR}/.orz-version" fetched)
string(STRIP "${fetched}" fetched)
string(REGEX REPLACE " .*" "" version_only "${fetched}")
string(SHA256 other_hash "a patch set this checkout does not hold")

# name | stamp file content ("-" for no stamp) | accepted
set(cases
    "unpacked by hand, no stamp|-|0"
    "the version alone, as with no patches|${version_only}|0"
    "stamp of another patch set|${version_only} patches:${other_hash}|0"
    "stamp written by fetch-juce.sh|${fetched}\n|1")

set(marker "stand-in JUCE reached")
set(failures "")
file(REMOVE_RECURSE "${ORZ_WORK_DIR}")
set(index 0)
foreach(row IN LISTS cases)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 stamp)
    list(GET fields 2 accepted)
    math(EXPR index "${index} + 1")
    set(tree "${ORZ_WORK_DIR}/juce-${index}")
    file(WRITE "${tree}/CMakeLists.txt" "message(FATAL_ERROR \"${marker}\")\n")
    if(NOT stamp STREQUAL "-")
        file(WRITE "${tree}/.orz-version" "${stamp}")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${ORZ_SOURCE_DIR}" -B "${ORZ_WORK_DIR}/build-${index}"
                -G "${ORZ_GENERATOR}" "-DORZ_JUCE_DIR=${tree}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    string(FIND "${output}" "${marker}" reached)
    string(FIND "${output}" "bash scripts/setup.sh" told)
    if(accepted AND reached EQUAL -1)
        string(APPEND failures "\n${name}: refused, expected accepted:\n${output}")
    elseif(NOT accepted AND (NOT reached EQUAL -1 OR told EQUAL -1 OR result EQUAL 0))
        string(APPEND failures "\n${name}: expected refused, naming bash scripts/setup.sh:\n${output}")
    endif()
endforeach()
file(REMOVE_RECURSE "${ORZ_WORK_DIR}")

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
