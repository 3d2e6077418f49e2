# Writes OUT with one line { "NAME", VALUE }, for every "constexpr unsigned int NAME = NUMBER;" at
# the start of a line of the interface headers under ROOT (fwkc/sdk, fwkw/sdk): the message-id
# names of the framework, which ctlprobe's send takes besides numbers. Rewritten only when it
# changes.
#   cmake -DOUT=FILE -DROOT=SOURCE_FOLDER -P MsgNames.cmake
file(GLOB HEADERS ${ROOT}/fwkc/sdk/*.h ${ROOT}/fwkw/sdk/*.h)
list(SORT HEADERS)
set(text "")
set(pattern "^constexpr unsigned int ([A-Z][A-Z0-9_]*) = (0x[0-9a-fA-F]+|[0-9]+)[^0-9a-fA-Fx +|<]")
foreach(header IN LISTS HEADERS)
  # Only a plain number is taken: a value computed from others is left out.
  file(STRINGS "${header}" lines REGEX "^constexpr unsigned int [A-Z]")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      string(APPEND text "{ \"${CMAKE_MATCH_1}\", ${CMAKE_MATCH_2} },\n")
    endif()
  endforeach()
endforeach()
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
