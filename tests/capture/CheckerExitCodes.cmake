# Runs chronel-check on small scripts and checks its exit status and the lines it prints.
# Variables: CHECKER (the tool), EXAMPLE (the sample script), WORK_DIR (a scratch folder).

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/good.txt" ";Comment\r\n\r\n16:30 - 18:00\r\n12/24 23:00 - 12/25 01:00 file=\"x.avi\"\r\n")
file(WRITE "${WORK_DIR}/bad.txt" ";Comment\n16:30 - 18:00\n23:00 - 01:00\n\n00:00 - 20:00:01")

function(expect_run expected_status expected_output)
  execute_process(COMMAND "${CHECKER}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status STREQUAL expected_status)
    message(FATAL_ERROR "chronel-check ${ARGN}: status ${status}, expected ${expected_status}\n${output}${errors}")
  endif()
  if(NOT output MATCHES "${expected_output}")
    message(FATAL_ERROR "chronel-check ${ARGN}: output does not match '${expected_output}':\n${output}")
  endif()
endfunction()

expect_run(0 "16:30:00 - [0-9/]+ 18:00:00    file=\"cap[0-9]+_1630x1800.avi\"    1:30:00\n"
  "${WORK_DIR}/good.txt")
expect_run(0 "file=\"x.avi\"    2:00:00\n$" "${WORK_DIR}/good.txt")
expect_run(0 "" "${EXAMPLE}")
expect_run(1 "bad.txt:3: Start Date/Time after Finish Date/Time\n.*bad.txt:5: Duration more then 20 hours\n$"
  "${WORK_DIR}/bad.txt")
expect_run(2 "" "${WORK_DIR}/missing.txt")
# The worst outcome wins, and every file is still checked.
expect_run(2 "bad.txt:3: " "${WORK_DIR}/bad.txt" "${WORK_DIR}/missing.txt" "${WORK_DIR}/good.txt")
expect_run(0 "Usage: chronel-check" --help)

# Standard input, when no file is named.
execute_process(COMMAND "${CHECKER}" INPUT_FILE "${WORK_DIR}/bad.txt" RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status STREQUAL "1" OR NOT output MATCHES "^[^\n]+\n<stdin>:3: Start Date/Time after Finish Date/Time\n")
  message(FATAL_ERROR "chronel-check on standard input: status ${status}\n${output}")
endif()
