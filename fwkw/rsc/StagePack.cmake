# Copies the files of the built-in pack into a staging folder, keeping their sub-folders and
# file times: SRC the resource folder, FILES its files relative to SRC and FONTS the font files
# (both joined by '|'), ALIASES further names of fonts ("face.ttf:name.ttf", joined by '|'),
# STAGE the folder to fill.
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" fonts "${FONTS}")
foreach(f IN LISTS files)
  get_filename_component(dir ${f} DIRECTORY)
  file(COPY ${SRC}/${f} DESTINATION ${STAGE}/${dir})
endforeach()
foreach(f IN LISTS fonts)
  file(COPY ${f} DESTINATION ${STAGE})
endforeach()
string(REPLACE "|" ";" aliases "${ALIASES}")
foreach(a IN LISTS aliases)
  string(REPLACE ":" ";" pair "${a}")
  list(GET pair 0 face)
  list(GET pair 1 name)
  # Copied with its file time, as every other item, then renamed.
  file(COPY ${STAGE}/${face} DESTINATION ${STAGE}/.alias)
  file(RENAME ${STAGE}/.alias/${face} ${STAGE}/${name})
  file(REMOVE_RECURSE ${STAGE}/.alias)
endforeach()
