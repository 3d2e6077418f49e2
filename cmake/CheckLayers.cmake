# Fails when a file of a lower layer includes a header of a higher one. Each layer may include
# only its own headers and those of the layers below it, so that it links only against them.
# Run as a script: cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake
# Tools, tests, benchmarks and fuzz targets stand above every layer and are not checked.

# From the bottom up.
set(layers platform fwkc fwkw services setup)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: give the source tree as -DROOT=...")
endif()

set(faults 0)
list(LENGTH layers count)
math(EXPR last "${count} - 1")
foreach(rank RANGE ${last})
  list(GET layers ${rank} layer)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][A-Za-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([A-Za-z_]+)/.*$" "\\1" top "${line}")
      list(FIND layers "${top}" top_rank)
      if(top_rank GREATER rank)
        string(STRIP "${line}" line)
        message(SEND_ERROR "${file}: ${line}: layer ${layer} includes a header of ${top}, "
                           "a layer above it")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "CheckLayers: ${faults} include(s) reach up a layer")
endif()
