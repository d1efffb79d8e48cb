# Fails when a file of a layer includes a header of a layer it does not link:
#   cmake -DLAYER=<folder> -DALLOWED=<folder,...> -DSTAMP=<file> -DSOURCES=<file|file...> -P LayerIncludes.cmake
# Every library sees all of src/, so without this a header of a layer above would compile
# (and an inline call through it would even link); with it, the build refuses it.
string(REPLACE "," ";" allowed "${ALLOWED}")
string(REPLACE "|" ";" sources "${SOURCES}")
set(faults "")
foreach(source ${sources})
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"/]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"/]+)/.*" "\\1" folder "${line}")
    list(FIND allowed "${folder}" found)
    if(found EQUAL -1)
      string(APPEND faults "\n  ${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "The layer ${LAYER} includes headers of layers it does not link (it may use: ${ALLOWED}):${faults}")
endif()
file(TOUCH "${STAMP}")
