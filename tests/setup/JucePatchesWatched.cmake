# A patch added to scripts/juce-patches after configure must make the next build configure again,
# where the JUCE tree check refuses the tree that set-up patched without it. A build re-runs
# configure for a new file only where a glob was made with CONFIGURE_DEPENDS: the build tree's list
# of those globs, which every build checks first, must hold the patch folder's.
#
# cmake -DORZ_BINARY_DIR=<build tree> -DORZ_PATCH_DIR=<patch folder> -P JucePatchesWatched.cmake

set(globs "${ORZ_BINARY_DIR}/CMakeFiles/VerifyGlobs.cmake")
set(checks "")
if(EXISTS "${globs}")
    file(READ "${globs}" checks)
endif()
string(FIND "${checks}" "\"${ORZ_PATCH_DIR}/*.patch\"" at)
if(at EQUAL -1)
    message(FATAL_ERROR "A patch added to ${ORZ_PATCH_DIR} would not make the build configure again: "
        "the globs the build checks (${globs}) leave out that folder's.")
endif()
