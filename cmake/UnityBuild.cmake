# FWK_UNITY: compile the libraries, tools and test programs as unity units (CMake merges the
# sources of a target into batches, so each batch parses the shared headers once). CI turns it on
# to build faster; a developer's build compiles each source alone and is unaffected.
#
# Merged files share one translation unit, so two files of a target must not define the same
# name in an anonymous namespace (a kCR constant, a kCases table, a Load helper). A new source
# that collides with another fails only the unity build, with a "redefinition" or "conflicting
# declaration" error or an ambiguous call: give the file-local name a more exact one. A source
# that cannot be merged at all is listed in UnitySkip.txt beside this file and compiled alone.
option(FWK_UNITY "Compile each target's sources in unity batches (CI)" OFF)
set(FWK_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")

if(FWK_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${FWK_UNITY_BATCH})
  # g++ warns when a class uses a type from an anonymous namespace of a file that is not the one
  # compiled, meant for headers; in a unity batch every source is such a file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()

# fwk_unity_skip(DIR ...): marks the listed sources for the targets of the given directories
# (source properties belong to the directory that adds the target). Call it after the targets.
function(fwk_unity_skip)
  if(NOT FWK_UNITY)
    return()
  endif()
  set(skip_file ${CMAKE_SOURCE_DIR}/cmake/UnitySkip.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${skip_file})
  file(STRINGS ${skip_file} lines REGEX "^[^#]")
  list(TRANSFORM lines STRIP)
  list(FILTER lines EXCLUDE REGEX "^$")
  list(TRANSFORM lines PREPEND ${CMAKE_SOURCE_DIR}/)
  set_source_files_properties(${lines} DIRECTORY ${ARGN}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
