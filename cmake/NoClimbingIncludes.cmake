# An include that climbs out of its folder ("../") is found past the include
# roots that keep the layers apart (Layers.cmake). Run as
#   cmake -DSOURCE_DIR=<dir> "-DFOLDERS=engine;Classes" -P NoClimbingIncludes.cmake
# it fails naming every such include in the sources of those folders.
set(found)
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
      string(STRIP "${line}" line)
      list(APPEND found "${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "includes that climb out of their folder, past the layers' include roots:\n  ${lines}")
endif()
