# Every bad input is told before the application starts: one line naming the
# option (or the script's line) and the path or value, pointing to --help, exit
# code 2, and no line of a launch. Nothing waits: a pipe named where a file
# belongs is refused, not opened.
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
file(WRITE "${WORK}/dumps_into_a_pipe.txt" "wait 0.1\ndump ${WORK}/pipe\n")
string(REPEAT "x" 65536 long)
file(WRITE "${WORK}/long_line.txt" "wait 0\n#${long}\n")
execute_process(COMMAND mkfifo "${WORK}/pipe" RESULT_VARIABLE made)
execute_process(COMMAND truncate -s 16777217 "${WORK}/large.txt" RESULT_VARIABLE grown)
if(NOT made STREQUAL "0" OR NOT grown STREQUAL "0")
  message(FATAL_ERROR "bad_inputs: no pipe or no large file in ${WORK}")
endif()

# Each case: its arguments (separated by '|') and the message after "shyglimpse: "
# as a regular expression ('.' where the message has a ';', which would split the list).
set(not_regular "it is not a regular file")
set(cases
  "--bogus" "unknown option '--bogus'"
  "--ticks|x" "--ticks wants a whole number, not 'x'"
  "--scene|nope" "unknown scene 'nope'. known: gallery select title game:N result:clear:N result:timeup:N"
  "--scene|game:0" "unknown scene 'game:0'"
  "--frame-size|16384x16384|--demo|--screens|${WORK}" "--frame-size wants WIDTHxHEIGHT in pixels, each side from 1 to 8192, not '16384x16384'"
  "--resources|${WORK}/missing" "--resources '${WORK}/missing': no such folder"
  "--resources|${WORK}/a_file" "--resources '${WORK}/a_file': not a folder"
  "--resources|${WORK}/empty" "--resources '${WORK}/empty': it does not hold the game's data \\(no plist/main_gameimage1.plist\\)"
  "--writable|${WORK}/a_file" "--writable '${WORK}/a_file': not a folder"
  "--writable|${WORK}/a_file/saves" "--writable '${WORK}/a_file/saves': cannot be made \\("
  "--script|${WORK}/missing.txt" "--script '${WORK}/missing.txt': cannot be read \\(No such file or directory\\)"
  "--script|${WORK}/pipe" "--script '${WORK}/pipe': ${not_regular}"
  "--script|/dev/zero" "--script '/dev/zero': ${not_regular}"
  "--script|${WORK}/large.txt" "--script '${WORK}/large.txt': it has 16777217 bytes, more than the 16777216 a script may have"
  "--script|${WORK}/long_line.txt" "${WORK}/long_line.txt:2: the line has more than the 65536 bytes a line may have"
  "--script|${FIXTURES}/bad_line.txt" "${FIXTURES}/bad_line.txt:2: unknown command 'tapp'"
  "--script|${WORK}/dumps_nowhere.txt" "${WORK}/dumps_nowhere.txt:2: dump '${WORK}/missing/mid.json': the folder '${WORK}/missing' does not exist"
  "--script|${WORK}/dumps_into_a_pipe.txt" "${WORK}/dumps_into_a_pipe.txt:2: dump '${WORK}/pipe': ${not_regular}"
  "--dump|${WORK}/missing/tree.json" "--dump '${WORK}/missing/tree.json': the folder '${WORK}/missing' does not exist"
  "--dump|${WORK}/empty" "--dump '${WORK}/empty': it is a folder"
  "--dump|${WORK}/pipe" "--dump '${WORK}/pipe': ${not_regular}"
  "--trace|${WORK}/a_file/trace.jsonl" "--trace '${WORK}/a_file/trace.jsonl': '${WORK}/a_file' is not a folder"
  "--trace|${WORK}/pipe" "--trace '${WORK}/pipe': ${not_regular}"
  "--screenshot|${WORK}/missing/shot.png" "--screenshot '${WORK}/missing/shot.png': the folder '${WORK}/missing' does not exist"
  "--record|${WORK}/missing/r.txt" "--record '${WORK}/missing/r.txt': the folder '${WORK}/missing' does not exist"
  "--headless|--screenshot|${WORK}/shot.png" "--screenshot needs a window. run without --headless"
  "--demo|--screens|${WORK}/missing" "--screens '${WORK}/missing': not a writable folder"
  "--preview-stage|1|${WORK}/missing/p.png" "--preview-stage '${WORK}/missing/p.png': the folder '${WORK}/missing' does not exist"
  "--preview-stage|1|${WORK}/pipe" "--preview-stage '${WORK}/pipe': ${not_regular}"
)
# An empty value cannot ride in the list above (CMake drops empty arguments).
set(empty_values --dump FILE --script FILE --resources DIR --writable DIR --scene NAME --screenshot FILE --screens DIR)

set(failures "")
function(check_refusal words message code output)
  set(failure "")
  if(NOT code STREQUAL "2")
    set(failure "${words}: exit code '${code}', not 2\n${output}\n")
  elseif(NOT output MATCHES "^shyglimpse: ${message}.* \\(see shyglimpse --help\\)\n$")
    set(failure "${words}: not the one line 'shyglimpse: ${message} (see shyglimpse --help)':\n${output}\n")
  elseif(output MATCHES "windowSize")
    set(failure "${words}: the application started\n${output}\n")
  endif()
  set(failures "${failures}${failure}" PARENT_SCOPE)
endfunction()

# --verbose: a launch would print its "windowSize" line. A run that waits on a
# pipe is ended and named, not waited for.
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR m "${i} + 1")
  list(GET cases ${i} words)
  list(GET cases ${m} message)
  string(REPLACE "|" ";" arguments "${words}")
  execute_process(COMMAND "${PROGRAM}" ${arguments} --verbose --host none TIMEOUT 60
                  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
  check_refusal("${words}" "${message}" "${code}" "${output}")
endforeach()
list(LENGTH empty_values count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR m "${i} + 1")
  list(GET empty_values ${i} option)
  list(GET empty_values ${m} placeholder)
  execute_process(COMMAND "${PROGRAM}" ${option} "" --verbose --host none TIMEOUT 60
                  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
  check_refusal("${option} ''" "${option} wants a ${placeholder}, not an empty value" "${code}" "${output}")
endforeach()

# A --writable folder that is missing is made, however deep.
execute_process(COMMAND "${PROGRAM}" --headless --ticks 1 --host none --writable "${WORK}/made/for/saves"
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT code STREQUAL "0" OR NOT IS_DIRECTORY "${WORK}/made/for/saves")
  string(APPEND failures "--writable ${WORK}/made/for/saves: exit code '${code}', the folder not made\n${output}\n")
endif()

if(failures)
  message(FATAL_ERROR "bad_inputs:\n${failures}")
endif()
