# Runs the program headless with the reference Java host on a script, on a
# settings folder made empty first, and compares the requests the host echoed
# ("host: name(args)", a text argument may run over several lines) with an
# expected file byte for byte. On a difference the transcript is written next to
# the folder for a diff.
#
#   cmake -DPROGRAM=<shyglimpse> -DWRITABLE=<dir> -DSEED=<n> -DSCRIPT=<walk.txt> -DEXPECTED=<file> -P host_transcript.cmake
foreach(setting PROGRAM WRITABLE SEED SCRIPT EXPECTED)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "host_transcript: -D${setting}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE "${WRITABLE}")
file(MAKE_DIRECTORY "${WRITABLE}")
execute_process(COMMAND "${PROGRAM}" --headless --verbose --seed "${SEED}" --host java --writable "${WRITABLE}"
                        --script "${SCRIPT}"
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "host_transcript: the program ended with '${code}', not exit code 0:\n${output}${errors}")
endif()

# Every request ends with ')' at the end of a line; the engine's own lines between them are not the host's.
set(rest "${errors}")
set(transcript "")
set(inside FALSE)
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${rest}" ${next} -1 rest)
  endif()
  if(NOT inside AND line MATCHES "^host: ")
    set(inside TRUE)
  endif()
  if(inside)
    string(APPEND transcript "${line}\n")
    if(line MATCHES "\\)$")
      set(inside FALSE)
    endif()
  endif()
endwhile()

file(READ "${EXPECTED}" expected)
if(NOT transcript STREQUAL expected)
  set(actual "${WRITABLE}.host.txt")
  file(WRITE "${actual}" "${transcript}")
  message(FATAL_ERROR "host_transcript: the host's requests differ from ${EXPECTED}; they are in ${actual}")
endif()
