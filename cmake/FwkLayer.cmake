# fwk_layer_library(NAME DIR [EXCLUDE REGEX]): one static library from every .cpp under DIR.
# A layer whose folder holds no sources yet makes no library, so later layers can be added to the
# tree before their first file lands.
function(fwk_layer_library name dir)
  cmake_parse_arguments(arg "" "EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(arg_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  if(NOT srcs)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
