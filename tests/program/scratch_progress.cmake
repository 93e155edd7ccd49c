# A scripted run without --writable plays on saved progress of its own: the
# player's folder is neither read nor written, and the temporary folder is gone
# at exit.
#
#   cmake -DPROGRAM=<shyglimpse> -DSCRIPT=<script> -DWORK=<scratch dir> -P scratch_progress.cmake
foreach(setting PROGRAM SCRIPT WORK)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "scratch_progress: -D${setting}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home" "${WORK}/tmp")
# The player's own progress: a folder where only a file that is no store lies.
set(player "${WORK}/home/.local/share/shyglimpse")
file(WRITE "${player}/UserDefault.xml" "not a settings store")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "HOME=${WORK}/home" --unset=XDG_DATA_HOME "TMPDIR=${WORK}/tmp"
                        "${PROGRAM}" --headless --seed 1 --host none --script "${SCRIPT}"
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "scratch_progress: the run ended with '${code}':\n${output}")
endif()
if(output MATCHES "UserDefault")
  message(FATAL_ERROR "scratch_progress: the run looked at the player's store:\n${output}")
endif()
file(GLOB player_files RELATIVE "${player}" "${player}/*")
file(READ "${player}/UserDefault.xml" store)
if(NOT player_files STREQUAL "UserDefault.xml" OR NOT store STREQUAL "not a settings store")
  message(FATAL_ERROR "scratch_progress: the player's folder changed: ${player_files}")
endif()
file(GLOB left RELATIVE "${WORK}/tmp" "${WORK}/tmp/*")
if(left)
  message(FATAL_ERROR "scratch_progress: left behind in the temporary folder: ${left}")
endif()
