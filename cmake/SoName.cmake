# fwk_soname(VAR LIBRARY): the name under which the program opens LIBRARY at run time, from the
# file that the development link (e.g. /usr/lib/x86_64-linux-gnu/libtiff.so) points to:
# libtiff.so.6.0.0 -> libtiff.so.6. For libraries that are opened when first used
# (platform/SharedLib.h), so the one that the build's headers describe is the one loaded.
function(fwk_soname var library)
  file(REAL_PATH "${library}" real)
  get_filename_component(file "${real}" NAME)
  if(NOT file MATCHES "^(.+\\.so\\.[0-9]+)")
    message(FATAL_ERROR "cannot tell the run-time name of ${library} (${file})")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
