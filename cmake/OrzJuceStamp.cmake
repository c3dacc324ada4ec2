# The JUCE we build on, and the stamp an unpacked tree of it carries in .orz-version: the Debian
# package's version and a hash of our patches. scripts/fetch-juce.sh writes it and configure refuses
# a tree without the right one, since an unpatched JUCE builds without complaint but, for one, takes
# the callback lock on the audio thread again. Both sides compute it here.
#
# As a script: cmake -DORZ_PATCH_DIR=<dir> -P OrzJuceStamp.cmake prints the stamp;
# adding -DORZ_JUCE_DIR=<tree> checks that tree instead and fails unless it carries the stamp;
# -DORZ_JUCE_PIN=1 alone prints the package's version, suite and archive checksum.

# The pin, written only here: Debian's source package "juce" of this version, from this suite, whose
# original archive (juce_<version without the Debian revision>.orig.tar.xz) has this SHA-256. To
# move to another JUCE, follow "Moving to another JUCE" in scripts/juce-patches/README.md.
set(ORZ_JUCE_PACKAGE_VERSION "8.0.6+ds-2")
set(ORZ_JUCE_SUITE "trixie")
set(ORZ_JUCE_ORIG_SHA256 "4126ec8066866a1ccbc9cdd2beac712fd51e55ac7f24d8fdc45077b187a358ef")

# A hash of each patch's bytes, in name order: file(READ) would drop carriage returns, which some of
# JUCE's sources, and so our patches to them, contain.
function(orz_juce_stamp out patch_dir)
    file(GLOB patches "${patch_dir}/*.patch")
    set(stamp "${ORZ_JUCE_PACKAGE_VERSION}")
    if(patches)
        list(SORT patches)
        set(hashes "")
        foreach(patch IN LISTS patches)
            file(SHA256 "${patch}" hash)
            string(APPEND hashes "${hash}\n")
        endforeach()
        string(SHA256 all "${hashes}")
        string(APPEND stamp " patches:${all}")
    endif()
    set(${out} "${stamp}" PARENT_SCOPE)
endfunction()

function(orz_check_juce_tree juce_dir patch_dir)
    orz_juce_stamp(wanted "${patch_dir}")
    set(have "none")
    if(EXISTS "${juce_dir}/.orz-version")
        file(READ "${juce_dir}/.orz-version" have)
        string(STRIP "${have}" have)
    endif()
    if(NOT have STREQUAL wanted)
        message(FATAL_ERROR "The JUCE tree in ${juce_dir} is not patched with the current "
            "scripts/juce-patches (its stamp: ${have}; wanted: ${wanted}). "
            "Run `bash scripts/setup.sh`, which unpacks and patches JUCE afresh.")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(ORZ_JUCE_PIN)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo
            "${ORZ_JUCE_PACKAGE_VERSION} ${ORZ_JUCE_SUITE} ${ORZ_JUCE_ORIG_SHA256}")
    elseif(DEFINED ORZ_JUCE_DIR)
        orz_check_juce_tree("${ORZ_JUCE_DIR}" "${ORZ_PATCH_DIR}")
    else()
        orz_juce_stamp(stamp "${ORZ_PATCH_DIR}")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${stamp}")
    endif()
endif()
