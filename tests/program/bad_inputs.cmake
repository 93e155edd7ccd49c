# Every bad input is told before the application starts: one line naming what
# is wrong and pointing to --help, exit code 2, and no line of a launch.
#
#   cmake -DPROGRAM=<shyglimpse> -DFIXTURES=<dir> -DWORK=<scratch dir> -P bad_inputs.cmake
foreach(setting PROGRAM FIXTURES WORK)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "bad_inputs: -D${setting}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/empty")
file(WRITE "${WORK}/a_file" "")
file(WRITE "${WORK}/dumps_nowhere.txt" "wait 0.1\ndump ${WORK}/missing/mid.json\n")

# Each case: its arguments (separated by '|') and the message after "shyglimpse: "
# as a regular expression ('.' where the message has a ';', which would split the list).
set(cases
  "--bogus" "unknown option '--bogus'"
  "--ticks|x" "--ticks wants a whole number, not 'x'"
  "--scene|nope" "unknown scene 'nope'. known: gallery select title game:N result:clear:N result:timeup:N"
  "--scene|game:0" "unknown scene 'game:0'"
  "--resources|${WORK}/missing" "the resource folder '${WORK}/missing' does not exist"
  "--resources|${WORK}/empty" "the resource folder '${WORK}/empty' does not hold the game's data \\(no plist/main_gameimage1.plist\\)"
  "--script|${WORK}/missing.txt" "cannot read script '${WORK}/missing.txt'"
  "--script|${FIXTURES}/bad_line.txt" "${FIXTURES}/bad_line.txt:2: unknown command 'tapp'"
  "--script|${WORK}/dumps_nowhere.txt" "${WORK}/dumps_nowhere.txt:2: cannot write '${WORK}/missing/mid.json': the folder '${WORK}/missing' does not exist"
  "--dump|${WORK}/missing/tree.json" "cannot write '${WORK}/missing/tree.json': the folder '${WORK}/missing' does not exist"
  "--dump|${WORK}/empty" "cannot write '${WORK}/empty': it is a folder"
  "--trace|${WORK}/a_file/trace.jsonl" "cannot write '${WORK}/a_file/trace.jsonl': '${WORK}/a_file' is not a folder"
  "--screenshot|${WORK}/missing/shot.png" "cannot write '${WORK}/missing/shot.png': the folder '${WORK}/missing' does not exist"
  "--record|${WORK}/missing/r.txt" "cannot write '${WORK}/missing/r.txt': the folder '${WORK}/missing' does not exist"
  "--headless|--screenshot|${WORK}/shot.png" "--screenshot needs a window. run without --headless"
  "--demo|--screens|${WORK}/missing" "cannot write into '${WORK}/missing': not a writable folder"
  "--preview-stage|1|${WORK}/missing/p.png" "cannot write '${WORK}/missing/p.png': the folder '${WORK}/missing' does not exist"
)
set(failures "")
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR m "${i} + 1")
  list(GET cases ${i} words)
  list(GET cases ${m} message)
  string(REPLACE "|" ";" arguments "${words}")
  # --verbose: a launch would print its "windowSize" line.
  execute_process(COMMAND "${PROGRAM}" ${arguments} --verbose --host none
                  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT code STREQUAL "2")
    string(APPEND failures "${words}: exit code '${code}', not 2\n${output}\n")
  elseif(NOT output MATCHES "^shyglimpse: ${message}.* \\(see shyglimpse --help\\)\n$")
    string(APPEND failures "${words}: not the one line 'shyglimpse: ${message} (see shyglimpse --help)':\n${output}\n")
  elseif(output MATCHES "windowSize")
    string(APPEND failures "${words}: the application started\n${output}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "bad_inputs:\n${failures}")
endif()
