# Runs the program on one or more scripts in turn, headless, seeded, without a
# host, on a settings folder made empty first and shared by the runs (so a later
# run sees what an earlier one saved). Passes when every run exits with 0, else
# fails naming the script, its exit code and the program's own lines.
#
#   cmake -DPROGRAM=<shyglimpse> -DWRITABLE=<dir> -DSEED=<n> "-DSCRIPTS=<a.txt;b.txt>" -P run_plays.cmake
foreach(setting PROGRAM WRITABLE SEED SCRIPTS)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "run_plays: -D${setting}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE "${WRITABLE}")
file(MAKE_DIRECTORY "${WRITABLE}")
foreach(script IN LISTS SCRIPTS)
  execute_process(COMMAND "${PROGRAM}" --headless --seed "${SEED}" --host none --writable "${WRITABLE}"
                          --script "${script}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "run_plays: ${script} ended with '${code}', not exit code 0:\n${output}")
  endif()
endforeach()
