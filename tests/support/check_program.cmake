# Runs a program and passes only when it ends with the expected exit code and
# its output (stdout and stderr together) matches a regular expression. CTest's
# PASS_REGULAR_EXPRESSION alone ignores the exit code, so a crash after the
# matching line would pass.
#
#   cmake -DEXIT_CODE=<n> -DOUTPUT=<regex> -P check_program.cmake -- <program> [arguments...]
foreach(setting EXIT_CODE OUTPUT)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "check_program: -D${setting}=... is missing")
  endif()
endforeach()

set(command)
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "check_program: no program after --")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT code STREQUAL "${EXIT_CODE}")
  message(FATAL_ERROR "check_program: the program ended with '${code}', not exit code ${EXIT_CODE}")
endif()
if(NOT output MATCHES "${OUTPUT}")
  message(FATAL_ERROR "check_program: no line of the output matches '${OUTPUT}'")
endif()
