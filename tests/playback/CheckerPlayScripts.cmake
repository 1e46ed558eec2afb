# Runs chronel-check on small play scripts and checks its exit status and the lines it prints.
# Variables: CHECKER (the tool), WORK_DIR (a scratch folder).

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/good.air"
  "wait operator\r\nmovie 0:00:10.00 [0.1] /clips/a.avi\r\nmovie (0:00:05.00) /clips/b.avi\r\n\r\n"
  "wait time 18:30:00.00\r\nmovie 0:00:20.00 /clips/c.avi\r\n\r\nwait follow\r\n")
file(WRITE "${WORK_DIR}/bad.AIR" "movie 0:00:01 a.avi\nsummary\n\njust words\nwait time *0:30\npause 2\n")
file(WRITE "${WORK_DIR}/times.txt" "16:30 - 18:00\n")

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

# Block durations count the blocking lengths and a 65 ms gap after each item.
expect_run(0 "^block 1: wait operator, 2 items, 0:00:10.13\nblock 2: wait time 18:30:00.00, 1 item, 0:00:20.06\nblock 3: wait follow, 0 items, 0:00:00.00\n$"
  "${WORK_DIR}/good.air")
# Every line the console would skip, with its number; a first line that is no wait goes into the first block.
expect_run(1 "^[^\n]*bad.AIR:2: not a play item, skipped: summary\n[^\n]*bad.AIR:4: not a play item, skipped: just words\nblock 1: wait operator, 1 item, 0:00:01.06\nblock 2: wait time \\*0:00:30.00, 1 item, 0:00:02.06\n$"
  "${WORK_DIR}/bad.AIR")
expect_run(2 "" "${WORK_DIR}/missing.air")
# Play scripts and time scripts side by side; the worst outcome wins.
expect_run(1 "block 1: wait operator.*16:30:00 - " "${WORK_DIR}/bad.AIR" "${WORK_DIR}/times.txt")
expect_run(0 "\\.air\" are checked as play scripts" --help)
