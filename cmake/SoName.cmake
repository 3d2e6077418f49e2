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

# fwk_opened_library(TARGET PREFIX PACKAGE LIBRARY): a library that TARGET opens when it is first
# used (platform/SharedLib.h) instead of linking it: the headers and compile flags of the
# pkg-config PACKAGE, and the run-time name of LIBRARY as the definition FWK_<PREFIX>_SONAME.
function(fwk_opened_library target prefix package library)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(FWK_${prefix}_PKG REQUIRED ${package})
  find_library(FWK_${prefix}_LIBRARY NAMES ${library} HINTS ${FWK_${prefix}_PKG_LIBRARY_DIRS} REQUIRED)
  fwk_soname(soname ${FWK_${prefix}_LIBRARY})
  target_include_directories(${target} PRIVATE ${FWK_${prefix}_PKG_INCLUDE_DIRS})
  target_compile_options(${target} PRIVATE ${FWK_${prefix}_PKG_CFLAGS_OTHER})
  target_compile_definitions(${target} PRIVATE FWK_${prefix}_SONAME="${soname}")
endfunction()
